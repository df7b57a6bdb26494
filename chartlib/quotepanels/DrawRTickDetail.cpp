/*
 * Turns trade records into text rows of a table, and for an index fills rows of related indexes.
 * SetListKind lays out the columns, SetStocks empties the list and takes over the stock's price
 * scale, and AddTick then drops or writes one trade at a time. Several markets send running volume
 * totals, so the last* fields hold the previous trade and the traded amount is a difference, which
 * means that ticks must come in oldest first. PrepareRow appends rows and drops old ones, keeping
 * cellTexts, indexRowKeys, filledRows and firstRow in step.
 */
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/PanelGlobals.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/Time.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "shared/market/TradeLabels.h"

namespace {

constexpr int16_t kFixedTextColor = 5;  // "固定文本"
constexpr int16_t kVolumeColor = 13;    // "现手"
constexpr int16_t kTimeColor = 15;      // "日期/时间"
constexpr int16_t kLineColor = 17;      // "横线"
constexpr int16_t kColumnColor = 18;    // "竖线"
constexpr int16_t kLabelFont = 2003;    // "固定文本"
// Upper limit of the keys BuildRequest puts into one packet, however long the list is.
constexpr int kIndexRequestKeys = 20;
// Room for four double-byte characters or eight single-byte ones.
constexpr int kIndexNameBytes = 8;

// One column as SetListKind hands it to the table. A color of 0 becomes a null color pointer
// there, other values are looked up with DisplayColor.
struct ColumnSpec {
    const char* header;
    uint16_t flags;
    int16_t color;  // 0: by the sign
};

// The order has to match the column numbers that AddTick and UpdateIndexRow write to: 0 is time or
// name, 1 the price, 2 the volume or change, and the extras start at 3.
std::vector<ColumnSpec> ColumnsOf(int kind)
{
    switch (kind) {
    case 1: return {{"时间", 0x8A00, kTimeColor}, {"最新", 0x0300, 0}, {"    手", 0x1A00, kVolumeColor}, {"   笔", 0x8A00, 0}};
    case 2:
        return {{" 时间", 0x8200, kTimeColor}, {"   最新价", 0x0200, 0}, {"   手数", 0x1200, 0}, {"增仓", 0x8200, 0},
                {"开平仓", 0x8300, 0}};
    case 3: return {{"  时间", 0x8300, kTimeColor}, {"    最新价", 0x0A00, 0}, {"    涨跌", 0x1A00, kVolumeColor}};
    case 4: return {{"  时间", 0x8A00, kTimeColor}, {"最新价", 0x0A00, kVolumeColor}};
    case kTickListIndexes:
        return {{"  名称", 0x8300, kTimeColor}, {"最新价", 0x0A00, 0}, {"  涨跌", 0x1A00, kVolumeColor}};
    default: return {{"  时间", 0x8A00, kTimeColor}, {"最新价", 0x0300, 0}, {"    手数", 0x1A00, kVolumeColor}};
    }
}

bool InRange(MarketType word, MarketType first, MarketType last) { return word >= first && word <= last; }

// A volume text with the buy or sell sign in front.
void SignVolume(char* text, int32_t price, int32_t bid, int32_t ask)
{
    // Overwrites the first character, so the text must keep that place free. The ask is tested
    // first: with bid and ask both 1000 a trade at 1000 gets '+', while with bid 998 and ask 1000
    // a trade at 999 gets a blank.
    text[0] = price >= ask ? '+' : price <= bid ? '-' : ' ';
}

// At most `bytes` bytes of the name, never half a double-byte character.
CString CutName(const char* name, size_t bytes)
{
    size_t n = 0;
    while (n < bytes && name[n] != '\0') {
        // A lead byte right before the terminator counts as one byte, so n can't jump over the end
        // of the string.
        const size_t step = CString::IsLeadByte(static_cast<unsigned char>(name[n])) && name[n + 1] != '\0' ? 2 : 1;
        // With a limit of 8, seven single bytes followed by a double-byte character stop at 7,
        // because 7 + 2 is too long.
        if (n + step > bytes)
            break;
        n += step;
    }
    return CString(name, static_cast<int>(n));
}

}  // namespace

CDrawRTickDetail::CDrawRTickDetail(CCutBase* pOwnerPane) : CDrawRTable(pOwnerPane)
{
    AddStyle(0x04000000);
    SetName("[个股-右小图明]");
}

void CDrawRTickDetail::SetListKind(CZqView* pHost, int kind)
{
    // listKind starts at -1, so the first call with a real kind gets past this test and builds the
    // table.
    if (kind == listKind)
        return;
    listKind = kind;
    const COLORREF* fixed = DisplayColor(kFixedTextColor);
    std::vector<RTableLineDef> columnLines;
    bool first = true;
    for (const ColumnSpec& spec : ColumnsOf(kind)) {
        RTableLineDef line;
        line.Init(0, spec.header, spec.flags, first ? DT_LEFT : DT_RIGHT, fixed,
                  spec.color != 0 ? DisplayColor(spec.color) : nullptr, 0);
        columnLines.push_back(line);
        first = false;
    }
    // One row definition is enough for the setup; PrepareRow grows the cells as trades come in.
    RTableLineDef row;
    row.Init(0, "", 0, DT_RIGHT, nullptr, nullptr, 0);
    const RTableLineDef rows[] = {row};
    SetupTable(kTableKeepStyle, static_cast<int>(columnLines.size()), 1, 1, GetPublicData()->FindFontItem(kLabelFont),
               PS_INSIDEFRAME, 1, 1, DisplayColor(kLineColor), DisplayColor(kColumnColor), columnLines, rows, pHost);
}

int CDrawRTickDetail::SetStocks(const StockEntry* stocks, int count, CZqView* pHost)
{
    // The base takes the new stocks first, so that GetStockRecord below is asked for the new one.
    const int result = CDrawRTable::SetStocks(stocks, count, pHost);
    filledRows = 0;
    indexRowKeys.clear();
    // Zero quotes make WriteVolume use the tick's own bid and ask until a trade has been stored.
    ResetLast(nullptr);
    const StockEntry* mine = GetStockRecord();
    if (mine != nullptr && GetMainDataObject(pHost != nullptr ? pHost : host) != nullptr) {
        priceUnit = GetPriceUnit(&mine->key);
        priceDecimals = static_cast<int16_t>(GetPriceDecimals(&mine->key));
    }
    return result;
}

int CDrawRTickDetail::SetBounds(const RECT* rect, CZqView* pHost)
{
    const int result = CDrawRTable::SetBounds(rect, pHost);
    // With 50 filled rows and 12 in view the first row becomes 38; a list shorter than the view
    // starts at 0.
    firstRow = std::max(0, filledRows - rowsPerGroup);
    return result;
}

void CDrawRTickDetail::ScrollToEnd(CZqView* pHost)
{
    SetScrollPos(pHost != nullptr ? pHost : host, firstColumn, std::max(0, filledRows - rowsPerGroup));
}

// Returns 1 when the list moved. An empty list, another key or a step past either end gives 0.
int CDrawRTickDetail::OnKey(UINT key, UINT, UINT, CZqView* pHost)
{
    CZqView* known = pHost != nullptr ? pHost : host;
    if (CellCount() == 0 || filledRows <= 0)
        return 0;
    int top = firstRow;
    switch (key) {
    case VK_UP:
        if (top == 0)
            return 0;
        --top;
        break;
    case VK_DOWN:
        // Down stops once the last filled row is in view: with 50 rows and 12 in view, 38 is the
        // last top row.
        if (top + rowsPerGroup >= filledRows)
            return 0;
        ++top;
        break;
    default: return 0;
    }
    SetScrollPos(known, firstColumn, top);
    return 1;
}

void CDrawRTickDetail::ResetLast(const TickRecord* first)
{
    lastTotal = 0;
    lastPrice = 0;
    lastCount = 0;
    lastBid = first != nullptr ? first->bid : 0;
    lastAsk = first != nullptr ? first->ask : 0;
    // With 0 here, a first tick of minute 0 and second 0 would match the stored time and AddTick
    // could take it for a repeat.
    lastTime = -1;
    lastSeconds = 0;
}

// Returns the row to write to, which callers must use instead of the one they asked for, since it
// shifts when the oldest row goes. A row beyond the next free one gives -1, so the list has no
// gaps.
int CDrawRTickDetail::PrepareRow(int row)
{
    const int width = std::max(columns, 1);
    if (row < 0)
        row = filledRows;
    if (row > filledRows)
        return -1;
    // Reckoned in 64 bits against overflow. With 3 columns and 4 filled rows an appended row gets
    // number 4 and needs 15 cells.
    if (static_cast<int64_t>(row + 1) * width > CellCount()) {
        if (static_cast<int64_t>(row + 1) * width > kTableMaxCells) {
            // A full list lets its oldest row go.
            if (row == 0)
                return -1;
            // The remaining rows move up by one, so their keys, the filled count, the target row
            // and the first visible row move along. Lowering firstRow keeps the same trades in
            // view.
            cellTexts.RemoveAt(0, width);
            if (!indexRowKeys.empty())
                indexRowKeys.erase(indexRowKeys.begin());
            --filledRows;
            --row;
            firstRow = std::max(0, firstRow - 1);
        }
        ResizeCells(static_cast<int64_t>(row + 1) * width);
    }
    // A rewritten row must not keep old text in columns the caller leaves alone.
    for (int c = 0; c < width; ++c)
        cellTexts[static_cast<INT_PTR>(row) * width + c].Empty();
    if (row == filledRows)
        ++filledRows;
    return row;
}

// False means the tick has no clock time, and AddTick then gives it no row. The stock record must
// exist, which AddTick checks beforehand.
bool CDrawRTickDetail::FormatTime(const TickRecord& tick, char* text, size_t size) const
{
    const MarketType word = GetStockRecord()->key.type;
    // The low byte of extra is a character shown behind the minute for Hong Kong. With 'A' there,
    // the tick is shown with seconds as in the other markets.
    const char type = static_cast<char>(tick.extra & 0xFF);
    if (MarketGroupOf(word) == kGroupHongKong && type != 'A') {
        const int minute = OffsetToClockMinute(word, tick.minute, nullptr);
        if (minute < 0)
            return false;
        // Clock minute 570 gives 09:30 and the character, or a blank when that is zero.
        std::snprintf(text, size, "%02d:%02d%c", (minute / 60) % 100, minute % 60, type != '\0' ? type : ' ');
        return true;
    }
    CTime clock;
    // A trade pushed after the close comes one minute past the day's last: it shows at the
    // close, not as no row.
    if (MinuteOffsetToTime(&clock, word, tick.minute, false, 2) == 0)
        return false;
    std::snprintf(text, size, "%02d:%02d:%02d", clock.GetHour(), clock.GetMinute(), tick.seconds % 100);
    return true;
}

// Compares the tick with the last* fields, so AddTick has to call it before it stores the new tick
// in them.
void CDrawRTickDetail::WriteVolume(const TickRecord& tick, int row, int32_t reference)
{
    const StockEntry* mine = GetStockRecord();
    const MarketType group = MarketGroupOf(mine->key.type);
    char text[48];
    // The side of a trade is judged by the quotes that stood before it; a stored quote of 0 is
    // replaced by the tick's own.
    const int32_t bid = lastBid != 0 ? lastBid : tick.bid;
    const int32_t ask = lastAsk != 0 ? lastAsk : tick.ask;
    // This group shows the price change in the volume column.
    if (group == kGroupOuter) {
        FormatSignedLong(static_cast<int64_t>(tick.price) - reference, 0, priceUnit, priceDecimals, text, sizeof text, 0);
    } else if (group == kGroupHongKong) {
        // For Hong Kong total is used as the size of this one trade, not as a running sum. The
        // division cuts the rest off: 1500000 gives 1M and 2999 gives 2K. The leading blank is the
        // place for the sign.
        const uint32_t shares = tick.total;
        if (shares >= 1000000)
            std::snprintf(text, sizeof text, " %uM", shares / 1000000);
        else if (shares >= 1000)
            std::snprintf(text, sizeof text, " %uK", shares / 1000);
        else
            std::snprintf(text, sizeof text, " %u", shares);
        SignVolume(text, tick.price, bid, ask);
    } else if (group == kGroupFutures && lastTotal == 0) {
        // Without an earlier total the size of this trade can't be worked out, so the placeholder
        // is shown.
        std::snprintf(text, sizeof text, "%s", static_cast<const char*>(GetNoValueText()));
    } else {
        const bool firstTrade = lastTotal == 0 && row == 0;
        // lastTotal is signed, so it is cast back before subtracting: a total of 3000000000 is
        // stored as -1294967296 and the cast restores it.
        const int64_t traded = firstTrade ? static_cast<int64_t>(tick.total)
                                          : static_cast<int64_t>(tick.total) - static_cast<uint32_t>(lastTotal);
        FormatSignedLong(traded, 0, volumeUnit, 0, text, sizeof text, 0);
        // The placeholder must keep its first character, so it gets no sign.
        if (std::strcmp(text, kNoValueText) != 0)
            SignVolume(text, tick.price, bid, ask);
    }
    SetCellText(2, row, text, nullptr);
}

// The filters and the time come before PrepareRow, so a refused tick leaves no empty row behind.
// The last* fields are stored after the cells are written, because the columns show differences
// against the trade before.
int CDrawRTickDetail::AddTick(const TickRecord& tick, int row, CDC*, int32_t reference, bool initial)
{
    const StockEntry* mine = GetStockRecord();
    if (mine == nullptr)
        return 0;
    const MarketType word = mine->key.type;
    const MarketType group = MarketGroupOf(word);
    if (group == kGroupOuter) {
        // In this group a tick with the same minute and second as the last one counts as a repeat.
        if (tick.minute == lastTime && tick.seconds == lastSeconds)
            return 0;
        // A settlement of 0 is accepted here, but further down a reference of 0 gives way to the
        // previous close.
        if (InRange(word, 0x5900, 0x590F) && FiveLevelPrevSettlement >= 0)
            reference = FiveLevelPrevSettlement;
    } else {
        if (tick.price < 1)
            return 0;
        if (listKind != 2 && listKind != 3 && listKind != 4 && tick.total == 0 && !InRange(word, 0x2300, 0x230F))
            return 0;
    }
    // Kinds 3 and 4 list price moves: outside kGroupQuotes7 a trade at the same price as the last
    // gets no row.
    if (listKind == 3 || listKind == 4) {
        if (group != kGroupQuotes7 && tick.price == lastPrice)
            return 0;
        lastPrice = tick.price;
    }
    volumeUnit = std::max(GetVolumeUnit(&mine->key, 0), 1);
    const uint32_t last = static_cast<uint32_t>(lastTotal);
    if (group != kGroupHongKong && group != kGroupOuter && group != kGroupQuotes7 && listKind != 4) {
        // An equal total means that nothing was traded. In kGroupShSz a gain below one unit is
        // passed over without touching lastTotal, so it counts later: with unit 100 and last 1000,
        // a total of 1050 is skipped and 1120 then counts as 120 traded.
        if (tick.total == last ||
            (group == kGroupShSz && tick.total > last && tick.total - last < static_cast<uint32_t>(volumeUnit)))
            return 0;
        if (tick.total < last) {
            // A new day's volumes: the base starts again, nothing is shown.
            lastTotal = static_cast<int32_t>(tick.total);
            lastCount = tick.extra;
            lastBid = tick.bid;
            lastAsk = tick.ask;
            lastPrice = tick.price;
            return 0;
        }
    }
    // The first tick of a loaded list becomes its own base, so the traded amount for kind 2 comes
    // out as 0 and not as the whole total.
    if (initial && group == kGroupOuter && lastTotal == 0)
        lastTotal = static_cast<int32_t>(tick.total);
    if (GetMainDataObject(host) == nullptr)
        return 0;
    if (reference == 0)
        reference = mine->previousClose;
    char time[32];
    if (!FormatTime(tick, time, sizeof time))
        return 0;
    const int at = PrepareRow(row);
    if (at < 0)
        return 0;
    SetCellText(0, at, time, nullptr);
    char text[48];
    FormatSignedLong(tick.price, reference, priceUnit, priceDecimals, text, sizeof text, 0);
    SetCellText(1, at, text, nullptr);
    if (listKind == 3) {
        const int64_t change = static_cast<int64_t>(tick.price) - reference;
        // A change below a thousandth of the price unit shows the placeholder: with unit 10000, a
        // change of 9 gives 9000 and is hidden, while 10 gives 10000 and is shown.
        if (tick.price < 1 || std::llabs(change) * 1000 < priceUnit)
            SetCellText(2, at, GetNoValueText(), nullptr);
        else {
            FormatSignedLong(change, 0, priceUnit, priceDecimals, text, sizeof text, 0);
            SetCellText(2, at, text, nullptr);
        }
    } else if (listKind != 4) {
        WriteVolume(tick, at, reference);
        if (listKind == 1) {
            // The growth of extra since the last trade: 125 after 120 shows 5, and a fall shows 0.
            std::snprintf(text, sizeof text, " %d", std::max<int32_t>(0, tick.extra - lastCount));
            SetCellText(3, at, text, nullptr);
        } else if (listKind == 2 || listKind == 6) {
            // A lastCount of 0 means there is no base yet, so the change is 0 and not the whole of
            // extra.
            const int32_t interestChange = lastCount != 0 ? tick.extra - lastCount : 0;
            FormatSignedLong(interestChange, 0, 1, 0, text, sizeof text, 0);
            SetCellText(3, at, text, nullptr);
            const int64_t traded = static_cast<int64_t>(tick.total) - static_cast<uint32_t>(lastTotal);
            // The difference of two unsigned totals can exceed 32 signed bits, so it is clamped
            // before the cast.
            std::snprintf(text, sizeof text, " %s",
                          GetPositionSideName(static_cast<int32_t>(std::clamp<int64_t>(traded, INT32_MIN, INT32_MAX)),
                                              interestChange, static_cast<uint8_t>(tick.openClose)));
            SetCellText(4, at, text, nullptr);
        }
    }
    lastCount = tick.extra;
    lastTotal = static_cast<int32_t>(tick.total);
    lastBid = tick.bid;
    lastAsk = tick.ask;
    lastPrice = tick.price;
    lastTime = tick.minute;
    lastSeconds = tick.seconds;
    return 1;
}

int CDrawRTickDetail::UpdateIndexRow(const uint8_t* block, int64_t blockLength, int row, CDC*, const StockEntry* stock)
{
    // The price is four bytes at offset 12, so 16 bytes are the least the block must have.
    if (block == nullptr || blockLength < 16 || stock == nullptr)
        return 0;
    // One byte more than the name field keeps a name that fills it terminated.
    char raw[kStockNameSize + 1] = {};
    std::memcpy(raw, stock->name, kStockNameSize);
    CString name = CutName(raw, kIndexNameBytes);
    if (name.IsEmpty())
        {
        CString code = stock->key.GetCode();
        code.Trim();
        name = CutName(code, kIndexNameBytes);
    }
    if (row < 0) {
        // Bounded by both counts, because rows written by AddTick store no key.
        const int known = std::min<int>(filledRows, static_cast<int>(indexRowKeys.size()));
        for (int r = 0; r < known && row < 0; ++r)
            if (IsSameStock(&indexRowKeys[r], &stock->key))
                row = r;
    }
    const int at = row >= 0 && row < filledRows ? row : PrepareRow(-1);
    if (at < 0)
        return 0;
    // Must follow PrepareRow, which may have dropped the oldest row along with its key.
    if (indexRowKeys.size() < static_cast<size_t>(filledRows))
        indexRowKeys.resize(static_cast<size_t>(filledRows));
    indexRowKeys[static_cast<size_t>(at)] = stock->key;
    // The scale is that of the related index, not priceUnit of the list's own stock.
    const int64_t P = GetPriceUnit(&stock->key);
    const int16_t D = static_cast<int16_t>(GetPriceDecimals(&stock->key));
    const int32_t latest = ValueAt<int32_t>(block, 12);
    const int64_t change = static_cast<int64_t>(latest) - stock->previousClose;
    SetCellText(0, at, name, nullptr);
    char text[48];
    FormatSignedLong(latest, stock->previousClose, P, D, text, sizeof text, 0);
    SetCellText(1, at, text, nullptr);
    if (latest <= 0 || std::llabs(change) * 1000 < P) {
        SetCellText(2, at, GetNoValueText(), nullptr);
    } else {
        FormatSignedLong(change, 0, P, D, text, sizeof text, 0);
        SetCellText(2, at, text, nullptr);
    }
    // Kind 1 has a fourth column, which stays blank for an index.
    if (listKind == 1)
        SetCellText(3, at, " ", nullptr);
    return 1;
}

// The packet comes from new[] and passes to the caller, who has to free it. On failure the result
// is null, the length is 0 and outStock is left as it was.
uint8_t* CDrawRTickDetail::BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length)
{
    if (length != nullptr)
        *length = 0;
    const StockEntry* mine = GetStockRecord();
    MainDataObject* data = GetMainDataObject(host);
    if (mine == nullptr || !IsIndexMarketType(mine->key.type) || data == nullptr)
        return nullptr;
    StockSelector selector{};
    selector.kind = kSelectMarketOrCategory;
    selector.key = mine->key;
    CPtrArray list;
    int listed = 0;
    data->GetStockList(selector, &listed, &list, nullptr);
    // The count and the length follow the keys written, never the list's length.
    std::vector<StockKey> keys;
    const bool shenzhen = InRange(mine->key.type, 0x1200, 0x120F);
    // Entry 0 is left out, and entries passed over don't use up the limit: a long Shenzhen list
    // without null entries gives 1 to 5 and 19 to 33, twenty keys.
    for (INT_PTR i = 1; i < list.GetSize() && keys.size() < kIndexRequestKeys; ++i) {
        if (shenzhen && i >= 6 && i <= 18)
            continue;
        if (const auto* entry = static_cast<const StockEntry*>(list.GetAt(i)))
            keys.push_back(entry->key);
    }
    const int size = kAnswerRecordsAt + static_cast<int>(keys.size() * sizeof(StockKey));
    // Zeroed, so bytes that are not set below, such as byte 3, are 0.
    auto* packet = new uint8_t[size]();
    PutValue<uint16_t>(packet, 0, 0x0201);
    packet[2] = sequence;
    PutValue<int32_t>(packet, 4, id);
    PutValue<StockKey>(packet, 8, mine->key);
    PutValue<uint16_t>(packet, 16, static_cast<uint16_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        PutValue<StockKey>(packet, kAnswerRecordsAt + i * sizeof(StockKey), keys[i]);
    if (length != nullptr)
        *length = static_cast<int16_t>(size);
    if (outStock != nullptr)
        *outStock = mine;
    return packet;
}
