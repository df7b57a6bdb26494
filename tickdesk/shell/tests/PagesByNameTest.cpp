// Opening stored and system pages by name with the program's own page templates.
#include "PageTestApp.h"
#include "shared/market/RunLog.h"
#include "tickdesk/frame/PageNameMap.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pages/ZqDoc.h"
#include "tickdesk/pages/ZqMultiDocTemplate.h"
#include "tickdesk/pageviews/PageSettings.h"

namespace {

std::vector<std::string> g_messages;
int RecordMessage(LPCSTR text, UINT)
{
    g_messages.emplace_back(text);
    return IDOK;
}

class PagesByNameTest : public PageTestApp {
protected:
    void SetUp() override
    {
        PageTestApp::SetUp();
        g_messages.clear();
        SetPageMessageBox(&RecordMessage);
        settings = SelfDir() + "页面设置.cfg";
    }
    void TearDown() override
    {
        SetPageMessageBox(nullptr);
        PageTestApp::TearDown();
    }

    void WriteSection(const char* name, int pageId, const char* openTypes = "")
    {
        ::WritePrivateProfileStringA(name, "页面ID", std::to_string(pageId).c_str(), settings.c_str());
        if (openTypes[0] != '\0')
            ::WritePrivateProfileStringA(name, "打开类型", openTypes, settings.c_str());
    }
    bool HasSection(const char* name) const
    {
        char probe[8] = "";
        return ::GetPrivateProfileStringA(name, NULL, "", probe, sizeof(probe), settings.c_str()) != 0;
    }
    // A stored split page with its page file, closed again.
    void StorePage(const char* name)
    {
        WriteSection(name, 26043);
        PageDefinition user;
        user.name = name;
        user.pageId = 26043;
        auto* split = static_cast<CZqMultiDocTemplate*>(FindPageTemplate(26043));
        CDocument* doc = split->OpenPageFile(nullptr, TRUE, &user);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(static_cast<CZqDoc*>(doc)->SavePage(&user, 2));
        CZqChildFrame* frame = FindPageFrameByName(name);
        ASSERT_NE(frame, nullptr);
        SetProgramClosing(true);  // the last named page closes too
        frame->DestroyWindow();
        SetProgramClosing(false);
        ASSERT_EQ(FindPageFrameByName(name), nullptr);
    }
    std::string RunLog() const { return ReadBytes(std::string(GetRunLogPath())); }

    std::string settings;
};

}  // namespace

TEST_F(PagesByNameTest, AStoredPageOpensRegisteredAndLogged)
{
    StorePage("存页");
    CZqChildFrame* frame = OpenPageFile("存页", TRUE);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FindPageFrameByName("存页"), frame);
    EXPECT_EQ(frame->GetPageDefinition().pageId, 26043);
    EXPECT_NE(RunLog().find("模块：Tickdesk  文件：ZqChildFrame 行：8385 \r\n\t\t\t描述：打开页面:存页\r\n"),
              std::string::npos);
    EXPECT_EQ(OpenPageFile("存页", FALSE), frame) << "a shown page is activated, not opened twice";
}

TEST_F(PagesByNameTest, MissingTemplateOrFileGivesNothing)
{
    WriteSection("无模板", 12345);
    EXPECT_EQ(OpenPageFile("无模板", TRUE), nullptr);
    EXPECT_TRUE(HasSection("无模板")) << "without a template the definition stays";
    EXPECT_EQ(OpenPageFile("没有此页", TRUE), nullptr);

    WriteSection("坏页", 26043);  // no page file: the template cannot open it
    const int frames = GetPageFrameCount();
    EXPECT_EQ(OpenPageFile("坏页", TRUE), nullptr);
    EXPECT_EQ(GetPageFrameCount(), frames);
    EXPECT_FALSE(HasSection("坏页")) << "a damaged page is deleted";
    EXPECT_NE(RunLog().find("描述：删除页面:坏页\r\n"), std::string::npos);
}

TEST_F(PagesByNameTest, OpenByNameReturnsTheCallerForItsOwnPage)
{
    CZqChildFrame* report = FindPageFrame(26201, TRUE);
    ASSERT_NE(report, nullptr);
    const int frames = GetPageFrameCount();
    EXPECT_EQ(OpenPageByName(report, "", nullptr), report);
    EXPECT_EQ(OpenPageByName(report, "动态显示牌", nullptr), report);
    EXPECT_EQ(GetPageFrameCount(), frames);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(PagesByNameTest, MissingOrUnsafeStoredPagesAreReported)
{
    CZqChildFrame* report = FindPageFrame(26201, TRUE);
    ASSERT_NE(report, nullptr);
    const int frames = GetPageFrameCount();
    EXPECT_EQ(OpenPageByName(report, "不存在的页", nullptr), nullptr);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], " 抱歉！ \"不存在的页\" 页面不存在或已经损坏,请重新建立。");

    // A section that names a page file outside the pages folder is no page at all.
    WriteSection("..\\x", 26043);
    WriteBytes(folder + "x.qte", "");
    EXPECT_EQ(OpenPageByName(report, "..\\x", nullptr), nullptr);
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[1], " 抱歉！ \"..\\x\" 页面不存在或已经损坏,请重新建立。");
    EXPECT_EQ(OpenPageFile("..\\x", TRUE), nullptr);
    EXPECT_EQ(GetPageFrameCount(), frames);
}

TEST_F(PagesByNameTest, OpenByNameShowsAStoredPage)
{
    StorePage("乙存页");
    CZqChildFrame* report = FindPageFrame(26201, TRUE);
    ASSERT_NE(report, nullptr);
    CZqChildFrame* page = OpenPageByName(report, "乙存页", nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page, report);
    EXPECT_EQ(FindPageFrameByName("乙存页"), page);
    EXPECT_EQ(OpenPageByName(page, "乙存页", nullptr), page);
}
