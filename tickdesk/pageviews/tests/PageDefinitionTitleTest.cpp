// The title a page read from a page file takes from the definition of its page id.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/PageDefinitionTitle.h"

// Two page sections are written to a definitions file in a temporary folder and looked up by page
// id: 30500 has a description, 30501 falls back to its section name, and an id found nowhere gives
// an empty text. The module folder must be set before the file's path is built.
TEST(PageDefinitionTitle, ADefinitionsDescriptionElseItsNameElseNothing)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    const std::string cfg = std::string(GetFolderPath(kFolderSelfDir)) + "页面设置.cfg";
    ::WritePrivateProfileStringA("我的页面", "页面ID", "30500", cfg.c_str());
    ::WritePrivateProfileStringA("我的页面", "描述", "我的自选", cfg.c_str());
    ::WritePrivateProfileStringA("无描述", "页面ID", "30501", cfg.c_str());
    EXPECT_EQ(std::string(PageDefinitionTitle(30500)), "我的自选");
    EXPECT_EQ(std::string(PageDefinitionTitle(30501)), "无描述") << "no description: the name";
    EXPECT_EQ(std::string(PageDefinitionTitle(26023)), "明细表") << "a system page's own name";
    EXPECT_EQ(std::string(PageDefinitionTitle(30999)), "");
    EXPECT_EQ(std::string(PageDefinitionTitle(-1)), "") << "a page stored without an id";
    SetModuleFolder("");
}
