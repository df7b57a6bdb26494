/*
 * Turns an incoming answer into the two blocks the Hong Kong panels draw from. OnUpdate takes the
 * answer, Route picks the block offsets by answer type, FillFrom loads both blocks and hands them
 * to the virtual FillHKQuote, and a true result from Route leads to one repaint. Static data takes
 * a side path to FillHKStatic. True therefore means that the table should be repainted, not that
 * cells were written. The Put helpers write single cells for the derived tables.
 */
#include "chartlib/quotepanels/DrawRHKTable.h"
#include <cstdio>
#include <cstring>
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/HkStaticTable.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/TradeLabels.h"

namespace {

constexpr int16_t kLineColor = 17;    // "横线"
constexpr int16_t kColumnColor = 18;  // "竖线"
constexpr int16_t kLabelFont = 2003;  // "固定文本"

// Signed on purpose: a packet of 100 bytes and an offset of 212 give -112 bytes left, where
// unsigned arithmetic would give a huge count.
int64_t Available(int length, size_t offset) { return static_cast<int64_t>(length) - static_cast<int64_t>(offset); }

}  // namespace

CDrawRHKTable::CDrawRHKTable(const RECT& rect) : CDrawRQuoteTable(nullptr)
{
    bounds = rect;
}

int CDrawRHKTable::SetupHKRows(uint16_t format, int groupCount, std::span<const RTableLineDef> rows, CZqView* pHost)
{
    RTableLineDef column;
    column.Init(0, "", 0x0300, format, FixedTextColor(), nullptr, 0);
    const RTableLineDef columns[] = {column};
    filledRows = static_cast<int32_t>(rows.size());
    return SetupTable(0, 1, 0, groupCount, GetPublicData()->FindFontItem(kLabelFont), PS_INSIDEFRAME, 1, 1,
                      DisplayColor(kLineColor), DisplayColor(kColumnColor), columns, rows, pHost);
}

int CDrawRHKTable::OnUpdate(void* pNewData, CZqView* pView)
{
    CZqView* known = pView != nullptr ? pView : host;
    PanelAnswer answer;
    // The order matters: Route reads the answer that TakePanelAnswer has just filled in, so it
    // must not run when that call returns 0.
    if (TakePanelAnswer(*this, pNewData, known, &answer) == 0 || !Route(answer))
        return 0;
    RepaintTable(known);
    return 1;
}

bool CDrawRHKTable::FillFrom(const uint8_t* packet, int length, size_t blockAt, size_t commonAt)
{
    HKQuoteBlock block;
    QuoteCommonBlock common;
    // Both blocks must load before the filler runs, so a packet that holds just one of them
    // changes no cell.
    if (!LoadHKQuoteBlock(packet + blockAt, Available(length, blockAt), &block) ||
        !LoadCommonBlock(packet + commonAt, Available(length, commonAt), &common))
        return false;
    FillHKQuote(block, common);
    return true;
}

bool CDrawRHKTable::Route(const PanelAnswer& answer)
{
    const uint8_t* p = answer.packet;
    // This test comes before the switch, so a pushed entry is handled whatever its type says, and
    // it is taken in history mode as well.
    if (answer.entry != nullptr)  // a pushed quote: the stock's own entry
        return FillFrom(answer.entry, answer.entryLength, 192, 8);
    switch (answer.type) {
    case 0x0201:
        // The length must reach two bytes into the first record before GetMarketSpecificPart looks
        // at that record.
        if (IsHistoryMode() || ValueAt<uint16_t>(p, 16) == 0 || answer.length < kAnswerRecordsAt + 2)
            return false;
        // An entry of another class is no change, but the table is still repainted.
        if (GetMarketSpecificPart(p + kAnswerRecordsAt, 0) != kHKMarketPart)
            return true;
        // These are the pushed entry's offsets 192 and 8, each moved on by 20 bytes.
        return FillFrom(p, answer.length, 212, 28);
    case 0x0301: return !IsHistoryMode() && FillFrom(p, answer.length, 200, 176);
    case 0x0305: return !IsHistoryMode() && FillFrom(p, answer.length, 40, 16);
    case kHKStaticType:
        // Asked before the history and length tests, so a table that does not take static data is
        // repainted even for a short answer.
        if (!TakesStatic())
            return true;
        if (IsHistoryMode() || answer.length < static_cast<int>(sizeof(HKStaticAnswer)))
            return false;
        if (HasMainData())
            FillHKStatic(ValueAt<HKStaticAnswer>(p, 0));
        return true;
    default: return true;
    }
}

bool CDrawRHKTable::HasMainData() const
{
    return GetStockRecord() != nullptr && GetMainDataObject(host) != nullptr;
}

int32_t CDrawRHKTable::ReferenceOr(int32_t reference) const
{
    // Without a stock entry there is no close to fall back on, and the caller gets its own value
    // back, even one below 1.
    const StockEntry* mine = GetStockRecord();
    return reference >= 1 || mine == nullptr ? reference : mine->previousClose;
}

void CDrawRHKTable::PutDouble(int cell, double value, int64_t reference, int64_t divisor, int16_t decimals,
                              uint8_t flags)
{
    char text[48];
    FormatSignedDouble(value, reference, divisor, decimals, text, sizeof text, flags);
    PutText(cell, text);
}

void CDrawRHKTable::PutText(int cell, const char* text)
{
    SetCellText(0, cell, text, nullptr);
}

void CDrawRHKTable::PutWhole(int cell, int value)
{
    char text[24];
    std::snprintf(text, sizeof text, " %d", value);
    PutText(cell, text);
}

void CDrawRHKTable::PutSpread(int cell, int32_t first, int32_t second)
{
    const StockEntry* mine = GetStockRecord();
    // The step table is chosen by the stock's market, so without a stock the cell keeps its old
    // text.
    if (mine == nullptr)
        return;
    const float unit = static_cast<float>(PriceUnit());
    char text[48];
    std::snprintf(text, sizeof text, " %.3f/%.3f",
                  static_cast<double>(GetPriceSpread(static_cast<float>(first) / unit, mine->key.type)),
                  static_cast<double>(GetPriceSpread(static_cast<float>(second) / unit, mine->key.type)));
    PutText(cell, text);
}

int CDrawRHKTable::CacheLotSize(const HKQuoteBlock& block)
{
    // The result is never 0. The lot is returned even when there is no stock to cache it under, so
    // a caller can still display it.
    const int lot = block.lotSize != 0 ? block.lotSize : 1;
    if (const StockEntry* mine = GetStockRecord())
        SetHkStaticValue(&mine->key, lot);
    return lot;
}
