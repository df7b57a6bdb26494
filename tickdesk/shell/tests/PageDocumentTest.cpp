// The page document and page file: writing, reading, refusing and keeping unreadable files.
#include "PageTestApp.h"
#include <cstring>
#include "chartlib/panes/CutStockTrend.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/TickdeskDoc.h"
#include "tickdesk/pages/ZqMultiDocTemplate.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

PageDefinition UserPage(const char* name)
{
    PageDefinition definition;
    definition.name = name;
    definition.pageId = 26043;
    return definition;
}

CTickdeskDoc* DocumentOf(CZqChildFrame* frame)
{
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    return view != nullptr ? static_cast<CTickdeskDoc*>(view->GetDocument()) : nullptr;
}

CViewCutPage* PageViewOf(CDocument* doc)
{
    POSITION pos = doc->GetFirstViewPosition();
    return pos != NULL ? static_cast<CViewCutPage*>(doc->GetNextView(pos)) : nullptr;
}

CZqMultiDocTemplate* SplitTemplate() { return static_cast<CZqMultiDocTemplate*>(FindPageTemplate(26043)); }

// A page of the split template saved under the definition, with the view's unit number.
std::string SavePageWithUnit(const PageDefinition& definition, int unit)
{
    CDocument* doc = SplitTemplate()->OpenPageFile(nullptr, TRUE, &definition);
    EXPECT_NE(doc, nullptr);
    if (doc == nullptr)
        return {};
    PageViewOf(doc)->SetUnitNumber(unit);
    EXPECT_TRUE(static_cast<CTickdeskDoc*>(doc)->SavePage(&definition, 1));
    return std::string(definition.GetFilePath(".qte"));
}

}  // namespace

using PageFileTest = PageTestApp;

TEST_F(PageFileTest, SavedPageHasTheFileLayoutAndReadsBack)
{
    const PageDefinition definition = UserPage("测试页");
    const std::string path = SavePageWithUnit(definition, 7);
    // count 1, version 6, a leaf (split mode 0), empty content class, no second record, the
    // unit's pane-host record (its page record: no insert command, no table; flag word 32; a
    // strip holding no tab record), unit 7; then the frame's eleven placement values, the first
    // the placement's length.
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 21u + 44u);
    EXPECT_EQ(bytes.substr(0, 21), std::string("\x01\x00\x06\x00\x00\x00\x00\x00"
                                               "\xFF\xFF\xFF\xFF\x00\x20\x00\x00\x00\x01\x00\x07\x00",
                                               21));
    EXPECT_EQ(bytes.substr(21, 4), std::string("\x2c\x00\x00\x00", 4));

    SetStockTrendPageVersion(2);  // as an older file left it
    CDocument* reopened = SplitTemplate()->OpenPageFile(path.c_str(), TRUE, &definition);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(PageViewOf(reopened)->GetUnitNumber(), 7);
    EXPECT_EQ(PageFileVersion, 6);
    EXPECT_EQ(GetStockTrendPageVersion(), 6) << "the minute pane reads by the file's version";
    EXPECT_EQ(PageOpenMode, 1);  // restored after the load
}

TEST_F(PageFileTest, UnreadableFilesDoNotOpenAndAreNotLost)
{
    const std::string good = ReadBytes(SavePageWithUnit(UserPage("完整"), 3));
    const int frames = GetPageFrameCount();
    struct Case {
        const char* name;
        std::string bytes;
        bool keptAside;  // moved to "<file>.bad"; otherwise left where it is
    } cases[] = {
        {"截断", good.substr(0, 5), true},
        {"新版本", std::string("\x01\x00\x07\x00", 4) + good.substr(4), false},
        {"视图数不同", std::string("\x03\x00\x06\x00", 4) + good.substr(4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageDefinition definition = UserPage(c.name);
        const std::string path = std::string(definition.GetFilePath(".qte"));
        WriteBytes(path, c.bytes);
        EXPECT_EQ(SplitTemplate()->OpenPageFile(path.c_str(), TRUE, &definition), nullptr);
        EXPECT_EQ(GetPageFrameCount(), frames) << "the new frame was not destroyed";
        EXPECT_EQ(PageOpenMode, 1);
        if (c.keptAside) {
            EXPECT_FALSE(FileExists(path));
            EXPECT_EQ(ReadBytes(path + ".bad"), c.bytes);
        } else {
            EXPECT_EQ(ReadBytes(path), c.bytes);
            EXPECT_FALSE(FileExists(path + ".bad"));
        }
    }
}

TEST_F(PageFileTest, APageWhoseUnitNamesNoPageViewIsRefusedAndKept)
{
    const std::string good = ReadBytes(SavePageWithUnit(UserPage("单元内容"), 4));
    const int frames = GetPageFrameCount();
    for (const char* name : {"CWinThread", "CNoSuchView"}) {
        SCOPED_TRACE(name);
        // The empty content class (one length byte at 6, after the split mode) becomes the class name.
        const std::string bytes = good.substr(0, 6) + char(std::strlen(name)) + name + good.substr(7);
        const PageDefinition definition = UserPage(name);
        const std::string path = std::string(definition.GetFilePath(".qte"));
        WriteBytes(path, bytes);
        EXPECT_EQ(SplitTemplate()->OpenPageFile(path.c_str(), TRUE, &definition), nullptr);
        EXPECT_EQ(GetPageFrameCount(), frames);
        EXPECT_EQ(ReadBytes(path + ".bad"), bytes) << "the user's file is kept";
    }
}

TEST_F(PageFileTest, EmptyFileOpensTheViewsAsTheyAre)
{
    const PageDefinition definition = UserPage("空页面");
    const std::string path = std::string(definition.GetFilePath(".qte"));
    WriteBytes(path, "");
    CDocument* doc = SplitTemplate()->OpenPageFile(path.c_str(), TRUE, &definition);
    ASSERT_NE(doc, nullptr);
    // Nothing read: the unit keeps the number it took when its window was made.
    EXPECT_GT(PageViewOf(doc)->GetUnitNumber(), 0);
}

TEST_F(PageFileTest, SaveRulesByPageKindAndDefinition)
{
    // Type 30268 is never written.
    CZqChildFrame* arbitrage = FindPageFrame(30268, TRUE);
    ASSERT_NE(arbitrage, nullptr);
    const PageDefinition arbitragePage = UserPage("套利");
    EXPECT_FALSE(DocumentOf(arbitrage)->SavePage(&arbitragePage, 1));
    EXPECT_FALSE(FileExists(std::string(arbitragePage.GetFilePath(".qte"))));

    // Not overwritable: a plain save refuses, save-as writes.
    PageDefinition locked = UserPage("锁定");
    locked.notOverwritable = 1;
    CDocument* doc = SplitTemplate()->OpenPageFile(nullptr, TRUE, &locked);
    ASSERT_NE(doc, nullptr);
    auto* page = static_cast<CTickdeskDoc*>(doc);
    EXPECT_FALSE(page->SavePage(&locked, 1));
    EXPECT_FALSE(FileExists(std::string(locked.GetFilePath(".qte"))));
    EXPECT_TRUE(page->SavePage(&locked, 2));
    EXPECT_TRUE(FileExists(std::string(locked.GetFilePath(".qte"))));
    EXPECT_FALSE(page->SavePage(&locked, 3));
    EXPECT_FALSE(page->SavePage(nullptr, 1));
}

TEST_F(PageFileTest, OnlyPageFrameStaysOpenWhileRunningAndIsSavedAtClose)
{
    CZqChildFrame* report = FindPageFrame(26201, TRUE);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(GetPageFrameCount(), 1);
    DocumentOf(report)->OnCloseDocument();
    EXPECT_EQ(GetPageFrameCount(), 1) << "the only page closed while the program runs";

    const std::string saved = SelfDir() + "动态显示牌.qte";
    EXPECT_FALSE(FileExists(saved));
    app->m_pMainWnd->SendMessage(WM_CLOSE);  // the program's close saves every page
    EXPECT_EQ(GetPageFrameCount(), 0);
    EXPECT_TRUE(FileExists(saved));
    EXPECT_EQ(ReadBytes(saved).substr(0, 4), std::string("\x01\x00\x06\x00", 4));
}

TEST_F(PageFileTest, SplitFramePagesAreNeverWrittenOnClose)
{
    CZqChildFrame* split = FindPageFrame(28497, TRUE);
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->IsNeverSavedOnClose());
    app->m_pMainWnd->SendMessage(WM_CLOSE);
    EXPECT_FALSE(FileExists(SelfDir() + "新拆分框架.qte"));
}
