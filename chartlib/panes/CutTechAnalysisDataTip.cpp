// The bar under the K-line pane's cursor: the texts of its data tip, the record the page reads
// of the point, and which bars count as rising.
#include <windows.h>
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineCostWindows.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"
#include "shared/market/ValueItems.h"

namespace {
// Turns one bar into the texts and flags of the K-line pane's data tip, fills a record of the
// point under the cursor and tells rising bars from falling ones. UpdateCursorInfo takes the bar
// at cursorBar, copies it with the previous bar's close into a record and passes that to
// ShowBarDataTip. The finished tip is kept in lastBarTip and handed to the one sink that all panes
// share, if one is set. ShowBarTipInValueBox has the shape of such a sink and puts the tip in the
// pane's floating box.
BarTipSink g_tipSink = nullptr;

constexpr uint8_t kPercentFlag = 4;
constexpr double kMinimumShares = 0.0001;

CString Text(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// A percentage with two decimals and its sign; a zero change is "0.00".
CString PercentText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return "0.00";
    char out[32] = {};
    CZqDrawObj::FormatDouble(value, 0, 1, 2, out, sizeof(out), kPercentFlag);
    return out;
}

// Both limits are exclusive: 10000 prints as "10000", 12345 as "1.23万", and exactly 100000000
// still as "10000.00万".
CString VolumeText(double volume)
{
    if (volume > 100000000.0)
        return Text("%.2f亿", volume / 100000000.0);
    if (volume <= 10000.0)
        return Text("%.0f", volume);
    return Text("%.2f万", volume / 10000.0);
}

// Amounts in thousands: 100000 of them are 1亿, 10 are 1万.
CString AmountText(double amount, int decimals)
{
    CString text;
    if (amount >= 100000.0)
        text.Format("%.*f亿", decimals, amount / 100000.0);
    else if (amount >= 10.0)
        text.Format("%.*f万", decimals, amount / 10.0);
    else
        text.Format("%.*f", decimals, amount);
    return text;
}
}  // namespace

ZQ_SEAM(BarTipSink);
// A null sink stops the hand-over; ShowBarDataTip still builds the tip and keeps it in lastBarTip.
void SetBarTipSink(BarTipSink sink) { ZQ_SEAM_SET(BarTipSink, sink); g_tipSink = sink; }

void ShowBarTipInValueBox(CCutBase* pane, const BarTipTexts& tip)
{
    if (pane == nullptr || pane->host == nullptr)
        return;
    pane->SetFloatBoxKind(&tip.texts, 0, static_cast<int>(tip.flags), pane->host, 0);
    // floatBox is read only after SetFloatBoxKind has returned; a box of another type gets no
    // values.
    if (auto* box = dynamic_cast<CDrawRCrossTip*>(pane->floatBox))
        box->ShowValues(tip.texts, pane->host, nullptr);
}

// The order of the texts is fixed, but their number depends on the market and the bar, so an index
// alone does not tell what a text means. Without a stock or main data object the tip comes back
// empty, and neither lastBarTip nor the sink is touched.
BarTipTexts CCutTechAnalysis::ShowBarDataTip(const BarTipRecord& record)
{
    BarTipTexts tip;
    if (stock == nullptr || GetMainDataObject(host) == nullptr)
        return tip;
    const MarketType group = MarketGroupOf(stock->key.type);
    const int decimals = priceDecimals;
    CString date;
    // Keeps the last six digits with their leading zeros: 20050301 becomes "050301".
    date.Format("%06u", static_cast<unsigned>(static_cast<uint32_t>(record.date) % 1000000u));
    tip.texts.push_back(date);
    for (int32_t price : {record.open, record.high, record.low, record.close}) {
        char out[32] = {};
        // The first bar has no previous close, so each price is compared with itself.
        const int32_t reference = record.previousClose != 0 ? record.previousClose : price;
        CZqDrawObj::FormatNumber(price, reference, priceUnit, static_cast<int16_t>(decimals), out, sizeof(out), 0);
        tip.texts.push_back(out);
    }
    if (group != kGroupForex)
        tip.texts.push_back(VolumeText(record.volume));
    if (group == kGroupHongKong)
        tip.flags = 516;
    if (group == kGroupForex) {
        tip.flags |= 0x40;
    } else if (group == kGroupFutures || group == kGroupOuter) {
        tip.flags |= 0x100;
        tip.texts.push_back(Text("%.0f", record.amount));
    } else {
        tip.texts.push_back(AmountText(record.amount, decimals));
    }
    // The first bar has no previous close: its change is 0.
    const double change = record.close != 0 && record.previousClose != 0
                              ? (record.close - static_cast<double>(record.previousClose)) * 100.0 / record.previousClose
                              : 0.0;
    tip.texts.push_back(PercentText(change));
    if (group == kGroupShSz) {
        const FinanceRecord* finance = FindFinanceData(&stock->key);
        const double shares =
            finance != nullptr ? GetCirculatingHands(reinterpret_cast<const float*>(finance), &stock->key) : 0;
        // Guards the division below against a missing finance record or a zero share count. With a
        // volume of 500 and 20000 shares the text is "2.50%".
        if (std::isfinite(shares) && shares > kMinimumShares)
            tip.texts.push_back(Text("%.2f%%", record.volume / shares * 100.0));
        else
            tip.texts.push_back("0.00");
    }
    if (IsFund() != 0 || IsBond() != 0) {
        // A negative extra counts as none; 1234 prints as "1.234".
        const int32_t value = std::max<int32_t>(record.extra, 0);
        tip.texts.push_back(value > 0 ? Text("%.3f", value / 1000.0) : CString("0.00"));
        tip.flags = IsFund() != 0 ? 16 : 32;
    }
    // The bar's range as a share of the previous close: high 1060, low 990 and previous close 1000
    // give 7 percent. Unlike the change above, this text is left out when there is no previous
    // close, so the hint then moves up one place.
    if (record.previousClose != 0)
        tip.texts.push_back(PercentText((record.high - static_cast<double>(record.low)) * 100.0 / record.previousClose));
    tip.texts.push_back(" " + hintTexts.value);
    lastBarTip = tip;
    if (g_tipSink != nullptr)
        g_tipSink(this, tip);
    return tip;
}

void CCutTechAnalysis::UpdateCursorInfo()
{
    if (modeByte == 1 || modeByte == 2 || cursorBar < 0)
        return;
    // Comes before the bars are checked, so it also runs when there are none.
    DrawMagnifier();
    const BarRecord* bars = mainDataSet != nullptr ? mainDataSet->GetBars() : nullptr;
    if (bars == nullptr || cursorBar >= mainDataSet->GetBarCount())
        return;
    const BarRecord& bar = bars[cursorBar];
    BarTipRecord record;
    record.date = bar.date;
    record.open = bar.open;
    record.high = bar.high;
    record.low = bar.low;
    record.close = bar.close;
    record.amount = bar.amount;
    // The cast comes first, so the fraction survives: 250 over 100 gives 2.5. A zero divisor
    // counts as 1.
    record.volume = static_cast<double>(bar.volume) / (volumeDivisor != 0 ? volumeDivisor : 1);
    record.extra = bar.extraPrice;
    // 0 stands for "no previous close", which ShowBarDataTip tests for.
    record.previousClose = cursorBar > 0 ? bars[cursorBar - 1].close : 0;
    ShowBarDataTip(record);
    if (CostDistributionFollowsCursor())
        ShowCostDistribution(mainDataSet, cursorBar);
}

// The caller must pass a KLineCursorRecord. Returns 1 even when the point hits no bar; record->bar
// then keeps what the caller had in it, as do the stock fields when there is no stock.
int CCutTechAnalysis::GetCursorRecord(void* out, int x, int y, int)
{
    if (out == nullptr)
        return 0;
    auto* record = static_cast<KLineCursorRecord*>(out);
    CDrawTechKLine* main = GetMainFigure();
    const BarRecord* bars = mainDataSet != nullptr ? mainDataSet->GetBars() : nullptr;
    if (x > 0 && y > 0 && main != nullptr && bars != nullptr) {
        const int index = main->PointToBar(x, y, 0);
        if (index >= 0 && index < mainDataSet->GetBarCount())
            record->bar = bars[index];
    }
    if (stock != nullptr) {
        record->key = stock->key;
        std::memcpy(record->name, stock->name, sizeof(record->name));
        std::memcpy(record->pinyin, stock->pinyin, sizeof(record->pinyin));
        record->previousClose = stock->previousClose;
        record->averageVolume = stock->averageVolume;
    }
    record->hintValue = std::atof(hintTexts.value);
    record->periodType = periodType;
    return 1;
}

// A flat bar is judged by the previous close: open and close 1000 after a close of 1005 is not
// rising. A flat first bar counts as rising, and an index out of range gives 0, the same answer as
// a falling bar.
int CCutTechAnalysis::IsUpBar(const KLineDataSet* set, int index) const
{
    const BarRecord* bars = set != nullptr ? set->GetBars() : nullptr;
    if (bars == nullptr || index < 0 || index >= set->GetBarCount())
        return 0;
    const BarRecord& bar = bars[index];
    if (bar.close != bar.open || index == 0)
        return bar.close >= bar.open ? 1 : 0;
    return bar.close >= bars[index - 1].close ? 1 : 0;
}

CString CCutTechAnalysis::GetDataSetName(const KLineDataSet* set) const
{
    if (set == nullptr)
        return CString();
    const StockEntry* entry = FindStock(&set->stockKey, false);
    return entry != nullptr ? entry->GetName() : CString();
}
