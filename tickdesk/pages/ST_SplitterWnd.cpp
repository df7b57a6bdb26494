/*
 * Lays out a page that is cut along one direction, lets its bar be dragged, hides and restores a
 * line of cells, and passes fixed sizes outward through nested splitters. The row and column
 * records hold the state: dragging, hiding and fixing write them, and LayoutCells turns them into
 * window positions. A non-empty m_rcRemembered sends LayoutCells to the class library's layout
 * until ShowHiddenSide empties it. Panes are found by control id, so hiding and showing must
 * change ids, records and counts together.
 */
#include "tickdesk/pages/ST_SplitterWnd.h"
#include <algorithm>
#include <cmath>
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/pageviews/SplitPageParts.h"
#include "tickdesk/pageviews/SplitUnitCast.h"

IMPLEMENT_DYNCREATE(ST_SplitterWnd, CZqSplitterWnd)

BEGIN_MESSAGE_MAP(ST_SplitterWnd, CZqSplitterWnd)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", RelayCommData)
END_MESSAGE_MAP()

namespace {

constexpr int kPageStyle = 5;
constexpr int kMaxBars = 15;

// Rounds to the nearest pixel: an extent of 101 at 0.5 gives 50.5, plus 0.5 makes 51.
int ShareOf(int extent, double ratio) { return static_cast<int>(std::trunc(extent * ratio + 0.5)); }

// InSendMessageEx gives no flags for a message from this thread; one sent by another thread sets
// ISMEX_SEND, with ISMEX_REPLIED added once it has been answered.
bool SentFromOtherThread() { return (::InSendMessageEx(NULL) & (ISMEX_SEND | ISMEX_REPLIED)) != 0; }

// A split page's splitter: two rows or two columns of analysis units in the page style.
CSplitterWnd* MakeSplitPageSplitter(CWnd* pParent, int nRows, int nCols)
{
    // A single row of several columns makes a column split; any other shape counts as a row split.
    auto* pSplitter = new ST_SplitterWnd(nRows == 1 && nCols > 1);
    if (!pSplitter->CreateStatic(pParent, nRows, nCols, WS_CHILD | WS_VISIBLE, 0xE900)) {
        delete pSplitter;
        return nullptr;
    }
    pSplitter->SetSplitterStyle(kPageStyle);
    return pSplitter;
}

// Initialising this constant is what registers the splitter maker and the view class, during
// static initialisation; the comma expression merely supplies a value to store.
[[maybe_unused]] const bool g_partsInPlace = (SetSplitPageParts(&MakeSplitPageSplitter, RUNTIME_CLASS(CZqSplitViewBase)), true);

}  // namespace

// Picks the first case that fits, so the order of the tests matters: with both minimums 0 the
// fixed flags have no effect, and each later case relies on the earlier ones having returned.
std::pair<int, int> SplitCellSizes(const SplitCellInput& in)
{
    // With the extent raised to at least 0, the upper bound handed to std::clamp is not below its
    // lower bound, which std::clamp requires.
    const int s = std::max(0, in.extent);
    // Page files carry the ratio and the sizes: nothing from them may push the arithmetic
    // outside the extent.
    const double r = std::isfinite(in.ratio) && in.ratio >= 0.0 && in.ratio <= 1.0 ? in.ratio : 0.5;
    const int m0 = std::clamp(in.min0, 0, s);
    const int m1 = std::clamp(in.min1, 0, s);
    const int g = in.gap;
    if (m0 == 0 && m1 == 0) {
        // The second cell takes the remainder instead of its own rounded share, so the sizes add
        // up to the extent: 101 at 0.5 gives 51 and 50.
        const int c0 = ShareOf(s, r);
        return {c0, s - c0};
    }
    if (in.fixed0 && in.fixed1) {
        // Two fixed cells share the surplus: extent 500 with minimums 100 and 200 leaves 200, so h
        // is 100 and the sizes are 200 and 300. An odd pixel goes to the second cell. Without a
        // surplus of at least 2 the bare minimums are returned, even if they exceed the extent.
        const int h = (s - m0 - m1) / 2;
        if (h > 0)
            return {m0 + h, s - m0 - h};
        return {m0, m1};
    }
    if (m0 != 0 && in.fixed0)
        return {m0, std::max(s - m0, g)};
    if (m0 != 0 && in.fixed1)
        return {std::max(s - m1, g), m1};
    // Reached with neither flag in force: the first cell still takes exactly its minimum and the
    // ratio is not used.
    if (m0 != 0)
        return {m0, s - m0};
    if (in.fixed1)
        return {std::max(s - m1, g), m1};
    // Here just the second cell has a minimum, and it is not flagged as fixed. The ratio holds
    // until it would push that cell down to its minimum: extent 400, ratio 0.8 and minimum 100
    // give 320 and 80 at first, then 300 and 100.
    int c0 = std::max(ShareOf(s, r), g);
    if (s - c0 <= m1)
        c0 = s - m1;
    return {c0, s - c0 > m1 ? s - c0 : m1};
}

TrackHitAction DecodeTrackHit(int code, int rows, int columns)
{
    TrackHitAction action;
    if (code == 1)
        action.kind = TrackHitAction::kSplitRow;
    else if (code == 2)
        action.kind = TrackHitAction::kSplitColumn;
    else if (code == 3)
        action.kind = TrackHitAction::kSplitBoth;
    else if (code >= 101 && code < 101 + kMaxBars) {
        // An index outside the grid leaves the action at kNone, so StopTracking does nothing with
        // it.
        if (code - 101 < rows)
            action = {TrackHitAction::kTrackRow, code - 101, -1};
    } else if (code >= 201 && code < 201 + kMaxBars) {
        if (code - 201 < columns)
            action = {TrackHitAction::kTrackColumn, -1, code - 201};
    } else if (code >= 301 && code <= 525) {
        // Intersections are numbered with fifteen columns to a row: 317 is 16 past 301, which
        // gives row 1 and column 1, and 525 gives row 14 and column 14.
        const int row = (code - 301) / kMaxBars;
        const int column = (code - 301) % kMaxBars;
        if (row < rows && column < columns)
            action = {TrackHitAction::kTrackBoth, row, column};
    }
    return action;
}

ST_SplitterWnd::ST_SplitterWnd(bool columnSplit) : m_bColumnSplit(columnSplit) {}

// --- layout

void ST_SplitterWnd::RecalcLayout() { CSplitterWnd::RecalcLayout(); }

int ST_SplitterWnd::LayoutCells(BOOL bKeepSizes)
{
    // While a line is hidden the two-cell arithmetic does not apply, so the class library places
    // what is left. The result 0 tells the caller so.
    if (!m_rcRemembered.IsRectEmpty()) {
        CSplitterWnd::RecalcLayout();
        return 0;
    }
    if (m_nStyle != kPageStyle) {
        RecalcLayout();
        return 1;
    }
    if (m_hWnd == NULL || m_nRows < 1 || m_nCols < 1)
        return 1;
    CRect client;
    GetClientRect(&client);
    const CRect inside = GetInsideRect();
    const bool columns = m_bColumnSplit;
    std::vector<CRowColInfo>& along = Side(columns);
    std::vector<CRowColInfo>& across = Side(!columns);
    // With bKeepSizes the current sizes, such as those a drag has just written, go straight to
    // PlaceCells; otherwise they are derived afresh from the ratio and the minimums.
    if (!bKeepSizes && along.size() >= 2) {
        SplitCellInput in;
        in.extent = columns ? inside.Width() : inside.Height();
        in.min0 = along[0].nMinSize;
        in.min1 = along[1].nMinSize;
        // The second cell of a column split is (0, 1), that of a row split (1, 0).
        in.fixed0 = (columns ? IsCellFixedWidth(0, 0) : IsCellFixedHeight(0, 0)) != 0;
        in.fixed1 = (columns ? IsCellFixedWidth(0, 1) : IsCellFixedHeight(1, 0)) != 0;
        in.gap = Gap(columns);
        in.ratio = GetSplitRatio();
        const auto [c0, c1] = SplitCellSizes(in);
        along[0].nCurSize = c0;
        along[1].nCurSize = c1;
    } else if (!bKeepSizes) {
        along[0].nCurSize = std::max(0, columns ? inside.Width() : inside.Height());
    }
    // The first line across the split gets the whole extent; this layout sets no size for further
    // lines in that direction.
    across[0].nCurSize = std::max(0, columns ? inside.Height() : inside.Width());
    PlaceCells(client);
    DrawAllSplitBars(nullptr);
    return 1;
}

void ST_SplitterWnd::PlaceCells(const CRect& client)
{
    HDWP hdwp = ::BeginDeferWindowPos(m_nRows * m_nCols);
    int y = client.top;
    for (int row = 0; row < m_nRows; ++row) {
        int cy = std::max(0, m_pRowInfo[static_cast<size_t>(row)].nCurSize);
        // The last line's recorded size includes the bar gap, so the pane gives it up. Sizes 100
        // and 300 with a gap of 4 put the panes at 0 to 100 and 104 to 400. A lone line has no bar
        // and keeps its full size.
        if (row > 0 && row == m_nRows - 1)
            cy = std::max(0, cy - m_cySplitterGap);
        int x = client.left;
        for (int col = 0; col < m_nCols; ++col) {
            int cx = std::max(0, m_pColInfo[static_cast<size_t>(col)].nCurSize);
            if (col > 0 && col == m_nCols - 1)
                cx = std::max(0, cx - m_cxSplitterGap);
            if (CWnd* pPane = GetPane(row, col)) {
                // DeferWindowPos can return a different handle, so the result replaces hdwp. Once
                // it is null the remaining panes are moved directly and EndDeferWindowPos is
                // skipped.
                if (hdwp != NULL)
                    hdwp = ::DeferWindowPos(hdwp, pPane->m_hWnd, NULL, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
                else
                    ::MoveWindow(pPane->m_hWnd, x, y, cx, cy, TRUE);
            }
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    if (hdwp != NULL)
        ::EndDeferWindowPos(hdwp);
}

// Works back from the current sizes to the ratio that the next LayoutCells(FALSE) uses: a first
// cell of 100 in a width of 400 stores 0.25.
void ST_SplitterWnd::UpdateRatio(CRect rect)
{
    if (m_nStyle != kPageStyle)
        return;
    if (rect.IsRectEmpty() && m_hWnd != NULL)
        GetClientRect(&rect);
    std::vector<CRowColInfo>& along = Side(m_bColumnSplit);
    if (along.size() < 2)
        return;
    for (size_t i = 0; i < 2; ++i)
        if (along[i].nCurSize < 0)
            along[i].nCurSize = along[i].nIdealSize;
    // If the rectangle has no extent, the sum of both sizes stands in for it, in 64 bits so that
    // it cannot overflow. If that is not positive either, the ratio becomes 0.5 and the division
    // is avoided.
    long long s = m_bColumnSplit ? rect.Width() : rect.Height();
    if (s <= 0)
        s = static_cast<long long>(along[0].nCurSize) + along[1].nCurSize;
    if (s <= 0) {
        SetSplitRatio(0.5f);
        return;
    }
    SetSplitRatio(static_cast<float>(static_cast<double>(along[0].nCurSize) / static_cast<double>(s)));
}

void ST_SplitterWnd::TrackRowSize(int y, int row) { TrackSplitSide(false, y, row); }

void ST_SplitterWnd::TrackColumnSize(int x, int col) { TrackSplitSide(true, x, col); }

// Turns a bar position into a wanted size for the line at index, holds it within the minimums and
// rewrites the first two current sizes. It moves no window itself: StopTracking lays out
// afterwards. In a dynamic splitter a line squeezed below its minimum is deleted instead.
void ST_SplitterWnd::TrackSplitSide(bool columns, int pos, int index)
{
    std::vector<CRowColInfo>& side = Side(columns);
    if (index < 0 || index >= static_cast<int>(side.size()))
        return;
    // The position in the coordinates of the dragged cell's pane.
    int origin = columns ? GetInsideRect().left : GetInsideRect().top;
    // This sum from the size records serves when the cell has no pane; otherwise the pane's real
    // position replaces it. A bar dropped at 260 over a pane that starts at 104 asks for 156.
    for (int i = 0; i < index; ++i)
        origin += std::max(0, side[static_cast<size_t>(i)].nCurSize) + Gap(columns);
    if (CWnd* pPane = columns ? GetPaneChecked(0, index) : GetPaneChecked(index, 0)) {
        CRect rc;
        pPane->GetWindowRect(&rc);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        origin = columns ? rc.left : rc.top;
    }
    const int p = pos - origin;
    const BOOL dynamic = (GetStyle() & SPLS_DYNAMIC_SPLIT) != 0;
    CRowColInfo& info = side[static_cast<size_t>(index)];
    info.nIdealSize = p;
    if (p < info.nMinSize) {
        info.nIdealSize = info.nMinSize;
        if (dynamic) {
            columns ? DeleteColumn(index) : DeleteRow(index);
            return;
        }
    } else if (index + 1 < static_cast<int>(side.size())) {
        const CRowColInfo& next = side[static_cast<size_t>(index + 1)];
        // The next line must keep its minimum out of the space both share: current sizes 100 and
        // 300, a next minimum of 50 and a wanted 380 give 400 against 430, so the ideal size
        // becomes 350. The comparison is made in 64 bits against overflow.
        if (static_cast<long long>(info.nCurSize) + next.nCurSize < static_cast<long long>(p) + next.nMinSize) {
            info.nIdealSize = info.nCurSize + next.nCurSize - next.nMinSize;
            if (dynamic) {
                columns ? DeleteColumn(index + 1) : DeleteRow(index + 1);
                return;
            }
        }
    }
    if (info.nIdealSize < 1 || side.size() < 2)
        return;
    const CRect inside = GetInsideRect();
    // A bar beside a fixed cell does not move.
    if (side[0].nMinSize > 0 || side[1].nMinSize > 0)
        return;
    const int whole = columns ? inside.Width() : inside.Height();
    // Limiting the dragged cell to the whole extent keeps the other one at 0 or more: a wanted 450
    // in 400 gives 400 and 0.
    const int dragged = std::min(info.nIdealSize, std::max(0, whole));
    if (index == 0) {
        side[0].nCurSize = dragged;
        side[1].nCurSize = whole - dragged;
    } else {
        side[1].nCurSize = dragged;
        side[0].nCurSize = whole - dragged;
    }
}

void ST_SplitterWnd::StopTracking(BOOL bAccept)
{
    if (!m_bTracking)
        return;
    CWnd* pActive = GetActivePane();
    // Cleared before the capture is released, so that a nested call during the capture change
    // returns at the test above and the drag is not ended twice.
    m_bTracking = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (bAccept) {
        // The class library's bar codes count from the bar below the first row (column).
        int code = m_htTrack;
        if (code >= kHitRowBar && code < kHitRowBar + kMaxBars)
            code += 1;
        else if (code >= kHitColBar && code < kHitColBar + kMaxBars)
            code += 1;
        const TrackHitAction action = DecodeTrackHit(code, m_nRows, m_nCols);
        switch (action.kind) {
        case TrackHitAction::kSplitRow: SplitRow(m_nTrackPos); break;
        case TrackHitAction::kSplitColumn: SplitColumn(m_nTrackPos); break;
        case TrackHitAction::kSplitBoth:
            SplitRow(m_nTrackPos);
            SplitColumn(m_nTrackPos);
            break;
        case TrackHitAction::kTrackRow:
            TrackRowSize(m_nTrackPos, action.row);
            // TRUE is needed here: tracking does not touch the stored ratio, and FALSE would
            // compute the sizes from it again, undoing the drag.
            LayoutCells(TRUE);
            break;
        case TrackHitAction::kTrackColumn:
            TrackColumnSize(m_nTrackPos, action.column);
            LayoutCells(TRUE);
            break;
        case TrackHitAction::kTrackBoth:
            TrackRowSize(m_nTrackPos, action.row);
            TrackColumnSize(m_nTrackPos, action.column);
            RecalcLayout();
            break;
        case TrackHitAction::kNone: break;
        }
    }
    // Splitting or deleting lines above can change the active pane or destroy its window, so the
    // focus goes back only to a pane that is still active and alive.
    if (pActive != nullptr && GetActivePane() == pActive && pActive->GetSafeHwnd() != NULL) {
        SetActivePane(-1, -1, pActive);
        pActive->SetFocus();
    }
}

int ST_SplitterWnd::IsCellFixedWidth(int row, int col)
{
    // A pane that is not a split unit counts as not fixed.
    CZqSplitViewBase* pUnit = AsSplitUnit(GetPaneChecked(row, col));
    return pUnit != nullptr && pUnit->IsWidthLockedAlone() ? 1 : 0;
}

int ST_SplitterWnd::IsCellFixedHeight(int row, int col)
{
    CZqSplitViewBase* pUnit = AsSplitUnit(GetPaneChecked(row, col));
    return pUnit != nullptr && pUnit->IsHeightLockedAlone() ? 1 : 0;
}

// --- cells

CWnd* ST_SplitterWnd::GetPaneChecked(int row, int col) const
{
    // A cell outside the current grid gives null instead of a lookup by an id past the last line,
    // which a hidden pane may be using.
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols)
        return nullptr;
    return GetPane(row, col);
}

BOOL ST_SplitterWnd::IsPaneId(int nId) const
{
    // -1 cannot go to IsHiddenIndex: it is also the value that stands for nothing hidden, and the
    // answer would be true for any grid without a hidden line.
    if (nId != -1)
        return IsHiddenIndex(nId);
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            if (GetPane(row, col) != nullptr)
                return FALSE;
    return TRUE;
}

int ST_SplitterWnd::GetCurrentSize(bool columns, int index) const
{
    const std::vector<CRowColInfo>& side = columns ? m_pColInfo : m_pRowInfo;
    return index >= 0 && index < static_cast<int>(side.size()) ? side[static_cast<size_t>(index)].nCurSize : -1;
}

// An index outside the grid is ignored. The new minimum shows at the next LayoutCells(FALSE).
void ST_SplitterWnd::SetMinSize(bool columns, int index, int size)
{
    std::vector<CRowColInfo>& side = Side(columns);
    if (index >= 0 && index < static_cast<int>(side.size()))
        side[static_cast<size_t>(index)].nMinSize = size;
}

// A non-empty client rectangle stored here also switches LayoutCells to the class library's
// layout, so a call that is not followed by hiding a line still changes how the page is laid out.
void ST_SplitterWnd::RememberSizes()
{
    if (m_hWnd != NULL)
        GetClientRect(&m_rcRemembered);
    const bool columns = m_bColumnSplit;
    const std::vector<CRowColInfo>& side = Side(columns);
    // Sizes are saved while the split is complete; with a line hidden, the records no longer
    // describe both cells.
    if ((columns ? m_nHiddenColumn : m_nHiddenRow) == -1 && side.size() >= 2) {
        m_rememberedSizes[0] = side[0].nCurSize;
        m_rememberedSizes[1] = side[1].nCurSize;
    }
}

std::vector<CWnd*> ST_SplitterWnd::LinePanes(bool columns, int index) const
{
    std::vector<CWnd*> panes;
    const int across = columns ? m_nRows : m_nCols;
    // Empty cells are kept as null entries, so the position in the list remains the index across
    // the split.
    for (int a = 0; a < across; ++a)
        panes.push_back(PaneAt(columns, index, a));
    return panes;
}

void ST_SplitterWnd::HideColumn(int index) { HideSide(true, index); }

void ST_SplitterWnd::HideRow(int index) { HideSide(false, index); }

// Takes one line out of the grid without destroying its panes. With three columns, hiding column 1
// gives its pane the id of column 3, moves the pane of column 2 to column 1 and leaves a count of
// 2.
void ST_SplitterWnd::HideSide(bool columns, int index)
{
    int& hidden = columns ? m_nHiddenColumn : m_nHiddenRow;
    int& count = columns ? m_nCols : m_nRows;
    // Just one line per direction can be hidden at a time, and the last remaining line cannot be.
    if (index < 0 || index >= count || count < 2 || hidden != -1 || m_hWnd == NULL)
        return;
    // Must run before hidden is set, because RememberSizes skips the sizes once a line along the
    // split is marked as hidden.
    RememberSizes();
    hidden = index;
    const int across = columns ? m_nRows : m_nCols;
    // Every pane is looked up before any id changes.
    std::vector<std::vector<CWnd*>> lines;
    for (int i = index; i < count; ++i)
        lines.push_back(LinePanes(columns, i));
    auto idOf = [&](int along, int a) { return columns ? IdFromRowCol(a, along) : IdFromRowCol(along, a); };
    for (int a = 0; a < across; ++a) {
        // The hidden pane leaves its id first, which frees it for the neighbour that moves down.
        if (CWnd* pPane = lines[0][static_cast<size_t>(a)]) {
            pPane->ShowWindow(SW_HIDE);
            ::SetWindowLongPtrA(pPane->m_hWnd, GWLP_ID, idOf(count, a));
        }
        for (int i = index + 1; i < count; ++i)
            if (CWnd* pPane = lines[static_cast<size_t>(i - index)][static_cast<size_t>(a)])
                ::SetWindowLongPtrA(pPane->m_hWnd, GWLP_ID, idOf(i - 1, a));
    }
    std::vector<CRowColInfo>& side = Side(columns);
    (columns ? m_hiddenColumnInfo : m_hiddenRowInfo) = side[static_cast<size_t>(index)];
    // The record was copied just before, so the line's minimum size comes back with it in
    // ShowHiddenSide.
    side.erase(side.begin() + index);
    --count;
    RecalcLayout();
}

void ST_SplitterWnd::ShowHiddenColumn() { ShowHiddenSide(true); }

void ST_SplitterWnd::ShowHiddenRow() { ShowHiddenSide(false); }

// Undoes HideSide. With column 0 of two hidden, oldCount is 1 and the hidden pane carries the id
// of column 2: the visible pane moves from 0 to 1, then the hidden one takes 0.
void ST_SplitterWnd::ShowHiddenSide(bool columns)
{
    int& hidden = columns ? m_nHiddenColumn : m_nHiddenRow;
    int& count = columns ? m_nCols : m_nRows;
    if (hidden == -1)
        return;
    const int index = hidden;
    hidden = -1;
    const int oldCount = count;
    const int across = columns ? m_nRows : m_nCols;
    auto idOf = [&](int along, int a) { return columns ? IdFromRowCol(a, along) : IdFromRowCol(along, a); };
    std::vector<CWnd*> hiddenPanes;
    std::vector<std::vector<CWnd*>> lines;
    for (int a = 0; a < across; ++a) {
        // A hidden pane took the id past the last line of the count it was hidden from.
        const HWND hPane = m_hWnd != NULL ? ::GetDlgItem(m_hWnd, idOf(oldCount + 1, a)) : NULL;
        hiddenPanes.push_back(hPane != NULL ? CWnd::FromHandlePermanent(hPane) : nullptr);
    }
    for (int i = index; i < oldCount; ++i)
        lines.push_back(LinePanes(columns, i));
    std::vector<CRowColInfo>& side = Side(columns);
    side.insert(side.begin() + std::min(index, static_cast<int>(side.size())),
                columns ? m_hiddenColumnInfo : m_hiddenRowInfo);
    ++count;
    for (int a = 0; a < across; ++a) {
        // Runs from the last line down, so that each pane moves to an id its neighbour has already
        // left.
        for (int i = oldCount - 1; i >= index; --i)
            if (CWnd* pPane = lines[static_cast<size_t>(i - index)][static_cast<size_t>(a)])
                ::SetWindowLongPtrA(pPane->m_hWnd, GWLP_ID, idOf(i + 1, a));
        // A hidden cell whose window went away stays empty.
        if (CWnd* pPane = hiddenPanes[static_cast<size_t>(a)]) {
            ::SetWindowLongPtrA(pPane->m_hWnd, GWLP_ID, idOf(index, a));
            pPane->ShowWindow(SW_SHOWNA);
        }
    }
    std::vector<CRowColInfo>& split = Side(m_bColumnSplit);
    if (split.size() >= 2) {
        split[0].nCurSize = m_rememberedSizes[0];
        split[1].nCurSize = m_rememberedSizes[1];
    }
    // Must be emptied before LayoutCells, which would otherwise still take the path for a hidden
    // line.
    m_rcRemembered.SetRectEmpty();
    LayoutCells(FALSE);
}

void ST_SplitterWnd::ToggleHidden(int index)
{
    const bool columns = m_bColumnSplit;
    const int hidden = columns ? m_nHiddenColumn : m_nHiddenRow;
    // While one line is hidden, a call for a different one does nothing.
    if (hidden == -1)
        HideSide(columns, index);
    else if (index == hidden)
        ShowHiddenSide(columns);
}

void ST_SplitterWnd::ToggleZoom(CWnd* pKeepPane, UINT)
{
    // Both calls are needed, since a grid can have a hidden row and a hidden column; the one with
    // nothing to show returns at once.
    if (m_nHiddenColumn != -1 || m_nHiddenRow != -1) {
        ShowHiddenColumn();
        ShowHiddenRow();
        return;
    }
    // The counts are read again at every step: each hide takes a line away.
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CWnd* pPane = GetPane(row, col);
            if (pPane == nullptr || pPane == pKeepPane || !pPane->IsWindow())
                continue;
            // With two columns and the kept pane in column 1, column 0 is hidden, the kept pane
            // slides to column 0 and the count of 1 ends the loop.
            if (m_nRows > 1)
                HideRow(row);
            else if (m_nCols > 1)
                HideColumn(col);
        }
    }
}

// Changes the records alone; the caller has to lay out again for the cells to move.
void ST_SplitterWnd::ClearFixedSizes()
{
    for (CRowColInfo& info : m_pRowInfo)
        info.nMinSize = 0;
    for (CRowColInfo& info : m_pColInfo)
        info.nMinSize = 0;
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            if (CZqSplitViewBase* pUnit = AsSplitUnit(GetPane(row, col)))
                if (pUnit->HasLiveSplitter())
                    if (auto* pInner = dynamic_cast<ST_SplitterWnd*>(pUnit->splitter))
                        pInner->ClearFixedSizes();
}

int ST_SplitterWnd::FixCellSize(CWnd* pPane, int* pSize, DWORD dwFlags, BOOL bColumns)
{
    int row = -1;
    int col = -1;
    if (pPane == nullptr || m_nCols < 1 || !IsChildPane(pPane, &row, &col))
        return 0;
    int ownSize = 0;
    // Refers to the caller's slot where there is one, so a size worked out below is written back
    // to it and also handed to the outer splitters.
    int& size = pSize != nullptr ? *pSize : ownSize;
    const bool columns = bColumns != FALSE;
    const DWORD flag = columns ? kFixedWidthFlag : kFixedHeightFlag;
    const int index = columns ? col : row;
    std::vector<CRowColInfo>& side = Side(columns);
    if (index >= static_cast<int>(side.size()))
        return 0;
    CRowColInfo& info = side[static_cast<size_t>(index)];
    // Without the flag for this direction the cell is released, and the same flags release the
    // outer cells further down.
    if ((dwFlags & flag) == 0) {
        info.nMinSize = 0;
    } else if (m_bColumnSplit == columns) {
        if (size > 0) {
            info.nMinSize = size;
        } else {
            // With no size given, the cell is fixed at its current size and the slot receives the
            // sum of the first two minimums. A current 120 beside a minimum of 80 makes it 200,
            // the size the outer cell is then fixed to.
            info.nMinSize = std::max(0, info.nCurSize);
            for (size_t i = 0; i < std::min<size_t>(2, side.size()); ++i)
                size += side[i].nMinSize;
        }
    }
    // The units that hold this splitter fix their own cells the same way.
    if (CZqSplitViewBase* pUnit = AsSplitUnit(GetParent()))
        if (auto* pOuter = dynamic_cast<ST_SplitterWnd*>(SplitUnitPage(pUnit)->GetParent()))
            pOuter->FixCellSize(SplitUnitPage(pUnit), &size, dwFlags, bColumns);
    return 1;
}

void ST_SplitterWnd::SetUnitLock(CWnd* pUnit, int* pSlot, BOOL bLocked, BOOL bWidth)
{
    // The flag follows bWidth, so FixCellSize looks for the same bit in the same direction; zero
    // flags clear the fixed size.
    const DWORD flags = bLocked ? (bWidth ? kFixedWidthFlag : kFixedHeightFlag) : 0;
    FixCellSize(pUnit, pSlot, flags, bWidth);
}

LRESULT ST_SplitterWnd::RelayCommData(WPARAM wParam, LPARAM lParam)
{
    // The answer's address is passed on only as the pages themselves would take it: from this
    // thread, entered by a sender of this process.
    const UINT message = GetRegisteredMessageId(kMsgCommData);
    if (lParam == 0 || SentFromOtherThread() || !AcceptRegisteredMessage(m_hWnd, message, wParam, lParam))
        return 0;
    // The handles are collected before sending because a pane's answer to the message may change
    // the grid or destroy other panes, hence also the IsWindow test.
    std::vector<HWND> panes;
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            if (CWnd* pPane = GetPane(row, col))
                panes.push_back(pPane->m_hWnd);
    for (HWND hPane : panes)
        if (::IsWindow(hPane))
            SendInProcess(hPane, message, wParam, lParam);
    return 0;
}
