/*
 * Shows a market index in two strips of eleven rows, filled in one pass by Fill. OnUpdate finds
 * the index block in the different answer layouts, LoadIndexBlock checks its size and decodes it,
 * and Fill writes the cells. The answer types differ in where the block lies, whether history mode
 * blocks them and whether they bring a reference price. Rows 6 to 10 carry just labels; their
 * values stand at the same height in the second strip.
 */
#include "chartlib/quotepanels/DrawRIndexInfo.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/quotepanels/PanelGlobals.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int16_t kRiseColor = 9;   // "上涨"
constexpr int16_t kFallColor = 10;  // "下跌"
constexpr int16_t kFlatColor = 11;  // "平盘"
// The first strip's length, and so the index of the second strip's first row. Fill computes the
// second strip from it, so it must match the rows in BuildRows.
constexpr int kStrip = 11;
constexpr int kIndexBlockAnswerAt = 16;

void PutCount(char* text, size_t size, int value)
{
    if (value == 0)
        std::snprintf(text, size, " -- ");
    else
        std::snprintf(text, size, "% -3d", value);
}

}  // namespace

CDrawRIndexInfo::CDrawRIndexInfo(CCutBase* pOwnerPane) : CDrawRQuoteTable(pOwnerPane)
{
    ClearStyle(0x0300);
    AddStyle(0x9C00);
    SetName("[大盘-右小图基本信息]");
}

bool CDrawRIndexInfo::LoadIndexBlock(const uint8_t* at, int64_t available, IndexQuoteBlock* out)
{
    // The last field read is the two bytes at 58, hence the minimum of 60. A negative count, from
    // an entry shorter than its own header, fails here too. On failure the caller's block is left
    // untouched.
    if (at == nullptr || out == nullptr || available < IndexQuoteBlock::kSize)
        return false;
    IndexQuoteBlock b{};
    b.open = ValueAt<int32_t>(at, 0);
    b.high = ValueAt<int32_t>(at, 4);
    b.low = ValueAt<int32_t>(at, 8);
    b.last = ValueAt<int32_t>(at, 12);
    b.volume = ValueAt<uint32_t>(at, 16);
    b.amount = ValueAt<float>(at, 20);
    b.rising = ValueAt<int16_t>(at, 24);
    b.falling = ValueAt<int16_t>(at, 26);
    b.issues = ValueAt<int16_t>(at, 28);
    b.bidTotal = ValueAt<uint32_t>(at, 32);
    b.askTotal = ValueAt<uint32_t>(at, 36);
    b.issuesWide = ValueAt<int16_t>(at, 58);
    *out = b;
    return true;
}

int CDrawRIndexInfo::BuildRows(CZqView* pHost)
{
    const COLORREF* rise = DisplayColor(kRiseColor);
    const COLORREF* fall = DisplayColor(kFallColor);
    const COLORREF* flat = DisplayColor(kFlatColor);
    // Eleven rows for each strip. The five unlabelled rows at the end take the values of rows 6 to
    // 10 and repeat their colours.
    std::vector<RTableLineDef> rows = {
        Row("成交"), Row("涨跌", 0x2A00), Row("涨幅"), Row("总手"), Row("金额", 0x0A00, nullptr, true),
        Row("委比", 0x0A00, nullptr, true), Row("委买手数", 0x0A00, rise), Row("委卖手数", 0x0A00, fall, true),
        Row("上涨家数", 0x0A00, rise), Row("平盘家数", 0x0A00, flat), Row("下跌家数", 0x0A00, fall, true),
        Row(" 昨收"), Row(" 开盘"), Row(" 最高"), Row(" 最低"), Row(" 振幅", 0x0A00, rise, true),
        Row(" 委差", 0x0A00, nullptr, true), Row("", 0x0A00, rise), Row("", 0x0A00, fall, true),
        Row("", 0x0A00, rise), Row("", 0x0A00, flat), Row("", 0x0A00, fall),
    };
    const int result = SetupRows("", rows, pHost);
    filledRows = static_cast<int32_t>(rows.size());
    return result;
}

void CDrawRIndexInfo::Fill(const IndexQuoteBlock& b, CDC*, int32_t reference)
{
    const StockEntry* mine = GetStockRecord();
    // Without a stock or a main data object the cells keep what they showed before.
    if (mine == nullptr || GetMainDataObject(host) == nullptr)
        return;
    const int64_t R = reference >= 1 ? reference : mine->previousClose;
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    const CString noValue = GetNoValueText();
    char text[48];

    PutNumber(0, b.last, R, P, D);
    if (b.last > 0)
        PutNumber(1, static_cast<int64_t>(b.last) - R, 0, P, D);
    else
        SetCellText(0, 1, noValue, nullptr);
    if (R > 0)
        PutNumber(2, (static_cast<int64_t>(b.last) - R) * 100, 0, R, D, kSignPercent);
    else
        SetCellText(0, 2, noValue, nullptr);
    // The limits themselves belong to the smaller unit: exactly 100000000 is shown as 10000万.
    // Truncating first stops the format from rounding up, so 29999 reads 2万 and not 3万.
    if (b.volume > 100000000u)
        std::snprintf(text, sizeof text, " %.2f亿", b.volume / 100000000.0);
    else if (b.volume <= 10000u)
        std::snprintf(text, sizeof text, " %u", b.volume);
    else
        std::snprintf(text, sizeof text, " %.0f万", std::trunc(b.volume / 10000.0));
    SetCellText(0, 3, text, nullptr);
    // The amount is in hundreds, so 1000000 of them make one 亿 and 100 make one 万: 2500000 is
    // shown as 2.50亿. A NaN or infinity becomes 0. Small amounts are multiplied back by 100, and
    // the lower bound keeps that product within int64_t.
    const double amount = std::isfinite(b.amount) ? b.amount : 0.0;
    if (amount > 1000000.0)
        std::snprintf(text, sizeof text, " %.2f亿", amount / 1000000.0);
    else if (amount > 100.0)
        std::snprintf(text, sizeof text, " %.0f万", std::trunc(amount / 100.0));
    else
        FormatSignedLong(static_cast<int64_t>(std::max(amount, -1.0e9) * 100.0), R, 1, 0, text, sizeof text, 0);
    SetCellText(0, 4, text, nullptr);
    // The totals are unsigned 32-bit; widening them to a signed type lets the difference go
    // negative instead of wrapping round.
    const int64_t bid = b.bidTotal, ask = b.askTotal;
    if (bid + ask > 0 && bid != ask)
        PutNumber(5, (bid - ask) * 10000 / (bid + ask), 0, 100, 2, kSignPercent);
    else
        SetCellText(0, 5, noValue, nullptr);
    // These rows are written as a single space because their numbers go to rows 17 to 21.
    for (int row = 6; row < kStrip; ++row)
        SetCellText(0, row, " ", nullptr);

    const int h = kStrip;
    PutNumber(h, R, R, P, D);
    PutNumber(h + 1, b.open, R, P, D);
    PutNumber(h + 2, b.high, R, P, D);
    PutNumber(h + 3, b.low, R, P, D);
    if (R > 0)
        PutNumber(h + 4, (static_cast<int64_t>(b.high) - b.low) * 100, 0, R, 2, kSignPercent);
    else
        SetCellText(0, h + 4, noValue, nullptr);
    PutNumber(h + 5, bid - ask, 0, 1, 0);
    PutNumber(h + 6, bid, 0, 1, 0);
    PutNumber(h + 7, ask, 0, 1, 0);
    const int issues = b.issuesWide != 0 ? b.issuesWide : b.issues;
    PutCount(text, sizeof text, b.rising);
    SetCellText(0, h + 8, text, nullptr);
    // Flat issues are not sent but derived: 1000 issues with 600 rising and 300 falling leave 100.
    // Should the two counts exceed the total, the result is held at 0 and shown as dashes.
    PutCount(text, sizeof text, std::max(0, issues - b.rising - b.falling));
    SetCellText(0, h + 9, text, nullptr);
    PutCount(text, sizeof text, b.falling);
    SetCellText(0, h + 10, text, nullptr);
}

int CDrawRIndexInfo::OnUpdate(void* pNewData, CZqView* pView)
{
    CZqView* known = pView != nullptr ? pView : host;
    const StockEntry* mine = GetStockRecord();
    PanelAnswer answer;
    // TakePanelAnswer stands last, so the answer is examined only once a stock and a main data
    // object are known to exist.
    if (mine == nullptr || GetMainDataObject(known) == nullptr || TakePanelAnswer(*this, pNewData, known, &answer) == 0)
        return 0;
    const uint8_t* p = answer.packet;
    IndexQuoteBlock block;
    int32_t reference = 0;
    switch (answer.type) {
    case 0x0A01:
        if (!LoadIndexBlock(answer.entry + 192, answer.entryLength - 192, &block))
            return 0;
        Fill(block, nullptr, 0);
        // A hidden panel still gets its cells filled, so it is up to date when shown; just the
        // repaint is saved.
        if (IsVisible() != 0)
            RepaintTable(known);
        return 1;
    case 0x0201: {
        const void* entry = nullptr;
        if (IsHistoryMode() || FindOwnRecordRT(p, answer.length, &entry, nullptr, nullptr, nullptr) < 0 ||
            entry == nullptr)
            return 0;
        const auto* at = static_cast<const uint8_t*>(entry);
        // The size comes from the entry's own class, so a class with fewer than 60 bytes in its
        // block is refused.
        if (!LoadIndexBlock(at + 192, GetMarketSpecificPart(at, 192) - 192, &block))
            return 0;
        break;
    }
    case 0x0702:
    case 0x0703:
    case 0x0704:
    case 0x0705:
    case 0x0706:
        // The index answers carry an 80-byte block.
        if (IsHistoryMode() || answer.length < kIndexBlockAnswerAt + 80 ||
            !LoadIndexBlock(p + kIndexBlockAnswerAt, 80, &block))
            return 0;
        break;
    case kTrendAnswer:
    case kTrendAnswer2:
        // Trend answers are also taken in history mode, as they carry their own reference price,
        // in the four bytes before the block. The loader's length check covers that field too.
        if (!LoadIndexBlock(p + 24, static_cast<int64_t>(answer.length) - 24, &block))
            return 0;
        reference = ValueAt<int32_t>(p, 20);
        break;
    default: return 0;
    }
    // The reference is still 0 for the answers that carry none, which makes Fill use the previous
    // close.
    Fill(block, nullptr, reference);
    RepaintTable(known);
    return 1;
}
