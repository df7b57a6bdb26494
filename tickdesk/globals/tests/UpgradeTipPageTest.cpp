// The grade-upgrade tip page: its fixed texts byte for byte, the page built from the settings
// file's lines, and the file written in the html folder.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/UpgradeTipPage.h"

namespace {

const std::string kPrompt = "对不起，目前您没有权限查看该信息。\r\n可以通过提升会员等级获得相应权限。\r\n";
const std::string kDivisions = "<DIV>  </DIV>\r\n<DIV>  </DIV>\r\n<DIV>  </DIV>";
const std::string kRedLink =
    "<DIV><STRONG><a href=\"&ZQINFOQUICKUPDATE&,-1\"><font color=\"red\">马上升级</font></a><STRONG></DIV>";

TEST(UpgradeTipPage, FixedTextsHaveTheirBytes)
{
    EXPECT_EQ(std::strlen(InfoLinkTemplate), 112u);
    EXPECT_STREQ(InfoLinkTemplate, "<DIV><STRONG><a href=\"DSWHTML_Replace_Info_Href\"><font color=\"red\">"
                                   "DSWHTML_Replace_Info</font></a><STRONG></DIV>");
    EXPECT_EQ(std::strlen(NoPermissionPrompt), 72u);
    EXPECT_EQ(std::string(NoPermissionPrompt), kPrompt);
}

TEST(UpgradeTipPage, PagesFromTheFilesLines)
{
    const struct {
        std::vector<CString> lines;
        std::string page;
    } cases[] = {
        {{}, kPrompt + kDivisions + kRedLink},  // no line left: the template
        {{"<DIV>DSWHTML_Replace_Info</DIV>"}, kPrompt + kDivisions + "<DIV>马上升级</DIV>"},
        // The longer placeholder takes the target, never the text and the rest of the name.
        {{"<a href=\"DSWHTML_Replace_Info_Href\">", "go</a>"},
         kPrompt + kDivisions + "<a href=\"&ZQINFOQUICKUPDATE&,-1\">go</a>"},
        {{"a", "b"}, kPrompt + kDivisions + "ab"},  // joined without a separator
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(BuildUpgradeTipPage(c.lines).GetString()), c.page) << c.page;
}

TEST(UpgradeTipPage, WrittenAsUpdateGradeTipInTheHtmlFolder)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
    const std::string settings = std::string(GetFolderPath(kFolderSetting)) + "Send_UpdateGrade.ini";
    // A missing file is made holding the template, and the page shows the red link.
    CString path = WriteUpgradeTipPage();
    EXPECT_EQ(std::string(path.GetString()), std::string(GetFolderPath(kFolderHtml)) + "UpdateGradeTip.htm");
    EXPECT_EQ(MarketTempFolder::ReadBytes(settings), std::string(InfoLinkTemplate));
    EXPECT_EQ(MarketTempFolder::ReadBytes(path.GetString()), kPrompt + kDivisions + kRedLink);
    // Comment lines only: the template again; a line of text replaces it.
    MarketTempFolder::WriteBytes(settings, "; a\r\n；b\r\n");
    path = WriteUpgradeTipPage();
    EXPECT_EQ(MarketTempFolder::ReadBytes(path.GetString()), kPrompt + kDivisions + kRedLink);
    MarketTempFolder::WriteBytes(settings, "; a\r\n<p>升级 DSWHTML_Replace_Info</p>\r\n");
    path = WriteUpgradeTipPage();
    EXPECT_EQ(MarketTempFolder::ReadBytes(path.GetString()), kPrompt + kDivisions + "<p>升级 马上升级</p>");
    SetModuleFolder("");
}

}  // namespace
