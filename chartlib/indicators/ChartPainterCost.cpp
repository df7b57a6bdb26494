// The moving cost distribution of one bar on the painter's value scale: computation over the
// bars of the float's turnover and drawing over or beside the K-line.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/CostDistribution.h"
#include "chartlib/indicators/MoveCostSettings.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"
#include "shared/market/BarRecord.h"

namespace {

// Spreads the traded volume of a window of bars over the pixel rows of the plot, sorts it into age
// layers and draws the layers as horizontal lines with a legend. ComputeCostDistribution fills one
// shared table and records the largest row and a computed mark in the caller's state;
// DrawCostDistribution then reads both, so it must follow the computation whose state it is given.
// Both steps take the layer mode from the current display flags, so the flags have to stay the
// same between them. Layers are cumulative after the computation, which lets drawing paint longer
// lines first and shorter ones over them.
constexpr int16_t kBackgroundColourId = 4;
constexpr int kFiveLayerTop = 4;

// Either marker, also as the finance record's float holds it (2147483647 rounds up there).
bool IsUnavailable(double value)
{
    // The finite test comes first because a NaN would fail the comparison and pass for a real
    // value.
    return !std::isfinite(value) || std::fabs(value) >= kInvalidValue;
}

// The number of layers the mode fills (the all-chips layer included).
int LayerCount(uint32_t mode, const MoveCostSettings& settings)
{
    // The day boundaries split the ages into one layer more than there are boundaries. Without a
    // mode the result is 0 and the layer loops of the drawing don't run.
    switch (mode) {
    case kCostOlderLayers: return settings.CountB() + 1;
    case kCostRecentLayers: return settings.CountC() + 1;
    case kCostFiveLayers: return kFiveLayerTop + 1;
    default: return 0;
    }
}

// The layer of a bar age by day boundaries; keep when no boundary rule takes the age.
int AgeLayer(int age, const int32_t* days, int count, int keep)
{
    // Reads days[0], so count must be at least 1; the computation returns early for an empty list.
    // With days 5, 10, 20: age 4 gives layer 0, ages 5 to 10 layer 1, ages 11 to 20 layer 2 and
    // age 21 layer 3. An age equal to a shared boundary takes the younger layer, as the first
    // match wins.
    if (age < days[0])
        return 0;
    for (int j = 0; j + 1 < count; ++j)
        if (days[j] <= age && age <= days[j + 1])
            return j + 1;
    if (age > days[count - 1])
        return count;
    // Reached with a single boundary when the age equals it: for days 5, age 5 keeps the layer of
    // the bar handled before it.
    return keep;
}

double LayerSum(const double* row, int rows)
{
    double sum = 0;
    for (int r = 0; r < rows; ++r)
        sum += row[r];
    return sum;
}

}  // namespace

// One static table serves each caller, so a new computation overwrites the amounts an earlier
// state refers to.
CostDistributionTable& GetCostDistributionTable()
{
    static CostDistributionTable table{};
    return table;
}

// When several layer flags are set, recent layers win over older layers, and those over the five
// layers.
uint32_t GetCostLayerMode(uint32_t displayFlags)
{
    if (displayFlags & kCostRecentLayers)
        return kCostRecentLayers;
    if (displayFlags & kCostOlderLayers)
        return kCostOlderLayers;
    if (displayFlags & kCostFiveLayers)
        return kCostFiveLayers;
    return 0;
}

// A missing source and an unusable figure both come back as exactly kInvalidValue, so callers can
// compare with that one marker.
double GetCostFloatValue(CZqDataSource* source)
{
    if (source == nullptr)
        return kInvalidValue;
    const double value = source->GetFinanceItem(kCostFloatItem).value;
    return IsUnavailable(value) ? kInvalidValue : value;
}

// Returns 0 before the table or the state is touched, so the results of an earlier call stay in
// place in that case.
int CChartPainter::ComputeCostDistribution(CostDistributionState& state, const BarRecord* bars, int count,
                                           int barIndex, CZqDataSource* source)
{
    const MoveCostSettings& settings = *GetMoveCostSettings();
    const uint32_t mode = GetCostLayerMode(GetPublicData()->m_displayFlags[0]);
    const int countB = settings.CountB(), countC = settings.CountC();
    if (bars == nullptr || barIndex < 0 || barIndex >= count || mode == 0 || m_plotHeight <= 0)
        return 0;
    if ((mode == kCostOlderLayers && countB == 0) || (mode == kCostRecentLayers && countC == 0))
        return 0;

    // The window: the bars back from the bar whose volumes make up the float, or the fallback.
    const double floatValue = GetCostFloatValue(source);
    // Stays 0 when the volumes never reach the float; the window then takes in all bars from the
    // first one.
    int first = 0;
    if (floatValue != kInvalidValue && floatValue >= 0) {
        // With a float value of 3 the turnover is 30000. Volumes of 12000, 10000 and 9000 counted
        // back from bar 10 pass it at bar 8, so the window is bars 8 to 10.
        const double turnover = floatValue * 10000;
        double sum = 0;
        for (int i = barIndex; i >= 0; --i) {
            sum += bars[i].volume;
            if (sum >= turnover) {
                first = i;
                break;
            }
        }
    } else {
        if (state.fallbackDays < 1)
            return 0;
        // The bar itself counts as one of the days: bar 10 with 5 fallback days starts at bar 6.
        first = std::max(0, barIndex - (state.fallbackDays - 1));
    }
    const int window = barIndex - first + 1;

    CostDistributionTable& table = GetCostDistributionTable();
    // Amounts are added up in place and the percentage loops may stop early, so both need a table
    // of zeros to start from.
    std::memset(&table, 0, sizeof(table));
    const int height = m_plotHeight;
    const int rows = std::min(height, kCostRowCount);
    // A flat scale would divide by zero; a range of 1 stands in for it.
    const double range = m_max - m_min > 0 ? m_max - m_min : 1;
    const int spread = settings.SpreadMode();
    const double unit = m_barPriceUnit > 0 ? m_barPriceUnit : 1;
    int layer = -1;
    // Runs from the newest bar to the oldest. AgeLayer depends on this order, because the layer it
    // may keep is that of a newer bar.
    for (int i = barIndex, n = 0; i >= first; --i, ++n) {
        const BarRecord& bar = bars[i];
        const int age = barIndex - i;
        // Row 0 is the top of the scale and rows grow downwards, so the high has the smaller row.
        // With height 200 and a scale from 10 to 20, a high of 15 lies at row 100 and a low of 14
        // at row 120.
        int highRow = ChartPixel(height * (m_max - bar.high / unit) / range);
        int lowRow = ChartPixel(height * (m_max - bar.low / unit) / range);
        const int64_t volume = bar.volume;
        // The even share is taken before the rows are cut to the plot, so volume off the scale
        // isn't pushed onto the visible rows: 2100 over rows 100 to 120 gives 100 a row.
        const int64_t weight = spread == 1 ? volume : volume / std::max(lowRow - highRow + 1, 1);
        if (highRow > height || lowRow < 0)
            continue;
        highRow = std::max(highRow, 0);
        lowRow = std::min(lowRow, height);
        if (mode == kCostOlderLayers)
            layer = AgeLayer(age, settings.daysB, countB, layer);
        else if (mode == kCostFiveLayers)
            layer = kFiveLayerTop - n / (window / 5 + 1);
        else
            layer = AgeLayer(age, settings.daysC, countC, layer);
        if (layer < 0 || layer >= kCostLayerCount)
            break;
        double* amounts = table.amounts[layer];
        // Rows past the table (plots over 1000 pixels high) are left out.
        if (spread == 1) {
            // The divisor of the triangle, 64 bits wide. It is zero when high and low share a row,
            // and such a bar is passed over.
            const int64_t r = lowRow - highRow;
            if (r == 0)
                continue;
            // The volume forms a triangle with its peak in the middle row. For rows 100 to 110 and
            // a volume of 1000, row 101 gets 4 * 1000 * 1 / 10 / 10 = 40, row 105 gets 200 and row
            // 108 gets 80; the rows add up to 1000.
            const int mid = (highRow + lowRow) / 2;
            for (int k = highRow; k < mid && k < kCostRowCount; ++k)
                amounts[k] += static_cast<double>(4 * weight * (k - highRow) / r / r);
            for (int k = mid; k <= lowRow && k < kCostRowCount; ++k)
                amounts[k] += static_cast<double>(4 * weight * (lowRow - k) / r / r);
        } else {
            for (int k = highRow; k < lowRow && k < kCostRowCount; ++k)
                amounts[k] += static_cast<double>(weight);
        }
    }

    // Cumulative layers: the all-chips layer holds every layer's amounts.
    int all = 0;
    // The sum must run from the highest layer down, as each step adds a neighbour that is already
    // cumulative. Layers of 10, 20 and 30 become 60, 50 and 30, and layer 0 holds all.
    if (mode == kCostOlderLayers) {
        for (int j = countB - 1; j >= 0; --j)
            for (int r = 0; r < kCostRowCount; ++r)
                table.amounts[j][r] += table.amounts[j + 1][r];
    } else if (mode == kCostFiveLayers) {
        for (int j = kFiveLayerTop - 1; j >= 0; --j)
            for (int r = 0; r < kCostRowCount; ++r)
                table.amounts[j][r] += table.amounts[j + 1][r];
    } else {
        // Here the sum runs upwards: 10, 20 and 30 become 10, 30 and 60, so the last layer holds
        // all.
        for (int j = 1; j <= countC; ++j)
            for (int r = 0; r < kCostRowCount; ++r)
                table.amounts[j][r] += table.amounts[j - 1][r];
        all = countC;
    }
    const double* allChips = table.amounts[all];
    const double largest = *std::max_element(allChips, allChips + kCostRowCount);
    // The drawing scales line lengths by this value; 1 replaces it when no row has an amount.
    state.largest = largest > 0 ? largest : 1;

    // Holders in profit lie at and below the close's row.
    const BarRecord& bar = bars[barIndex];
    // Only the upper edge is bounded here. A close below the plot gives a larger row, which
    // lossRows then limits to the row count.
    const int closeRow = std::max(0, ChartPixel((m_max - bar.close / unit) / range * height));
    const int lossRows = std::min(closeRow, rows);
    // Rows above the close stand for higher prices, so their chips are at a loss. A loss of 30 and
    // a profit of 90 give a ratio of 0.75.
    const double loss = LayerSum(allChips, lossRows);
    const double profit = LayerSum(allChips + lossRows, rows - lossRows);
    table.profitRatio = profit + loss != 0 ? profit / (profit + loss) : 0;
    table.date = bar.date;
    table.closeRow = closeRow;

    const double total = LayerSum(allChips, kCostRowCount);
    if (mode == kCostOlderLayers && total != 0) {
        for (int j = 1; j <= countB; ++j) {
            const double sum = LayerSum(table.amounts[j], kCostRowCount);
            // Higher layers are contained in this one, so they are empty too.
            if (sum == 0)
                break;
            table.percentB[j] = static_cast<float>(sum / total * 100);
        }
    } else if (mode == kCostRecentLayers && total != 0) {
        for (int j = 0; j < countC; ++j) {
            const double sum = LayerSum(table.amounts[j], kCostRowCount);
            table.percentC[j] = static_cast<float>(sum / total * 100);
            // This layer already holds everything. The wider ones keep a share of 0, which is
            // where the legend stops.
            if (sum == total)
                break;
        }
    }
    state.computed = 1;
    return 1;
}

std::vector<CostLegendLine> BuildCostLegend(const CostDistributionTable& table, uint32_t layerMode,
                                            double floatValue)
{
    const MoveCostSettings& settings = *GetMoveCostSettings();
    std::vector<CostLegendLine> lines;
    CString text;
    if (layerMode == kCostOlderLayers) {
        // The oldest layer on top.
        for (int j = settings.CountB(); j >= 1; --j) {
            if (table.percentB[j] == 0)
                break;
            // Layer 0 holds all chips, so layer j belongs to boundary j - 1.
            text.Format("%d天前%.2f%%", settings.daysB[j - 1], table.percentB[j]);
            lines.push_back(CostLegendLine{text, j});
        }
        std::reverse(lines.begin(), lines.end());
    } else if (layerMode == kCostRecentLayers) {
        for (int j = 0; j < settings.CountC() && table.percentC[j] != 0; ++j) {
            text.Format("%d天内%.2f%%", settings.daysC[j], table.percentC[j]);
            lines.push_back(CostLegendLine{text, j});
        }
    }
    text.Format("成本分布日期：%d", table.date);
    // Layer -1 marks a line without a layer colour; DrawCostLegend writes it without a filled box.
    lines.push_back(CostLegendLine{text, -1});
    text.Format("获利盘：%.2f%%", table.profitRatio * 100);
    lines.push_back(CostLegendLine{text, -1});
    text.Format("套牢盘：%.2f%%", (1 - table.profitRatio) * 100);
    lines.push_back(CostLegendLine{text, -1});
    // Both factors start from the same unit: 20000 would be 200.00万 and is printed as 0.02亿.
    if (floatValue == kInvalidValue)
        text = "流通盘：-";
    else if (floatValue > 10000)
        text.Format("流通盘：%.2f亿", floatValue * 0.000001);
    else
        text.Format("流通盘：%.2f万", floatValue * 0.01);
    lines.push_back(CostLegendLine{text, -1});
    return lines;
}

// Returns 0 only when nothing was computed; with no device or an empty plot it still returns 1.
int CChartPainter::DrawCostDistribution(const CostDistributionState& state, const ColourStepTable& steps,
                                        const RECT& textRect, CZqDataSource* source)
{
    if (!state.computed)
        return 0;
    if (m_dc == nullptr || m_plotHeight <= 0 || m_plotWidth <= 0)
        return 1;
    const uint32_t display = GetPublicData()->m_displayFlags[0];
    const uint32_t mode = GetCostLayerMode(display);
    const MoveCostSettings& settings = *GetMoveCostSettings();
    const int layers = std::min(LayerCount(mode, settings), kCostLayerCount);
    const CostDistributionTable& table = GetCostDistributionTable();
    const bool over = (display & kCostOverKLine) != 0;
    const int originX = over ? m_plotRight : m_plotLeft;
    const int top = over ? m_plotTop : m_plotTop + 9;
    // Pixels per unit of amount, so that the largest row fills the full reach. Over the K-line, a
    // width of 600 and a largest row of 4000 give 0.05, and an amount of 1000 becomes a line of 50
    // pixels leftwards from the right edge.
    const double reach = (over ? m_plotWidth / 3 : m_plotWidth) / (state.largest > 0 ? state.largest : 1);
    const int rows = std::min({m_plotHeight, kCostRowCount});
    auto endX = [&](double amount) {
        const int length = ChartPixel(amount * reach);
        return over ? originX - length : originX + length;
    };

    // The mask clears the top byte that the inversion sets, leaving a plain RGB value.
    const COLORREF inverse = ~GetMemberColour(kBackgroundColourId) & 0xFFFFFF;
    const int baseStyle = steps.base.penStyle >= 0 && steps.base.penStyle <= PS_INSIDEFRAME ? steps.base.penStyle : PS_SOLID;
    const int baseWidth = std::clamp(steps.base.penWidth, 0, 20);
    CPen layerPens[kCostLayerCount];
    for (int j = 0; j < kCostLayerCount; ++j)
        layerPens[j].CreatePen(baseStyle, baseWidth, steps.steps[j].colour);
    CPen lastStepPen(PS_SOLID, 1, steps.steps[10].colour);
    CPen inversePen(PS_SOLID, 1, inverse);
    // The first selection yields the caller's pen, which has to go back before the local pens are
    // destroyed.
    CPen* oldPen = SelectPen(&inversePen);
    auto hLine = [&](CPen* pen, int row, double amount) {
        if (amount <= 0)
            return;
        SelectPen(pen);
        DrawLine(endX(amount), top + row, originX, top + row);
    };

    if (mode == kCostOlderLayers || mode == kCostFiveLayers) {
        // Lines of a row share one origin, so the longest layer goes first and shorter ones cover
        // it. The all-chips layer is drawn on each third row only, with its pen changing at the
        // close's row.
        for (int r = 0; r < rows; ++r)
            for (int j = 0; j < layers; ++j) {
                if (j == 0 && r % 3 == 0)
                    hLine(r < table.closeRow ? &lastStepPen : &inversePen, r, table.amounts[0][r]);
                else if (j > 0)
                    hLine(&layerPens[j], r, table.amounts[j][r]);
            }
    } else if (mode == kCostRecentLayers) {
        // In this mode the highest layer is the longest, hence the loop downwards.
        const int all = layers - 1;
        for (int r = 0; r < rows; ++r)
            for (int j = all; j >= 0; --j) {
                if (j == all && r % 3 == 0)
                    hLine(&lastStepPen, r, table.amounts[j][r]);
                else if (j != all)
                    hLine(&layerPens[j], r, table.amounts[j][r]);
            }
    }

    if (mode != kCostFiveLayers) {
        SelectPen(&inversePen);
        std::vector<POINT> run;
        for (int j = layers - 2; j >= 1; --j) {
            run.clear();
            // Runs one step past the last row so that an outline reaching the bottom is still
            // drawn. An empty row ends a run, and the next one starts a separate outline.
            for (int r = 0; r <= rows; ++r) {
                if (r < rows && table.amounts[j][r] > 0) {
                    run.push_back(POINT{endX(table.amounts[j][r]), top + r});
                    continue;
                }
                if (run.size() > 1)
                    m_dc->Polyline(run.data(), static_cast<int>(run.size()));
                run.clear();
            }
        }
    }
    m_dc->SelectObject(oldPen);

    // A date of 0 means the table holds no bar's result, and the legend is left out.
    if (mode != kCostFiveLayers && table.date != 0)
        DrawCostLegend(BuildCostLegend(table, mode, GetCostFloatValue(source)), steps, textRect, inverse);
    return 1;
}

// Stacks the lines upwards from the bottom of the text rectangle, 5 pixels in from its right edge.
void CChartPainter::DrawCostLegend(const std::vector<CostLegendLine>& lines, const ColourStepTable& steps,
                                   const RECT& textRect, COLORREF inverse)
{
    CFont font;
    HGDIOBJ oldFont = SelectKindFont(10, font);
    SIZE a{};
    ::GetTextExtentPoint32A(m_dc->GetSafeHdc(), "A", 1, &a);
    const int lineHeight = a.cy + 2;
    // Sixteen letters wide, or wider when a line needs it (a date in a wide font).
    int width = 16 * a.cx;
    // All lines are measured before any is drawn, since the boxes share one width and one left
    // edge.
    for (const CostLegendLine& line : lines) {
        SIZE size{};
        ::GetTextExtentPoint32A(m_dc->GetSafeHdc(), line.text, line.text.GetLength(), &size);
        width = std::max<int>(width, size.cx + 4);
    }
    const int right = textRect.right - 5;
    const int left = right - width;
    const COLORREF oldColour = m_dc->GetTextColor();
    int y = textRect.bottom - static_cast<int>(lines.size()) * lineHeight;
    CPen frame(PS_SOLID, 1, inverse);
    for (const CostLegendLine& line : lines) {
        if (line.layer >= 0 && line.layer < kCostLayerCount) {
            RECT box{left, y, right, y + lineHeight};
            m_dc->FillSolidRect(&box, steps.steps[line.layer].colour);
            CPen* old = SelectPen(&frame);
            // The lines run on the last pixels inside the box, because the rectangle's right and
            // bottom lie just outside it.
            DrawRectLines(box.left, box.top, box.right - 1, box.bottom - 1);
            m_dc->SelectObject(old);
            m_dc->SetTextColor(RGB(0, 0, 0));
        } else {
            m_dc->SetTextColor(inverse);
        }
        m_dc->TextOut(left + 2, y + 1, line.text);
        y += lineHeight;
    }
    // The device gets its old colour and font back; the local font must not stay selected when it
    // is destroyed on return.
    m_dc->SetTextColor(oldColour);
    ::SelectObject(m_dc->GetSafeHdc(), oldFont);
}
