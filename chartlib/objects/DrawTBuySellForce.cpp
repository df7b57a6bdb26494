/*
 * Keeps borrowed pointers to the buy and sell arrays and draws both as lines over a histogram of
 * their difference. SetData takes the arrays and widens the shared value scale, and DrawContent
 * works out the differences of the visible minutes at each paint. The histogram has its own scale,
 * separate from that of the lines. HasArrays is true only while both pointers are set.
 */
#include "chartlib/objects/DrawTBuySellForce.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kAxisItem = 27;
constexpr int16_t kBuyItem = 38;
constexpr int16_t kSellItem = 39;
constexpr int16_t kDiffItem = 16;
constexpr int16_t kUpItem = 9;
constexpr int16_t kDownItem = 10;

int32_t Difference(int32_t buy, int32_t sell)
{
    // A minute with either side missing counts as 0 and so does not affect the histogram's range.
    if (buy == kMinuteInvalid || sell == kMinuteInvalid)
        return 0;
    // The subtraction is done in 64 bits: 2000000000 and -2000000000 give 4000000000, which is cut
    // to 2147483646.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{buy} - sell, INT32_MIN + 1, INT32_MAX - 1));
}

}  // namespace

CDrawTBuySellForce::CDrawTBuySellForce(const RECT& rect, CZqView* pHost)
    : MinuteSubFigure(rect, pHost, 15, kAxisItem, "[买卖力道]")
{
    // Sized here because a virtual call made in the base constructor would not reach this class's
    // SetBarCount.
    diffValues.assign(static_cast<size_t>(std::max(0, barCount)), 0);
}

void CDrawTBuySellForce::SetBarCount(int count)
{
    if (count > 0 && static_cast<size_t>(count) != diffValues.size())
        diffValues.assign(static_cast<size_t>(count), 0);
    else if (count <= 0)
        diffValues.clear();
    MinuteSubFigure::SetBarCount(count);
}

void CDrawTBuySellForce::SetData(const MinuteDataDescriptor& data, CZqView* pHost)
{
    dataCount = data.Count();
    if (dataCount == 0) {
        buyValues = sellValues = nullptr;
        ResetScale();
        return;
    }
    cursorIndex = dataCount - 1;
    buyValues = data.Array(0);
    sellValues = data.Array(1);
    const double oldMax = scaleMax, oldMin = scaleMin;
    Widen(buyValues, data.First(), dataCount);
    Widen(sellValues, data.First(), dataCount);
    const bool changed = scaleMax != oldMax || scaleMin != oldMin;
    if (changed)
        RenewScale();
    Repaint(changed, pHost);
}

void CDrawTBuySellForce::ScaleFormat(int* divisor, int* decimals) const
{
    *divisor = priceDivisor;
    *decimals = priceDecimals;
}

bool CDrawTBuySellForce::DrawContent(CDC* pDC, int n)
{
    // Limited by the data and by the slots, so neither the value arrays nor diffValues is read
    // past its end.
    const int end = std::min<int>(dataCount, static_cast<int>(diffValues.size()));
    int64_t largest = 0, smallest = 0;
    for (int i = std::max(0, firstVisible); i < end; ++i) {
        diffValues[static_cast<size_t>(i)] = Difference(buyValues[i], sellValues[i]);
        largest = std::max<int64_t>(largest, diffValues[static_cast<size_t>(i)]);
        smallest = std::min<int64_t>(smallest, diffValues[static_cast<size_t>(i)]);
    }
    // Equal extremes mean that all differences are 0, and span would then be a zero divisor.
    if (largest == smallest)
        return false;
    const double h = PlotHeight();
    const double span = static_cast<double>(largest - smallest);
    // With h = 200 and differences from -100 to 300, span is 400 and zero lies 50 + 25 = 75 pixels
    // above the bottom. At 0.25 pixels per unit the sticks reach from 50 to 150, the middle half
    // of the plot.
    const int zero = plotRect.bottom - static_cast<int>(std::lround(h / 4 - h * smallest / span / 2));
    MinutePlot plot = ScalePlot(pDC);
    const int sticks = std::min(n, std::max(0, end - firstVisible));
    plot.SignedSticks(diffValues.data(), firstVisible, sticks, zero, h / (2 * span), ItemColour(kUpItem),
                      ItemColour(kDownItem));
    plot.ValueLine(buyValues, firstVisible, n, ItemColour(kBuyItem));
    plot.ValueLine(sellValues, firstVisible, n, ItemColour(kSellItem));
    return true;
}

std::vector<MinuteTitleItem> CDrawTBuySellForce::TitleItems(int cursor) const
{
    const int divisor = priceDivisor != 0 ? priceDivisor : 1;
    // Both sides are divided before subtracting, so Diff matches the numbers shown: 1950 and 1060
    // with divisor 100 give 19 - 10 = 9, not 8.
    const int32_t buy = buyValues[cursor] / divisor;
    const int32_t sell = sellValues[cursor] / divisor;
    CString b, s, d;
    b.Format(" Buy：%d", buy);
    s.Format(" Sell：%d", sell);
    d.Format(" Diff：%lld", static_cast<long long>(int64_t{buy} - sell));
    return {{"买卖力道   ", ItemColour(kAxisItem)},
            {b, ItemColour(kBuyItem)},
            {s, ItemColour(kSellItem)},
            {d, ItemColour(kDiffItem)}};
}
