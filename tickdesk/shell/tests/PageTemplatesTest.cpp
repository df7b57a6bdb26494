// Page templates by page type and finding or opening page frames.
#include "PageTestApp.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/StockKey.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/ZqDoc.h"
#include "tickdesk/pages/ZqDocManager.h"
#include "tickdesk/pages/ZqMultiDocTemplate.h"
#include "tickdesk/pageviews/ViewReport.h"
#include <cstring>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/GridRequestRoad.h"

using PageTemplatesTest = PageTestApp;

namespace {

// A request the report page sent, and whether a page frame was active to take its answer.
struct SentRequest {
    uint16_t type;
    bool pageActive;
};
std::vector<SentRequest> g_sentRequests;

// Each request of a composite, push registrations aside.
void RecordRequest(const void* packet, int length, uint32_t, int)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    if (length < 18)
        return;
    uint16_t n = 0;
    std::memcpy(&n, bytes + 16, sizeof n);
    size_t at = 18 + 2u * n;
    for (uint16_t i = 0; i < n && 18 + 2u * i + 2 <= static_cast<size_t>(length); ++i) {
        int16_t part = 0;
        std::memcpy(&part, bytes + 18 + 2 * i, sizeof part);
        uint16_t type = 0;
        if (part >= 2 && at + 2 <= static_cast<size_t>(length))
            std::memcpy(&type, bytes + at, sizeof type);
        if (part > 0)
            at += static_cast<size_t>(part);
        if (part >= 2 && type != 0x0A01 && type != 0x0A0A)
            g_sentRequests.push_back({type, GetActiveChildFrame() != nullptr});
    }
}

// The road in place before the test, put back afterwards for the tests that follow.
struct RoadInPlace {
    DataRequestSender sender = nullptr;
    GridActiveFrameHandler activeFrame = nullptr;
    RoadInPlace() { Take(); }
    ~RoadInPlace()
    {
        SetDataRequestSender(sender);
        SetGridActiveFrameHandler(activeFrame);
    }
    void Take()
    {
        sender = GetDataRequestSender();
        activeFrame = GetGridActiveFrameHandler();
    }
};

void UseRecordingRoad()
{
    SetDataRequestSender(&RecordRequest);
    SetGridActiveFrameHandler([]() -> CWnd* { return GetActiveChildFrame(); });
}

}  // namespace

TEST_F(PageTemplatesTest, TwentyTemplatesUnderTheirTypes)
{
    EXPECT_EQ(app->m_pDocManager->GetDocTemplateCount(), 20);
    EXPECT_TRUE(app->m_pDocManager->IsKindOf(RUNTIME_CLASS(CZqDocManager)));
    EXPECT_EQ(FindPageTemplate(-1), FindPageTemplate(65535));
    EXPECT_EQ(FindPageTemplate(-1), app->m_pQuoteTemplate);
    EXPECT_EQ(FindPageTemplate(12345), nullptr);
    EXPECT_EQ(RegisterPageTemplate(777, nullptr), nullptr);
}

TEST_F(PageTemplatesTest, ReportPageIsFoundOnceOpened)
{
    CZqChildFrame* first = FindPageFrame(26201, TRUE);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetActiveView()->IsKindOf(RUNTIME_CLASS(CViewReport)));
    EXPECT_EQ(first->m_nPageType, 26201);
    EXPECT_EQ(first->GetPageDefinition().name, CString("动态显示牌"));
    CZqChildFrame* second = FindPageFrame(26201, TRUE);
    EXPECT_EQ(second, first);
    EXPECT_EQ(GetPageFrameCount(), 1);
    EXPECT_EQ(GetActiveChildFrame(), first);
}

TEST_F(PageTemplatesTest, PageFramesOpenMaximisedOverTheMainWindowsClientArea)
{
    const HWND client = static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->m_hWndMDIClient;
    RECT area;
    ::GetClientRect(client, &area);
    ASSERT_GT(area.right, 0);
    // The report page first, as at start-up; then a split page, maximised like the active one.
    for (int type : {26201, 28497}) {
        SCOPED_TRACE(type);
        CZqChildFrame* frame = FindPageFrame(type, TRUE);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsZoomed());
        RECT inside;
        frame->GetClientRect(&inside);
        EXPECT_EQ(inside.right, area.right);
        EXPECT_EQ(inside.bottom, area.bottom);
    }
}

TEST_F(PageTemplatesTest, WithoutActivateNothingOpensForAnUnopenedType)
{
    EXPECT_EQ(FindPageFrame(26023, FALSE), nullptr);
    EXPECT_EQ(GetPageFrameCount(), 0);
}

TEST_F(PageTemplatesTest, UserPageOfATypeMakesAnotherPageOpen)
{
    PageDefinition user;
    user.name = "我的页面";
    user.pageId = 26043;
    auto* split = static_cast<CZqMultiDocTemplate*>(FindPageTemplate(26043));
    ASSERT_NE(split->OpenPageFile(nullptr, TRUE, &user), nullptr);
    ASSERT_EQ(GetPageFrameCount(), 1);
    CZqChildFrame* system = FindPageFrame(26043, FALSE);  // opens even without activate
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(GetPageFrameCount(), 2);
    EXPECT_EQ(system->GetPageDefinition().name, CString("拆分页面"));
}

TEST_F(PageTemplatesTest, OpenPageActivatesAShownPageWithoutReadingItsFile)
{
    PageDefinition user;
    user.name = "已打开";
    user.pageId = 26043;
    auto* split = static_cast<CZqMultiDocTemplate*>(FindPageTemplate(26043));
    ASSERT_NE(split->OpenPageFile(nullptr, TRUE, &user), nullptr);
    CZqChildFrame* shown = FindPageFrameByName("已打开");
    ASSERT_NE(shown, nullptr);
    FindPageFrame(26201, TRUE);  // another page becomes active
    EXPECT_EQ(split->OpenPage(&user), shown);  // no file exists: the shown frame is used
    EXPECT_EQ(GetPageFrameCount(), 2);
    EXPECT_EQ(static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIGetActive(), shown);
}

TEST_F(PageTemplatesTest, DocumentManagerOpensPageFilesAndRecordsTheName)
{
    PageDefinition user;
    user.name = "文件页";
    user.pageId = 26043;
    auto* split = static_cast<CZqMultiDocTemplate*>(FindPageTemplate(26043));
    CDocument* doc = split->OpenPageFile(nullptr, TRUE, &user);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(static_cast<CZqDoc*>(doc)->SavePage(&user, 1));
    const CString path = user.GetFilePath(".qte");
    const CString quoted = "\"" + path + "\"";
    EXPECT_NE(app->OpenDocumentFile(quoted), nullptr);
    EXPECT_NE(app->OpenDocumentFile(quoted), nullptr);  // a second page, not the first again
    EXPECT_EQ(GetPageFrameCount(), 3);
    EXPECT_EQ(app->GetProfileString("System", "LastOpenDoc"), quoted.Mid(1, quoted.GetLength() - 2))
        << "the profile strips one pair of quotes";
    EXPECT_EQ(app->OpenDocumentFile(SelfDir().append("没有.qte").c_str()), nullptr);
}

TEST(PageTypeForStock, LevelTwoMarketsShowOnTheirOwnPage)
{
    StockKey level2 = {};
    level2.type = 0x1101;
    StockKey plain = {};
    plain.type = 0x1011;
    struct Case {
        const StockKey* stock;
        int command;
        int activeKind;
        int expected;
    } cases[] = {
        {&level2, 30223, 0, 30112},   // show-quote command always goes to the Level-2 page
        {&level2, 1, 0, 30112},       // no active page view
        {&level2, 1, 50, 26201},      // the active page keeps its kind
        {&level2, 1, 96, 30112},
        {&plain, 30223, 0, 26201},
        {nullptr, 30223, 0, 26201},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePageTypeForStock(c.stock, c.command, 26201, c.activeKind), c.expected);
}

// The answers to a page's requests come back through the active page frame: the report
// page asks for its quotes once its frame is active, not while the frame is being made.
TEST_F(PageTemplatesTest, TheReportPageAsksForItsQuotesOnceItsFrameIsActive)
{
    RegisterFixtureMarkets();
    g_sentRequests.clear();
    RoadInPlace found;
    UseRecordingRoad();
    CZqChildFrame* frame = FindPageFrame(26201, TRUE);
    if (GetDataRequestSender() != &RecordRequest)
        found.Take();  // the first page frame's start-up joined the real road
    UseRecordingRoad();
    ASSERT_NE(frame, nullptr);
    const DWORD end = ::GetTickCount() + 5000;
    while (g_sentRequests.empty() && ::GetTickCount() < end) {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::Sleep(10);
    }
    const std::vector<SentRequest> sent = g_sentRequests;
    FreeAllMarkets();
    ASSERT_FALSE(sent.empty()) << "the report never asked for its quotes";
    EXPECT_EQ(sent.front().type, 0x0201);
    EXPECT_TRUE(sent.front().pageActive);
}
