/*
 * Lays a page out as a splitter of cells and keeps the cells' stocks, periods or days, their keys
 * and their data requests together. ShowMultiChart and ShowLayout clear the old layout, set
 * m_mode, build the splitter and fill the cells; the mode then steers most later calls. A chart
 * cell is itself a CViewMulti: its m_owner points to the page and the page's m_cells points back,
 * so both links have to be cut together. Cells pass keys up by a registered message, and the page
 * gathers their requests into one dispatch. Ranking pages hold grids instead and share one refresh
 * timer.
 */
#include "tickdesk/pageviews/ViewMulti.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/DayRecord.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/SplitterWnd.h"
#include "shared/market/MarketBlock.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/CommNotify.h"
#include "tickdesk/grid/ReportTabSetting.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/RankingDefinition.h"
#include "tickdesk/pageviews/SplitPageParts.h"
#include "tickdesk/pageviews/VelGridTableSpe.h"

IMPLEMENT_DYNCREATE(CViewMulti, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewMulti, CViewCutPage)
    ON_REGISTERED_MESSAGE_NAME("VEL_PARENT_MSG", OnParentKeyEntry)
END_MESSAGE_MAP()

UINT_PTR CViewMulti::s_refreshTimer = 0;

namespace {

constexpr UINT kSplitterChildId = 0xE900;
constexpr int kMaxGridSide = 4;
constexpr int16_t kBackgroundColourId = 4;  // "背景"

// Moves p past leading blanks and the digits it reads, so the caller can go on from there. Without
// a digit *out stays untouched. A 0 is accepted here; ParseMultiChartOption raises it to 1.
bool ParsePositive(const char*& p, int* out)
{
    while (*p == ' ')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        // The cap of 1000 is applied at each digit, so a long row of digits cannot overflow; the
        // caller clamps the side to kMaxGridSide anyway.
        value = std::min(value * 10 + (*p - '0'), 1000L);
        ++p;
    }
    *out = static_cast<int>(value);
    return true;
}

MultiChartOpenHandler g_openHandler = nullptr;

// The page frame's focus view: of the active page frame, as the frame keeps it.
CWnd* FrameFocusView()
{
    // The cast of a null frame gives null, so no active frame and a frame without the
    // PageFrameHost side end the same way.
    auto* host = dynamic_cast<PageFrameHost*>(GetActivePageFrame());
    return host != nullptr ? host->GetFrameFocusView() : nullptr;
}
MultiChartKeyHandler g_keyHandler = nullptr;

// The period order of the multi-period cells after the minute chart.
constexpr int kPeriodSequence[] = {2, 3, 4, 5, 6, 7, 8};
constexpr int kMinuteOpenType = 96;
constexpr int kTechnicalOpenType = 105;
constexpr int kIndexTechnicalOpenType = 36;
constexpr int kDayPeriod = 6;

bool IsTechnicalRequest(const ChartOpenRequest& r)
{
    return r.openType == kTechnicalOpenType || r.openType == kIndexTechnicalOpenType;
}

// F5 on a cell: the minute chart and the day K-line swap; false when nothing changed.
bool SwitchTrendTechnical(ChartOpenRequest& r)
{
    if (r.openType == kMinuteOpenType) {
        r.openType = kTechnicalOpenType;
        // The low byte holds the period, here 0x20006. The period a K-line cell had before is not
        // kept: going to the minute chart and back gives the day period.
        r.subType = 0x20000u + kDayPeriod;
        return true;
    }
    if (!IsTechnicalRequest(r))
        return false;
    r.openType = kMinuteOpenType;
    r.subType = 48;
    return true;
}

// F8 on a cell: a K-line cell steps to the next period of the order (month wraps to 5 minutes).
bool NextTechnicalPeriod(ChartOpenRequest& r)
{
    if (!IsTechnicalRequest(r))
        return false;
    const int period = static_cast<int>(r.subType & 0xFF);
    // Period 6 steps to 7, and 8 wraps to 2; a period outside the order also starts at 2. The bits
    // above the low byte stay, so 0x20006 becomes 0x20007.
    const auto* at = std::find(std::begin(kPeriodSequence), std::end(kPeriodSequence), period);
    const int next = (at == std::end(kPeriodSequence) || at + 1 == std::end(kPeriodSequence)) ? kPeriodSequence[0] : at[1];
    r.subType = (r.subType & ~0xFFu) | static_cast<uint32_t>(next);
    return true;
}

}  // namespace

// No text gives 3 x 3, an empty text counts as 2*2, and a text that does not read as rows*columns
// gives 2 x 3. Blanks around the numbers are skipped and sides are clamped: "3 * 9" gives 3 rows
// and 4 columns. Text after the second number is ignored.
MultiGridSize ParseMultiChartOption(const char* text)
{
    if (text == nullptr)
        return {3, 3};
    if (*text == 0)
        text = "2*2";
    const char* p = text;
    int rows = 0, columns = 0;
    if (!ParsePositive(p, &rows))
        return {2, 3};
    while (*p == ' ')
        ++p;
    if (*p != '*')
        return {2, 3};
    ++p;
    if (!ParsePositive(p, &columns))
        return {2, 3};
    return {std::clamp(rows, 1, kMaxGridSide), std::clamp(columns, 1, kMaxGridSide)};
}

MultiGridSize LayoutOptionSize()
{
    OptionItem* option = GetPublicData()->FindOptionByKey(kMultiChartOptionKey);
    // A missing option is passed on as null and so gives the 3 x 3 layout, unlike an option with
    // an empty value.
    return ParseMultiChartOption(option != nullptr ? static_cast<LPCSTR>(option->value) : nullptr);
}

ZQ_SEAM(MultiChartOpenHandler);
void SetMultiChartOpenHandler(MultiChartOpenHandler handler) { ZQ_SEAM_SET(MultiChartOpenHandler, handler); g_openHandler = handler; }
MultiChartOpenHandler GetMultiChartOpenHandler() { return g_openHandler; }
ZQ_SEAM(MultiChartKeyHandler);
void SetMultiChartKeyHandler(MultiChartKeyHandler handler) { ZQ_SEAM_SET(MultiChartKeyHandler, handler); g_keyHandler = handler; }
MultiChartKeyHandler GetMultiChartKeyHandler() { return g_keyHandler; }

UINT GetParentKeyMessage()
{
    // The string must match the one in the message map, since equal strings get the same id and
    // OnParentKeyEntry is reached by it.
    static const UINT id = AfxRegisterWindowMessage("VEL_PARENT_MSG");
    return id;
}

MSG MakeParentKeyRecord(UINT key, UINT repeat, UINT flags)
{
    MSG record = {};
    record.message = WM_KEYDOWN;
    record.wParam = key;
    // Repeat count and flags are cut to 16 bits each and packed as low and high word, which is how
    // OnParentKey takes them apart again.
    record.lParam = static_cast<LPARAM>(MAKELONG(repeat & 0xFFFF, flags & 0xFFFF));
    return record;
}

CViewMulti::CViewMulti() { m_firstStock.ClearFields(); }

CViewMulti::~CViewMulti()
{
    // Page and cells can be destroyed in either order, so the links are cut in both directions: a
    // cell leaves its page's list, and a page's cells forget their owner. Otherwise the survivor
    // would keep a dangling pointer.
    if (m_owner != nullptr)
        std::erase(m_owner->m_cells, this);
    for (CViewMulti* cell : m_cells)
        cell->m_owner = nullptr;
}

CSplitterWnd* CViewMulti::GetSplitter() const
{
    // Answers the splitter only while its window is alive, so callers need no check beyond null.
    auto* s = dynamic_cast<CSplitterWnd*>(splitter);
    return s != nullptr && s->m_hWnd != NULL && ::IsWindow(s->m_hWnd) ? s : nullptr;
}

CWnd* CViewMulti::CellAt(int index) const
{
    CSplitterWnd* s = GetSplitter();
    if (s == nullptr || m_columns <= 0)
        return nullptr;
    // Cells count row by row: with 4 columns index 6 is row 1, column 2.
    return s->GetPane(index / m_columns, index % m_columns);
}

StockEntry* CViewMulti::GetListStock(int index) const
{
    if (m_stocks.empty() || index < 0)
        return nullptr;
    // The index wraps around the list: with 5 stocks index 7 gives stock 2. Callers that must not
    // show a stock twice have to limit the index themselves.
    return m_stocks[static_cast<size_t>(index) % m_stocks.size()].get();
}

void CViewMulti::TakeStocks(const std::vector<StockEntry*>* stocks)
{
    // The old copies die here before the new list is read, so the given pointers must not come
    // from m_stocks. The page keeps copies and does not depend on the caller's entries living on.
    m_stocks.clear();
    if (stocks == nullptr)
        return;
    for (const StockEntry* s : *stocks) {
        if (s == nullptr)
            continue;
        auto copy = std::make_unique<StockEntry>();
        copy->CopyFrom(s);
        m_stocks.push_back(std::move(copy));
    }
}

void CViewMulti::ClearLayout()
{
    // Release decides by m_mode, so this has to run before the callers set the new mode. For
    // ranking and 132 layouts it leaves m_cells alone, which is why the links are cut here too.
    Release();
    for (CViewMulti* cell : m_cells)
        cell->m_owner = nullptr;
    m_cells.clear();
    if (splitter != nullptr) {
        // The window is destroyed before its object is deleted. The owner links are gone by then,
        // so a cell's OnDestroy does not reach into this page's list.
        if (splitter->m_hWnd != NULL && ::IsWindow(splitter->m_hWnd))
            splitter->DestroyWindow();
        delete splitter;
        splitter = nullptr;
    }
    m_rows = m_columns = 0;
}

int CViewMulti::ShowMultiChart(CRuntimeClass* cellClass, int command, const ChartOpenRequest* request,
                               const std::vector<StockEntry*>* stocks)
{
    if (cellClass == nullptr)
        return 0;
    // The old layout goes before the command is looked at, so an unknown command leaves the page
    // without cells. The answer is 0 whether or not a layout was built.
    ClearLayout();
    int rows = 0, columns = 0;
    switch (command) {
    case kRankingPageCommand:
    case kRankingPageCommandAlt:
        m_mode = kMultiRanking;
        rows = columns = 3;
        break;
    case kMultiStockCommand: {
        m_mode = kMultiStock;
        const MultiGridSize size = LayoutOptionSize();
        rows = size.rows;
        columns = size.columns;
        break;
    }
    case kMultiPeriodCommand:
        m_mode = kMultiPeriods;
        // Eight cells hold the minute chart and the seven periods of kPeriodSequence.
        rows = 2;
        columns = 4;
        break;
    default:
        return 0;
    }
    if (BuildCells(cellClass, rows, columns))
        FillCells(command, request, command, stocks);
    return 0;
}

int CViewMulti::ShowLayout(int mode, int rows, int columns, const ChartOpenRequest* request,
                           const std::vector<StockEntry*>* stocks)
{
    // The mode is checked before anything is cleared, so a mode that belongs to ShowMultiChart
    // leaves the present layout as it is.
    if (mode != kMultiDays && mode != kMultiOpen132)
        return 0;
    ClearLayout();
    m_mode = mode;
    if (BuildCells(RUNTIME_CLASS(CViewMulti), std::clamp(rows, 1, kMaxGridSide), std::clamp(columns, 1, kMaxGridSide)))
        FillCells(0, request, 0, stocks);
    return 0;
}

// Needs m_mode set already, as it decides between ranking grids and chart cells. False means no
// window or no splitter; a single cell that cannot be made is skipped and the others are still
// built.
bool CViewMulti::BuildCells(CRuntimeClass* cellClass, int rows, int columns)
{
    if (m_hWnd == NULL)
        return false;
    CSplitterWnd* made = MakePageSplitter(this, rows, columns);
    if (made == nullptr) {
        // Without a page splitter from MakePageSplitter a plain static one is used. If that fails
        // too, it is deleted here and the splitter member stays null.
        made = new CSplitterWnd;
        if (!made->CreateStatic(this, rows, columns, WS_CHILD | WS_VISIBLE, kSplitterChildId)) {
            delete made;
            return false;
        }
    }
    splitter = made;
    m_rows = rows;
    m_columns = columns;
    CRect client;
    GetClientRect(&client);
    // At least one pixel each way, because the page can be built while its client area is still
    // empty.
    const SIZE cellSize{std::max<LONG>(1, client.Width() / columns), std::max<LONG>(1, client.Height() / rows)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (m_mode == kMultiRanking) {
                auto* grid = new CVelGridTableSpe;
                const CRect rect(0, 0, cellSize.cx, cellSize.cy);
                // The pane id is what ties the grid to its row and column; CellAt finds it again
                // through the splitter.
                if (!grid->Create(rect, made, static_cast<UINT>(made->IdFromRowCol(r, c))))
                    delete grid;
                continue;
            }
            if (!made->CreateView(r, c, cellClass, cellSize, nullptr))
                continue;
            if (auto* cell = dynamic_cast<CViewMulti*>(made->GetPane(r, c))) {
                // Mode and data object are in place before the cell's first update runs. The cell
                // gets the page's mode but has no cells of its own, and CollectRequests tells the
                // two apart by that.
                cell->SetMode(m_mode);
                cell->SetDataObject(GetDataObject());
                cell->OnInitialUpdate();
            }
        }
    return true;
}

void CViewMulti::FillCells(int, const ChartOpenRequest* request, int, const std::vector<StockEntry*>* stocks)
{
    CSplitterWnd* s = GetSplitter();
    if (request == nullptr || s == nullptr)
        return;
    SetOpenRequest(*request);
    // The page has stored the request as given; this working copy is changed from cell to cell.
    ChartOpenRequest page = *request;
    const int cellCount = m_rows * m_columns;
    bool filled = false;
    auto joinCell = [this](CWnd* wnd) -> CViewMulti* {
        auto* cell = dynamic_cast<CViewMulti*>(wnd);
        // A cell is entered once, with both links set together. This happens before its chart
        // opens, so the cell already knows its page then.
        if (cell != nullptr && std::find(m_cells.begin(), m_cells.end(), cell) == m_cells.end()) {
            cell->m_owner = this;
            m_cells.push_back(cell);
        }
        return cell;
    };
    // Opens the request in cell i; null when there is no such cell.
    auto openCell = [&](int i, const ChartOpenRequest& r) -> CViewMulti* {
        CViewMulti* cell = joinCell(CellAt(i));
        if (cell == nullptr)
            return nullptr;
        cell->OpenChart(r, 1, 0, 0, 0);
        filled = true;
        return cell;
    };
    // The given stocks, else those the request names (its category or block).
    std::vector<StockEntry*> named;
    auto listOf = [&]() -> const std::vector<StockEntry*>* {
        if (stocks != nullptr && !stocks->empty())
            return stocks;
        // Keys that FindStock does not know are left out. The list is appended to, so each fill
        // may call this once; a second call would list the stocks twice.
        std::vector<StockKey> keys;
        FillPagingList(*request, keys);
        for (const StockKey& key : keys)
            if (StockEntry* entry = FindStock(&key, false))
                named.push_back(entry);
        return &named;
    };
    if (m_mode == kMultiRanking) {
        m_marketWord = page.key.type;
        m_stocks.clear();
        // State 1 lets StartRefreshTimer start the timer once even after the market has closed;
        // that method then sets 2.
        m_refreshState = 1;
        RankingDefinition* table = GetRankingDefinitions();
        for (int i = 0; i < cellCount && i < kRankingCount; ++i) {
            auto* grid = dynamic_cast<CVelGridTableSpe*>(CellAt(i));
            if (grid == nullptr)
                continue;
            // Cell i shows ranking i. The definition is set first because the default table and
            // the request are applied to a grid that already has one.
            grid->SetDefinition(&table[i]);
            grid->InitDefaultTable();
            grid->ApplyRequest(&page, nullptr);
            filled = true;
        }
    } else if (m_mode == kMultiPeriods) {
        m_cells.clear();
        TakeStocks(listOf());
        page.openType = 96;
        page.subType = 0x20030;
        // Each turn opens its cell and then prepares the request for the next: cell 0 gets the
        // minute chart, cell 1 period 2, and cell 7 period 8. A missing cell leaves the request
        // unchanged, so its chart moves to the following cell.
        for (int i = 0; i < cellCount; ++i) {
            if (openCell(i, page) == nullptr)
                continue;
            if (i < static_cast<int>(std::size(kPeriodSequence))) {
                page.openType = 105;
                page.subType = 0x10000u + static_cast<uint32_t>(kPeriodSequence[i]);
            }
        }
    } else if (m_mode == kMultiStock) {
        m_cells.clear();
        m_firstIndex = 0;
        TakeStocks(listOf());
        if (m_stocks.empty())
            return;
        // The page starts at the request's own stock if the list has it; otherwise m_firstIndex
        // stays 0 and the list's first stock leads.
        if (GetStockCodeLength(&page.key) > 0)
            for (size_t i = 0; i < m_stocks.size(); ++i)
                if (m_stocks[i]->key == page.key) {
                    m_firstIndex = static_cast<int>(i);
                    m_firstStock.CopyFrom(m_stocks[i].get());
                    break;
                }
        if (page.openType == 105 || page.openType == 36) {
            int period = static_cast<int>(page.subType & 0xFF);
            // A period of 0 or above 9 is replaced by 6, so a low byte of 0 gives the sub type
            // 0x20006.
            if (period == 0 || period > 9)
                period = 6;
            page.subType = 0x20000u + static_cast<uint32_t>(period);
        } else {
            page.openType = 96;
            page.subType = 48;
        }
        // No more cells are filled than there are stocks; past the end GetListStock would wrap and
        // show a stock again. The remaining cells stay empty.
        const int n = std::min(cellCount, static_cast<int>(m_stocks.size()));
        for (int i = 0; i < n; ++i) {
            page.key = GetListStock(m_firstIndex + i)->key;
            openCell(i, page);
        }
        // Fills in the first stock just when none was found above or kept from before.
        if (m_firstStock.GetCode().IsEmpty() && !m_stocks.empty())
            m_firstStock.CopyFrom(GetListStock(m_firstIndex));
    } else if (m_mode == kMultiDays) {
        m_cells.clear();
        m_firstIndex = 0;
        TakeStocks(listOf());
        page.openType = 96;
        page.subType = 48;
        // Days count back from the last cell: in a 3 x 3 grid the top left cell gets (0 - 3) * 3 +
        // 0 + 1 = -8 and the bottom right one 0, the latest day. ShowDay follows the opening
        // because it works on the pane that the opening made.
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                if (CViewMulti* cell = openCell(r * m_columns + c, page))
                    cell->ShowDay((r - m_rows) * m_columns + c + 1, AxisFlagsOfColumn(c, m_columns));
    } else if (m_mode == kMultiOpen132) {
        m_stocks.clear();
        page.openType = kOpen132Type;
        // Stored again because the open type has just changed; the page would otherwise keep the
        // type it was called with.
        SetOpenRequest(page);
        for (int i = 0; i < cellCount; ++i)
            openCell(i, page);
    }
    // The first chart cell takes the frame's keys: it becomes its focus and active view.
    if (!m_cells.empty())
        if (auto* host = dynamic_cast<PageFrameHost*>(GetParentFrame()))
            host->SetFrameFocusView(m_cells.front());
    RelayoutCells();
    // Without one opened cell or filled grid there is nothing to ask for.
    if (filled)
        RequestData();
}

// Column 0 is tested first, so a single column counts as the left one. With 3 columns, column 1
// loses both scales.
DayAxisFlags CViewMulti::AxisFlagsOfColumn(int column, int columns)
{
    // Only the outer columns carry a value scale: the left one on its left, the right one on its right.
    if (column == 0)
        return {kPainterAxisLeft, kPainterAxisRight};
    if (column == columns - 1)
        return {kPainterAxisRight, kPainterAxisLeft};
    return {0, kPainterAxisMask};
}

void CViewMulti::ShowDay(int offset, const DayAxisFlags& axis)
{
    // Day and scale flags are kept even if no trend pane is there, so that ShowStockInCells can
    // apply them again after a change of stock.
    m_historyDay = offset;
    m_dayAxis = axis;
    SetDisplayMode(2);
    auto* trend = dynamic_cast<CCutStockTrend*>(GetActivePane());
    if (trend == nullptr)
        return;
    // Each cell asks for its own day: the past-day form of the minute chart.
    trend->style |= kTrendPastDay;
    DayRecord day{};
    day.date = offset;  // 0 the latest trading day, -1 the one before, ...
    trend->SetHistoryDay(&day);
    // The flags to remove are cleared before the others are added, and the painter's remaining
    // flags stay as they were. Figures that are no minute figures or have no painter are passed
    // over.
    for (INT_PTR i = 0; i < trend->figures.GetSize(); ++i)
        if (auto* figure = dynamic_cast<CZqMinuteFigure*>(static_cast<CZqBase*>(trend->figures.GetAt(i))))
            if (FigurePainterPort* painter = figure->GetPainter())
                painter->SetFlags((painter->GetFlags() & ~axis.remove) | axis.add);
}

void CViewMulti::RelayoutCells()
{
    CSplitterWnd* s = GetSplitter();
    // A cell or a page without a grid has just its own panes to lay out.
    if (s == nullptr || m_rows <= 0 || m_columns <= 0) {
        RelayoutAll();
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The title strip takes its height from the top. The limit to the bottom edge keeps the height
    // from going negative when the page is lower than the strip.
    if (m_mode == kMultiDays)
        client.top = std::min(client.bottom, client.top + m_titleHeight);
    // Rows and columns are sized by whole division: a width of 1000 over 3 columns gives 333 each,
    // with one pixel over. The sizes are set before the splitter is moved and recalculated, since
    // that pass uses them.
    for (int r = 0; r < m_rows; ++r)
        s->SetRowInfo(r, std::max<int>(0, client.Height() / m_rows), 0);
    for (int c = 0; c < m_columns; ++c)
        s->SetColumnInfo(c, std::max<int>(0, client.Width() / m_columns), 0);
    s->MoveWindow(client.left, client.top, client.Width(), client.Height(), TRUE);
    s->RecalcLayout();
    // Each cell lays its pane out in its new size (a K-line pane does not on its own).
    for (CViewMulti* cell : m_cells)
        if (cell->m_hWnd != NULL)
            cell->RelayoutAll();
}

// Shows other stocks in the cells that exist, without building the splitter anew. It asks for no
// data itself; OnParentKey does that after the call.
void CViewMulti::ShowFromFirstIndex()
{
    if (m_mode != kMultiStock)
        return;
    ChartOpenRequest page = *GetOpenRequest();
    if (page.openType != 105 && page.openType != 36) {
        page.openType = 96;
        page.subType = 48;
    }
    for (size_t k = 0; k < m_cells.size(); ++k) {
        // The wrap lets a page run over the end of the list: with 10 stocks and first index 9,
        // cell 0 shows stock 9 and cell 1 stock 0.
        StockEntry* stock = GetListStock(m_firstIndex + static_cast<int>(k));
        if (stock == nullptr)
            break;
        page.key = stock->key;
        m_cells[k]->OpenChart(page, 1, 0, 0, 0);
    }
    if (StockEntry* first = GetListStock(m_firstIndex))
        m_firstStock.CopyFrom(first);
}

void CViewMulti::RebuildAfterLoad()
{
    // A copy is needed because the rebuild stores a request in the page while it is still reading
    // this one.
    const ChartOpenRequest request = *GetOpenRequest();
    switch (m_mode) {
    case kMultiRanking:
        ShowMultiChart(RUNTIME_CLASS(CVelGridTableSpe), kRankingPageCommandAlt, &request, nullptr);
        break;
    case kMultiStock:
        // A first stock with the code 000000 leaves the page without a layout.
        if (m_firstStock.GetCode() != "000000")
            ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, nullptr);
        break;
    case kMultiPeriods:
        ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiPeriodCommand, &request, nullptr);
        break;
    case kMultiDays:
    case kMultiOpen132: {
        // No command makes these layouts, so their saved form names no grid: the multi-chart
        // layout option's rows and columns rebuild them.
        const MultiGridSize size = LayoutOptionSize();
        ShowLayout(m_mode, size.rows, size.columns, &request, nullptr);
        break;
    }
    default:
        break;
    }
}

void CViewMulti::Serialize(CArchive& ar)
{
    {
        // While the base part loads, the page takes back its own request but opens no chart:
        // the layout rebuilt after loading shows it.
        struct LoadingFlag {
            // Clearing the flag in a destructor covers an exception from the archive as well; a
            // flag left set would keep ReopenChart from doing anything afterwards.
            bool& flag;
            ~LoadingFlag() { flag = false; }
        } loading{m_loading};
        m_loading = !ar.IsStoring();
        CViewCutPage::Serialize(ar);
    }
    if (ar.IsStoring()) {
        // The order is the base part, the mode, then the first stock in multi-stock mode alone.
        // Reading has to follow it, because the mode tells whether a stock comes next. The cells
        // are not saved; RebuildAfterLoad makes them again.
        ar << static_cast<int>(m_mode);
        if (m_mode == kMultiStock)
            m_firstStock.Serialize(ar);
        return;
    }
    int mode = 0;
    ar >> mode;
    m_mode = mode;
    if (m_mode == kMultiStock)
        m_firstStock.Serialize(ar);
}

CViewCutPage* CViewMulti::CreateUnitFromArchive(CArchive& ar, BOOL, CString* pClassName)
{
    // A multi page makes no sub-page from an archive: the class name is read and dropped. Its
    // own saved part (the page's request) is read into the page itself.
    CString className;
    ar >> className;
    if (pClassName != nullptr)
        *pClassName = className;
    return m_loading && className == GetRuntimeClass()->m_lpszClassName ? this : nullptr;
}

int CViewMulti::ReopenChart()
{
    return m_loading ? 0 : CViewCutPage::ReopenChart();
}

LRESULT CViewMulti::OnCommData(WPARAM wParam, LPARAM lParam)
{
    if (m_mode == kMultiRanking) {
        const uint8_t* packet = nullptr;
        int length = 0;
        if (!ReadDataNotice(reinterpret_cast<const void*>(lParam), &packet, &length) || packet == nullptr)
            return 0;
        // Byte 2 of the answer must carry the current sequence number, so an answer to an earlier
        // request is dropped. Advancing by 0 reads the number without using one up.
        if (!IsAnswerSequenceChecked() || packet[2] != AdvanceRequestSequence(0))
            return 0;
        // One packet can answer several rankings; it is split so that each grid gets its own part.
        const auto singles = SplitRankingAnswer(packet, static_cast<size_t>(length));
        if (singles.empty())
            return 0;
        SetMinuteRankingTitles(packet, static_cast<size_t>(length));
        for (const SingleRankingAnswer& single : singles) {
            int position = 0;
            CVelGridTableSpe* grid = FindRankingByKind(single.kindBit, &position);
            // Only this page's live grids.
            if (grid != nullptr && grid->m_hWnd != NULL && splitter != nullptr && ::IsChild(splitter->m_hWnd, grid->m_hWnd))
                grid->OnRankingAnswer(single.bytes.data(), single.bytes.size(), position);
        }
        if (ValueAt<uint16_t>(packet, kRankingMaskOffset) & 0x100)
            StartRefreshTimer();
        return 0;
    }
    if (m_mode & kMultiChartMask) {
        // The base version is called by name because a cell carries the page's mode: its own
        // OnCommData would come into this branch, find no cells and lose the answer.
        const std::vector<CViewMulti*> cells = m_cells;  // a cell may go while it answers
        for (CViewMulti* cell : cells)
            if (std::find(m_cells.begin(), m_cells.end(), cell) != m_cells.end())
                cell->CViewCutPage::OnCommData(wParam, lParam);
        return 0;
    }
    return CViewCutPage::OnCommData(wParam, lParam);
}

void CViewMulti::StartRefreshTimer()
{
    bool beforeClose = false;
    int count = 0;
    if (const TradingSession* sessions = GetCategorySessions(kRankingCloseMarket, &count)) {
        int close = -1;
        // A negative open time ends the list. The latest close counts, in minutes of the day:
        // closes of 690 and 900 give 900, so 14:59, which is 899, is still before it. Without
        // sessions the market counts as closed.
        for (int i = 0; i < count && sessions[i].open >= 0; ++i)
            close = std::max<int>(close, sessions[i].close);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_s(&local, &now);
        beforeClose = local.tm_hour * 60 + local.tm_min < close;
    }
    // The timer variable is shared by all pages, so a second one is not started while one runs.
    // The page's address serves as the id, by which OnTimer and Release know whether it is theirs.
    if (s_refreshTimer == 0 && m_hWnd != NULL && (m_refreshState == 1 || beforeClose))
        s_refreshTimer = SetTimer(reinterpret_cast<UINT_PTR>(this), kRankingRefreshDelay, nullptr);
    m_refreshState = 2;
}

void CViewMulti::OnTimer(UINT_PTR nId)
{
    if (nId == reinterpret_cast<UINT_PTR>(this) && s_refreshTimer == nId) {
        // The timer is stopped before the request, and the answer starts it again, so requests do
        // not pile up. While the page is not the active one the timer keeps running without
        // asking, and the first tick after it becomes active asks.
        if (m_mode == kMultiRanking && IsActiveFramePage()) {
            KillTimer(nId);
            s_refreshTimer = 0;
            RequestData();
        }
        return;
    }
    CViewCutPage::OnTimer(nId);
}

void CViewMulti::RequestData()
{
    if (m_mode == kMultiRanking) {
        const uint8_t sequence = AdvanceRequestSequence(1);
        CSplitterWnd* s = GetSplitter();
        // The first live grid of this page makes the request, and the loop ends once it is sent.
        // The definitions are program-wide, so grids in other pages have to be passed over.
        for (int i = 0; i < kRankingCount && s != nullptr; ++i) {
            CVelGridTableSpe* grid = GetRankingDefinitions()[i].grid;
            if (grid == nullptr || grid->m_hWnd == NULL || !::IsChild(s->m_hWnd, grid->m_hWnd))
                continue;
            int length = 0;
            uint8_t* packet = grid->MakeReportRequest(sequence, &length, m_marketWord);
            if (packet == nullptr || length <= 0) {
                delete[] packet;
                continue;
            }
            // The top byte of the sub type goes into the packet as two bytes at offset 26:
            // 0x0A000000 gives 10. The packet must therefore be at least 28 bytes long.
            const uint16_t top = static_cast<uint16_t>(GetOpenRequest()->subType >> 24);
            std::memcpy(packet + 26, &top, 2);
            DispatchArgs args(sequence);
            args.AddPacket(packet, length);
            DispatchDataRequests(args);
            return;
        }
        return;
    }
    if (m_mode & kMultiChartMask) {
        // One sequence number covers the requests of all cells, so their answers can be matched as
        // one round.
        const uint8_t sequence = AdvanceRequestSequence(1);
        std::vector<void*> owners;
        std::vector<uint8_t*> packets;
        std::vector<int> lengths;
        CollectRequests(sequence, owners, packets, lengths);
        DispatchArgs args(sequence, kDispatchAtOnce | (m_mode == kMultiStock ? 0x302u : 0u));
        for (size_t i = 0; i < packets.size(); ++i)
            args.AddPacket(packets[i], lengths[i]);
        if (!args.packets.empty())
            DispatchDataRequests(args);
        return;
    }
    // The splitter lies between a cell and its page, so the page is the parent's parent. A view
    // without a multi mode in such a place lets the page ask for everything together.
    if (CWnd* parent = GetParent())
        if (auto* multi = dynamic_cast<CViewMulti*>(parent->GetParent())) {
            multi->RequestData();
            return;
        }
    CViewCutPage::RequestData();
}

void CViewMulti::CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                 std::vector<int>& lengths)
{
    // A page with cells gathers their requests and leaves its own out. A cell has the same mode
    // but an empty m_cells, so it gathers for itself.
    if (m_mode & kMultiChartMask)
        for (CViewMulti* cell : m_cells)
            cell->CViewCutPage::CollectRequests(sequence, owners, packets, lengths);
    if (!(m_mode & kMultiChartMask) || m_cells.empty())
        CViewCutPage::CollectRequests(sequence, owners, packets, lengths);
}

LRESULT CViewMulti::OnParentKeyEntry(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only cells of this page send it, with SendMessage.
    auto* sender = reinterpret_cast<CWnd*>(wParam);
    // ISMEX_NOSEND means that no other thread sent the message. The address in lParam is therefore
    // used only for a call from this thread, and the sender is compared as a bare pointer before
    // anything is read.
    if (::InSendMessageEx(nullptr) != ISMEX_NOSEND)
        return 0;
    if (std::find(m_cells.begin(), m_cells.end(), sender) == m_cells.end())
        return 0;
    return OnParentKey(sender, reinterpret_cast<const MSG*>(lParam));
}

LRESULT CViewMulti::OnParentKey(CWnd*, const MSG* record)
{
    if (record == nullptr || record->message != WM_KEYDOWN)
        return 0;
    const UINT key = static_cast<UINT>(record->wParam);
    const UINT repeat = LOWORD(record->lParam), flags = HIWORD(record->lParam);
    const int n = static_cast<int>(m_cells.size());
    const int size = static_cast<int>(m_stocks.size());
    const bool daysOrPeriods = (m_mode & 3072) != 0;
    switch (key) {
    case VK_ESCAPE:
        // Escape returns at once and skips the data request that the other handled keys end with.
        OnKeyEscape();
        return 1;
    case VK_PRIOR:
    case VK_NEXT:
        if (daysOrPeriods) {
            // Adding the size keeps a step back from going below 0: with 5 stocks at index 0, Page
            // Up gives 4, and Page Down gives 6, which GetListStock wraps to 1. The index itself
            // is moved by the same step below.
            StockEntry* next = GetListStock(std::max(0, m_firstIndex + (key == VK_NEXT ? 1 : -1) + size));
            if (next != nullptr) {
                m_firstIndex = (m_firstIndex + (key == VK_NEXT ? 1 : size - 1)) % std::max(1, size);
                ShowStockInCells(next);
                ChartOpenRequest request = *GetOpenRequest();
                // The page's request follows the new stock because GetDaysTitle takes the stock's
                // name from there.
                request.key = next->key;
                SetOpenRequest(request);
            }
        } else if (size > n) {
            // Moves by as many stocks as there are cells and wraps: with 10 stocks in 9 cells,
            // Page Down goes from 0 to 9 and Page Up from 0 to 1. The test that the list is longer
            // than the cells keeps the sum from going negative.
            m_firstIndex = key == VK_PRIOR ? (m_firstIndex - n + size) % size : (m_firstIndex + n) % size;
            ShowFromFirstIndex();
        }
        break;
    case VK_END:
    case VK_HOME:
        if (daysOrPeriods)
            return 0;
        // End shows the last full set: 20 stocks in 9 cells start at index 11. With fewer stocks
        // than cells it is 0.
        m_firstIndex = key == VK_HOME ? 0 : std::max(0, size - n);
        ShowFromFirstIndex();
        break;
    case VK_UP:
    case VK_DOWN:
        if (daysOrPeriods)
            return 0;
        // The panes get the key directly. The cell's own OnKeyDown would send it up to this page
        // again and never come to an end.
        for (CViewMulti* cell : m_cells)
            if (CCutBase* pane = cell->GetActivePane())
                pane->OnKeyDown(key, repeat, flags, cell);
        break;
    case VK_F5:
    case VK_F8:
        if (daysOrPeriods)
            return 0;
        for (CViewMulti* cell : m_cells) {
            // Works on a copy, so a cell for which the change does not apply keeps its request and
            // its chart.
            ChartOpenRequest r = *cell->GetOpenRequest();
            if (key == VK_F5 ? SwitchTrendTechnical(r) : NextTechnicalPeriod(r)) {
                cell->OpenChart(r, 1, 0, 0, 0);
                cell->RelayoutAll();
            }
        }
        break;
    default:
        // With 0 the cell's OnKeyDown goes on with its own steps for the key.
        return 0;
    }
    RequestData();
    InvalidateDaysTitle();
    return 1;
}

void CViewMulti::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool daysOrPeriods = (m_mode & (kMultiDays | kMultiPeriods)) != 0;
    // 1. The keyboard wizard's choice: a multi-day or multi-period page shows it in every cell.
    if (nRepCnt == kWizardKeyRepeat && nFlags == 0) {
        if (!daysOrPeriods || !TakeWizardStock(nChar))
            CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // 2. The ranking page's keys belong to its focused grid; F5 of a multi-period page to the focus view.
    const bool ranking = m_mode == kMultiRanking || m_mode == kMultiOpen132;
    // Ranking pages try three places in turn: the focused ranking view, the frame's focus view,
    // then the first cell.
    CWnd* focus = ranking ? GetRankingFocusView() : nullptr;
    if (focus == nullptr)
        focus = FrameFocusView();
    if (focus == nullptr && ranking)
        focus = CellAt(0);
    if (focus != nullptr && focus->m_hWnd != NULL) {
        if (ranking || (nChar == VK_F5 && m_mode == kMultiPeriods)) {
            // A page that is its own focus view must not send the key to itself, as that would
            // repeat without end; it goes on with the steps below.
            if (focus != this) {
                focus->SetFocus();
                focus->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
                return;
            }
        } else if (nChar == VK_F8) {
            OnPageKey(nChar, nRepCnt, nFlags);
            return;
        }
    }
    // 3. A cell hands the key to its multi page.
    if (m_owner != nullptr && m_owner->m_hWnd != NULL) {
        // The record may live on the stack because SendMessage returns after the page has used it;
        // a posted message would carry a dead address.
        const MSG record = MakeParentKeyRecord(nChar, nRepCnt, nFlags);
        if (m_owner->SendMessage(GetParentKeyMessage(), reinterpret_cast<WPARAM>(this),
                                 reinterpret_cast<LPARAM>(&record)) != 0)
            return;
    }
    // 4. Enter opens the cell's stock in the chart page.
    if (nChar == VK_RETURN && m_owner != nullptr) {
        // The special flag keeps OnLButtonDblClk from offering the made-up point (0, 0) to the
        // pane, so the stock opens straight away.
        OnLButtonDblClk(kKeyDoubleClickFlag, CPoint(0, 0));
        return;
    }
    // 5. F5 of a multi-stock page: its cells swap minute chart and K-line; a lone page its own.
    if (nChar == VK_F5 && m_mode == kMultiStock) {
        if (!m_cells.empty()) {
            const MSG record = MakeParentKeyRecord(nChar, nRepCnt, nFlags);
            // Called directly because the page is not in its own m_cells, so the message route
            // would refuse it as a sender.
            OnParentKey(this, &record);
            return;
        }
        ChartOpenRequest r = *GetOpenRequest();
        if (SwitchTrendTechnical(r)) {
            OpenChart(r, 1, 0, 0, 0);
            RelayoutAll();
            Invalidate(FALSE);
            RequestData();
        }
        return;
    }
    // 6. F3, F4 and F5 of a multi-day or multi-period page go to the default chart page.
    if (daysOrPeriods && (nChar == VK_F3 || nChar == VK_F4 || nChar == VK_F5))
        if (MultiChartKeyHandler handler = GetMultiChartKeyHandler()) {
            handler(GetCurrentStock(), nChar, MAKELPARAM(nRepCnt, nFlags));
            return;
        }
    CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
}

bool CViewMulti::TakeWizardStock(UINT nChar)
{
    // One or two typed characters (or 'y') are the wizard's own commands, not a stock.
    const int typed = KeyboardWizardText().GetLength();
    if (typed == 1 || typed == 2 || nChar == 'y')
        return false;
    const StockEntry* stock = FindTypedStock(KeyboardWizardRecord());
    if (stock == nullptr)
        return false;
    // A cell acts for its whole page, so a stock typed while one cell has the focus appears in all
    // of them.
    CViewMulti* top = m_owner != nullptr ? m_owner : this;
    top->ShowStockInCells(stock);
    top->ReleaseAuxiliary();
    ChartOpenRequest request = *top->GetOpenRequest();
    request.key = stock->key;
    top->SetOpenRequest(request);
    top->InvalidateDaysTitle();
    top->RequestData();
    return true;
}

void CViewMulti::ShowStockInCells(const StockEntry* stock)
{
    if (stock == nullptr)
        return;
    // A copy is walked so that a cell leaving m_cells meanwhile does not upset the loop.
    const std::vector<CViewMulti*> cells = m_cells;
    for (CViewMulti* cell : cells) {
        cell->ShowStock(stock, 0, 0, nullptr);
        // Day and scale flags sit in the pane and its painters, so they are applied again once the
        // cell shows the new stock.
        if (m_mode == kMultiDays)
            cell->ShowDay(cell->m_historyDay, cell->m_dayAxis);
    }
}

void CViewMulti::InvalidateDaysTitle()
{
    if (m_mode != kMultiDays || m_hWnd == NULL)
        return;
    CRect strip;
    GetClientRect(&strip);
    strip.bottom = strip.top + m_titleHeight;
    InvalidateRect(&strip, FALSE);
}

void CViewMulti::OnDraw(CDC* dc)
{
    // The page paints just the title strip here, as the splitter covers the area below it.
    if (m_mode == kMultiDays && GetSplitter() != nullptr) {
        DrawTitle(dc);
        return;
    }
    CViewCutPage::OnDraw(dc);
}

void CViewMulti::DrawTitle(CDC* dc)
{
    const CString text = GetDaysTitle();
    if (dc == nullptr || text.IsEmpty())
        return;
    CRect strip;
    GetClientRect(&strip);
    strip.bottom = strip.top + m_titleHeight;
    const ColorItem* back = GetPublicData()->GetColorMember(kBackgroundColourId);
    dc->FillSolidRect(&strip, back != nullptr ? back->color : RGB(0, 0, 0));
    FontItem* font = GetPublicData()->GetFontMember(kDaysTitleFont);
    // The old font, colour and mode are kept and put back at the end, because the device context
    // belongs to the caller.
    CFont* oldFont = font != nullptr && font->font != nullptr ? dc->SelectObject(font->font) : nullptr;
    const ColorItem* colour = GetPublicData()->GetColorMember(kDaysTitleColour);
    const COLORREF oldColour = dc->SetTextColor(colour != nullptr ? colour->color : RGB(255, 255, 255));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CSize size = dc->GetTextExtent(text);
    dc->DrawText(text, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    m_titleWidth = size.cx;
    // The strip follows the height of the drawn text: if it measures 20 instead of 16, the cells
    // are laid out again 4 pixels lower. The comparison keeps the next paint from doing the same
    // again.
    if (size.cy > 0 && size.cy != m_titleHeight) {
        m_titleHeight = size.cy;
        RelayoutCells();
    }
}

void CViewMulti::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    if (GetSplitter() != nullptr)
        RelayoutCells();
    if (m_mode == kMultiRanking && GetSplitter() != nullptr) {
        if (IsActiveFramePage()) {
            // The first sizing of an active page asks for nothing, since FillCells requests the
            // first data; later ones ask again. A sizing while another page is active uses up this
            // first pass as well.
            if (m_firstActivation)
                m_firstActivation = 0;
            else
                RequestData();
        } else {
            m_firstActivation = 0;
        }
    }
}

void CViewMulti::Release()
{
    if (m_mode == kMultiRanking || m_mode == kMultiOpen132) {
        // Only the page that started the shared timer may stop it, and resetting the variable lets
        // another page start its own. Ranking and 132 layouts end here with their cells untouched.
        if (s_refreshTimer != 0 && s_refreshTimer == reinterpret_cast<UINT_PTR>(this)) {
            if (m_hWnd != NULL)
                KillTimer(s_refreshTimer);
            s_refreshTimer = 0;
        }
        return;
    }
    StopWorker();
    for (CViewMulti* cell : m_cells)
        cell->m_owner = nullptr;
    m_cells.clear();
    // The copied stocks stay; just the position in the list is reset.
    m_firstIndex = 0;
}

void CViewMulti::OnDestroy()
{
    // Release leaves the cells of a ranking or 132 layout linked, so the links are cut once more
    // here. A cell also takes itself out of its page's list before its window is gone, so the page
    // sends it nothing more.
    Release();
    for (CViewMulti* cell : m_cells)
        cell->m_owner = nullptr;
    m_cells.clear();
    if (m_owner != nullptr) {
        std::erase(m_owner->m_cells, this);
        m_owner = nullptr;
    }
    CViewCutPage::OnDestroy();
}

void CViewMulti::FocusContent()
{
    if (m_mode != kMultiRanking)
        return;
    if (CWnd* focus = GetRankingFocusView(); focus != nullptr && focus->m_hWnd != NULL)
        focus->SetFocus();
}

void CViewMulti::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_owner == nullptr) {
        CViewCutPage::OnLButtonDblClk(nFlags, point);
        return;
    }
    // A cell's stock opens in the chart page.
    if (CCutBase* pane = GetActivePane(); pane != nullptr && nFlags != kKeyDoubleClickFlag &&
                                          pane->OnLButtonDblClk(nFlags, point.x, point.y, 0))
        return;
    // Reached when the pane did not take the double click, or when Enter asked for it. Without a
    // handler nothing opens.
    if (MultiChartOpenHandler handler = GetMultiChartOpenHandler())
        handler(*GetCurrentRequest());
}

const StockEntry* CViewMulti::GetCurrentStock()
{
    // Without a focused ranking grid this falls through to the stock of the current request, which
    // is null if the key is not known.
    if (m_mode == kMultiRanking)
        if (auto* grid = dynamic_cast<CVelGridTableSpe*>(GetRankingFocusView()))
            return grid->GetSelectedStock();
    const StockKey key = GetCurrentRequest()->key;
    return FindStock(&key, false);
}

void CViewMulti::GetTitleText(CString* out) const
{
    if (out == nullptr)
        return;
    switch (m_mode) {
    case kMultiRanking: {
        CString market = "A股";
        // One market word has a fixed name; the others are looked up as category names.
        if (m_marketWord != 0x1141) {
            const MarketType word = m_marketWord;
            market = GetPublicData()->GetCategoryName(&word);
        }
        *out = market + "综合排名";
        break;
    }
    case kMultiStock:
        *out = "多股票组合";
        break;
    case kMultiPeriods:
        *out = "多周期组合";
        break;
    case kMultiDays:
        *out = "多分时组合";
        break;
    default:
        *out = "多图组合";
        break;
    }
}

CString CViewMulti::GetDaysTitle() const
{
    const StockKey key = const_cast<CViewMulti*>(this)->GetOpenRequest()->key;
    const StockEntry* stock = FindStock(&key, false);
    // An empty text for an unknown stock makes DrawTitle leave the strip alone.
    return stock != nullptr ? stock->GetName() + "--多日分时走势图" : CString();
}

int CViewMulti::SetExRightsMode(int command)
{
    // Three commands make the cells open their charts again; the mode itself is not set here. The
    // command comes back unchanged in either case.
    if (command != 30135 && command != 30136 && command != 30138)
        return command;
    for (CViewMulti* cell : m_cells)
        cell->ReopenChart();
    return command;
}
