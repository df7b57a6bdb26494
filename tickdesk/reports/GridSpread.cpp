/*
 * Builds a table of the volume traded at each price of one stock, with each price's volume split
 * into an inner and an outer part. A full tick answer rebuilds the levels, and pushed quotes and
 * ticks add to them. The levels stay in falling price order; m_order maps the shown rows to them,
 * so sorting moves no level. The last volume seen is kept, so that a running total adds only its
 * increase. Painting takes one scale over all levels and draws the two split columns as bars.
 */
#include "tickdesk/reports/GridSpread.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/grid/ZqGridCtrl.h"
#include "tickdesk/reports/DetailAnswerBytes.h"
#include "tickdesk/reports/DetailPaging.h"
#include "tickdesk/reports/DetailRecordSort.h"
#include "tickdesk/reports/GridTrendDetail.h"
#include "tickdesk/reports/SpreadBars.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "tickdesk/grid/GridCellItem.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include <cmath>

namespace {
constexpr int kCellFlags = 0x01;
constexpr int kTickCountAt = 16;
constexpr int kTickRecordsAt = 20;

// Fields of a pushed real-time quote record; the quote block is its 112-byte stock part.
constexpr int kQuotePrice = 204;
constexpr int kQuoteVolume = 208;
constexpr int kQuoteBid1 = 216;
constexpr int kQuoteFuturesAsk1 = 224;
constexpr int kQuoteStockAsk1 = 256;
constexpr int kQuoteBlockAt = 192;
// SplitPush copies the record from byte 192 on into the quote block, so offsets inside the block
// are the record's less 192: volume 16, bid 24, ask 64.
constexpr int kBlockVolume = kQuoteVolume - kQuoteBlockAt;
constexpr int kBlockBid = kQuoteBid1 - kQuoteBlockAt;
constexpr int kBlockAsk = kQuoteStockAsk1 - kQuoteBlockAt;

constexpr int32_t kBarKindBits = 0x0E000000;
constexpr int32_t kBarBesideValue = 0x08000000;
// The outer column 11070 stands directly before the inner column 11068, which puts the two bar
// columns side by side.
constexpr int kColumns[] = {11066, 11067, 11069, 11070, 11068};
// Display colours: rise for buyers' volume, fall for sellers', the volume colour, the table line.
constexpr int16_t kRiseColourId = 9;
constexpr int16_t kFallColourId = 10;
constexpr int16_t kVolumeColourId = 12;
constexpr int16_t kTableLineId = 78;

COLORREF SettingsColour(int16_t id)
{
    CPublicData* data = GetPublicData();
    ColorItem* item = data != nullptr ? data->GetColorMember(id) : nullptr;
    return item != nullptr ? item->color : 0;
}

// Sums are made in 64 bits and cut to the low 32 here, so a total past the limit wraps round
// instead of being a signed overflow: 2147483648 becomes -2147483648.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

CString FormatInt(int32_t value, int64_t reference, int64_t divisor, int decimals)
{
    char text[64];
    FormatQuoteValueInt(value, reference, divisor, decimals, text, sizeof text, 0);
    return text;
}
}  // namespace

IMPLEMENT_DYNCREATE(CGridSpread, CGridTableDetailBase)

CGridSpread::CGridSpread()
{
    SetName("[F2分价报表]");
}

int CGridSpread::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    if (CGridTableDetailBase::OnCreateGrid(createStruct) == -1)
        return -1;
    SetSectionCount(1);
    SetGridStyle(GetGridStyle() | kGridDrawing | kGridFillSection);
    return 0;
}

// Only the top four bits of the 16-bit type count: 0x2101 gives 0x2000. Without a stock the result
// is 0, which matches none of the groups tested in this class.
int CGridSpread::MarketGroup() const
{
    const StockEntry* stock = GetStock();
    return stock != nullptr ? (stock->key.type & 0xF000) : 0;
}

int CGridSpread::Lot() const
{
    const StockEntry* stock = GetStock();
    // A unit of 0 counts as 1: it divides every volume cell.
    return stock != nullptr ? std::max(1, GetVolumeUnit(&stock->key, 0)) : 1;
}

void CGridSpread::SetColumns(LPCSTR)
{
    for (int id : {11070, 11068})
        if (ColumnProperty* property = GetColProperty(id)) {
            // A style word of -1 has all bits set, so it is taken as 0 before the bar bits are
            // exchanged; otherwise every other style bit would come out switched on.
            const int32_t style = property->styleWord == -1 ? 0 : property->styleWord;
            property->styleWord = (style & ~kBarKindBits) | kBarBesideValue;
        }
    ReplaceColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

uint8_t* CGridSpread::MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int,
                                        std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                                        std::vector<int>* lengthsOut)
{
    // The outputs get their values before the request is made, so a caller does not read an old
    // length if no request comes back.
    if (length != nullptr)
        *length = 0;
    if (requester != nullptr)
        *requester = RequesterId();
    return MakeTickReportRequest(GetStock(), RequesterId(), MarketGroup() == 0x2000, sequence, length, stocksOut,
                                 packetsOut, lengthsOut);
}

// Forgets the levels, the shown order and the volume baselines together; a baseline left from
// earlier data would distort the first difference of the next. The chosen sort column stays.
void CGridSpread::ClearRecords()
{
    m_levels.clear();
    m_order.clear();
    m_lastVolume = 0;
    m_dayVolume = 0;
    std::memset(m_quoteBlock, 0, sizeof m_quoteBlock);
    m_lastTick = {};
}

int CGridSpread::OnCommData(CommNotify* notify)
{
    DetailAnswer answer;
    const StockEntry* stock = GetStock();
    // The tests run in this order because TakeDetailAnswer fills the answer that the next one
    // reads. A result of 0 leaves the notice unhandled, 1 means it was taken, even where nothing
    // changed.
    if (stock == nullptr || MarketGroup() == 0x8000 || !TakeDetailAnswer(notify, &answer) ||
        !IsCurrentOrPushedAnswer(answer))
        return 0;
    if (answer.type == kAnswerPushQuote) {
        // For this group a pushed quote is taken but not merged; its levels come from ticks alone.
        if (MarketGroup() == 0x2000)
            return 1;
        QuoteRecordView record;
        if (FindPushedQuote(answer, stock->key, &record))
            MergePush(record);
        InvalidateGrid();
        return 1;
    }
    if (answer.type == kTickPushRequest) {
        if (GetGridStyle() & 0x800000)
            return 1;
        const DetailTick* ticks = nullptr;
        const int n = FindPushedTickBlock(answer, stock->key, &ticks);
        if (n > 0) {
            std::vector<DetailTick> copy(ticks, ticks + n);
            AddTicks(copy.data(), n);
        }
        InvalidateGrid();
        return 1;
    }
    // Unlike a push, this answer replaces everything, so it has to match both the stock and this
    // table's own request before the old levels are cleared.
    if (answer.type != kTickRequest || !IsAnswerForStock(answer.packet, answer.length, stock) ||
        !IsAnswerForRequester(answer.packet, answer.length))
        return 0;
    ClearRecords();
    const int count = CountWholeRecords(answer, kTickCountAt, kTickRecordsAt, sizeof(DetailTick));
    std::vector<DetailTick> ticks(static_cast<size_t>(count));
    // Copying the records out gives AddTicks properly aligned ticks wherever they lie in the
    // packet. With no records data() may be null, so memcpy is left out.
    if (count > 0)
        std::memcpy(ticks.data(), answer.packet + kTickRecordsAt, ticks.size() * sizeof(DetailTick));
    AddTicks(ticks.data(), count);
    FitBarColumns();
    InvalidateGrid();
    return 1;
}

// The index is set either way: the level's place when found, else the place where it must be
// inserted. With 1020, 1010 and 1000, a price of 1010 gives 1 and true, 1015 gives 1 and false.
bool CGridSpread::FindLevel(int32_t price, int* index) const
{
    // Highest price first.
    const auto at = std::lower_bound(m_levels.begin(), m_levels.end(), price,
                                     [](const PriceLevel& level, int32_t p) { return level.price > p; });
    *index = static_cast<int>(at - m_levels.begin());
    return at != m_levels.end() && at->price == price;
}

void CGridSpread::InsertLevel(int index, const PriceLevel& level)
{
    m_levels.insert(m_levels.begin() + index, level);
    // Inserting moves the later levels up by one, so the shown order has to follow. With order 2,
    // 0, 1 and a new level at 1 it becomes 3, 0, 2, and the sorted case then adds 1 at the end.
    for (int& shown : m_order)
        if (shown >= index)
            ++shown;
    // Unsorted, the rows follow the price order; sorted, a new level joins at the end.
    if (m_sortedBy < 0) {
        m_order.resize(m_levels.size());
        std::iota(m_order.begin(), m_order.end(), 0);
    } else {
        m_order.push_back(index);
    }
}

// A new level starts with zero volumes. The insertion can move the whole vector, so a reference to
// a level taken earlier must not be used after this call.
int CGridSpread::EnsureLevel(int32_t price)
{
    int index = 0;
    if (!FindLevel(price, &index))
        InsertLevel(index, PriceLevel{price, 0, 0, 0});
    return index;
}

void CGridSpread::ResetDisplayOrder()
{
    m_order.resize(m_levels.size());
    std::iota(m_order.begin(), m_order.end(), 0);
}

void CGridSpread::AddTicks(const DetailTick* ticks, int n)
{
    // The run starts from zero, so the first tick brings its whole volume. Running totals of 100,
    // 150 and 180 then add 100, 50 and 30 to the levels of their prices.
    m_lastVolume = 0;
    m_lastTick = {};
    const StockEntry* stock = GetStock();
    if (stock == nullptr)
        return;
    const MarketCategory* category = GetMarketCategory(stock->key.type);
    const int session = category != nullptr && category->totalTradeMinutes > 0 ? category->totalTradeMinutes : 240;
    const int group = MarketGroup();
    for (int i = 0; i < n; ++i) {
        const DetailTick& tick = ticks[i];
        // A tick without a price is passed over before it can touch the baselines, so its volume
        // falls into the next tick's difference.
        if (tick.price == 0)
            continue;
        // In these groups each tick counts with its full volume instead of its difference to the
        // one before, so both baselines return to 0 every time.
        if (group == 0x2000 || group == 0x5000) {
            m_lastTick.volume = 0;
            m_lastVolume = 0;
        }
        // An unchanged volume means no new trade and is skipped. From the session's last minute
        // on, a changed price is still taken: it adds 0 volume but can open a level of its own.
        const bool merge = tick.volume != m_lastTick.volume ||
                           (tick.minute >= session && tick.price != m_lastTick.price);
        if (!merge)
            continue;
        PriceLevel& level = m_levels[static_cast<size_t>(EnsureLevel(tick.price))];
        level.volume = Wrap(static_cast<int64_t>(level.volume) + tick.volume - m_lastVolume);
        // SplitTick measures against m_lastTick and then overwrites it, while the level's volume
        // above uses m_lastVolume, which moves only after both are done.
        SplitTick(level, tick);
        m_dayVolume = tick.volume;
        m_lastVolume = tick.volume;
    }
    RebuildRows(kSpreadRowsFlag, static_cast<int>(m_levels.size()));
}

void CGridSpread::SplitTick(PriceLevel& level, const DetailTick& tick)
{
    const int64_t delta = std::max<int64_t>(0, static_cast<int64_t>(tick.volume) - m_lastTick.volume);
    // The nearer quote decides the side. With bid 1000 and ask 1010, a price of 1008 is 2 from the
    // ask and 8 from the bid and counts as outer; 1005 is equally far from both and is halved.
    const int64_t toAsk = std::llabs(static_cast<int64_t>(tick.price) - tick.ask);
    const int64_t toBid = std::llabs(static_cast<int64_t>(tick.price) - tick.bid);
    if (toAsk == toBid) {
        level.inner = Wrap(static_cast<int64_t>(level.inner) + delta / 2);
        level.outer = Wrap(static_cast<int64_t>(level.outer) + delta / 2);
    } else if (toAsk < toBid) {
        level.outer = Wrap(static_cast<int64_t>(level.outer) + delta);
    } else {
        level.inner = Wrap(static_cast<int64_t>(level.inner) + delta);
    }
    m_lastTick = tick;
    // The quote block follows each tick, so that the next pushed quote splits only the volume
    // traded since the last tick.
    PutValue<int32_t>(m_quoteBlock, kBlockVolume, tick.volume);
    PutValue<int32_t>(m_quoteBlock, kBlockBid, tick.bid);
    PutValue<int32_t>(m_quoteBlock, kBlockAsk, tick.ask);
}

int32_t CGridSpread::QuoteBlockVolume() const { return ValueInside<int32_t>(m_quoteBlock, sizeof m_quoteBlock, kBlockVolume); }

void CGridSpread::MergePush(const QuoteRecordView& record)
{
    const int group = MarketGroup();
    const int32_t price = QuoteRecordInt(record, kQuotePrice);
    const int32_t volume = QuoteRecordInt(record, kQuoteVolume);
    const int32_t bid = QuoteRecordInt(record, kQuoteBid1);
    // The first ask lies at another offset in groups 0x4000 and 0x5000 than in the rest.
    const int32_t ask = QuoteRecordInt(record, group == 0x4000 || group == 0x5000 ? kQuoteFuturesAsk1 : kQuoteStockAsk1);
    const int64_t difference = static_cast<int64_t>(volume) - m_lastVolume;
    int index = 0;
    const bool found = FindLevel(price, &index);
    // A new price without added volume opens no row. A known price goes on even then, which still
    // refreshes the stored quote block.
    if (!found && difference <= 0)
        return;
    if (!found)
        InsertLevel(index, PriceLevel{price, 0, 0, 0});
    // The reference is taken after the insertion, which could have moved the levels, and nothing
    // is inserted while it is in use.
    PriceLevel& level = m_levels[static_cast<size_t>(index)];
    level.volume = Wrap(level.volume + difference);
    SplitPush(level, record, volume, bid, ask);
    m_dayVolume = volume;
    m_lastVolume = volume;
    // A new level changes the number of rows, so it is first offered as an appended record. Only
    // if that is declined, or the level was already there, is the page itself updated.
    if (!found) {
        if (AppendLiveRecord(static_cast<int>(m_levels.size())))
            return;
    }
    OnPageChanged(GetSelectedRowItem());
}

void CGridSpread::SplitPush(PriceLevel& level, const QuoteRecordView& record, int32_t volume, int32_t bid, int32_t ask)
{
    const StockEntry* stock = GetStock();
    if (stock != nullptr && !IsIndexMarketType(stock->key.type)) {
        // The difference is taken against the stored block, so this must come before the copy
        // below. From 1000 to 1005 the delta is 5, and at equal distance inner gets 2 and outer 3.
        const int64_t delta = static_cast<int64_t>(volume) - QuoteBlockVolume();
        const int64_t toAsk = std::llabs(static_cast<int64_t>(level.price) - ask);
        const int64_t toBid = std::llabs(static_cast<int64_t>(level.price) - bid);
        if (toAsk == toBid) {
            // The odd unit goes to the buyers.
            level.inner = Wrap(level.inner + delta / 2);
            level.outer = Wrap(level.outer + (delta - delta / 2));
        } else if (toAsk < toBid) {
            level.outer = Wrap(level.outer + delta);
        } else {
            level.inner = Wrap(level.inner + delta);
        }
    }
    // The copy is made for index types too, which get no split, so the stored volume, bid and ask
    // stay those of the latest push.
    for (int i = 0; i < kQuoteBlockSize; ++i)
        m_quoteBlock[i] = QuoteRecordByte(record, kQuoteBlockAt + i);
}

PriceLevelRanges CGridSpread::GetLevelRanges() const
{
    PriceLevelRanges ranges;
    if (m_levels.empty())
        return ranges;
    // Starting from the first level rather than from 0 keeps the true minimum; GetBarScale lowers
    // it to 0 where it needs that.
    ranges.innerMax = ranges.innerMin = m_levels[0].inner;
    ranges.outerMax = ranges.outerMin = m_levels[0].outer;
    for (const PriceLevel& level : m_levels) {
        ranges.innerMax = std::max(ranges.innerMax, level.inner);
        ranges.innerMin = std::min(ranges.innerMin, level.inner);
        ranges.outerMax = std::max(ranges.outerMax, level.outer);
        ranges.outerMin = std::min(ranges.outerMin, level.outer);
    }
    return ranges;
}

// Takes a place in the shown order, not a level index; one outside the order gives null. The
// pointer holds only until the levels next change.
const PriceLevel* CGridSpread::LevelAtRow(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_order.size()))
        return nullptr;
    return &m_levels[static_cast<size_t>(m_order[static_cast<size_t>(index)])];
}

int CGridSpread::FillDetailRow(int row, int dataRow, CWnd*, int priceUnit, int priceDecimals, int previousClose)
{
    // The data row still counts the fixed rows, so it is first turned into a place in the shown
    // order. Volumes are then shown in whole lots, with any remainder cut off.
    const int index = DetailPaging::RecordIndex(dataRow, m_fixedRowCount, static_cast<int>(m_order.size()));
    const PriceLevel* level = LevelAtRow(index);
    if (GetStock() == nullptr || level == nullptr)
        return 0;
    const int lot = Lot();
    SetCellString(row, 11066, FormatInt(level->price, previousClose, std::max(1, priceUnit), priceDecimals), kCellFlags,
                  nullptr);
    SetCellString(row, 11067, FormatInt(level->volume / lot, 0, 1, 0), kCellFlags, nullptr);
    // The share is taken of the sum over all levels, in floating point so that large volumes
    // cannot overflow. Levels of 300 and 100 show 75.00 and 25.00. The sum is made again for every
    // row filled.
    double total = 0;
    for (const PriceLevel& each : m_levels)
        total += each.volume;
    CString share;
    share.Format("%4.2f  ", total != 0 ? level->volume * 100.0 / total : 0.0);
    SetCellString(row, 11069, share, kCellFlags, nullptr);
    SetCellString(row, 11070, FormatInt(level->outer / lot, 0, 1, 0), kCellFlags, nullptr);
    SetCellString(row, 11068, FormatInt(level->inner / lot, 0, 1, 0), kCellFlags, nullptr);
    return 1;
}

double CGridSpread::GetSortValue(const void* record, const void*, int columnId)
{
    const auto* level = static_cast<const PriceLevel*>(record);
    if (level == nullptr)
        return 0;
    switch (columnId) {
    case 11066:
        return level->price;
    case 11067:
        return level->volume;
    case 11068:
        return level->inner;
    case 11069:
        // Divides by the day's volume and not by the sum the cells use. The divisor is the same
        // for every level, so with a positive one the order is that of the volumes.
        return m_dayVolume != 0 ? level->volume * 100.0 / m_dayVolume : 0;
    case 11070:
        return level->outer;
    default:
        return 0;
    }
}

void CGridSpread::SortByColumn(int columnId)
{
    // Each sort starts from the price order, and a negative column id leaves the rows in it.
    // m_sortedBy then tells InsertLevel whether new levels keep to the price order or join at the
    // end.
    ResetDisplayOrder();
    m_sortedBy = columnId;
    if (columnId >= 0)
        SortDetailRecords(m_order, m_sortAscending != 0, [&](int index, const int*) {
            return GetSortValue(&m_levels[static_cast<size_t>(index)], nullptr, columnId);
        });
    CGridTableDetailBase::SortByColumn(columnId);
}

void CGridSpread::OnSize(UINT type, int cx, int cy)
{
    CGridTableDetailBase::OnSize(type, cx, cy);
    FitBarColumns();
}

// The other columns keep their widths, and the two bar columns get one common width worked out
// from the section's width and what the others use. It runs after a resize and after a full
// answer.
void CGridSpread::FitBarColumns()
{
    const int inner = LookupColumnIndex(11068);
    const int outer = LookupColumnIndex(11070);
    if (inner < 0 || outer < 0 || m_hWnd == NULL)
        return;
    int used = 0;
    for (int col = 0; col < GetColumnCount(); ++col)
        if (col != inner && col != outer)
            used += GetColumnWidth(col);
    const int width = SpreadBarColumnWidth(GetSectionWidth(), used);
    SetColumnWidth(inner, width);
    SetColumnWidth(outer, width);
    if (GetGridStyle() & kGridDrawing)
        InvalidateGrid();
}

bool CGridSpread::GetBarScale(double* low, double* high) const
{
    PriceLevelRanges ranges = GetLevelRanges();
    if (ranges.innerMax == 0 && ranges.innerMin == 0 && ranges.outerMax == 0 && ranges.outerMin == 0)
        return false;
    // A minimum above 0 is lowered to 0, so that bar lengths are measured from zero and not from
    // the smallest volume.
    ranges.innerMin = std::min(ranges.innerMin, 0);
    ranges.outerMin = std::min(ranges.outerMin, 0);
    int64_t top = ranges.innerMax;
    int64_t bottom = ranges.innerMin;
    const int64_t innerSpan = static_cast<int64_t>(ranges.innerMax) - ranges.innerMin;
    const int64_t outerSpan = static_cast<int64_t>(ranges.outerMax) - ranges.outerMin;
    // Both columns share the scale of the one with the wider span, which makes their bars
    // comparable. With inner up to 900 and outer up to 1500, none negative, the scale runs from 0
    // to 1500.
    if (outerSpan > innerSpan) {
        top = ranges.outerMax;
        bottom = ranges.outerMin;
    } else if (innerSpan == 0 && outerSpan == 0 && ranges.innerMax < ranges.outerMax) {
        top = ranges.outerMax;
    }
    // The cells hold lots, so the scale is brought to lots as well: 1500 with a lot of 100 gives
    // 15.
    const int lot = Lot();
    *high = static_cast<double>(top / lot);
    *low = static_cast<double>(bottom / lot);
    return true;
}

BOOL CGridSpread::DrawCell(CDC* dc, int row, int col, RECT* rect, BOOL erase, int mark, CFont* font,
                           const GridFlash* flash)
{
    ColumnDescriptor* column = GetColumnObject(col);
    const int id = column != nullptr ? column->ColumnId() : -1;
    if ((id != 11068 && id != 11070) || IsFixedRow(row) || dc == nullptr || rect == nullptr)
        return CGridTableDetailBase::DrawCell(dc, row, col, rect, erase, mark, font, flash);
    double low = 0, high = 0;
    // While the body is painted the scale worked out once by PaintBody is used. A cell drawn on
    // its own works it out itself, which goes through all levels.
    const bool scaled = m_painting ? m_paintHasScale : GetBarScale(&low, &high);
    if (m_painting) {
        low = m_paintLow;
        high = m_paintHigh;
    }
    if (!scaled)
        return TRUE;  // no inner or outer volume all day: both columns stay blank
    DrawCellBar(dc, row, col, *rect, erase, low, high);
    return TRUE;
}

void CGridSpread::DrawCellBar(CDC* dc, int row, int col, const RECT& rect, BOOL erase, double low, double high)
{
    GridCell* cell = GetCell(row, col);
    if (cell == nullptr)
        return;
    const bool inner = GetColumnObject(col)->ColumnId() == 11068;
    // Background, selection and focus frame as the text painter draws them, without the text.
    const CString text = cell->text;
    const CString alt = cell->altText;
    // The cell's texts are replaced only for the call to the base painter and put back straight
    // after, so the copies above have to be made first. A return between the two would leave the
    // cell blank.
    cell->text = " ";
    cell->altText = " ";
    RECT area = rect;
    CGridTableDetailBase::DrawCell(dc, row, col, &area, erase);
    cell->text = text;
    cell->altText = alt;
    if (text.IsEmpty() || text == GetNoValueText())
        return;
    // The bar's value is read back from the shown text, which is already in lots like low and
    // high; the sign is dropped.
    const double value = std::fabs(std::atof(text.GetString()));
    const COLORREF colour = SettingsColour(inner ? kFallColourId : kRiseColourId);
    RECT bar;
    // Without a bar rectangle only the bar is left out; the number below is still drawn.
    if (SpreadBarRect(rect, value, low, high, inner, &bar)) {
        if (CPublicData* data = GetPublicData())
            data->DrawGradientFill(dc, bar.left, bar.top, bar.right, bar.bottom, 0, 128.0f, colour);
        else
            dc->FillSolidRect(&bar, colour);
    }
    // The value in the outer 30% of the cell: right-aligned beside an inner bar, left beside an outer one.
    CString shown = text;
    if (!shown.IsEmpty() && (shown[0] == '+' || shown[0] == '-' || shown[0] == ' '))
        shown = shown.Mid(1);
    const int width = rect.right - rect.left;
    // The cell margin keeps the value off the separator and the cell's edge.
    RECT place = {rect.left + 2, rect.top, rect.right - 2, rect.bottom};
    // In a cell from 200 to 300 the inner number gets 270 to 298 and the outer one 202 to 230.
    if (inner)
        place.left = rect.left + static_cast<int>(0.7 * width);
    else
        place.right = rect.left + static_cast<int>(0.3 * width);
    HDC hdc = dc->GetSafeHdc();
    CFont* cellFont = GetCellFont(row, col);
    // The font, background mode and text colour are remembered and set back at the end, since the
    // caller goes on drawing with the same device context.
    HGDIOBJ oldFont = cellFont != nullptr ? ::SelectObject(hdc, cellFont->m_hObject) : nullptr;
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(hdc, IsPrinting() ? RGB(0, 0, 0) : colour);
    ::DrawTextA(hdc, shown.GetString(), shown.GetLength(), &place,
                (inner ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetTextColor(hdc, oldColour);
    ::SetBkMode(hdc, oldMode);
    if (oldFont != nullptr)
        ::SelectObject(hdc, oldFont);
}

int CGridSpread::DrawCellText(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect, BOOL erase,
                              int mark, CFont* font, const GridFlash* flash)
{
    const int id = column != nullptr ? column->ColumnId() : -1;
    // Headings, cells with a colour of their own and printed pages keep the base's colours.
    if (IsFixedRow(item.row) || !IsDefaultColour(item.textColour) || IsPrinting() ||
        (id != 11067 && id != 11068 && id != 11069 && id != 11070))
        return CGridTableDetailBase::DrawCellText(dc, item, column, rect, erase, mark, font, flash);
    // Fixed colours by column: volume and share in the volume colour, the split in rise and fall.
    COLORREF colour = SettingsColour(id == 11068 ? kFallColourId : id == 11070 ? kRiseColourId : kVolumeColourId);
    // The item is constant, so a copy carries the colour. It points at the local variable above
    // and is good only for the call below.
    GridCellItem coloured = item;
    coloured.textColour = &colour;
    return CGridTableDetailBase::DrawCellText(dc, coloured, column, rect, erase, mark, font, flash);
}

BOOL CGridSpread::IsColumnResizable(int col)
{
    ColumnDescriptor* column = GetColumnObject(col);
    const int id = column != nullptr ? column->ColumnId() : -1;
    // The report's own five columns cannot be dragged, as FitBarColumns divides the width among
    // them. A column that is not found gives -1 and counts as resizable.
    return id < 11066 || id > 11070;
}

void CGridSpread::DrawSection(CDC* dc, int xOffset, int section) { PaintBody(dc, xOffset, section); }

void CGridSpread::PaintBody(CDC* dc, int xOffset, int section)
{
    if (dc == nullptr)
        return;
    m_paintHasScale = GetBarScale(&m_paintLow, &m_paintHigh);
    // The flag is set only around the base's painting. Left on, it would make later single cells
    // use this scale even after the volumes had changed.
    m_painting = true;
    CGridTableDetailBase::DrawSection(dc, xOffset, section);
    m_painting = false;
    if (GetGridStyle() & 0x4)
        return;
    // The border between the bar columns, over the whole data area.
    RECT section_ = {};
    GetSectionRect(&section_);
    // The lines run from below the headings to the section's bottom, so they go on under the last
    // row when there are few levels.
    const int top = GetFixedRowHeight();
    const int bottom = section_.bottom;
    HDC hdc = dc->GetSafeHdc();
    ColorItem* line = GetPublicData() != nullptr ? GetPublicData()->GetColorMember(kTableLineId) : nullptr;
    // Without a usable display setting the pen falls back to a solid black line of width 1.
    HPEN pen = ::CreatePen(line != nullptr && line->penStyle >= 0 ? line->penStyle : PS_SOLID,
                           line != nullptr && line->penWidth > 0 ? line->penWidth : 1, line != nullptr ? line->color : 0);
    HGDIOBJ old = ::SelectObject(hdc, pen);
    const int row = GetTopLeftNonFixedCell().row;
    for (int id : {11070, 11068}) {
        const int col = LookupColumnIndex(id);
        RECT cell;
        if (col < 0 || row < 0 || !GetCellRect(row, col, &cell))
            continue;
        // One line stands on the left edge of the outer column, the other just past the right edge
        // of the inner one: a cell ending at 419 puts it at 420, before the offset is added.
        const int x = xOffset + (id == 11070 ? cell.left : cell.right + 1);
        ::MoveToEx(hdc, x, top, nullptr);
        ::LineTo(hdc, x, bottom);
    }
    ::SelectObject(hdc, old);
    ::DeleteObject(pen);
}

