// The report analysis page makes the table of its open type and starts it as the page would.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/TableBaseWndReportAnalysis.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridBlockReport.h"
#include "tickdesk/reports/AnalysisProgressWindow.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "tickdesk/reports/GridTechSortResult.h"
#include "tickdesk/tools/DlgWaitProgress.h"
#include "platform/classlib/InProcessMessage.h"
#include "MessageTap.h"

namespace {

// What the page last warned, plus a running count of message boxes. Each warning overwrites the
// texts and the type, while the count only grows until the whole record is reset.
struct Shown {
    std::string text, caption, section;
    UINT type = 0;
    int boxes = 0;
};
// The callbacks below capture nothing, so they write to this one function-local static, which the
// test reads back afterwards.
Shown& Last()
{
    static Shown shown;
    return shown;
}

TEST(ViewReportAnalysisTest, TheOpenTypeChoosesTheTableAndItsStart)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    BuildColumnDictionary();
    Last() = Shown();
    // Replaces the page's warning so that no dialog waits for a user. The texts are copied into
    // strings, so they stay readable after the caller's pointers end, and IDOK lets the opening go
    // on.
    SetAnalysisPageWarning([](HWND, const char* text, const char* caption, UINT type, const char* section) {
        Last().text = text;
        Last().caption = caption;
        Last().type = type;
        Last().section = section;
        return IDOK;
    });
    // The services are shared program-wide. This copy is put back at the end so that the counting
    // message box and the offline answer do not reach other tests.
    const BlockReportServices saved = GetBlockReportServices();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "page frame", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL));
    // The view is made on the heap and never deleted here: it goes with its window when the host
    // window is destroyed.
    auto* view = new CViewReportAnalysis;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &host, 0xE900, nullptr));
    GetBlockReportServices().messageBox = [](HWND, const char*, const char*) {
        ++Last().boxes;
        return IDOK;
    };
    GetBlockReportServices().isOnline = []() { return false; };

    ChartOpenRequest request = {};
    request.openType = kOpenTypeStrength;
    ASSERT_TRUE(view->OpenAnalysis(request));
    // A dynamic_cast of a null table also gives null, so this one check covers both a missing
    // table and one of the wrong class.
    EXPECT_NE(nullptr, dynamic_cast<CGridIntensityReport*>(view->GetTable()));
    EXPECT_EQ("强弱排序报价分析", Last().section);
    EXPECT_EQ("提示", Last().caption);
    EXPECT_EQ(0x2000030u, Last().type);
    // A result of 0 from find means that the warning begins with this text; what follows it is
    // left open.
    EXPECT_EQ(0, std::string(Last().text).find("为保证计算结果的正确"));
    // The page's analysis table window hosts the grid and fills the page.
    CTableBaseWndReportAnalysis* window = view->GetAnalysisWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(view->GetTableWnd(), window);
    EXPECT_EQ(view->GetTable()->GetParent(), window);
    // The lambda is called on the spot to turn GetClientRect's output parameter into a value that
    // can be compared. The table fills the whole 700 by 500 page, as no title strip factory is set
    // in this test.
    EXPECT_EQ(CRect(0, 0, 700, 500), [&] {
        CRect rect;
        window->GetClientRect(&rect);
        return rect;
    }());

    // The indicator ranking and the interval report warn under their own keys.
    request.openType = kOpenTypeTechSort;
    ASSERT_TRUE(view->OpenAnalysis(request));
    EXPECT_NE(nullptr, dynamic_cast<CGridTechSortResult*>(view->GetTable()));
    EXPECT_EQ("指标排序报价分析", Last().section);
    request.openType = kOpenTypeInterval;
    const int32_t command = kIntervalTurnoverKind;  // the command rides in the third word
    // The command's four bytes are laid over the start of the request's stock field. Copying bytes
    // avoids reading or writing that field through a pointer of another type.
    std::memcpy(&request.stock, &command, sizeof command);
    ASSERT_TRUE(view->OpenAnalysis(request));
    EXPECT_EQ(kIntervalTurnoverKind, view->GetTable()->Session().GetKind());
    // Wipes the command out of the stock field, since the same request is used again and the next
    // open would otherwise carry it along.
    std::memset(&request.stock, 0, sizeof request.stock);
    EXPECT_NE(nullptr, dynamic_cast<CGridPhaseReport*>(view->GetTable()));
    EXPECT_EQ("阶段排序报价分析", Last().section);
    EXPECT_EQ(0x2000030u, Last().type);

    // The hot-block report starts its refresh: without hot blocks it says so.
    const int ended = CGridBlockReport::GetEndedRefreshCount();
    request.openType = kOpenTypeBlockReport;
    ASSERT_TRUE(view->OpenAnalysis(request));
    EXPECT_NE(nullptr, dynamic_cast<CGridBlockReport*>(view->GetTable()));
    // The refresh may end after OpenAnalysis has returned, so the thread's messages are dispatched
    // while waiting. The loop stops as soon as the count changes, or after 300 rounds of about 10
    // ms, roughly three seconds, so a refresh that never ends fails the test instead of hanging
    // it.
    for (int i = 0; i < 300 && CGridBlockReport::GetEndedRefreshCount() == ended; ++i) {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::Sleep(10);
    }
    EXPECT_EQ(ended + 1, CGridBlockReport::GetEndedRefreshCount());
    // The box count has not been reset since the start of the test, so this also shows that none
    // of the earlier openings put up a box through these services.
    EXPECT_EQ(1, Last().boxes);

    // The page hands the quote answers it receives to its table: a complete answer of the
    // table's own closes the table's progress window, another owner's leaves it.
    const UINT commData = ::RegisterWindowMessageA("VEL Comm Data");
    std::vector<uint8_t> answer(28, 0);
    PutValue<uint16_t>(answer.data(), 0, 0x0202);
    CommNotify notify = {};
    notify.size = sizeof notify;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    // Total and done are equal, 28 of 28 bytes, in line with the complete mark set above.
    notify.total = notify.done = static_cast<int32_t>(answer.size());
    notify.data = answer.data();
    // The other owner comes first on purpose. Its answer must leave the progress window open, so
    // the second round finds the pointer set and makes no new window; the table's own answer then
    // closes it and the pointer becomes null. Only the four owner bytes at offset 4 differ between
    // the rounds.
    for (const uint32_t owner : {view->GetTable()->RequesterId() + 1, view->GetTable()->RequesterId()}) {
        PutValue<uint32_t>(answer.data(), 4, owner);
        if (AnalysisProgressPointer() == nullptr)
            new CDlgWaitProgress(&AnalysisProgressPointer(), nullptr);
        ::SendMessageA(view->GetSafeHwnd(), commData, 0, reinterpret_cast<LPARAM>(&notify));
        EXPECT_EQ(owner == view->GetTable()->RequesterId(), AnalysisProgressPointer() == nullptr) << owner;
    }
    // Removes a progress window that is still open if one of the checks above has failed.
    CloseAnalysisProgress();

    // A type that is no analysis is refused, yet the table window from the openings before must
    // stay.
    request.openType = 137;
    EXPECT_FALSE(view->OpenAnalysis(request));
    EXPECT_EQ(view->GetAnalysisWindow(), window) << "one table window for every analysis";
    EXPECT_EQ(window->GetMarketTabFlags(), 0u) << "no market buttons after an analysis";
    host.DestroyWindow();
    GetBlockReportServices() = saved;
    SetAnalysisPageWarning(nullptr);
}

// A title strip of 20 pixels that records what the page tells it.
class StandInStrip : public CWnd, public PageTitleStrip {
public:
    // The page owns the strip and may destroy it at any time, so the record is static and can be
    // read without the object. It also outlives a test, which is why it is cleared before use.
    static inline std::vector<std::string> told;
    static inline UINT madeTemplate = 0;
    static inline WORD madeStyle = 0;
    CWnd* GetStripWindow() override { return this; }
    // The word "title" sets these entries apart from item texts, which begin with their id. The
    // stock key is ignored.
    void SetTitle(LPCSTR text, const StockKey*) override { told.push_back(std::string("title ") + text); }
    void SetItemText(UINT id, LPCSTR text) override { told.push_back(std::to_string(id) + " " + text); }
};

TEST(ViewReportAnalysisTest, TheTitleStripSitsOverTheTableAndShowsItsTexts)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    BuildColumnDictionary();
    SetAnalysisPageWarning([](HWND, const char*, const char*, UINT, const char*) { return IDOK; });
    StandInStrip::told.clear();
    // Must be set before the view opens its first analysis, which is when the strip is expected.
    // It notes the template and style asked for, and gives null when the strip's window cannot be
    // made; the unique_ptr then frees the half-made object.
    SetPageTitleStripFactory([](CWnd* owner, UINT nTemplate, WORD wStyle) -> std::unique_ptr<PageTitleStrip> {
        auto strip = std::make_unique<StandInStrip>();
        StandInStrip::madeTemplate = nTemplate;
        StandInStrip::madeStyle = wStyle;
        if (!strip->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, owner->GetSafeHwnd(), NULL))
            return nullptr;
        return strip;
    });
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "page frame", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL));
    auto* view = new CViewReportAnalysis;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &host, 0xE900, nullptr));
    ChartOpenRequest request = {};
    request.openType = kOpenTypeStrength;
    ASSERT_TRUE(view->OpenAnalysis(request));
    ASSERT_NE(view->GetTitleStrip(), nullptr);
    // The table window's new grid empties the period and summary, names the table and shows
    // its range.
    const std::string range = "10221 " + std::string(view->GetTable()->GetRangeText());
    // Comparing the whole list also fixes the order and rules out extra calls. "10223 " and "10225
    // " end in a space because their texts are empty: these two are cleared before the name and
    // the range are set.
    EXPECT_EQ(StandInStrip::told, (std::vector<std::string>{"title " + std::string(view->GetTable()->GetTitle()),
                                                            "10223 ", "10225 ", "10058 强弱报表分析", range}));
    EXPECT_EQ(StandInStrip::madeTemplate, 30846u);
    EXPECT_EQ(StandInStrip::madeStyle, 1);
    // GetWindowRect gives screen coordinates. Mapping both corners, hence the count of 2, into the
    // parent's client area makes the result independent of where the host window stands.
    auto placed = [](CWnd* child) {
        CRect rect;
        child->GetWindowRect(&rect);
        ::MapWindowPoints(NULL, child->GetParent()->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    EXPECT_EQ(CRect(0, 0, 700, 20), placed(view->GetTitleStrip()->GetStripWindow()));
    EXPECT_EQ(CRect(0, 20, 700, 500), placed(view->GetAnalysisWindow()));
    // Resizing must lay the page out again at once. The strip keeps its 20 pixels, so the table
    // gets the rest, from 20 to 300, at the new width of 600.
    view->MoveWindow(0, 0, 600, 300);
    EXPECT_EQ(CRect(0, 20, 600, 300), placed(view->GetAnalysisWindow()));
    StandInStrip::told.clear();
    // The list was cleared just before, so only these two calls can appear in it. They show that a
    // text the table sets for an id reaches the strip with the same id.
    view->GetTable()->ShowInfoText(10221, "区间");
    view->GetTable()->ShowInfoText(10225, "共10只");
    EXPECT_EQ(StandInStrip::told, (std::vector<std::string>{"10221 区间", "10225 共10只"}));
    // A second table keeps the one strip.
    PageTitleStrip* first = view->GetTitleStrip();
    request.openType = kOpenTypeTechSort;
    ASSERT_TRUE(view->OpenAnalysis(request));
    EXPECT_EQ(first, view->GetTitleStrip());
    host.DestroyWindow();
    // The handler, the factory and the warning are global and would outlive this test, so they are
    // reset for the tests that follow.
    SetAnalysisInfoTextHandler(nullptr);
    SetPageTitleStripFactory(nullptr);
    SetAnalysisPageWarning(nullptr);
}

// 1034 carries a grid value: the page passes it on to its table only when this process sent it.
TEST(ViewReportAnalysisTest, TheGridMessageReachesTheTableOnlyFromThisProcess)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    BuildColumnDictionary();
    SetAnalysisPageWarning([](HWND, const char*, const char*, UINT, const char*) { return IDOK; });
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "page frame", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL));
    auto* view = new CViewReportAnalysis;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &host, 0xE900, nullptr));
    // The view exists but has opened no analysis, so the message must be answered with 0 and not
    // passed to a missing table.
    EXPECT_EQ(AfxSendInProcess(view->GetSafeHwnd(), WM_USER + 10, 9, 0), 0) << "no table yet";
    ChartOpenRequest request = {};
    request.openType = kOpenTypeStrength;
    ASSERT_TRUE(view->OpenAnalysis(request));
    {
        // The tap watches the table's own window, not the page's, so it sees only what the page
        // passes on. The inner block ends it before the host is destroyed and the table's window
        // goes.
        MessageTap tap(view->GetTable()->GetSafeHwnd(), WM_USER + 10);
        EXPECT_EQ(view->SendMessage(WM_USER + 10, 9, 0), 0) << "a plain send may come from anywhere";
        EXPECT_TRUE(MessageTap::seen.empty());
        // The same message and values as the plain send, now marked as coming from this process.
        // The 77 shows that the answer given at the table's window comes back through the page,
        // and the record holds this one call only.
        EXPECT_EQ(AfxSendInProcess(view->GetSafeHwnd(), WM_USER + 10, 9, 0), 77);
        EXPECT_EQ(MessageTap::seen, (std::vector<std::pair<WPARAM, LPARAM>>{{9, 0}}));
    }
    host.DestroyWindow();
    SetAnalysisPageWarning(nullptr);
}

}  // namespace

namespace {

// The analysis grids are wider than a narrow page: scrolled to their right end in the table
// window, the last column ends at the grid's right edge, not past it.
TEST(ViewReportAnalysisTest, TheGridScrolledToItsRightEndShowsItsLastColumn)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    BuildColumnDictionary();
    SetAnalysisPageWarning([](HWND, const char*, const char*, UINT, const char*) { return IDOK; });
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "page frame", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL));
    auto* view = new CViewReportAnalysis;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &host, 0xE900, nullptr));
    // Both types open in the same view, so the grid has to be fetched again on each round; a
    // pointer kept from the first round would belong to the table that was replaced.
    for (const int type : {kOpenTypeStrength, kOpenTypeInterval}) {
        ChartOpenRequest request = {};
        request.openType = type;
        ASSERT_TRUE(view->OpenAnalysis(request)) << type;
        CGridReportAnalysisBase* grid = view->GetTable();
        ASSERT_NE(grid, nullptr);
        CRect inWindow;
        grid->GetWindowRect(&inWindow);
        ::MapWindowPoints(NULL, view->GetAnalysisWindow()->GetSafeHwnd(), reinterpret_cast<POINT*>(&inWindow), 2);
        CRect window;
        view->GetAnalysisWindow()->GetClientRect(&window);
        // The intersection equals the grid's rectangle only if no part of it lies outside the
        // table window. A grid reaching past the edge could pass the scroll checks and still have
        // its last column cut off.
        EXPECT_EQ(inWindow, inWindow & window) << type << ": the grid lies inside its table window";
        // Columns past the fixed ones, as the computed statistics add them, wider than the grid.
        const int fixed = grid->GetFixedColumnCount();
        // Eight columns of 90 pixels make 720, already more than the 600-pixel page before the
        // fixed columns are counted, so there must be something to scroll.
        ASSERT_TRUE(grid->SetColumnCount(fixed + 8));
        for (int col = fixed; col < fixed + 8; ++col)
            grid->SetColumnWidthPixels(col, 90);
        // Rows of results cut into pages, which sets the grid's ranges.
        const int rows = grid->GetFixedRowCount() + 3;
        ASSERT_TRUE(grid->SetRowCount(rows));
        ASSERT_TRUE(grid->RecalcSectionRows(rows, grid->GetFixedRowCount(), 0));
        const int width = grid->GetSectionWidth();
        // Guards the rest of the test: the overhang must be more than one added column, or
        // scrolling to the end would prove little.
        ASSERT_GT(grid->GetVirtualWidth(), width + 90) << type << ": the columns are wider than the grid";

        grid->SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        // The right end is the position where the last pixel of the columns meets the grid's edge:
        // with columns 800 wide in a section of 600, that is 200.
        EXPECT_EQ(grid->GetVirtualWidth() - width, grid->GetScrollPos32(SB_HORZ)) << type;
        RECT visible = {};
        grid->GetVisibleNonFixedCellRange(&visible, nullptr);
        // Column indexes start at 0, so the last one is the count less one.
        EXPECT_EQ(grid->GetColumnCount() - 1, visible.right) << type << ": the last column is shown";
        EXPECT_LE(visible.left, visible.right) << type;
        // Going back must reach exactly 0, so scrolling to the right end has not shifted the start
        // of the range.
        grid->SendMessage(WM_HSCROLL, SB_LEFT, 0);
        EXPECT_EQ(0, grid->GetScrollPos32(SB_HORZ)) << type;
    }
    host.DestroyWindow();
    SetAnalysisPageWarning(nullptr);
}

}  // namespace
