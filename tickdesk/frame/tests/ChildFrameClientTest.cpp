// The page frame's client area by view class: page kind and menus, the frame's own view with
// the right-hand bar, the search page's two rows; its window style, title and main menu under
// the main frame's layout flags; the split frame's page-data requests.
#include <memory>
#include <string>
#include <vector>
#include "FrameFixture.h"
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/SplitterWnd.h"
#include "tickdesk/frame/ChildFrame.h"
#include "tickdesk/frame/ChildFrameSplit.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/PageKindTable.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/ViewLevel2Quote.h"
#include "tickdesk/pageviews/ViewQuote.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "tickdesk/pageviews/ViewSearch.h"

// The search page's browser rows live above the frame, which makes them by class name: here
// plain views stand in under those names.
namespace searchrows {
// Builds real page frames under the shared main window and checks what they make of a view class,
// of layout flags and of incoming answers. A recorder takes the main frame's place for the length
// of a scope, so the bars, menus, titles and captions a frame asks for can be read back as lists.
// The class table is checked alone first, with hand-made class records, and then through frames
// created with real view classes. The split frame tests put a second view beside the shown one and
// check that only the view added to the answer list is asked for requests or receives answers.
class CViewSearchIndex : public CView {
    DECLARE_DYNCREATE(CViewSearchIndex)
public:
    void OnDraw(CDC*) override {}
};
// Registers the class under its bare name, without the namespace, which is the name the search
// page test reads back from the panes.
IMPLEMENT_DYNCREATE(CViewSearchIndex, CView)
class CViewSearchContent : public CView {
    DECLARE_DYNCREATE(CViewSearchContent)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CViewSearchContent, CView)
}  // namespace searchrows

namespace {

// The main frame's side as a recorder.
class RecordingShell : public PageFrameShell {
public:
    // Read afresh at each call, so a test can change the flags between two frames under the same
    // recorder.
    WORD GetLayoutFlags() override { return flags; }
    // Hands out a real child window of the frame but keeps ownership in the bars list; the frame
    // gets a plain pointer that stays valid as long as the recorder lives.
    CWnd* MakeFrameBar(CZqChildFrame* frame, UINT id) override
    {
        barsAsked.push_back(id);
        auto* bar = new CWnd;
        bar->CreateEx(0, NULL, "bar", WS_CHILD, 0, 0, 10, 10, frame->GetSafeHwnd(), NULL);
        bars.emplace_back(bar);
        return bar;
    }
    BOOL SetMainMenu(UINT id) override
    {
        // Ids are kept in order and with repeats, so a test can check both the sequence and how
        // often a menu was set.
        menus.push_back(id);
        return FALSE;
    }
    void UpdateMainTitle() override { ++titles; }
    // Without page tabs the tab methods below have nothing to record and stay empty.
    bool HasPageTabs() override { return false; }
    void SetPageTabsBusy(bool) override {}
    void RestartPageTabTimer() override {}
    void AddPageTab(LPCSTR, LPCSTR, CWnd*, int) override {}
    void AddToPageGroupList(LPCSTR) override {}
    void WriteClientCaption(LPCSTR caption) override { captions.emplace_back(caption); }

    WORD flags = kLayoutNativeFrame;
    std::vector<UINT> barsAsked;
    std::vector<std::unique_ptr<CWnd>> bars;
    std::vector<UINT> menus;
    int titles = 0;
    std::vector<std::string> captions;
};

// Puts its own recorder in place and gives the previous shell back at the end. The recorder is
// declared before the saved pointer, so it is fully built when its address is handed over, and the
// destructor body takes it out of use before it is destroyed.
class ShellScope {
public:
    ShellScope() : m_previous(SetPageFrameShell(&shell)) {}
    ~ShellScope() { SetPageFrameShell(m_previous); }
    RecordingShell shell;

private:
    PageFrameShell* m_previous;
};

// Creates the frame as a visible child of the shared main window and returns null when creation
// fails. A null view class is allowed and makes a frame for which no view is requested. The
// context is a local, so it serves only during the Create call.
template <class Frame = CChildFrame>
Frame* MakeFrameWithView(CRuntimeClass* viewClass)
{
    auto* frame = new Frame;
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    if (!frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), World().main,
                       &context))
        return nullptr;
    return frame;
}

// Accepts null and a frame whose window is already gone, so it can be called whatever state a test
// left the frame in.
void Close(CFrameWnd* frame)
{
    if (frame != nullptr && frame->IsWindow())
        frame->DestroyWindow();
}

// A run-time class record of a name over a base, as the classes of the higher folders have.
CRuntimeClass ClassNamed(const char* name, CRuntimeClass* base)
{
    // Only the name and the link to the base are usable: the size is zero and there is no create
    // function, so no object can be made from it. The record points at its base, which must
    // therefore outlive it.
    return CRuntimeClass{name, 0, 0xFFFF, nullptr, base, nullptr};
}

}  // namespace

TEST(PageKindTable, EveryViewClassTakesItsRowAndTheFirstRowWins)
{
    struct Row {
        const char* name;
        int kind, menu, second;
    };
    const Row rows[] = {
        {"CViewNewSplit", 28497, 26018, 26031},    {"CViewSuperStock", 28495, 26018, 26031},
        {"CViewCompare", 30109, 26018, 26031},     {"CViewTLFX", 30268, 26018, 26031},
        {"CViewLevel2Quote", 30112, 26018, 26031}, {"CViewQuote", -1, 26018, 26031},
        {"CViewTavoSmall", -1, 26018, 26031},      {"CViewSzbSmall", -1, 26018, 26031},
        {"CViewReport", 26201, 26019, 26019},      {"CViewMulti", 30066, 26020, 26020},
        {"CViewMenuPage", 30331, 26021, 26021},    {"CZqHtmlView", 30331, 24101, 26021},
        {"CViewInfo", 28491, 26022, 26022},        {"CViewSpecial", 26040, 26022, 7003},
        {"CViewDetail", 26023, 26022, 26023},      {"CViewReportAnalysis", 26024, 26024, 26024},
        {"CZqGraphicFinanceView", 30859, 26022, 26024}, {"CViewFinanceAnalysis", 26025, 26022, 26013},
        {"CFLHomeView", 26043, 26022, 26013},      {"CInfoTreeDisp", 28496, 26022, 26013},
        {"CViewSearch", 26041, 26022, 26013},      {"CZqSplitViewBase", 26043, 26043, 26043},
    };
    for (const Row& row : rows) {
        CRuntimeClass listed = ClassNamed(row.name, RUNTIME_CLASS(CView));
        // Each row is tried twice, for the listed class and for one derived from it, so the lookup
        // has to follow the base chain and not just compare the class's own name.
        CRuntimeClass derived = ClassNamed("CDerivedPage", &listed);
        for (CRuntimeClass* cls : {&listed, &derived}) {
            const PageKindRow* found = FindPageKindRow(cls);
            ASSERT_NE(found, nullptr) << row.name;
            EXPECT_EQ(found->pageKind, row.kind) << row.name;
            EXPECT_EQ(found->menuId, row.menu) << row.name;
            EXPECT_EQ(found->secondMenuId, row.second) << row.name;
        }
    }
    // A class under two listed ones takes the row that comes first, not the nearer base.
    CRuntimeClass quote = ClassNamed("CViewQuote", RUNTIME_CLASS(CView));
    CRuntimeClass level2 = ClassNamed("CViewLevel2Quote", &quote);
    // The chain is CBothQuotes, CViewLevel2Quote, CViewQuote. Two rows fit, 30112 and -1, and the
    // level 2 row stands first in the table.
    CRuntimeClass both = ClassNamed("CBothQuotes", &level2);
    EXPECT_EQ(FindPageKindRow(&both)->pageKind, 30112);
    // The opposite case: CViewReport is the nearer class and would give 26201, yet the base's
    // earlier row wins with -1.
    CRuntimeClass reportUnderQuote = ClassNamed("CViewReport", &quote);
    EXPECT_EQ(FindPageKindRow(&reportUnderQuote)->pageKind, -1) << "CViewQuote's row comes before CViewReport's";
    // A class with no listed name in its chain gives null, as a null class does, so a caller has
    // to check the result before reading it.
    EXPECT_EQ(FindPageKindRow(RUNTIME_CLASS(CViewCutPage)), nullptr);
    EXPECT_EQ(FindPageKindRow(nullptr), nullptr);
}

TEST(ChildFrameClient, ViewClassDecidesKindMenusAndWhoMakesTheView)
{
    ShellScope scope;
    struct Case {
        CRuntimeClass* view;
        int kind, menu, second;
        bool ownView;  // the frame made the view itself (fallback view, bar 4096)
        const char* pageName;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CViewReport), 26201, 26019, 26019, false, "动态显示牌"},
        {RUNTIME_CLASS(CViewQuote), -1, 26018, 26031, true, "技术分析"},
        {RUNTIME_CLASS(CViewLevel2Quote), 30112, 26018, 26031, true, "LEVEL2走势"},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all cases, so the bars of the frame before must be cleared for
        // the exact comparison below.
        scope.shell.barsAsked.clear();
        CChildFrame* frame = MakeFrameWithView(c.view);
        ASSERT_NE(frame, nullptr) << c.view->m_lpszClassName;
        EXPECT_EQ(frame->m_nPageType, c.kind) << c.view->m_lpszClassName;
        EXPECT_EQ(frame->m_nMenuId, c.menu);
        EXPECT_EQ(frame->m_nToolBarMenuId, c.second);
        EXPECT_EQ(frame->GetPageDefinition().pageId, c.kind);
        EXPECT_STREQ(frame->GetPageDefinition().name, c.pageName);
        // The view stands under the first pane id whoever made it, so one lookup serves both kinds
        // of page.
        CWnd* pane = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->IsKindOf(c.view));
        void* bar = nullptr;
        EXPECT_EQ(frame->m_barMap.Lookup(kRightToolBarId, bar) != FALSE, c.ownView) << c.view->m_lpszClassName;
        // The whole list is compared: a quote page asks for the right-hand bar exactly once and
        // the report page for no bar at all.
        EXPECT_EQ(scope.shell.barsAsked, c.ownView ? std::vector<UINT>{kRightToolBarId} : std::vector<UINT>{});
        // With no active view the frame's own view answers for it.
        frame->SetActiveView(nullptr, FALSE);
        // For the report page this must be false: the frame did not make that view, so it may not
        // offer it once the active view is cleared.
        EXPECT_EQ(frame->GetFrameActiveView() == pane, c.ownView);
        Close(frame);
    }
}

TEST(ChildFrameClient, SearchPageShowsItsTwoPanesInRows)
{
    CChildFrame* frame = MakeFrameWithView(RUNTIME_CLASS(CViewSearch));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nPageType, 26041);
    CSplitterWnd* splitter = frame->GetSearchSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(splitter->GetRowCount(), 2);
    EXPECT_EQ(splitter->GetColumnCount(), 1);
    CWnd* upper = splitter->GetPane(0, 0);
    CWnd* lower = splitter->GetPane(1, 0);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_STREQ(upper->GetRuntimeClass()->m_lpszClassName, "CViewSearchIndex");
    EXPECT_STREQ(lower->GetRuntimeClass()->m_lpszClassName, "CViewSearchContent");
    EXPECT_EQ(frame->GetActiveView(), upper);
    // A known size makes the row heights predictable: the upper row is 100 high, and the lower one
    // takes what is left of 400 after the upper row and the gap.
    splitter->MoveWindow(0, 0, 300, 400, FALSE);
    CRect a, b;
    upper->GetWindowRect(&a);
    lower->GetWindowRect(&b);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.Height(), 100);
    // Both rectangles are in screen coordinates, so they can be compared with each other without
    // converting them to the splitter's client area.
    EXPECT_EQ(b.top, a.bottom + CSplitterWnd::kSplitterGap);
    EXPECT_EQ(b.Height(), 400 - 100 - CSplitterWnd::kSplitterGap);
    EXPECT_STREQ(frame->GetPageDefinition().name, "数据搜索页面");
    Close(frame);
}

TEST(ChildFrameClient, LayoutFlagsShapeTheFrameStyle)
{
    ShellScope scope;
    struct Case {
        WORD flags;
        bool border, boxes, thickFrame, maximised;
    };
    // The frames are created with WS_OVERLAPPEDWINDOW, so a false in the border, boxes or thick
    // frame column means the frame took those bits away. The dialog bar flag costs the border and
    // the boxes but leaves the thick frame; with no flag at all the frame loses border and thick
    // frame, keeps the boxes and starts maximised.
    const Case cases[] = {
        {kLayoutNativeFrame, true, true, true, false},
        {kLayoutNativeFrame | kLayoutDialogBar, false, false, true, false},
        {0, false, true, false, true},
    };
    for (const Case& c : cases) {
        scope.shell.flags = c.flags;
        CChildFrame* frame = MakeFrameWithView(nullptr);
        ASSERT_NE(frame, nullptr);
        const DWORD style = frame->GetStyle();
        EXPECT_EQ((style & WS_BORDER) != 0, c.border) << c.flags;
        EXPECT_EQ((style & WS_THICKFRAME) != 0, c.thickFrame) << c.flags;
        EXPECT_EQ((style & WS_MAXIMIZE) != 0, c.maximised) << c.flags;
        // One remaining bit is enough for true, while false demands that the system menu and both
        // boxes are gone.
        EXPECT_EQ((style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0, c.boxes) << c.flags;
        if ((c.flags & kLayoutDialogBar) != 0) {
            CRect client;
            // With the dialog bar the frame must also have stored its client rectangle as the
            // saved one.
            frame->GetClientRect(&client);
            EXPECT_EQ(frame->GetSavedRect(), client);
        }
        Close(frame);
    }
}

TEST(ChildFrameClient, PageMenusTitleAndIcons)
{
    ShellScope scope;
    CChildFrame* frame = MakeFrameWithView(nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->SendMessage(WM_GETICON, ICON_SMALL, 0), 0);
    frame->ApplyPageMenus(0);
    // The definition is fetched, changed in one field and set again, so the page's other values
    // stay as they were.
    PageDefinition definition = frame->GetPageDefinition();
    definition.mainMenuId = 26019;
    frame->SetPageDefinition(definition);
    frame->ApplyPageMenus(0);
    // Exactly two entries: the default menu while the definition names none, then the definition's
    // own 26019. Creating the frame has therefore set no menu by itself.
    EXPECT_EQ(scope.shell.menus, (std::vector<UINT>{kDefaultPageMainMenu, 26019}));
    // The main window's caption goes to the outside clients' record only when asked to add.
    CWnd* main = AfxGetMainWnd();
    ASSERT_NE(main, nullptr);
    main->SetWindowText("主窗口标题");
    // The style is set before both calls, so the argument is the only difference between them.
    frame->ModifyStyle(0, FWS_ADDTOTITLE);
    frame->OnUpdateFrameTitle(FALSE);
    EXPECT_TRUE(scope.shell.captions.empty());
    frame->OnUpdateFrameTitle(TRUE);
    ASSERT_EQ(scope.shell.captions.size(), 1u);
    CString caption;
    // The caption is read back after the update, not compared with the text set above, because the
    // title update may have changed it.
    main->GetWindowText(caption);
    EXPECT_EQ(scope.shell.captions[0], caption.GetString());
    // Activation rebuilds the main title.
    CChildFrame* other = MakeFrameWithView(nullptr);
    ASSERT_NE(other, nullptr);
    // The other page is made active first, so that activating the first one is a real change; the
    // title count is taken between the two.
    other->MDIActivate();
    const int before = scope.shell.titles;
    frame->MDIActivate();
    EXPECT_GT(scope.shell.titles, before);
    // The page that stays active brings its menus back when another page goes.
    const size_t menus = scope.shell.menus.size();
    Close(other);
    // The first page is active when the other closes, and its menus must come back once, not
    // several times.
    EXPECT_EQ(scope.shell.menus.size(), menus + 1);
    Close(frame);
}

namespace {

// Records which pages are asked for their requests and gives each one packet.
class AskedPages : public PageOperations {
public:
    // Adds one entry to each of the three lists, so that the same index describes one packet, its
    // length and its owner. The zeroed 24-byte packet is allocated here and passes to the caller
    // through the list; it is not freed here.
    void CollectRequests(CViewCutPage* page, uint8_t, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                         std::vector<int>& lengths) override
    {
        asked.push_back(page);
        packets.push_back(new uint8_t[24]());
        lengths.push_back(24);
        owners.push_back(page);
    }
    std::vector<CViewCutPage*> asked;
};

}  // namespace

TEST(SplitFrame, PageDataComesOnlyFromTheAnswerViewList)
{
    auto previous = ReplacePageOperations(std::make_unique<AskedPages>());
    // Refers into the object just installed, so it may be used only until the previous operations
    // are put back at the end.
    auto& asked = static_cast<AskedPages&>(GetPageOperations()).asked;
    auto* frame = MakeFrameWithView<CChildFrameSplit>(RUNTIME_CLASS(CViewQuote));
    ASSERT_NE(frame, nullptr);
    auto* shown = static_cast<CViewCutPage*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(shown, nullptr);
    // The shown view is made the active one, so the empty result below cannot come from the frame
    // having no active view.
    frame->SetActiveView(shown, FALSE);
    EXPECT_EQ(frame->RefreshPageData(), 0) << "no answer view: nothing is asked";
    EXPECT_TRUE(asked.empty()) << "the split page view itself is never asked";

    auto* listed = new CViewCutPage;
    // Its id differs from the first pane's, so the split page view keeps that place; it is also
    // created hidden, and is asked all the same once listed.
    ASSERT_TRUE(listed->Create(NULL, "listed", WS_CHILD, CRect(0, 0, 10, 10), frame, 0xE9F0));
    frame->AddAnswerView(listed);
    // This is a global, so it has to go back to 1 before the next refresh and before other tests
    // run.
    PageOpenMode = 0;
    EXPECT_EQ(frame->RefreshPageData(), 0) << "nothing while a page file is read";
    PageOpenMode = 1;
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(frame->RefreshPageData(), 1);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), listed);
    // The view is destroyed without being taken off the answer list first, so the next refresh
    // meets an entry whose window is gone.
    listed->DestroyWindow();
    asked.clear();
    EXPECT_EQ(frame->RefreshPageData(), 0) << "a gone view is skipped";
    Close(frame);
    ReplacePageOperations(std::move(previous));
}

TEST(SplitFrame, AnswersGoOnlyToTheAnswerViewList)
{
    // No view class is given, so the recording view added next can take the place of the split
    // page view.
    auto* frame = MakeFrameWithView<CChildFrameSplit>(nullptr);
    ASSERT_NE(frame, nullptr);
    RecordingView* page = AddRecordingView(frame);  // the split page view, the frame's first child
    ASSERT_NE(page, nullptr);
    const std::vector<uint8_t> answer = MakeAnswer(0x0301, 24, 0);  // alive while the record is sent
    CommNotify record = DataNotice(kQuotesSession, answer);
    SendToFrame(frame, record);
    EXPECT_TRUE(page->answers.empty()) << "with no answer view nothing reaches a view";

    // A second recorder with its own list, so an answer sent to the wrong view shows up there
    // instead of being mistaken for the right delivery.
    auto* listed = new RecordingView;
    ASSERT_TRUE(listed->Create(NULL, NULL, WS_CHILD, CRect(0, 0, 10, 10), frame, 0xE9F1, nullptr));
    frame->AddAnswerView(listed);
    // The notice is built anew for the second send, over the same answer bytes, so nothing the
    // first send did to the record can affect this one.
    record = DataNotice(kQuotesSession, answer);
    SendToFrame(frame, record);
    ASSERT_EQ(listed->answers.size(), 1u) << listed->unregistered;
    EXPECT_EQ(TypeOf(listed->answers[0]), 0x0301);
    EXPECT_EQ(listed->unregistered, 0);
    EXPECT_TRUE(page->answers.empty()) << "never the split page view";
    Close(frame);
}
