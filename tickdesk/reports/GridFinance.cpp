/*
 * Fills a two-column table of captions and values for the current stock from two answers and from
 * pushed quotes. MakeReportRequest builds one packet for the limit prices and one for the day's
 * figures; OnCommData matches the answers by requester id and passes them to FillLimitPrices or
 * FillFinanceRows. OnPushedData updates the same stored FinanceQuote and refills rows 2 to 17. The
 * two fills write separate rows, so they may run in either order.
 */
#include "tickdesk/reports/GridFinance.h"
#include <algorithm>
#include <cstring>
#include "platform/classlib/WinThread.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockUnits.h"
#include "shared/market/ValueItems.h"
#include "tickdesk/grid/QuoteRecordWalker.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/grid/ReportAnswerReader.h"
#include "tickdesk/grid/ReportTabSetting.h"
#include "tickdesk/reports/DetailAnswerBytes.h"
#include "tickdesk/reports/DetailHostHooks.h"
#include "tickdesk/reports/GridTrendDetail.h"

namespace {
constexpr int kRequestSize = 28;
constexpr int kCellFlags = 21;
constexpr LPCSTR kHostClass = "CDefRightChartValue";
constexpr int kPushPrice = 204;
constexpr int kPushVolume = 208;
constexpr int kPushAmount = 212;
constexpr int32_t kNoLimitUp = 100000000;
constexpr int32_t kNoLimitDown = 10;

// The index is the row number below the fixed rows: 0 and 1 belong to FillLimitPrices, 2 to 17 to
// FillFinanceRows. A caption moved here must move in those methods too, since they name rows by
// number.
const char* const kCaptions[kFinanceRowCount] = {
    "涨停价", "跌停价", "市盈率", "换手率", "流通盘", "总金额", "成交笔数", "每笔均量", "每笔均额",
    "分钟均量", "分钟均额", "10天均值", "20天均值", "50天均值", "一个月最高", "一个月最低", "一年最高", "一年最低"};

CString FormatText(double value, int64_t reference, int64_t unit, int decimals, int flags)
{
    char text[64];
    FormatQuoteValue(value, reference, unit, decimals, text, sizeof text, flags);
    return text;
}

CString QuoteInt(int32_t value, int64_t reference, int64_t unit, int decimals, int flags)
{
    char text[64];
    FormatQuoteValueInt(value, reference, unit, decimals, text, sizeof text, flags);
    return text;
}

CString Printf(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

CString PrintInt(int64_t value, const char* unit)
{
    CString text;
    text.Format("%lld%s", static_cast<long long>(value), unit);
    return text;
}
}  // namespace

// The run-time record names the grid table as the base, as the pane code expects.
IMPLEMENT_DYNCREATE(CGridFinance, CZqGridTable)

CGridFinance::CGridFinance()
{
    SetName("[个股-右小图财]");
}

CGridFinance::~CGridFinance()
{
    if (m_registered)
        RegisterDetailNotifyWindow(this, false);
}

int CGridFinance::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    if (CGridRightBase::OnCreateGrid(createStruct) == -1)
        return -1;
    // The table hears every answer of the process: the finance answer and the pushes.
    if (m_hWnd != NULL)
        m_registered = RegisterDetailNotifyWindow(this, true);
    return 0;
}

void CGridFinance::OnDestroy()
{
    if (m_registered)
        RegisterDetailNotifyWindow(this, false);
    // Keeps the destructor from deregistering a second time.
    m_registered = false;
    CGridRightBase::OnDestroy();
}

void CGridFinance::SetColumns(LPCSTR) { SetOwnColumns({11080, 11081}); }

uint8_t* CGridFinance::MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int,
                                         std::vector<const StockEntry*>* stocksOut,
                                         std::vector<uint8_t*>* packetsOut, std::vector<int>* lengthsOut)
{
    if (length != nullptr)
        *length = 0;
    if (requester != nullptr)
        *requester = RequesterId();
    const StockEntry* stock = GetCurrentStock();
    if (stock == nullptr)
        return nullptr;
    if (stocksOut != nullptr)
        stocksOut->push_back(stock);
    // The limit request is built only when the caller passes both lists; the quote request is the
    // return value and is not put in the lists. Both arrays come from new[] and pass to the
    // caller.
    if (packetsOut != nullptr && lengthsOut != nullptr) {
        auto* limits = new uint8_t[kRequestSize];
        BuildTickRequest(limits, kFinanceLimitRequest, sequence, RequesterId(), stock->key);
        packetsOut->push_back(limits);
        lengthsOut->push_back(kRequestSize);
    }
    auto* packet = new uint8_t[kRequestSize];
    BuildTickRequest(packet, kFinanceQuoteRequest, sequence, RequesterId(), stock->key);
    if (length != nullptr)
        *length = kRequestSize;
    return packet;
}

bool CGridFinance::TakesAnswers() const { return IsParentOfClass(kHostClass); }

// Created zeroed on first use, since a push can come before the finance answer; until then
// GetFinanceQuote returns null.
FinanceQuote& CGridFinance::Quote()
{
    if (!m_quote)
        m_quote = std::make_unique<FinanceQuote>(FinanceQuote{});
    return *m_quote;
}

int CGridFinance::OnCommData(CommNotify* notify)
{
    DetailAnswer answer;
    if (!TakeDetailAnswer(notify, &answer) || !TakesAnswers())
        return 0;
    if (answer.type == kAnswerPushQuote)
        return OnPushedData(answer.packet, answer.length);
    const StockEntry* stock = GetCurrentStock();
    if ((answer.type != kFinanceLimitRequest && answer.type != kFinanceQuoteRequest) || stock == nullptr ||
        ReadU32(answer.packet + 4) != RequesterId())
        return 0;
    // The body of this answer is not read: its arrival only starts the calculation from the
    // stock's previous close.
    if (answer.type == kFinanceLimitRequest) {
        FillLimitPrices();
        InvalidateGrid();
        return 1;
    }
    // Taken only for this table's stock, whole.
    if (answer.length < sizeof(FinanceQuote) || !IsSameStockKey(ValueAt<StockKey>(answer.packet, 8), stock->key))
        return 0;
    // The copy starts at byte 0, so FinanceQuote must mirror the packet with its head. The length
    // test above keeps the read inside the packet.
    std::memcpy(&Quote(), answer.packet, sizeof(FinanceQuote));
    FillFinanceRows(*m_quote);
    InvalidateGrid();
    return 1;
}

int CGridFinance::OnPushedData(const uint8_t* packet, size_t length)
{
    if (packet == nullptr || length < kDetailHeadSize || ValueInside<uint32_t>(packet, length, 4) == kAnswerPushQuote)
        return 0;
    const StockEntry* stock = GetCurrentStock();
    QuoteRecordWalker walker(packet, length, kDetailHeadSize, ValueInside<int32_t>(packet, length, 16));
    StockKey key;
    QuoteRecordView record;
    if (stock == nullptr || !walker.Next(key, record) || !IsSameStockKey(key, stock->key))
        return 0;
    FinanceQuote& quote = Quote();
    const int32_t volume = QuoteRecordInt(record, kPushVolume);
    // Volume is the day's running total, so a smaller one must not pull the figures back. With
    // 5000 stored, a record of 4800 changes nothing but still counts as handled.
    if (volume < quote.volume)
        return 1;  // an older record
    if (quote.tradeCount < INT32_MAX)
        ++quote.tradeCount;
    quote.volume = volume;
    // QuoteRecordInt yields an integer, but the field holds the bits of a floating-point amount;
    // memcpy moves them unchanged, where a cast would convert the number.
    const int32_t amountBits = QuoteRecordInt(record, kPushAmount);
    std::memcpy(&quote.amount, &amountBits, sizeof quote.amount);
    quote.price = QuoteRecordInt(record, kPushPrice);
    quote.minutes = GetTotalTradeMinutes(stock->key.type);
    FillFinanceRows(quote);
    InvalidateGrid();
    return 1;
}

void CGridFinance::PriceFormat(const StockEntry* stock, int* unit, int* decimals) const
{
    *unit = 1;
    *decimals = 2;
    CWnd* main = AfxGetMainWnd();
    // IsChild needs two windows, so both handles are tested first. The unit is held at 1 or more:
    // 0 would make eps 0 in FillFinanceRows and the price-earnings row would read 0.00.
    if (stock != nullptr && main != nullptr && main->m_hWnd != NULL && m_hWnd != NULL &&
        ::IsChild(main->m_hWnd, m_hWnd)) {
        *unit = std::max(1, GetPriceUnit(&stock->key));
        *decimals = GetPriceDecimals(&stock->key);
    }
}

void CGridFinance::SetRow(int row, LPCSTR caption, LPCSTR value)
{
    // Rows missing before this one are added too, so that each caption keeps its place
    // whichever answer comes first.
    const int at = m_fixedRowCount + row;
    // A failed InsertRow ends the method, as the loop might otherwise never reach its end.
    while (GetRowCount() <= at)
        if (InsertRow("") < 0)
            return;
    SetCellString(at, 11080, caption, kCellFlags, nullptr);
    SetCellString(at, 11081, value, kCellFlags, nullptr);
}

void CGridFinance::FillLimitPrices()
{
    const StockEntry* stock = GetCurrentStock();
    if (stock == nullptr)
        return;
    int unit = 1, decimals = 2;
    PriceFormat(stock, &unit, &decimals);
    const int64_t b = stock->previousClose;
    const char* name = stock->name;
    int64_t up = kNoLimitUp, down = kNoLimitDown;
    if (name[0] != 'N') {
        // Special-treatment stocks move 5%, the others 10%; the move is rounded to a tenth of b's unit.
        const int64_t percent = name[0] == 'S' || (name[0] == '*' && name[1] == 'S') ? 5 : 10;
        // Integer arithmetic throughout. With b = 12340 and 10%: 1234 + 5 = 1239, a = 123, so up =
        // (1234 + 123) * 10 = 13570 and down = 11110. At 5%: 617 + 5 = 622, a = 62, giving 12960
        // and 11720.
        const int64_t a = (b * percent / 100 + 5) / 10;
        up = (b / 10 + a) * 10;
        down = (b / 10 - a) * 10;
    }
    m_limitUp = static_cast<float>(up);
    m_limitDown = static_cast<float>(down);
    SetRow(0, kCaptions[0], FormatText(m_limitUp, b, unit, decimals, 0));
    SetRow(1, kCaptions[1], FormatText(m_limitDown, b, unit, decimals, 0));
}

void CGridFinance::FillFinanceRows(const FinanceQuote& q)
{
    const StockEntry* stock = GetCurrentStock();
    int unit = 1, decimals = 2;
    PriceFormat(stock, &unit, &decimals);
    double eps = 0;
    double circulating = kInvalidItemValue;
    const FinanceRecord* finance = stock != nullptr ? FindFinanceData(&stock->key) : nullptr;
    if (finance != nullptr) {
        const double e = GetFinanceValue(reinterpret_cast<const float*>(finance), kFinanceEarningsPerShare);
        // The ratio below multiplies by unit again, so the two cancel and only the formatter's
        // unit is left. With unit 100, price 1250 and e = 0.5: eps = 50 and 1250 / 50 * 100 =
        // 2500, shown as 25.00. A loss, missing data or a zero price gives 0.00.
        eps = e == kInvalidItemValue || e == 0 ? 0 : e * unit;
        circulating = GetCirculatingHands(reinterpret_cast<const float*>(finance), &stock->key);
    }
    SetRow(2, kCaptions[2], eps > 0 && q.price != 0 ? FormatText(q.price / eps * unit, 0, unit, 2, 1)
                                                    : CString("0.00"));
    const bool hasCirculating = circulating != kInvalidItemValue && circulating > 0.0001;
    // Turnover in percent: the day's shares over the circulating lots, one formula for every size.
    const double turnover = hasCirculating ? q.volume / (circulating * 0.0001) : 0;
    // The formatter shows 0 as no value; missing data reads as zeros here.
    SetRow(3, kCaptions[3], turnover != 0 ? FormatText(turnover, 0, 10000, 2, 5) : CString("0.00%"));
    // The unit turns lots into the larger measure: 2000000 lots read 2.00亿 and 5000 lots read
    // 50.00万.
    if (!hasCirculating)
        SetRow(4, kCaptions[4], "0");
    else if (circulating > 10000)
        SetRow(4, kCaptions[4], FormatText(circulating, 0, 1000000, 2, 1) + "亿");
    else
        SetRow(4, kCaptions[4], FormatText(circulating, 0, 100, 2, 1) + "万");  // lots of 100 shares in 10,000s
    const double amount = q.amount;
    SetRow(5, kCaptions[5], Printf("%.2f", amount * 0.0001) + "万");
    SetRow(6, kCaptions[6], PrintInt(q.tradeCount, "笔"));
    const bool traded = q.tradeCount != 0;
    // Both divisions drop the remainder: 123450 shares in 40 trades give 3086, then 30 lots. The
    // test on traded also prevents a division by a zero count.
    SetRow(7, kCaptions[7], traded ? PrintInt(static_cast<int64_t>(q.volume) / q.tradeCount / 100, "手") : CString("0手"));
    SetRow(8, kCaptions[8], traded ? Printf("%.2f", amount / q.tradeCount * 0.0001) + "万" : CString("0万"));
    // With a stock at hand, 0 and values below -1 are looked up anew, while -1 is kept and gives
    // the divisor 1. A count of 120 divides by 121.
    int minutes = q.minutes;
    if (minutes != -1 && minutes < 1 && stock != nullptr)
        minutes = GetTotalTradeMinutes(stock->key.type);
    // -1 (or anything that leaves no positive divisor) divides by nothing.
    const int64_t per = minutes + 1 > 0 ? static_cast<int64_t>(minutes) + 1 : 1;
    SetRow(9, kCaptions[9], PrintInt(static_cast<int64_t>(q.volume) / per / 100, "手"));
    SetRow(10, kCaptions[10], Printf("%.2f", amount / static_cast<double>(per) * 0.0001) + "万");
    // The order must match captions 11 to 17. Without a trade these rows read 0, even where the
    // answer filled the values.
    const int32_t values[] = {q.average10, q.average20, q.average50, q.monthHigh, q.monthLow, q.yearHigh, q.yearLow};
    for (int i = 0; i < 7; ++i)
        SetRow(11 + i, kCaptions[11 + i], traded ? QuoteInt(values[i], q.price, unit, decimals, 0) : CString("0"));
}
