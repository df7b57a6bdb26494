/*
 * Requests, collects and shows the price bars of one stock as a paged table. SetReportRequest()
 * fixes the period and resets the counters, MakeReportRequest() puts them into a packet, and
 * OnCommData() checks the answer and hands its bars to MergeBars(), which rebuilds the rows that
 * FillDetailRow() writes. m_received collects the incoming bars, while m_display holds the
 * prepared ones with their averages. Paging back sets m_moreWanted and m_rememberedRow;
 * OnPageChanged() then asks for another batch, and MergeBars() uses the remembered row to return
 * to about the same place.
 */
#include "tickdesk/reports/GridTechDetail.h"
#include <algorithm>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "shared/market/CommNotify.h"
#include "shared/market/Dates.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/Periods.h"
#include "shared/market/ScreenProbes.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/reports/DetailAnswerBytes.h"
#include "tickdesk/reports/DetailBarMerge.h"
#include "tickdesk/reports/DetailHostHooks.h"
#include "tickdesk/reports/DetailPaging.h"
#include "tickdesk/reports/DetailRecordSort.h"

namespace {
// By column id; the refill repaints the grid once, so cells are not redrawn one by one.
constexpr int kCellFlags = 0x11;
constexpr int kRecordsAt = 20;
// A computed count below this is replaced by kSmallWindowWanted: 23 asks for 50 bars, while 24
// asks for 24.
constexpr int kFewestWanted = 24;
constexpr int kSmallWindowWanted = 50;
constexpr int kMostWanted = 0x7FFF;  // the store reads the field as a signed 16-bit count
constexpr int kDayPeriod = 6;
// Display options of the ex-rights mode.
constexpr int32_t kOptionAdjusted = 0x40000;
constexpr int32_t kOptionBackward = 0x80000;

CString Price(int32_t value, int64_t reference, int unit, int decimals)
{
    char text[64];
    FormatQuoteValueInt(value, reference, unit, decimals, text, sizeof text, 0);
    return text;
}

CString Count(uint32_t value)
{
    char text[64];
    FormatQuoteValueUInt(value, 0, 1, 0, text, sizeof text, 0);
    return text;
}

// Returns 0 for no adjustment, 1 for backward and -1 for the other direction. The backward option
// counts only together with kOptionAdjusted.
int ExRightsModeOfDisplay()
{
    const CPublicData* data = GetPublicData();
    if (data == nullptr || data->TestStyleFlags(kOptionAdjusted) == 0)
        return 0;
    return data->TestStyleFlags(kOptionBackward) != 0 ? 1 : -1;
}
}  // namespace

IMPLEMENT_DYNCREATE(CGridTechDetail, CGridTableDetailBase)

CGridTechDetail::CGridTechDetail()
{
    SetName("[F1日线成交明细]");
    SetServerCount(0);
    if (IsLowResolutionScreen()) {
        SetGridStyle(GetGridStyle() | kGridFillSection);
        m_sectionCount = 1;
    } else {
        m_sectionCount = 2;
    }
}

// The start offset of the request block doubles as the number of bars taken from the server, so
// counting a batch here also moves the start of the next request.
int32_t CGridTechDetail::GetServerCount() const
{
    return m_block.startOffset;
}

void CGridTechDetail::SetServerCount(int32_t count) { m_block.startOffset = count; }

// The set name is ignored. The ids must stay in step with FillDetailRow() and GetBarValue(), which
// choose the value by id.
void CGridTechDetail::SetColumns(LPCSTR)
{
    static const int ids[] = {11020, 11021, 11022, 11023, 11024, 11025, 11026, 11027, 11028};
    ReplaceColumns(ids, static_cast<int>(std::size(ids)));
}

void CGridTechDetail::SetReportRequest(const ChartOpenRequest* request)
{
    CGridTableDetailBase::SetReportRequest(request);
    // Back to the state before a first batch: -1 sends WantedCount() into its first-batch branch,
    // and a remembered row of -1 makes StartsOnLastPage() true.
    SetServerCount(-1);
    m_block.held = 0;
    m_moreWanted = 1;
    m_rememberedRow = -1;
    if (request != nullptr) {
        // The low byte of the flags carries the period: 0x203 gives 3, while 0x20B gives 11, which
        // is out of range and becomes kDayPeriod.
        const int period = static_cast<int>(request->flags & 0xFF);
        // A request without a period code shows days.
        m_period = period >= 1 && period <= 10 ? period : kDayPeriod;
    }
}

// Has a side effect: before a first batch it turns the start offset from -1 into 0, so
// MakeReportRequest() has to call it before m_block is copied into the packet.
int CGridTechDetail::WantedCount()
{
    int64_t wanted = 0;
    if (GetServerCount() > 0) {
        wanted = m_rowCount - m_fixedRowCount;  // one page more
    } else {
        SetServerCount(0);
        RECT section = {};
        GetSectionRect(&section);
        const int64_t height = std::max<int64_t>(0, section.bottom - section.top);
        // Three screens of rows: a section 600 pixels high, two sections and rows of 20 pixels
        // give 600 * 2 * 3 / 20 = 180. The max calls keep a zero row height from being a divisor.
        wanted = height * std::max(1, m_sectionCount) * 3 / std::max(1, m_defaultRowHeight);
    }
    if (wanted < kFewestWanted)
        return kSmallWindowWanted;
    return static_cast<int>(std::min<int64_t>(wanted, kMostWanted));
}

// On success the caller receives an array allocated with new[] and its size in length; without a
// stock it gets null and a length of 0.
uint8_t* CGridTechDetail::MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int,
                                            std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>*,
                                            std::vector<int>*)
{
    if (length != nullptr)
        *length = 0;
    if (requester != nullptr)
        *requester = RequesterId();
    const StockEntry* stock = GetStock();
    if (stock == nullptr)
        return nullptr;
    int16_t multiplier = 1, kind = kPeriodUnitDay;
    GetPeriodInfo(m_period, &multiplier, &kind, &m_periodName);
    m_block.multiplier = multiplier;
    m_block.kind = kind;
    m_block.count = static_cast<int16_t>(WantedCount());
    m_block.key = stock->key;
    // The empty parentheses zero the packet, so bytes not written below are 0.
    auto* p = new uint8_t[kBarDetailRequestSize]();
    WriteU16(p, kBarDetailRequest);
    p[2] = sequence;
    WriteU32(p + 4, RequesterId());
    std::memcpy(p + 8, &stock->key, sizeof(StockKey));
    WriteU16(p + 16, 3);
    std::memcpy(p + kBarRequestOffset, &m_block, sizeof m_block);
    if (stocksOut != nullptr)
        stocksOut->push_back(stock);
    if (length != nullptr)
        *length = kBarDetailRequestSize;
    return p;
}

// Returns 1 only when the answer was taken. Pushed quotes, other types and answers for another
// requester or stock give 0 and leave counters and bars alone.
int CGridTechDetail::OnCommData(CommNotify* notify)
{
    DetailAnswer answer;
    const StockEntry* stock = GetStock();
    if (stock == nullptr || !TakeDetailAnswer(notify, &answer) || !IsCurrentOrPushedAnswer(answer) ||
        answer.type == kAnswerPushQuote || (answer.type != kBarDetailAnswer && answer.type != kBarDetailRequest) ||
        !IsAnswerForRequester(answer.packet, answer.length) || !IsAnswerForStock(answer.packet, answer.length, stock))
        return 0;
    // Cleared before MergeBars(), which can reach OnPageChanged(); with the flag still set that
    // would send another request.
    m_moreWanted = 0;
    const int count = CountWholeRecords(answer, 16, kRecordsAt, kBarAnswerRecordSize);
    std::vector<BarRecord> bars(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        std::memcpy(&bars[static_cast<size_t>(i)], answer.packet + kRecordsAt + kBarAnswerRecordSize * i,
                    kBarAnswerRecordSize);
    // Local bars are counted in m_block.held, others in the start offset. Both stop at a limit
    // instead of wrapping, and max(0, ...) keeps an offset of -1 from costing a bar: 50 new bars
    // give 50, not 49.
    if (IsDetailAnswerLocal(notify))
        m_block.held = static_cast<uint16_t>(std::min<int64_t>(0xFFFF, static_cast<int64_t>(m_block.held) + count));
    else
        SetServerCount(static_cast<int32_t>(
            std::min<int64_t>(INT32_MAX, static_cast<int64_t>(std::max(0, GetServerCount())) + count)));
    MergeBars(bars.data(), count);
    return 1;
}

void CGridTechDetail::MergeBars(const BarRecord* bars, int n)
{
    if (n <= 0 || bars == nullptr)
        return;
    const int oldCount = static_cast<int>(m_display.size());
    if (m_received.empty()) {
        m_received.assign(bars, bars + n);
        m_rememberedRow = -1;
    } else {
        MergeDetailBars(m_received, bars, n);
    }
    // Preparation runs over the whole received set after each batch, not just the new bars. An
    // empty result means the received bars are shown as they are.
    BarBlock prepared = PrepareBarsWithExRights(m_received.data(), static_cast<int>(m_received.size()), &m_block,
                                                kBarsOlder, ExRightsModeOfDisplay());
    m_display = MakeDetailBars(prepared.empty() ? m_received : prepared);
    const int newCount = static_cast<int>(m_display.size());
    // Older bars push the remembered row down, and the extra -1 selects the bar just before it:
    // row 0 with 50 bars growing to 100 becomes 0 + 100 - 50 - 1 = 49.
    if (m_rememberedRow >= 0)
        m_rememberedRow += newCount - oldCount - 1;
    RebuildRows(kBarRowsFlag, newCount);
    // Goes to the page that now holds the remembered row. A value of 0 or less keeps the page that
    // RebuildRows() left.
    if (m_rememberedRow > 0) {
        const int before = m_currentPage;
        for (int k = 0; k < static_cast<int>(m_pageRanges.size()); ++k) {
            const GridPageRange& range = m_pageRanges[static_cast<size_t>(k)];
            if (m_rememberedRow >= range.first && m_rememberedRow <= range.last) {
                if (k != before) {
                    m_currentPage = k;
                    OnPageChanged(GetSelectedRowItem());
                    SetScrollPos32(SB_VERT, k);
                }
                break;
            }
        }
    }
}

// m_moreWanted stays set until OnCommData() takes an answer, so further page changes before that
// call RequestData() again.
void CGridTechDetail::OnPageChanged(GridPageRange* range)
{
    CGridTableDetailBase::OnPageChanged(range);
    if (m_moreWanted != 0 && GetStock() != nullptr)
        RequestData(-1);
}

BOOL CGridTechDetail::OnPageKey(UINT key, int flags)
{
    if (key != VK_PRIOR && key != VK_NEXT && key != VK_END && key != VK_HOME)
        return CGridTableDetailBase::OnPageKey(key, flags);
    const GridPageRange* current = GetSelectedRowItem();
    // Taken before the page moves, since MergeBars() needs the first row of the page being left.
    m_rememberedRow = current != nullptr ? current->first : -1;
    const int last = std::max(0, m_pageCount - 1);
    int page = m_currentPage;
    switch (key) {
    case VK_PRIOR:
        page -= 1;
        // Older bars are asked for one page early: going from page 2 to page 1 already sets the
        // flag. From page 0 the result -1 is brought back to 0 below.
        if (page <= 1)
            m_moreWanted = 1;
        page = std::max(0, page);
        break;
    case VK_NEXT:
        page = std::min(page + 1, last);
        break;
    case VK_END:
        page = last;
        break;
    default:  // VK_HOME
        m_moreWanted = 1;
        page = 0;
        break;
    }
    m_currentPage = page;
    if (GridPageRange* range = GetSelectedRowItem()) {
        SetScrollPos32(SB_VERT, page);
        OnPageChanged(range);
    }
    return TRUE;
}

int CGridTechDetail::FillDetailRow(int row, int dataRow, CWnd*, int priceUnit, int priceDecimals, int previousClose)
{
    const int index = DetailPaging::RecordIndex(dataRow, m_fixedRowCount, static_cast<int>(m_display.size()));
    if (index < 0)
        return 0;
    const DetailBar& shown = m_display[static_cast<size_t>(index)];
    const BarRecord& bar = shown.bar;
    const uint32_t date = ReadBarDate(bar.date);
    CString time;
    // Periods 6 to 9 hold the date as yyyymmdd, so 20240315 shows as 2024/03/15. For periods 1 to
    // 5 the year is cut off first, and a rest of 3150935 shows as 03/15 09:35.
    if (m_period >= 6 && m_period <= 9) {
        time.Format("%04u/%02u/%02u", date / 10000, date / 100 % 100, date % 100);
    } else if (m_period >= 1 && m_period <= 5) {
        const uint32_t mmddhhmm = date % kMinuteDateYearFactor;
        time.Format("%02u/%02u %02u:%02u", mmddhhmm / 1000000, mmddhhmm / 10000 % 100, mmddhhmm / 100 % 100,
                    mmddhhmm % 100);
    }
    SetCellString(row, 11020, time, kCellFlags, nullptr);
    // The change is measured within the bar, close minus open. It is computed in 64 bits and
    // clamped, because the difference of two 32-bit prices may not fit in 32 bits.
    const int64_t change = static_cast<int64_t>(bar.close) - bar.open;
    SetCellString(row, 11021, Price(static_cast<int32_t>(std::clamp<int64_t>(change, INT32_MIN, INT32_MAX)), 0,
                                    priceUnit, priceDecimals),
                  kCellFlags, nullptr);
    SetCellString(row, 11022, Price(bar.open, previousClose, priceUnit, priceDecimals), kCellFlags, nullptr);
    SetCellString(row, 11023, Price(bar.high, previousClose, priceUnit, priceDecimals), kCellFlags, nullptr);
    SetCellString(row, 11024, Price(bar.low, previousClose, priceUnit, priceDecimals), kCellFlags, nullptr);
    SetCellString(row, 11025, Price(bar.close, previousClose, priceUnit, priceDecimals), kCellFlags, nullptr);
    SetCellString(row, 11026, Count(bar.volume), kCellFlags, nullptr);
    SetCellString(row, 11027, Price(shown.averageClose, 0, priceUnit, priceDecimals), kCellFlags, nullptr);
    SetCellString(row, 11028, Count(static_cast<uint32_t>(shown.averageVolume)), kCellFlags, nullptr);
    return 1;
}

// Serves as the sort key. Both volumes are read unsigned, as FillDetailRow() shows them, so order
// and display agree.
int64_t CGridTechDetail::GetBarValue(const DetailBar& shown, int columnId)
{
    const BarRecord& bar = shown.bar;
    switch (columnId) {
    case 11020: return ReadBarDate(bar.date);
    case 11021: return static_cast<int64_t>(bar.close) - bar.open;
    case 11022: return bar.open;
    case 11023: return bar.high;
    case 11024: return bar.low;
    case 11025: return bar.close;
    case 11026: return bar.volume;
    case 11027: return shown.averageClose;
    case 11028: return static_cast<uint32_t>(shown.averageVolume);
    default: return 0;
    }
}

// Only m_display is reordered; m_received keeps its order, and the next MergeBars() builds
// m_display from it afresh.
void CGridTechDetail::SortByColumn(int columnId)
{
    SortDetailRecords(m_display, m_sortAscending != 0, [&](const DetailBar& bar, const DetailBar*) {
        return static_cast<double>(GetBarValue(bar, columnId));
    });
    CGridTableDetailBase::SortByColumn(columnId);
}
