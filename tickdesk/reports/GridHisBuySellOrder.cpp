/*
 * Keeps one trading day's quote snapshots of a stock and draws each as a row of four-line cells.
 * RequestData empties the table, sends the packet from MakeReportRequest and sets the heading;
 * OnCommData then replaces m_records with the answer, or hands a pushed quote to
 * AppendPushedQuote. m_shownDate ties these together: it decides the date sent, and pushes are
 * added only while it equals GetMarketDate. FillDetailRow joins the lines of a cell with line
 * breaks, and DrawCellText splits them again and colours each by its first character.
 */
#include "tickdesk/reports/GridHisBuySellOrder.h"
#include <algorithm>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/RunLog.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/reports/DetailAnswerBytes.h"
#include "tickdesk/reports/DetailDates.h"
#include "tickdesk/reports/DetailHostHooks.h"
#include "tickdesk/reports/DetailPaging.h"
#include "tickdesk/reports/DetailRecordSort.h"

namespace {
// By column id; the refill repaints the grid once, so cells are not redrawn one by one.
constexpr int kCellFlags = 1;
constexpr int kAnswerDateAt = 20;
constexpr int kAnswerCountAt = 24;
constexpr int kAnswerRecordsAt = 28;
constexpr int kDefaultRowHeight = 70;

// Fields of a pushed real-time quote record.
constexpr int kQuoteUsable = 12;
constexpr int kQuoteMinute = 8;
constexpr int kQuoteTradePrice = 192;
constexpr int kQuoteVolume = 208;
// The bid side takes ten 4-byte values from here, price and volume in turn for each level, and the
// ask side the next ten from 256. They end at 296, where the lot begins.
constexpr int kQuoteLevels = 216;
constexpr int kQuoteLot = 296;

CString Price(int32_t value, int64_t reference, int unit, int decimals)
{
    char text[64];
    FormatQuoteValueInt(value, reference, unit, decimals, text, sizeof text, 0);
    return text;
}

CString Volume(int64_t value, int lot)
{
    char text[64];
    FormatQuoteValueWide(value, 0, lot, 0, text, sizeof text, 0);
    // The first character is treated as the formatter's marker and overwritten, so it cannot
    // select the rise or fall colour. LineColour gives '?' the flat one, and DrawCellText can
    // strip it. Empty text stays empty.
    if (text[0] != '\0')
        text[0] = '?';
    return text;
}

// "%02d:%02d" of a minute offset over the stock's two sessions.
CString SessionClock(MarketType word, int offset)
{
    int clock = offset;
    if (const MarketCategory* category = GetMarketCategory(word)) {
        const int open1 = category->sessions[0].open, close1 = category->sessions[0].close;
        const int open2 = category->sessions[1].open;
        const int morning = close1 - open1 + 1;
        // With a first session from 570 to 690 and a second from 780, morning is 121: offset 30
        // gives 600, or 10:00, and offset 150 gives 780 + 1 + 150 - 121 = 810, or 13:30. Without a
        // category the offset itself is read as the minute of the day.
        clock = offset <= morning ? open1 + offset : open2 + 1 + offset - morning;
    }
    // Brings any value into one day, negatives included: -10 becomes 1430, or 23:50. A single %
    // would keep the minus sign.
    clock = ((clock % 1440) + 1440) % 1440;
    CString text;
    text.Format("%02d:%02d", clock / 60, clock % 60);
    return text;
}

COLORREF LineColour(char first)
{
    CPublicData* data = GetPublicData();
    const int16_t id = first == '+' ? 9 : first == '-' ? 10 : 11;  // rise, fall, flat
    ColorItem* item = data != nullptr ? data->GetColorMember(id) : nullptr;
    return item != nullptr ? item->color : 0;
}
}  // namespace

IMPLEMENT_DYNCREATE(CGridHisBuySellOrder, CGridTrendDetail)

CGridHisBuySellOrder::CGridHisBuySellOrder()
{
    SetGridStyle(GetGridStyle() | kGridFillSection);
    m_sectionCount = 2;
    SetName("[买卖盘明细]");
}

CGridHisBuySellOrder::~CGridHisBuySellOrder()
{
    if (m_registered)
        RegisterDetailNotifyWindow(this, false);
}

int CGridHisBuySellOrder::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    if (CGridTrendDetail::OnCreateGrid(createStruct) == -1)
        return -1;
    m_defaultRowHeight = kDefaultRowHeight;
    if (m_hWnd != NULL) {
        if (HDC hdc = ::GetDC(m_hWnd)) {
            CFont* font = GetRowFont(kGridDataFont);
            HGDIOBJ old = font != nullptr ? ::SelectObject(hdc, font->m_hObject) : nullptr;
            SIZE size = {};
            if (::GetTextExtentPoint32A(hdc, "A", 1, &size) && size.cy > 0)
                m_defaultRowHeight = 4 * size.cy + 4;
            // The row font must not stay selected in the DC when it is released.
            if (old != nullptr)
                ::SelectObject(hdc, old);
            ::ReleaseDC(m_hWnd, hdc);
        }
        // The table hears every answer of the process (pushed quotes go to it directly).
        m_registered = RegisterDetailNotifyWindow(this, true);
    }
    return 0;
}

void CGridHisBuySellOrder::OnDestroy()
{
    if (m_registered)
        RegisterDetailNotifyWindow(this, false);
    // The destructor tests this flag, so the window is not deregistered twice.
    m_registered = false;
    CGridTrendDetail::OnDestroy();
}

void CGridHisBuySellOrder::SetColumns(LPCSTR)
{
    // The first column holds the trade, the other five one price level each. FillDetailRow and
    // GetSortValue count the levels from 11083, so these ids must stay consecutive.
    static const int ids[] = {11082, 11083, 11084, 11085, 11086, 11087};
    ReplaceColumns(ids, static_cast<int>(std::size(ids)));
}

void CGridHisBuySellOrder::SetReportRequest(const ChartOpenRequest* request)
{
    CGridTableDetailBase::SetReportRequest(request);
    // Each new request starts at the market date, so a day picked earlier does not carry over.
    m_shownDate = GetMarketDate();
}

int CGridHisBuySellOrder::GetMarketDate() const
{
    const StockEntry* stock = GetStock();
    const MarketInfo* market = stock != nullptr ? GetMarketInfo(stock->key.type) : nullptr;
    return market != nullptr && market->block.tradingDate > 0 ? market->block.tradingDate : 0;
}

uint8_t* CGridHisBuySellOrder::MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int,
                                                 std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>*,
                                                 std::vector<int>*)
{
    if (length != nullptr)
        *length = 0;
    if (requester != nullptr)
        *requester = RequesterId();
    const StockEntry* stock = GetStock();
    const int group = MarketGroup();
    if (stock == nullptr || (group != 0x1000 && group != 0x2000 && group != 0x4000 && group != 0x5000))
        return nullptr;
    // Zeroed, so bytes not written below go out as 0. The array passes to the caller, as
    // RequestData shows by freeing it when it is not sent.
    auto* p = new uint8_t[kHisOrderRequestSize]();
    WriteU16(p, group == 0x1000 || group == 0x2000 ? kHisOrderRequest : kHisOrderFuturesRequest);
    p[2] = sequence;
    WriteU32(p + 4, RequesterId());
    std::memcpy(p + 8, &stock->key, sizeof(StockKey));
    WriteU16(p + 16, 0xFFF0);
    std::memcpy(p + 20, &stock->key, sizeof(StockKey));
    WriteU16(p + 28, 0xFFFF);
    const int today = GetMarketDate();
    // 0 stands for the current trading day; another day goes as year * 10000 + month * 100 + day,
    // the form the heading in RequestData takes apart.
    PutValue<int32_t>(p, 32, m_shownDate == today ? 0 : m_shownDate);
    if (stocksOut != nullptr)
        stocksOut->push_back(stock);
    if (length != nullptr)
        *length = kHisOrderRequestSize;
    return p;
}

void CGridHisBuySellOrder::RequestData(int)
{
    const StockEntry* stock = GetStock();
    if (stock == nullptr)
        return;
    // Emptied before the request is made, so rows of the former day do not stand under the new
    // heading while the answer is awaited.
    ClearRecords();
    DeleteNonFixedRows();
    RebuildRows(kTickRowsFlag, 0);
    const uint8_t sequence = AdvanceRequestSequence(1);
    int length = 0;
    uint8_t* packet = MakeReportRequest(nullptr, sequence, &length, 0, nullptr, nullptr, nullptr);
    if (packet != nullptr && length > 0) {
        // Copied before SendRequests gets the packet, which this method does not touch afterwards.
        // Only the unsent branch frees it.
        m_lastRequest.assign(packet, packet + length);
        std::vector<uint8_t*> packets{packet};
        std::vector<int> lengths{length};
        SendRequests(sequence, packets, lengths, FALSE, kDispatchSorted);
    } else {
        delete[] packet;
    }
    if (m_shownDate == GetMarketDate())
        m_heading = "今日买卖盘明细";
    else
        m_heading.Format("%d年%d月%d日买卖盘明细", m_shownDate / 10000, m_shownDate / 100 % 100, m_shownDate % 100);
    if (CWnd* host = GetParent())
        host->SetWindowText(m_heading);
}

int CGridHisBuySellOrder::OnCommData(CommNotify* notify)
{
    DetailAnswer answer;
    const StockEntry* stock = GetStock();
    if (stock == nullptr || !TakeDetailAnswer(notify, &answer))
        return 0;
    if (answer.type == kAnswerPushQuote) {
        QuoteRecordView record;
        if (FindPushedQuote(answer, stock->key, &record))
            AppendPushedQuote(&record);
        return 1;
    }
    if ((answer.type != kHisOrderRequest && answer.type != kHisOrderAnswer2) ||
        (!IsCurrentOrPushedAnswer(answer) && !IsAnswerForStock(answer.packet, answer.length, stock)))
        return 0;
    const int count = CountWholeRecords(answer, kAnswerCountAt, kAnswerRecordsAt, sizeof(HisOrderRecord));
    // Returns before the clear, so an answer without records leaves the shown ones as they are.
    if (count <= 0)
        return 0;
    ClearRecords();
    // A date the answer names replaces the shown one only when it is a real date.
    const int32_t date = ValueInside<int32_t>(answer.packet, answer.length, kAnswerDateAt);
    if (date != 0 && IsCalendarDate(date))
        m_shownDate = date;
    m_records.resize(static_cast<size_t>(count));
    std::memcpy(m_records.data(), answer.packet + kAnswerRecordsAt, m_records.size() * sizeof(HisOrderRecord));
    if (!DefersRowRebuild())
        RebuildRows(kTickRowsFlag, count);
    return 1;
}

void CGridHisBuySellOrder::AppendPushedQuote(const QuoteRecordView* record)
{
    const StockEntry* stock = GetStock();
    if (record == nullptr || stock == nullptr || QuoteRecordInt(*record, kQuoteUsable) == 0) {
        WriteErrorLog("Tickdesk", "GridHisBuySellOrder", 597, "历史买卖盘收到错误的主推实时数据包");
        return;
    }
    // Live quotes belong to the current trading day and must not mix with the records of an
    // earlier one.
    if (m_shownDate != GetMarketDate())
        return;
    // Zeroed, since the whole record is compared byte for byte below and a field not set here must
    // be equal in both.
    HisOrderRecord next = {};
    next.minute = QuoteRecordShort(*record, kQuoteMinute);
    next.reference = stock->previousClose;
    next.lot = QuoteRecordShort(*record, kQuoteLot);
    next.volume = QuoteRecordInt(*record, kQuoteVolume);
    next.price = QuoteRecordInt(*record, kQuoteTradePrice);
    for (int i = 0; i < kHisOrderLevels * 2; ++i) {
        next.bid[i] = QuoteRecordInt(*record, kQuoteLevels + 4 * i);
        next.ask[i] = QuoteRecordInt(*record, kQuoteLevels + 40 + 4 * i);
    }
    // A push that changes nothing the record stores adds no row.
    if (!m_records.empty() && std::memcmp(&next, &m_records.back(), sizeof next) == 0)
        return;
    m_records.push_back(next);
    if (GetGridActiveFrame() != nullptr)
        AppendLiveRecord(static_cast<int>(m_records.size()));
    else
        AppendRowsToPages(1);
}

int CGridHisBuySellOrder::FillDetailRow(int row, int dataRow, CWnd*, int priceUnit, int priceDecimals, int)
{
    const StockEntry* stock = GetStock();
    const int index = DetailPaging::RecordIndex(dataRow, m_fixedRowCount, static_cast<int>(m_records.size()));
    const int group = MarketGroup();
    if (stock == nullptr || index < 0 || (group != 0x1000 && group != 0x2000))
        return 0;
    const HisOrderRecord& record = m_records[static_cast<size_t>(index)];
    const HisOrderRecord* previous = index > 0 ? &m_records[static_cast<size_t>(index) - 1] : nullptr;
    // A lot of 0 counts as 100 shares and a negative one as 1, which keeps the unit given to the
    // formatter positive.
    const int lot = record.lot == 0 ? 100 : std::max<int>(1, record.lot);
    // Volumes are running totals, so the trade is the difference to the record before: 5200 after
    // 5000 gives 200. Index 0 has none before it and shows its whole total. The subtraction is
    // done in 64 bits, where two 32-bit values cannot overflow.
    const int64_t traded = static_cast<int64_t>(record.volume) - (previous != nullptr ? previous->volume : 0);
    // A trade at the best bid price counts as a sale, any other price as a purchase. The sign in
    // front picks the colour of the line.
    CString text = SessionClock(stock->key.type, record.minute) + "\r\n" +
                   Price(record.price, record.reference, priceUnit, priceDecimals) + "\r\n" + Volume(traded, lot) +
                   "\r\n" + (record.price == record.bid[0] ? "-卖" : "+买");
    SetCellString(row, 11082, text, kCellFlags, nullptr);
    for (int k = 0; k < kHisOrderLevels; ++k) {
        text = Price(record.ask[2 * k], record.reference, priceUnit, priceDecimals) + "\r\n" +
               Volume(record.ask[2 * k + 1], lot) + "\r\n" +
               Price(record.bid[2 * k], record.reference, priceUnit, priceDecimals) + "\r\n" +
               Volume(record.bid[2 * k + 1], lot);
        SetCellString(row, 11083 + k, text, kCellFlags, nullptr);
    }
    return 1;
}

double CGridHisBuySellOrder::GetSortValue(const void* record, const void*, int columnId)
{
    const auto* order = static_cast<const HisOrderRecord*>(record);
    if (order == nullptr)
        return 0;
    if (columnId == 11082)
        return order->minute;
    // A level column sorts by its ask price alone: 11085 gives ask[4], the price of the third
    // level.
    if (columnId >= 11083 && columnId <= 11087)
        return order->ask[2 * (columnId - 11083)];
    return 0;
}

void CGridHisBuySellOrder::SortByColumn(int columnId)
{
    // The records themselves are reordered, and before the base's step, because FillDetailRow
    // reads them by index.
    SortDetailRecords(m_records, m_sortAscending != 0, [&](const HisOrderRecord& r, const HisOrderRecord* previous) {
        return GetSortValue(&r, previous, columnId);
    });
    CGridTableDetailBase::SortByColumn(columnId);
}

BOOL CGridHisBuySellOrder::OnTableCommand(UINT id)
{
    switch (id) {
    case kHisOrderPickDate: {
        int date = m_shownDate;
        if (RunDetailDateDialog(this, &date) && date != m_shownDate)
            ShowDay(date);
        return TRUE;
    }
    case kHisOrderPreviousDay:
        ShowDay(StepCalendarDate(m_shownDate, -1));
        return TRUE;
    // The command counts as handled even when ShowDay refuses the day, such as one after the
    // market date.
    case kHisOrderNextDay:
        ShowDay(StepCalendarDate(m_shownDate, 1));
        return TRUE;
    default:
        return FALSE;
    }
}

void CGridHisBuySellOrder::ShowDay(int date)
{
    const int today = GetMarketDate();
    // An unknown market date (0) lifts the upper limit, so only the calendar test remains.
    if (!IsCalendarDate(date) || (today > 0 && date > today))
        return;
    // Set before RequestData, which takes both the date in the packet and the heading from it.
    m_shownDate = date;
    RequestData(-1);
}

void CGridHisBuySellOrder::OnGridCommand(UINT id)
{
    if (!OnTableCommand(id))
        CGridTrendDetail::OnGridCommand(id);
}

BOOL CGridHisBuySellOrder::HandleKey(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_RETURN || key == VK_F5)
        return OpenRowStock();
    return CGridTrendDetail::HandleKey(key, repeat, flags);
}

void CGridHisBuySellOrder::OnLButtonDblClk(UINT, CPoint)
{
    OpenRowStock();
}

BOOL CGridHisBuySellOrder::DrawFixedCell(CDC* dc, int row, int col, RECT* rect, BOOL erase, int mark, CFont* font)
{
    if (row < m_fixedRowCount)
        return CGridTrendDetail::DrawFixedCell(dc, row, col, rect, erase, mark, font);
    return DrawCell(dc, row, col, rect, erase, mark, font);
}

int CGridHisBuySellOrder::DrawCellText(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect,
                                       BOOL erase, int mark, CFont* font, const GridFlash* flash)
{
    if (item.row < m_fixedRowCount || dc == nullptr || rect == nullptr)
        return CGridTrendDetail::DrawCellText(dc, item, column, rect, erase, mark, font, flash);
    // The engine draws the background and the frames; the lines go on top.
    GridCellItem blank = item;
    // A single space lets the base paint the cell without its text; passing the real text would
    // draw it a second time under the lines below.
    blank.text = " ";
    CGridTrendDetail::DrawCellText(dc, blank, column, rect, erase, mark, font, nullptr);
    HDC hdc = dc->GetSafeHdc();
    CFont* cellFont = font != nullptr ? font : GetCellFont(item.row, item.col);
    HGDIOBJ oldFont = cellFont != nullptr ? ::SelectObject(hdc, cellFont->m_hObject) : nullptr;
    SIZE a = {};
    ::GetTextExtentPoint32A(hdc, "A", 1, &a);
    const int lineHeight = std::max<int>(1, a.cy);
    const int32_t style = column != nullptr ? column->StyleWord() : 0;
    const bool stripMarker = (style & 0x300) != 0 || ((style & 0x400) != 0 && (style & 0x800) == 0);
    const UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_RIGHT;
    ::SetBkMode(hdc, TRANSPARENT);
    int top = rect->top + 2;
    int start = 0;
    const CString& text = item.text;
    // Without a further break, end is the text length and start becomes length + 2, which ends the
    // loop. The <= lets an empty text or an empty last line through.
    while (start <= text.GetLength()) {
        int end = text.Find("\r\n", start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        const RECT lineRect = {rect->left + 1, top, rect->right - 2, top + lineHeight};
        // A line that would not fit whole is left out, with all lines after it.
        if (lineRect.bottom > rect->bottom)
            break;
        // Read before the marker is stripped, as the colour depends on it. A colour set on the
        // cell wins over the marker, and printing turns every line black.
        const char first = line.IsEmpty() ? ' ' : line[0];
        COLORREF colour = IsDefaultColour(item.textColour) ? LineColour(first) : *item.textColour;
        if (IsPrinting())
            colour = 0;
        if (stripMarker && (first == '-' || first == '+' || first == ' ' || first == '?'))
            line = line.Mid(1);
        ::SetTextColor(hdc, colour);
        RECT drawn = lineRect;
        ::DrawTextA(hdc, line, line.GetLength(), &drawn, format);
        top += lineHeight;
        start = end + 2;
    }
    // The DC belongs to the caller and gets its former font back.
    if (oldFont != nullptr)
        ::SelectObject(hdc, oldFont);
    return 1;
}
