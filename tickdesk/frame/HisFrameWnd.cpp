/*
 * Shows one past day in the two panes of a static splitter. ShowHistoryDay drives it all: it
 * creates the splitter when there is none, opens the left page, hands the day to that page's
 * active pane through the installed setter, links the right page as its child, then lays out the
 * panes and titles the parent window. Both page pointers stay null until a day has been opened, so
 * size, wheel, key and data messages that come earlier are skipped or left to the base class.
 */
#include "tickdesk/frame/HisFrameWnd.h"
#include "shared/market/SeamRegistry.h"
#include <cstring>
#include <ctime>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/settings/DateHelpers.h"
#include "platform/classlib/SplitterWnd.h"
#include "shared/market/Dates.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/HisMainWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewQuote.h"
#include "tickdesk/pageviews/ViewRight.h"

namespace {

constexpr int kHistoryOpenType = 96;
constexpr uint32_t kHistoryOpenFlags = 0x20030;
constexpr int kHistoryHostMode = 2;
constexpr uint32_t kNoPushStyle = 0x800000;

HistoryDaySetter g_daySetter = nullptr;

}  // namespace

ZQ_SEAM(HistoryDaySetter);
HistoryDaySetter SetHistoryDaySetter(HistoryDaySetter setter)
{
    ZQ_SEAM_SET(HistoryDaySetter, setter);
    const HistoryDaySetter previous = g_daySetter;
    g_daySetter = setter;
    return previous;
}

// Both classes are read when the splitter is created, so changing them later has no effect on a
// frame whose panes already exist.
CRuntimeClass* CHisFrameWnd::s_pLeftClass = RUNTIME_CLASS(CViewQuote);
CRuntimeClass* CHisFrameWnd::s_pRightClass = RUNTIME_CLASS(CViewRight);

BEGIN_MESSAGE_MAP(CHisFrameWnd, CZqChildFrame)
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CHisFrameWnd::CHisFrameWnd() = default;
CHisFrameWnd::~CHisFrameWnd() = default;

BOOL CHisFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style &= ~0xF0000u;  // no system menu, sizing border or caption buttons
    return CZqChildFrame::PreCreateWindow(cs);
}

// Builds into a local pointer and stores it only once both panes exist. A failed attempt therefore
// leaves m_pSplitter null, and the next ShowHistoryDay tries again.
bool CHisFrameWnd::CreateSplitter()
{
    auto splitter = std::make_unique<CSplitterWnd>();
    if (!splitter->CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, 0xE900))
        return false;
    if (!splitter->CreateView(0, 0, s_pLeftClass, CSize(100, 100), nullptr) ||
        !splitter->CreateView(0, 1, s_pRightClass, CSize(100, 100), nullptr)) {
        splitter->DestroyWindow();
        return false;
    }
    m_pSplitter = std::move(splitter);
    return true;
}

// A pane whose class does not derive from CViewCutPage makes the cast give null, and
// ShowHistoryDay then stops.
CViewCutPage* CHisFrameWnd::OpenLeftPage(const ChartOpenRequest& request)
{
    if (m_pLeftPage == nullptr)
        m_pLeftPage = dynamic_cast<CViewCutPage*>(m_pSplitter->GetPane(0, 0));
    if (m_pLeftPage == nullptr)
        return nullptr;
    m_pLeftPage->SetViewMode(kHistoryHostMode);
    m_pLeftPage->OpenChart(request, 1, 1, 0, 1);
    return m_pLeftPage;
}

// The request has to be in place before OnInitialUpdate, which runs once, when the page is first
// taken from its pane. Later calls just replace the request, and a null request returns the
// current page.
CViewCutPage* CHisFrameWnd::OpenRightPage(const ChartOpenRequest* pRequest)
{
    if (pRequest == nullptr)
        return m_pRightPage;
    if (m_pRightPage == nullptr) {
        m_pRightPage = dynamic_cast<CViewCutPage*>(m_pSplitter->GetPane(0, 1));
        if (m_pRightPage == nullptr)
            return nullptr;
        m_pRightPage->SetViewMode(kHistoryHostMode);
        m_pRightPage->SetOpenRequest(*pRequest);
        m_pRightPage->OnInitialUpdate();
    } else {
        m_pRightPage->SetOpenRequest(*pRequest);
    }
    return m_pRightPage;
}

int CHisFrameWnd::ShowHistoryDay(int, const PageCommandRecord* pRecord)
{
    if (pRecord == nullptr)
        return 0;
    if (!m_pSplitter && !CreateSplitter())
        return 0;
    // Assigning the new copy frees the previous one, so a pointer obtained from GetRequestCopy is
    // dead after this line. pRecord is read again below, so callers must pass a record of their
    // own, as StepHistoryDay does. The pointers inside the record are copied as pointers.
    m_pRequest = std::make_unique<PageCommandRecord>(*pRecord);
    // The index is read through the pointer now, so the step commands of the main window keep
    // using this value even if the chart's cursor moves on.
    m_nCursorIndex = pRecord->cursorIndex != nullptr ? *pRecord->cursorIndex : 0;
    ChartOpenRequest request;
    request.openType = kHistoryOpenType;
    request.subType = kHistoryOpenFlags;
    if (pRecord->stock != nullptr)
        request.stock = pRecord->stock->key;
    if (OpenLeftPage(request) == nullptr)
        return 0;
    // This has to follow OpenLeftPage, which sets m_pLeftPage. A page of another kind still opens,
    // but its pane gets neither the style nor the day.
    if (CCutBase* pPane = m_pLeftPage->GetActivePane(); pPane != nullptr && m_pLeftPage->IsPaneKind(3)) {
        pPane->AddStyle(kNoPushStyle);
        uint8_t day[kHistoryDayRecordSize] = {};
        std::memcpy(day, &pRecord->day, sizeof pRecord->day);
        if (g_daySetter != nullptr)
            g_daySetter(pPane, day);
    }
    if (OpenRightPage(&request) == nullptr)
        return 0;
    m_pLeftPage->AddChildPage(m_pRightPage);
    if (CCutBase* pManager = m_pRightPage->GetRightGroup(); pManager != nullptr && pRecord->stock != nullptr)
        pManager->SetStock(pRecord->stock);
    LayoutSplitter();
    CWnd* pMain = AfxGetParentFrame(this);
    // SW_SHOWNORMAL would take a maximised window out of that state, so a visible, maximised
    // window is left as it is.
    if (pMain != nullptr && !(pMain->IsWindowVisible() && pMain->IsZoomed()))
        pMain->ShowWindow(SW_SHOWNORMAL);
    if (pMain != nullptr)
        pMain->SetFocus();
    // The title names the day and its weekday.
    const time_t time = PackedDateToTime(pRecord->day, 0);
    std::tm local{};
    // tm_wday counts from 0 for Sunday and WeekdayName gets it plus one: day 20240105, a Friday,
    // has tm_wday 5 and passes 6. If the day converts to no positive time, the previous title
    // stays.
    if (time > 0 && localtime_s(&local, &time) == 0) {
        m_strTitle.Format("%04d/%02d/%02d %s", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          WeekdayName(local.tm_wday + 1).GetString());
        if (pMain != nullptr)
            pMain->SetWindowText(m_strTitle);
    }
    RefreshPageData();
    return 0;
}

// The right column keeps its fixed width and the left takes the rest: a client 800 wide gives 600
// and 200, and one 150 wide gives the left 0 because the difference is held at zero. OnSize may
// call this before any day is shown, hence the early return.
int CHisFrameWnd::LayoutSplitter()
{
    if (!m_pSplitter || m_pLeftPage == nullptr || m_pSplitter->m_hWnd == NULL)
        return 0;
    CRect client;
    GetClientRect(&client);
    m_pSplitter->MoveWindow(client, FALSE);
    const int rows = m_pSplitter->GetRowCount();
    for (int row = 0; row < rows; ++row)
        m_pSplitter->SetRowInfo(row, client.Height() / rows, 0);
    m_pSplitter->SetColumnInfo(0, std::max(0, client.Width() - kHistoryRightColumnWidth), 0);
    for (int col = 1; col < m_pSplitter->GetColumnCount(); ++col)
        m_pSplitter->SetColumnInfo(col, kHistoryRightColumnWidth, 0);
    m_pSplitter->RecalcLayout();
    return 1;
}

int CHisFrameWnd::RefreshPageData()
{
    if (m_pLeftPage != nullptr)
        m_pLeftPage->Refresh();
    return 0;
}

LRESULT CHisFrameWnd::OnCommMessage(WPARAM, LPARAM lParam)
{
    // Answers reach the pages only while the window is on screen.
    if (!IsWindowVisible())
        return 0;
    static const UINT commData = ::RegisterWindowMessageA("VEL Comm Data");
    // Both pages get the same lParam, the left as a registered message and the right as a
    // CommNotify pointer in a direct call, so it must stay valid until both have returned.
    if (m_pLeftPage != nullptr && m_pLeftPage->IsWindow())
        m_pLeftPage->SendMessage(commData, 0, lParam);
    if (m_pRightPage != nullptr && m_pRightPage->IsWindow())
        m_pRightPage->ProcessAnswer(0, reinterpret_cast<CommNotify*>(lParam));
    return 0;
}

void CHisFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    Default();
    LayoutSplitter();
}

// Escape goes to the active cut page, or hides this frame when there is none. Page Up and Page
// Down send a day command to the main window and then still run on to the base class.
void CHisFrameWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* pMain = AfxGetParentFrame(this);
    if (nChar == VK_ESCAPE) {
        // The message's lParam is put together again from the handler's arguments, the flags in
        // the high word and the repeat count in the low one.
        if (CViewCutPage* pPage = GetActiveCutPage())
            pPage->SendMessage(WM_KEYDOWN, nChar, static_cast<LPARAM>((nFlags << 16) | nRepCnt));
        else
            ShowWindow(SW_HIDE);
        return;
    }
    if ((nChar == VK_PRIOR || nChar == VK_NEXT) && pMain != nullptr)
        pMain->SendMessage(WM_COMMAND, nChar == VK_PRIOR ? kHistoryPreviousDay : kHistoryNextDay, 0);
    const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (m_pRightPage != nullptr && ((control && (nChar == VK_UP || nChar == VK_DOWN)) || nChar == VK_ADD)) {
        m_pRightPage->SendMessage(WM_KEYDOWN, nChar, static_cast<LPARAM>((nFlags << 16) | nRepCnt));
        return;
    }
    CZqChildFrame::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CHisFrameWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint point)
{
    // Once the left page has a window, its answer is final: a zero result is returned as FALSE and
    // the base class is not tried.
    if (m_pLeftPage != nullptr && m_pLeftPage->GetSafeHwnd() != NULL)
        return m_pLeftPage->RouteMouseWheel(nFlags, zDelta, point) != 0;
    return CZqChildFrame::OnMouseWheel(nFlags, zDelta, point);
}
