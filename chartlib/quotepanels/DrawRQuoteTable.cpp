/*
 * Fills a one-column quote table from incoming answers and handles its scrolling. OnUpdate sorts a
 * packet: pushed depth goes to TakeDepthPush, the rest to TakeQuote, which picks block offsets by
 * answer type. Both load the blocks into locals first and then hand them to the virtual FillQuote
 * or FillDepth, for which the Put helpers format cell text. Their result tells OnUpdate whether a
 * repaint is due. A stock must be set first, since matching, price unit and decimals come from its
 * record.
 */
#include "chartlib/quotepanels/DrawRQuoteTable.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/MoneyFlowBlock.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/quotepanels/PanelGlobals.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {

constexpr int16_t kFixedTextColor = 5;  // "固定文本"
constexpr int16_t kVolumeColor = 13;    // "现手"
constexpr int16_t kLineColor = 17;      // "横线"
constexpr int16_t kColumnColor = 18;    // "竖线"
constexpr int16_t kLabelFont = 2003;    // "固定文本"
// Counts the stock key at the head of each record, so the depth block itself has 88 minus
// sizeof(StockKey) bytes.
constexpr int kDepthEntrySize = 88;
constexpr int kFuturesMarketPart = 104;

// The result is signed: an offset past the end gives a negative count, not a huge one, for the
// block loaders to judge.
int64_t Available(const PanelAnswer& answer, size_t offset) { return static_cast<int64_t>(answer.length) - offset; }

}  // namespace

const COLORREF* CDrawRQuoteTable::FixedTextColor() { return DisplayColor(kFixedTextColor); }

const COLORREF* CDrawRQuoteTable::VolumeColor() { return DisplayColor(kVolumeColor); }

RTableLineDef CDrawRQuoteTable::Row(const char* label, uint16_t flagsWord, const COLORREF* valueColor, bool line)
{
    RTableLineDef row;
    row.Init(0, label, flagsWord, DT_RIGHT, FixedTextColor(), valueColor, 0);
    if (line)
        row.SetSolidSeparator();
    return row;
}

// Both branches clear 0x0300 and set 0x9000; they differ in 0x0800, which option 1 sets and the
// other branch clears, and in 0x0400, which only option 1 sets.
void CDrawRQuoteTable::ApplyOptionStyle()
{
    if (GetPublicData()->TestStyleFlags(1) != 0) {
        ClearStyle(0x0300);
        AddStyle(0x9C00);
    } else {
        ClearStyle(0x0B00);
        AddStyle(0x9000);
    }
}

int CDrawRQuoteTable::SetupRows(const char* widthSample, std::span<const RTableLineDef> rows, CZqView* pHost)
{
    return SetupOneColumn(widthSample, DT_CENTER, 2, rows, pHost);
}

int CDrawRQuoteTable::SetupOneColumn(const char* widthSample, uint16_t format, int groupCount,
                                     std::span<const RTableLineDef> rows, CZqView* pHost)
{
    RTableLineDef column;
    column.Init(0, widthSample, 0x0300, format, nullptr, nullptr, 0);
    const RTableLineDef columns[] = {column};
    return SetupTable(0, 1, 0, groupCount, GetPublicData()->FindFontItem(kLabelFont), PS_INSIDEFRAME, 1, 1,
                      DisplayColor(kLineColor), DisplayColor(kColumnColor), columns, rows, pHost);
}

void CDrawRQuoteTable::PutNumber(int cell, int64_t value, int64_t reference, int64_t divisor, int16_t decimals,
                                 uint8_t flags)
{
    char text[48];
    FormatSignedLong(value, reference, divisor, decimals, text, sizeof text, flags);
    SetCellText(0, cell, text, nullptr);
}

void CDrawRQuoteTable::PutUnsigned(int cell, int32_t value, int32_t reference, int32_t divisor, int16_t decimals)
{
    char text[48];
    FormatUnsignedNumber(value, reference, divisor, decimals, text, sizeof text, 0);
    SetCellText(0, cell, text, nullptr);
}

// The upper limit is tested first, so it must be the larger. Both tests are strict: with lower
// 10000, a value of 25000 becomes 2.50 plus the lower suffix, while exactly 10000 is written
// whole. With positive limits a negative value is also written whole.
void CDrawRQuoteTable::PutSuffixed(int cell, double value, double upper, const char* upperSuffix, double lower,
                                   const char* lowerSuffix)
{
    // Volumes and counts are 32-bit, so a double holds them exactly.
    char text[48];
    const char* suffix = value > upper ? upperSuffix : (value > lower ? lowerSuffix : "");
    const double divisor = value > upper ? upper : (value > lower ? lower : 1.0);
    // The formatter is given 8 bytes less than the buffer, which leaves room for the 7 suffix
    // bytes and the terminator that strncat may add. A longer suffix is cut.
    FormatSignedDouble(value, 0, static_cast<int64_t>(divisor), divisor > 1.0 ? 2 : 0, text, sizeof text - 8, 0);
    std::strncat(text, suffix, 7);
    SetCellText(0, cell, text, nullptr);
}

int CDrawRQuoteTable::PriceUnit() const
{
    const StockEntry* mine = GetStockRecord();
    return mine != nullptr ? GetPriceUnit(&mine->key) : 1;
}

int CDrawRQuoteTable::PriceDecimals() const
{
    const StockEntry* mine = GetStockRecord();
    return mine != nullptr ? GetPriceDecimals(&mine->key) : 2;
}

// The out parameter and the lists are touched only once the packet exists, so a null return leaves
// both as they were.
uint8_t* CDrawRQuoteTable::BuildListedRequest(uint16_t type, const StockEntry** outStock, uint8_t sequence,
                                              int16_t* length, DispatchArgs* lists)
{
    uint8_t* packet = BuildStockRequest(type, sequence, length);
    if (packet == nullptr)
        return nullptr;
    if (outStock != nullptr)
        *outStock = GetStockRecord();
    if (lists != nullptr)
        lists->stocks.push_back(GetStockRecord());
    return packet;
}

// Returns 1 for any arrow key on a filled table, even when the row stays put, as with up on row 0
// or left and right in a single group.
int CDrawRQuoteTable::ScrollByKey(UINT key, CZqView* pHost)
{
    CZqView* known = pHost != nullptr ? pHost : host;
    if (CellCount() == 0 || filledRows <= 0 || firstRow < 0 || firstRow * columns >= CellCount())
        return 0;
    // At least 1, because the wrap below takes a remainder by it.
    const int h = std::max(rowsPerGroup, 1);
    int row = firstRow;
    switch (key) {
    case VK_LEFT:
        if (groups >= 2 && row - h >= 0)
            row -= h;
        break;
    case VK_UP:
        if (row > 0)
            --row;
        break;
    case VK_RIGHT:
        if (groups >= 2) {
            // Moving past the last filled row wraps to the same place in the first group: with 10
            // rows a group and 25 filled, row 17 goes to 27 and then to 7.
            row += h;
            if (row >= filledRows)
                row %= h;
        }
        break;
    case VK_DOWN:
        if (row + 1 < filledRows)
            ++row;
        break;
    default: return 0;
    }
    SetScrollPos(known, firstColumn, row);
    return 1;
}

int CDrawRQuoteTable::ScrollByWheel(short delta, int x, int y)
{
    const POINT point{x, y};
    if (!bounds.PtInRect(point))
        return 0;
    // Division truncates toward zero, so a delta of 60 moves nothing yet still returns 1. 240
    // gives two up keys and -240 two down keys; the sign lets only one of the loops run.
    const int steps = delta / 120;
    for (int i = 0; i < steps; ++i)
        OnKey(VK_UP, 1, 0, host);
    for (int i = 0; i > steps; --i)
        OnKey(VK_DOWN, 1, 0, host);
    return 1;
}

namespace {

// A host without a window of its own (a print or test host) counts as shown.
bool IsHostShown(const CZqView* pHost)
{
    const HWND window = pHost != nullptr ? pHost->GetHostWindow() : NULL;
    return window == NULL || ::IsWindowVisible(window) != FALSE;
}

}  // namespace

int CDrawRQuoteTable::OnUpdate(void* pNewData, CZqView* pView)
{
    CZqView* known = pView != nullptr ? pView : host;
    if (GetStockRecord() == nullptr || GetMainDataObject(known) == nullptr)
        return 0;
    PanelAnswer answer;
    bool changed = false;
    // A 0x0A0A notice ends here even when the table takes no depth or shows history; it is not
    // offered to TakePanelAnswer.
    if (ReadPanelNotice(pNewData, &answer) != 0 && answer.type == 0x0A0A) {
        if (TakesDepth() && !IsHistoryMode())
            changed = TakeDepthPush(answer);
    } else if (TakePanelAnswer(*this, pNewData, known, &answer) != 0) {
        changed = TakeQuote(answer);
    }
    // A hidden page's panel keeps its cells but asks no repaint: showing it paints them.
    if (changed && IsHostShown(known))
        RepaintTable(known);
    // Reports the change even when the hidden host kept the repaint from happening.
    return changed ? 1 : 0;
}

void CDrawRQuoteTable::Fill(const QuoteMarketBlock& market, const QuoteCommonBlock& common, int32_t reference,
                            const MoneyFlowBlock* flow)
{
    const StockEntry* mine = GetStockRecord();
    if (mine == nullptr)
        return;
    // QuoteFill holds references to the caller's local blocks, so a filler must use them during
    // the call and not keep them.
    FillQuote(QuoteFill{market, common, reference, flow, *mine, PriceUnit(), static_cast<int16_t>(PriceDecimals())});
}

// Walks the pushed records for the table's stock and stops at the first match. The count comes
// from the packet, so each record's end is checked against the length before its key is read; a
// truncated record ends the search.
bool CDrawRQuoteTable::TakeDepthPush(const PanelAnswer& answer)
{
    const StockEntry* mine = GetStockRecord();
    const int count = ValueAt<uint16_t>(answer.packet, 16);
    for (int i = 0; i < count; ++i) {
        const int64_t at = kAnswerRecordsAt + static_cast<int64_t>(i) * kDepthEntrySize;
        if (at + kDepthEntrySize > answer.length)
            return false;
        const StockKey key = ValueAt<StockKey>(answer.packet, static_cast<size_t>(at));
        if (!IsSameStock(&key, &mine->key))
            continue;
        DepthBlock depth;
        if (!LoadDepthBlock(answer.packet + at + sizeof(StockKey), kDepthEntrySize - sizeof(StockKey), &depth))
            return false;
        FillDepth(depth);
        return true;
    }
    return false;
}

bool CDrawRQuoteTable::TakeQuote(const PanelAnswer& answer)
{
    const uint8_t* p = answer.packet;
    const int needed = MarketBytesRead();
    QuoteMarketBlock market;
    // Zeroed because the history case sets only the minute; the other fields then reach the filler
    // as 0.
    QuoteCommonBlock common{};
    MoneyFlowBlock flow;
    // Both blocks must load before Fill runs, so a short answer leaves the cells untouched.
    auto fill = [&](size_t marketAt, size_t commonAt, const MoneyFlowBlock* source) {
        if (!LoadMarketBlock(p + marketAt, Available(answer, marketAt), &market, needed) ||
            !LoadCommonBlock(p + commonAt, Available(answer, commonAt), &common))
            return false;
        Fill(market, common, 0, source);
        return true;
    };
    switch (answer.type) {
    // Here the offsets count from the stock's entry, not from the packet start.
    case 0x0A01: {
        if (!LoadMarketBlock(answer.entry + 192, answer.entryLength - 192, &market, needed) ||
            !LoadCommonBlock(answer.entry + 8, answer.entryLength - 8, &common))
            return false;
        const bool hasFlow = MoneyFlowFromEntry(answer.entry, answer.entryLength, &flow);
        Fill(market, common, 0, hasFlow ? &flow : nullptr);
        return true;
    }
    // The length test comes before the market part is read from the first record. Offsets 212 and
    // 28 are 192 and 8 past byte 20, the same spacing as in the 0x0A01 entry.
    case 0x0201:
        if (IsHistoryMode() || ValueAt<uint16_t>(p, 16) == 0 || answer.length < kAnswerRecordsAt + 2 ||
            (RequiredMarketPart() != 0 && GetMarketSpecificPart(p + kAnswerRecordsAt, 0) != RequiredMarketPart()))
            return false;
        return fill(212, 28, nullptr);
    // Goes to FillDepth and leaves the quote blocks unused.
    case 0x0209: {
        DepthBlock depth;
        if (IsHistoryMode() || !TakesDepth() || ValueAt<uint16_t>(p, 16) == 0 ||
            !LoadDepthBlock(p + 28, Available(answer, 28), &depth))
            return false;
        FillDepth(depth);
        return true;
    }
    case 0x0301:
        // The history test short-circuits, so the money flow is read only for a live table;
        // without one the filler gets null.
        return !IsHistoryMode() && fill(200, 176, MoneyFlowFromAnswer(p, answer.length, &flow) ? &flow : nullptr);
    case 0x0305: return !IsHistoryMode() && fill(40, 16, nullptr);
    case 0x0304:
    case 0x0309: {
        // The history answer carries the day's previous close and a minute index only.
        if (answer.length < 138 || !LoadMarketBlock(p + 24, Available(answer, 24), &market, needed))
            return false;
        const int32_t previousClose = ValueAt<int32_t>(p, 20);
        // Kept on the panel as well as passed on, so it outlasts this answer.
        HistoryPrevClose = previousClose;
        common.minute = ValueAt<uint16_t>(p, 136);
        Fill(market, common, previousClose, nullptr);
        return true;
    }
    default: return false;
    }
}
