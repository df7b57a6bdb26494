/*
 * Lists single trades whose lot count falls in a chosen class range, filled by a requested answer
 * and extended by pushes. Every trade owns a private copy of its stock entry, so one stock can
 * fill several rows, and the address of that copy ties together the trade, its result cells and
 * its row. A request empties the list through BuildRequest; OnCommData then hands the answer to
 * TakeAnswer, which replaces the trades, or a push to TakePush, which adds some. ShowTrades lays
 * out the rows and sorts them by time. Rows and cells must be dropped before the trades, as they
 * point at the copies.
 */
#include "tickdesk/reports/GridMassData.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockKeyEntry.h"
#include "shared/market/StockUnits.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/reports/DetailAnswerBytes.h"
#include "tickdesk/reports/DetailHostHooks.h"

namespace {
// Shared by all grids of this class and null until set; OpenCurrentRow checks it before the call.
MassDataBlockOpener g_blockOpener = nullptr;
constexpr int kMassColumns[] = {kMassTimeColumn, 10047, 10049, 10052, kMassTradesColumn};
// Counts from this value up are treated as unknown and leave the cell empty.
constexpr int kNoTradeCount = 999999;

CString ClockText(MarketType word, int minute)
{
    int clock = OffsetToClockMinute(word, minute, nullptr);
    // The remainder of a negative number is negative in C++, hence the second step: 1500 becomes
    // 60, shown as 01:00, and -30 becomes 1410, shown as 23:30.
    clock = ((clock % 1440) + 1440) % 1440;
    CString text;
    text.Format("%02d:%02d", clock / 60, clock % 60);
    return text;
}

// The result is at least 1, so TakePush can divide by it unchecked. A unit of 0 or less falls back
// to 100.
int64_t VolumeDivisor(const StockKey& key)
{
    if ((key.type & 0xF000) == 0x4000)
        return 1;
    const int unit = GetVolumeUnit(&key, 0);
    return unit > 0 ? unit : 100;
}
}  // namespace

ZQ_SEAM(MassDataBlockOpener);
void SetMassDataBlockOpener(MassDataBlockOpener opener) { ZQ_SEAM_SET(MassDataBlockOpener, opener); g_blockOpener = opener; }

IMPLEMENT_DYNAMIC(CGridMassData, CGridReportAnalysisBase)

CGridMassData::CGridMassData()
{
    if (CWinApp* app = AfxGetApp()) {
        const int begin = static_cast<int>(app->GetProfileInt("UserData", "MassClassBegin", 4));
        const int end = static_cast<int>(app->GetProfileInt("UserData", "MassClassEnd", 8));
        // A hand-edited range that no window would accept gives the defaults, not a wrapped
        // 16-bit bound or an empty class.
        if (begin > 3 && end <= 30000 && begin < end) {
            m_classBegin = static_cast<int16_t>(begin);
            m_classEnd = static_cast<int16_t>(end);
        }
    }
    SetGridStyle(GetGridStyle() | 0x80000);
    // Ascending: SortByColumn puts the earliest trade first for any direction other than 0.
    SetSortDirection(1);
}

CGridMassData::~CGridMassData()
{
    // Covers a grid destroyed without OnDestroy, which otherwise has already cleared the flag.
    if (m_registered)
        RegisterDetailNotifyWindow(this, false);
    // The trades are freed after this body but before the base class is destroyed, so the base
    // must let go of its pointers to the copies here.
    ResetRowStocks();
    Session().ClearResults();
}

// Only stores the bounds. Trades already listed stay until the next request or answer, and a begin
// of 0 stops both requests and pushes.
void CGridMassData::SetClasses(int16_t begin, int16_t end)
{
    m_classBegin = begin;
    m_classEnd = end;
}

int CGridMassData::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    if (CGridReportAnalysisBase::OnCreateGrid(createStruct) == -1)
        return -1;
    // The result is kept, so that only a registration that succeeded is undone later.
    m_registered = RegisterDetailNotifyWindow(this, true);
    m_refreshTimer = SetTimer(kMassRefreshTimer, kMassRefreshDelay, nullptr);
    return 0;
}

void CGridMassData::OnDestroy()
{
    if (m_refreshTimer != 0)
        KillTimer(m_refreshTimer);
    m_refreshTimer = 0;
    if (m_registered)
        RegisterDetailNotifyWindow(this, false);
    m_registered = false;
    CGridReportAnalysisBase::OnDestroy();
}

void CGridMassData::OnTimer(UINT_PTR id)
{
    if (id != kMassRefreshTimer || m_refreshTimer == 0) {
        CGridReportAnalysisBase::OnTimer(id);
        return;
    }
    // The timer fires once: it is stopped before the request goes out. A grid hidden at that
    // moment sends nothing, and the timer is not started again.
    KillTimer(m_refreshTimer);
    m_refreshTimer = 0;
    if (IsWindowVisible())
        RequestData(-1);
}

const StockEntry* CGridMassData::GetCurrentStockOfPage()
{
    GridPageServices& services = GetGridPageServices();
    CWnd* frame = services.FindPageFrame(-1, FALSE);
    CWnd* page = frame != nullptr ? services.GetFrameActiveView(frame) : nullptr;
    const StockEntry* stock = page != nullptr ? services.GetPageStock(page) : nullptr;
    // The stock of the active page comes first; the hint is looked up only when the page gives
    // none. With neither, the result is null.
    return stock != nullptr || !m_hasStockHint ? stock : FindStock(&m_stockHint, false);
}

void CGridMassData::SetStockHint(const StockKey* key)
{
    m_hasStockHint = key != nullptr;
    if (key != nullptr)
        m_stockHint = *key;
}

// The argument is ignored. The request is forced, so it goes out even if the market is the one
// already loaded.
void CGridMassData::RequestData(int)
{
    const StockEntry* stock = GetCurrentStockOfPage();
    if (stock == nullptr)
        return;
    const uint8_t sequence = AdvanceRequestSequence(1);
    std::vector<uint8_t> bytes = BuildRequest(stock, sequence, true);
    if (bytes.empty())
        return;
    // The vector ends with this method, so the bytes go to SendRequests in an array of their own.
    auto* packet = new uint8_t[bytes.size()];
    std::memcpy(packet, bytes.data(), bytes.size());
    std::vector<uint8_t*> packets{packet};
    std::vector<int> lengths{static_cast<int>(bytes.size())};
    SendRequests(sequence, packets, lengths, FALSE, kDispatchSorted);
}

// Mode 0 asks only when the stock's market differs from the loaded one. When nothing is to be
// sent, the result is null and the length 0.
uint8_t* CGridMassData::MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                                          std::vector<const StockEntry*>*, std::vector<uint8_t*>*, std::vector<int>*)
{
    if (requester != nullptr)
        *requester = RequesterId();
    std::vector<uint8_t> bytes = BuildRequest(GetCurrentStockOfPage(), sequence, mode != 0);
    if (length != nullptr)
        *length = static_cast<int>(bytes.size());
    if (bytes.empty())
        return nullptr;
    auto* packet = new uint8_t[bytes.size()];
    std::memcpy(packet, bytes.data(), bytes.size());
    return packet;
}

// Building a request also resets the report: the old trades disappear now, not when the answer
// arrives. The checks come first, so a refused request leaves the list as it was.
std::vector<uint8_t> CGridMassData::BuildRequest(const StockEntry* stock, uint8_t sequence, bool forced)
{
    if (m_classBegin == 0 || stock == nullptr || (!forced && stock->key.type == m_currentMarket))
        return {};
    ClearTrades();
    ReportTabSetting setting = TabSetting(0x100000, 0);
    InitTable(&setting);
    m_requested = 1;
    m_currentMarket = stock->key.type;
    std::memset(m_state, 0, sizeof m_state);
    return BuildMassDataRequest(sequence, RequesterId(), stock->key, m_classBegin, m_classEnd);
}

void CGridMassData::ClearTrades()
{
    // The rows and cells hold the copies: they go first.
    ResetRowStocks();
    Session().ClearResults();
    m_trades.clear();
}

// Returns false and adds nothing if the key has no stock entry or the results give no cell map.
// Keep the copy's address unchanged once its cells exist, since they are found by it.
bool CGridMassData::AddTrade(const StockKey& key, int minute, int32_t price, int64_t lots, int32_t trades,
                             bool withTrades)
{
    StockEntry* found = FindStock(&key, false);
    if (found == nullptr)
        return false;
    Trade trade;
    trade.stock = std::make_unique<StockEntry>();
    trade.stock->CopyFrom(found);
    trade.minute = minute;
    StockCellMap* cells = Session().GetResults().GetStockCells(trade.stock.get());
    if (cells == nullptr)
        return false;
    char text[64];
    (*cells)[kMassTimeColumn] = AnalysisCell::MakeText(ClockText(key.type, minute));
    FormatQuoteValueInt(price, found->previousClose, GetPriceUnit(&key), GetPriceDecimals(&key), text, sizeof text, 0);
    (*cells)[10049] = AnalysisCell::MakeText(text);
    FormatQuoteValueWide(lots, lots, 1, 0, text, sizeof text, 0);
    (*cells)[10052] = AnalysisCell::MakeText(text);
    // Pushes pass withTrades as false, as TakePush has no trade count to give. A count of 999998
    // is shown, while 0 and 999999 leave the cell blank.
    if (withTrades && trades >= 1 && trades < kNoTradeCount) {
        FormatQuoteValueWide(trades, trades, 1, 0, text, sizeof text, 0);
        (*cells)[kMassTradesColumn] = AnalysisCell::MakeText(text);
    } else {
        (*cells)[kMassTradesColumn] = AnalysisCell::MakeText("");
    }
    AppendRowStock(trade.stock.get());
    // Moving the trade moves only its pointer: the copy stays at the address the row has just
    // stored, also when the vector grows.
    m_trades.push_back(std::move(trade));
    return true;
}

// New trades are appended at the end of the rows, so the sort is what puts them in their place. It
// also returns the list to time order after a sort by another column.
void CGridMassData::ShowTrades()
{
    ReportTabSetting setting = TabSetting(kMassRowsFlags, static_cast<int>(m_trades.size()));
    InitTable(&setting);
    SortByColumn(kMassTimeColumn);
}

bool CGridMassData::TakeAnswer(const uint8_t* packet, size_t length)
{
    std::vector<MassTradeRecord> records;
    uint8_t state[kMassStateSize];
    // The state is read into a local buffer, so an unreadable answer leaves the present list and
    // m_state unchanged.
    if (!ReadMassDataAnswer(packet, length, state, &records))
        return false;
    std::memcpy(m_state, state, sizeof m_state);
    ClearTrades();
    for (const MassTradeRecord& record : records)
        if (IsInMassClasses(record.volume, m_classBegin, m_classEnd))
            AddTrade(record.key, record.minute, record.price, record.volume, record.trades, true);
    ShowTrades();
    return true;
}

bool CGridMassData::TakePush(const uint8_t* packet, size_t length)
{
    std::vector<MassPushRecord> records;
    if (m_classBegin == 0 || !ReadMassPush(packet, length, &records))
        return false;
    int added = 0;
    for (const MassPushRecord& record : records) {
        // A push is converted to lots before the class test, whereas an answer's volume is used as
        // it comes. The division drops the remainder: with a divisor of 100, a volume of 1299
        // gives 12 lots.
        const int64_t lots = static_cast<int64_t>(record.volume) / VolumeDivisor(record.key);
        if (IsInMassClasses(lots, m_classBegin, m_classEnd) &&
            AddTrade(record.key, record.minute, record.price, lots, 0, false))
            ++added;
    }
    // A hidden grid still stores the trades; they are laid out by the next ShowTrades.
    if (added > 0 && IsWindowVisible())
        ShowTrades();
    return added > 0;
}

int CGridMassData::OnCommData(CommNotify* notify)
{
    DetailAnswer answer;
    if (!TakeDetailAnswer(notify, &answer))
        return 0;
    // A push answers no request, so it is handled before the requester check, which it need not
    // pass.
    if (answer.type == kMassPushType)
        return TakePush(answer.packet, answer.length) ? 1 : 0;
    if (answer.type != kMassDataType || !IsAnswerForRequester(answer.packet, answer.length))
        return 0;
    return TakeAnswer(answer.packet, answer.length) ? 1 : 0;
}

// Adds no stocks, because the rows come from trades and not from a stock list.
int CGridMassData::CollectStocks(std::vector<const StockEntry*>&) { return 0; }

void CGridMassData::SetColumns(LPCSTR)
{
    DeleteColumnDescriptors(-1, -1);
    for (int id : kMassColumns)
        AddColumnById(id);
    // Rebuilt once, after the whole column set is in place.
    RebuildColumnIndex();
    ReportTabSetting setting = TabSetting(kInitColumns, 1);
    InitTable(&setting);
}

void CGridMassData::SortByColumn(int columnId)
{
    // Time is sorted by the trade's minute offset instead of the cell text; other columns are left
    // to the base.
    if (columnId != kMassTimeColumn) {
        CGridReportAnalysisBase::SortByColumn(columnId);
        return;
    }
    std::vector<const Trade*> order;
    for (const Trade& trade : m_trades)
        order.push_back(&trade);
    const bool ascending = GetSortDirection() != 0;
    // A stable sort keeps trades of the same minute in arrival order. Descending swaps the
    // operands rather than negating the result, which would call equal minutes less than each
    // other and break the sort's rules.
    std::stable_sort(order.begin(), order.end(), [ascending](const Trade* a, const Trade* b) {
        return ascending ? a->minute < b->minute : b->minute < a->minute;
    });
    std::vector<StockEntry*> rows;
    for (const Trade* trade : order)
        rows.push_back(trade->stock.get());
    SetRowOrder(rows);
}

// The index counts displayed rows below the fixed ones, so it follows the current sort: with one
// fixed row, index 0 is the second entry.
const StockEntry* CGridMassData::GetTradeStock(int index) const
{
    const std::vector<StockEntry*>& rows = GetRowStocks();
    const size_t at = static_cast<size_t>(GetFixedRowCount()) + static_cast<size_t>(index);
    return index >= 0 && at < rows.size() ? rows[at] : nullptr;
}

int CGridMassData::GetTradeMinute(int index) const
{
    const StockEntry* stock = GetTradeStock(index);
    // Compares addresses, not keys, because several trades can share one stock key. An index
    // outside the list gives a null stock, which matches no trade, and so -1.
    for (const Trade& trade : m_trades)
        if (trade.stock.get() == stock)
            return trade.minute;
    return -1;
}

// Only types 0x1400 to 0x140F are accepted; for others the request stays untouched and the result
// is false.
bool CGridMassData::MakeBlockOpenRequest(const StockEntry& stock, ChartOpenRequest* request)
{
    if (stock.key.type < 0x1400 || stock.key.type > 0x140F)
        return false;
    *request = ChartOpenRequest();
    request->openType = 130;
    CString name = stock.GetName();
    // Trimmed before use, since the block lookup and the request both take this name.
    name.Trim();
    CPublicData* data = GetPublicData();
    request->subType = data != nullptr && data->IsBlockName(name) ? 0x8300 : 0x8200;
    std::strncpy(request->name, name, sizeof request->name - 1);
    return true;
}

void CGridMassData::OpenCurrentRow()
{
    const StockEntry* row = GetSelectedStock();
    if (row == nullptr)
        return;
    ChartOpenRequest request;
    if (MakeBlockOpenRequest(*row, &request)) {
        if (g_blockOpener != nullptr)
            g_blockOpener(this, request);
        // A block row ends here even with no opener set; it never falls through to the stock page.
        return;
    }
    // The row holds a private copy that the next ClearTrades frees, so the page is given the entry
    // found by key instead.
    const StockEntry* stock = FindStock(&row->key, false);
    if (stock != nullptr)
        GetGridPageServices().OpenStockAnalysisPage(stock, nullptr, nullptr, kDoubleClickFromEnter);
}

void CGridMassData::OnLButtonDblClk(UINT flags, CPoint point)
{
    const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
    if (!cell.IsValid()) {
        CGridReportAnalysisBase::OnLButtonDblClk(flags, point);
        return;
    }
    // Double clicks on the fixed rows do nothing. Below them the position only permits the
    // opening; the row opened is the selected one.
    if (cell.row < GetFixedRowCount())
        return;
    OpenCurrentRow();
}

BOOL CGridMassData::HandleKey(UINT key, UINT repeat, UINT flags)
{
    // Enter counts as handled even when no row is selected.
    if (key == VK_RETURN) {
        OpenCurrentRow();
        return TRUE;
    }
    return CGridReportAnalysisBase::HandleKey(key, repeat, flags);
}

void CGridMassData::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(kMassMenuId))
        return;
    // The popup belongs to the menu loaded above, which is released when this method returns.
    CMenu* popup = menu.GetSubMenu(0);
    if (popup != nullptr)
        TrackGridMenu(kMassMenuId, popup, point);
}
