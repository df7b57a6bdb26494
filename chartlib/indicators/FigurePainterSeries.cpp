// The figure painter's drawing of series lines and price bars.
#include <algorithm>
#include <cmath>
#include <vector>
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Pen.h"
#include "shared/market/BarRecord.h"

namespace {

constexpr int16_t kRiseColourId = 9;
constexpr int16_t kFallColourId = 10;
constexpr int16_t kKLineRiseId = 41;
constexpr int16_t kKLineFallId = 42;
constexpr uint32_t kFigureNoHighLowMarks = 0x40000;

COLORREF Member(int16_t id, COLORREF fallback)
{
    const ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item->color : fallback;
}

bool Drawable(double v) { return !IsInvalidValue(v) && v != -2147483648.0 && std::isfinite(v); }

}  // namespace

CFigurePainter::~CFigurePainter() { ReleasePassPens(); }

int CFigurePainter::BarX(int k, int count) const
{
    return ChartPixel(m_plotLeft + (k + 0.5) * BarSpacing(count));
}

double CFigurePainter::BarSpacing(int count) const
{
    return count > 0 ? static_cast<double>(m_plotRight - m_plotLeft) / count : 0;
}

CPen* CFigurePainter::GetPassPen(COLORREF colour, int style, int width)
{
    const auto key = std::make_tuple(colour, style, width);
    auto found = m_passPens.find(key);
    if (found != m_passPens.end())
        return found->second;
    auto* pen = new CPen(style, width, colour);
    m_passPens.emplace(key, pen);
    return pen;
}

void CFigurePainter::ReleasePassPens()
{
    for (auto& entry : m_passPens)
        delete entry.second;
    m_passPens.clear();
}

void CFigurePainter::DrawSeriesLine(uint32_t flags, const ColorItem& style, const CalcValue* first, int start,
                                    int count, const IndicatorLine* line)
{
    if (m_dc == nullptr || first == nullptr || count <= 0)
        return;
    CPrintColorDC* dc = m_dc.get();
    const int penStyle = style.penStyle >= 0 && style.penStyle <= 5 ? style.penStyle : PS_SOLID;
    const int penWidth = std::clamp(style.penWidth, 1, 10);
    CPen* pen = GetPassPen(style.color, penStyle, penWidth);
    HGDIOBJ oldPen = ::GetCurrentObject(dc->GetSafeHdc(), OBJ_PEN);
    dc->SelectPen(pen);
    const float spacing = static_cast<float>(BarSpacing(count));
    const bool sticks = (flags & (kSeriesStick | kSeriesColorStick | kSeriesVolStick | kSeriesLineSticks)) != 0;
    if (sticks) {
        const int zero = ValueRow(0);
        CPen* rise = GetPassPen(Member(kRiseColourId, RGB(255, 60, 60)), PS_SOLID, 1);
        CPen* fall = GetPassPen(Member(kFallColourId, RGB(0, 230, 230)), PS_SOLID, 1);
        for (int k = 0; k < count; ++k) {
            const double v = first[k].value;
            if (!Drawable(v))
                continue;
            const int x = BarX(k, count);
            if (flags & kSeriesColorStick)
                dc->SelectPen(v >= 0 ? rise : fall);
            const int base = (flags & kSeriesVolStick) ? m_plotBottom : zero;
            DrawLine(x, base, x, ValueRow(v));
        }
        dc->SelectPen(pen);
    }
    if (!sticks || (flags & kSeriesLineSticks)) {
        // Runs of valid values as one polyline each.
        std::vector<POINT> run;
        run.reserve(static_cast<size_t>(count));
        auto flush = [&] {
            if (run.size() > 1)
                ::Polyline(dc->GetSafeHdc(), run.data(), static_cast<int>(run.size()));
            run.clear();
        };
        for (int k = 0; k < count; ++k) {
            const double v = first[k].value;
            if (!Drawable(v)) {
                flush();
                continue;
            }
            run.push_back(POINT{BarX(k, count), ValueRow(v)});
        }
        flush();
    }
    // Elements that carry a drawing record.
    POINT previous{-1, -1};
    for (int k = 0; k < count; ++k) {
        const CalcValue& e = first[k];
        const POINT here{BarX(k, count), Drawable(e.value) ? ValueRow(e.value) : m_plotBottom};
        if (e.attachment != nullptr || (line != nullptr && line->count > 0 && start + k == line->count - 1 &&
                                        line->elements[line->count - 1].attachment != nullptr)) {
            const POINT from = previous.x < 0 ? here : previous;
            if (DrawOutputPanel(line, &style, from, here, e.value, e.attachment, start + k) == 0 &&
                e.attachment != nullptr)
                DrawOutputItem(flags, &style, from, here, e.value, e.attachment, start + k, spacing, nullptr);
        }
        previous = here;
    }
    ::SelectObject(dc->GetSafeHdc(), oldPen);
}

void CFigurePainter::DrawPriceBars(const BarRecord* bars, int start, int count, int style, int highestBar,
                                   int lowestBar, double unit)
{
    if (m_dc == nullptr || bars == nullptr || count <= 0)
        return;
    if (unit == 0)
        unit = 1;
    const COLORREF riseColour = Member(kKLineRiseId, RGB(255, 60, 60));
    const COLORREF fallColour = Member(kKLineFallId, RGB(0, 230, 230));
    CPen* risePen = GetPassPen(riseColour, PS_SOLID, 1);
    CPen* fallPen = GetPassPen(fallColour, PS_SOLID, 1);
    CBrush riseBrush(m_colours[0] != nullptr ? m_colours[0]->color : RGB(0, 0, 0));
    CBrush fallBrush(fallColour);
    BarContext context;
    context.barStyle = style > 0 ? style : kBarCandle;
    const double spacing = BarSpacing(count);
    const int half = std::max(0, ChartPixel(spacing * 0.4) - 1);
    BeginBarBatch();
    for (int k = 0; k < count; ++k) {
        const BarRecord& b = bars[start + k];
        const int x = BarX(k, count);
        const bool rising = b.close >= b.open;
        const int top = ValueRow(std::max(b.open, b.close) / unit);
        const int bottom = ValueRow(std::min(b.open, b.close) / unit);
        BarMarks marks;
        marks.volume = b.volume;
        DrawBar(context, marks, start + k, x, ValueRow(b.high / unit), ValueRow(b.low / unit),
                RECT{x - half, top, x + half, std::max(bottom, top + 1)}, rising, risePen, &riseBrush, fallPen,
                &fallBrush);
    }
    EndBarBatch();
    if (m_owner != nullptr && (m_owner->GetFigureStyle() & kFigureNoHighLowMarks) != 0)
        return;
    if (highestBar >= start && highestBar < start + count)
        DrawHighLowMarks(BarX(highestBar - start, count), ValueRow(bars[highestBar].high / unit),
                         bars[highestBar].high / unit, true);
    if (lowestBar >= start && lowestBar < start + count)
        DrawHighLowMarks(BarX(lowestBar - start, count), ValueRow(bars[lowestBar].low / unit),
                         bars[lowestBar].low / unit, false);
}
