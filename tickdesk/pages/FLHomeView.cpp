/*
 * Builds a page of 2 by 2 linked panes: block indices at the top left, the members of the current
 * index below, and a minute trend to the right of each. OnInitialUpdate opens the indices first,
 * because the members request needs the code of their grid's current entry. Two timers that each
 * fire once follow: the first refreshes the frame's requests, and the next suitable answer seen by
 * OnCommData starts the second, which reopens the members. m_state and m_bLinked carry the
 * progress between these steps.
 */
#include "tickdesk/pages/FLHomeView.h"
#include <cstring>
#include "chartlib/objects/MinutePlot.h"
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommNotify.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pages/ST_SplitterWnd.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewBlockPage.h"

IMPLEMENT_DYNCREATE(CFLHomeView, CViewCutPage)

namespace {

constexpr int kSplitterStyle = 4;
constexpr int16_t kFrameLineColour = 21;  // "图形边框线"
constexpr UINT kFirstPaneId = 0xE900;
constexpr int32_t kMinuteTrendType = 96;
constexpr uint32_t kMinuteTrendSubType = 48;
constexpr DWORD kOwnTableStyle = 0x2;

// Casts across from the frame to its host interface; a null frame, or one that is no host, gives
// null.
PageFrameHost* HostOf(CFrameWnd* pFrame) { return dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame)); }

}  // namespace

CFLHomeView::CFLHomeView() {}

ChartOpenRequest CFLHomeView::BlockIndexRequest()
{
    ChartOpenRequest request;
    request.openType = kHomeBlockOpenType;
    request.subType = kHomeBlockIndexSubType;
    request.stock.type = kHomeBlockIndexMarket;
    return request;
}

ChartOpenRequest CFLHomeView::BlockMembersRequest(const char* code)
{
    ChartOpenRequest request;
    request.openType = kHomeBlockOpenType;
    request.subType = kHomeBlockMembersSubType;
    // Exactly 8 bytes are copied, so the code needs no terminating zero but must have 8 readable
    // bytes.
    if (code != nullptr)
        std::memcpy(request.name, code, 8);
    return request;
}

ST_SplitterWnd* CFLHomeView::GetInnerSplitter() const
{
    auto* pSplit = dynamic_cast<ST_SplitterWnd*>(splitter);
    // A splitter object whose window is gone counts as none.
    return pSplit != nullptr && pSplit->GetSafeHwnd() != NULL ? pSplit : nullptr;
}

CViewBlockPage* CFLHomeView::GetBlockPane(int row, int col) const
{
    ST_SplitterWnd* pSplit = GetInnerSplitter();
    // Tested against the splitter's own counts before GetPane is asked; in a 2 by 2 splitter, row
    // 2 gives null.
    if (pSplit == nullptr || row < 0 || col < 0 || row >= pSplit->GetRowCount() || col >= pSplit->GetColumnCount())
        return nullptr;
    return dynamic_cast<CViewBlockPage*>(pSplit->GetPane(row, col));
}

int CFLHomeView::BuildPanes()
{
    auto* pSplit = new ST_SplitterWnd;
    m_barColour = ItemColour(kFrameLineColour, RGB(128, 0, 0));
    // The colour is passed by address, so it lives in a member that outlasts this call and not in
    // a local.
    pSplit->SetSplitterStyle(kSplitterStyle, &m_barColour);
    if (!pSplit->CreateStatic(this, 2, 2, WS_CHILD | WS_VISIBLE, kFirstPaneId)) {
        delete pSplit;
        return 0;
    }
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CViewBlockPage);
    context.m_pCurrentDoc = GetDocument();
    context.m_pCurrentFrame = GetParentFrame();
    const struct {
        int row, col;
        SIZE size;
    } cells[] = {{0, 0, {400, 300}}, {1, 0, {400, 300}}, {0, 1, {100, 300}}, {1, 1, {100, 300}}};
    for (const auto& cell : cells)
        if (!pSplit->CreateView(cell.row, cell.col, RUNTIME_CLASS(CViewBlockPage), cell.size, &context)) {
            // Destroying the splitter's window takes the views already created in it along, so one
            // failed cell undoes the whole build.
            pSplit->DestroyWindow();
            delete pSplit;
            return 0;
        }
    // Set only once all four views exist, so a failed build is not seen by GetInnerSplitter. It
    // comes before the initial updates, so code they run can already find the panes.
    splitter = pSplit;
    for (const auto& cell : cells)
        if (CWnd* pPane = pSplit->GetPane(cell.row, cell.col))
            pPane->SendMessage(WM_INITIALUPDATE, 0, 0);
    CRect rect;
    GetClientRect(&rect);
    pSplit->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    pSplit->RecalcLayout();
    pSplit->SetActivePane(0, 0);
    return 1;
}

void CFLHomeView::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    // With a live splitter a further initial update stops here, so panes, links and the timer are
    // not set up twice.
    if (GetInnerSplitter() != nullptr || BuildPanes() == 0)
        return;
    CViewBlockPage* pIndices = GetBlockPane(0, 0);
    CViewBlockPage* pMembers = GetBlockPane(1, 0);
    CViewBlockPage* pIndexTrend = GetBlockPane(0, 1);
    CViewBlockPage* pMemberTrend = GetBlockPane(1, 1);
    OpenPane(pIndices, BlockIndexRequest(), TRUE);
    // Without an index grid there is no current entry to follow: the members pane is not opened
    // here and m_bLinked is not set, which keeps ReopenSelectedBlock idle.
    if (CZqGridTable* pGrid = PaneGrid(pIndices)) {
        ApplyColumnGroup(pGrid, kHomeBlockColumnGroup);
        char code[8] = {};
        CurrentEntryCode(pGrid, code);
        OpenPane(pMembers, BlockMembersRequest(code), TRUE);
        m_bLinked = true;
    }
    ChartOpenRequest trend;
    trend.openType = kMinuteTrendType;
    trend.subType = kMinuteTrendSubType;
    OpenPane(pIndexTrend, trend, FALSE);
    OpenPane(pMemberTrend, trend, FALSE);
    // Stock links run from each left pane to the trend beside it. Block links run from the indices
    // to their trend and also to the members below.
    pIndices->AddLinkedPage(CViewBlockPage::kStockLinks, pIndexTrend);
    pMembers->AddLinkedPage(CViewBlockPage::kStockLinks, pMemberTrend);
    pIndices->AddLinkedPage(CViewBlockPage::kBlockLinks, pIndexTrend);
    pIndices->AddLinkedPage(CViewBlockPage::kBlockLinks, pMembers);
    SetTimer(kHomeRefreshTimer, kHomeTimerPeriod, nullptr);
}

int CFLHomeView::OpenPane(CViewBlockPage* pPane, const ChartOpenRequest& request, BOOL bOwnTable)
{
    if (pPane == nullptr || pPane->GetSafeHwnd() == NULL)
        return 0;
    if (bOwnTable)
        pPane->m_nTableStyle |= kOwnTableStyle;
    // The style bit is set only around this call and cleared afterwards whatever the result. The
    // table is then given the request itself, as a copy because OpenRequest takes a pointer it
    // could write through.
    const int opened = pPane->OpenChart(request, 1, 1, 0, 0);
    if (bOwnTable) {
        pPane->m_nTableStyle &= ~kOwnTableStyle;
        if (CTableBaseWnd* pTable = pPane->GetTableWnd()) {
            ChartOpenRequest copy = request;
            pTable->OpenRequest(&copy, 1, 0);
        }
    }
    return opened;
}

CZqGridTable* CFLHomeView::PaneGrid(CViewBlockPage* pPane) const
{
    CTableBaseWnd* pTable = pPane != nullptr ? pPane->GetTableWnd() : nullptr;
    return pTable != nullptr ? pTable->GetGridTable() : nullptr;
}

bool CFLHomeView::CurrentEntryCode(CZqGridTable* pGrid, char code[8]) const
{
    const StockEntry* pStock = pGrid != nullptr && pGrid->GetSafeHwnd() != NULL ? pGrid->GetCurrentStock() : nullptr;
    if (pStock == nullptr)
        return false;
    // Copies 8 bytes without adding a terminator. When the answer is false the buffer is left
    // untouched, so the callers clear it beforehand.
    std::memcpy(code, pStock->key.code, 8);
    return true;
}

bool CFLHomeView::IsQuoteLinkAnswer(const CommNotify* pNotify) const
{
    const CommConnection* pQuote = GetCommDataManager().GetCommConnection(1);
    // Without connection 1 no answer counts as the quote link's.
    return pQuote != nullptr && pQuote->IsNotifyFor(pNotify);
}

LRESULT CFLHomeView::OnCommData(WPARAM, LPARAM lParam)
{
    ST_SplitterWnd* pSplit = GetInnerSplitter();
    if (pSplit == nullptr || GetChildFrame() == nullptr)
        return 0;
    auto* pNotify = reinterpret_cast<CommNotify*>(lParam);
    if (pNotify == nullptr || pNotify->subKind != kCommComplete || pNotify->data == nullptr)
        return 0;
    // Panes as windows first: one may close another while it takes the answer.
    std::vector<std::pair<CViewCutPage*, HWND>> panes;
    for (int row = 0; row < pSplit->GetRowCount(); ++row)
        for (int col = 0; col < pSplit->GetColumnCount(); ++col)
            if (auto* pPage = dynamic_cast<CViewCutPage*>(pSplit->GetPane(row, col)))
                panes.emplace_back(pPage, pPage->GetSafeHwnd());
    // One try covers the whole loop: an exception skips the remaining panes but does not leave the
    // handler, and the state step below still runs.
    try {
        // Each pane is checked again with the handle noted above just before its turn, since its
        // pointer may be stale once an earlier pane has closed it.
        for (const auto& [pPage, hWnd] : panes)
            if (IsLivePage(pPage, hWnd))
                pPage->ProcessAnswer(0, pNotify);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    // Only the first answer after the refresh that is not the quote link's gets in; the state
    // moves on at once, so later answers do not restart the timer.
    if (m_state == kRefreshed && !IsQuoteLinkAnswer(pNotify)) {
        m_state = kReopenStarted;
        SetTimer(kHomeReopenTimer, kHomeTimerPeriod, nullptr);
    }
    return -2;
}

void CFLHomeView::RefreshFrameMainPage()
{
    if (PageFrameHost* pHost = HostOf(GetChildFrame()))
        pHost->RefreshFrameRequests();
}

void CFLHomeView::ReopenSelectedBlock()
{
    CViewBlockPage* pIndices = GetBlockPane(0, 0);
    CViewBlockPage* pMembers = GetBlockPane(1, 0);
    CZqGridTable* pGrid = PaneGrid(pIndices);
    char code[8] = {};
    // The code is read afresh, since the grid's current entry may have changed after the page was
    // opened. Without one the members pane keeps what it shows.
    if (!m_bLinked || pMembers == nullptr || !CurrentEntryCode(pGrid, code))
        return;
    OpenPane(pMembers, BlockMembersRequest(code), TRUE);
}

void CFLHomeView::OnTimer(UINT_PTR nId)
{
    if (nId == kHomeRefreshTimer) {
        // A window timer repeats until it is killed, so this makes the step run once.
        KillTimer(nId);
        RefreshFrameMainPage();
        // Set after the refresh call, so from here on OnCommData waits for the answer that starts
        // the reopening.
        m_state = kRefreshed;
    } else if (nId == kHomeReopenTimer) {
        KillTimer(nId);
        ReopenSelectedBlock();
    } else {
        CViewCutPage::OnTimer(nId);
    }
}
