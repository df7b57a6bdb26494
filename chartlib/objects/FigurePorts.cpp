/*
 * Keeps the process-wide figure services pointer and the base painter's geometry and scale state.
 * MeasurePlot or SetGrid fixes the plot and SetScale the value range; DrawPriceBars maps prices to
 * pixel rows from both, so they must be set before it is called. Until then plot and range are
 * empty and it draws nothing.
 */
#include "chartlib/objects/FigurePorts.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cmath>
#include "platform/classlib/DC.h"
#include "shared/market/BarRecord.h"

namespace {
FigureServices* g_services = nullptr;
}

ZQ_SEAM(FigureServices);
void SetFigureServices(FigureServices* services)
{
    ZQ_SEAM_SET(FigureServices, services);
    g_services = services;
}

FigureServices* GetFigureServices()
{
    return g_services;
}

RECT FigurePainterPort::MeasurePlot(const RECT& figure, CDC*, uint32_t)
{
    m_plot = RECT{figure.left + m_margins.left, figure.top + m_margins.top, figure.right - m_margins.right,
                  figure.bottom - m_margins.bottom};
    return m_plot;
}

void FigurePainterPort::SetScale(double min, double max, double step, double reference, int divisor, int decimals,
                                 int extra)
{
    // The range is replaced on each call, while -1 in a later argument keeps the value held, so -1
    // itself cannot be stored through here.
    m_min = min;
    m_max = max;
    if (step != -1.0)
        m_step = step;
    if (reference != -1.0)
        m_reference = reference;
    if (divisor != -1)
        m_divisor = divisor;
    if (decimals != -1)
        m_decimals = decimals;
    if (extra != -1)
        m_extra = extra;
}

void FigurePainterPort::SetWorld(double xMin, double yMin, double xMax, double yMax)
{
    m_world[0] = xMin;
    m_world[1] = yMin;
    m_world[2] = xMax;
    m_world[3] = yMax;
}

void FigurePainterPort::SetGrid(const RECT& plot, int columns, int rows, int firstBar)
{
    m_plot = plot;
    m_columns = columns;
    m_rows = rows;
    m_firstBar = firstBar;
}

void FigurePainterPort::DrawPriceBars(CDC* dc, const BarRecord* bars, int first, int count, const float* xs,
                                      float body, const PriceBarColours& colours)
{
    const int height = m_plot.bottom - m_plot.top;
    const double range = m_max - m_min;
    // The form !(range > 0) turns away a NaN range as well as an empty or reversed one before row
    // divides by it.
    if (dc == nullptr || bars == nullptr || xs == nullptr || count <= 0 || height <= 0 || !(range > 0))
        return;
    HDC hdc = dc->GetSafeHdc();
    auto row = [&](double v) {
        // Rows grow downwards: with a plot from 100 to 300 and a scale of 10 to 20, the value 15
        // gives 300 - 0.5 * 200 = 200. The clamp keeps far outliers within int.
        const double y = m_plot.bottom - (v - m_min) / range * height;
        return static_cast<int>(std::lround(std::clamp(y, -1.0e7, 1.0e7)));
    };
    HPEN pens[2] = {::CreatePen(PS_SOLID, 1, colours.fallLine), ::CreatePen(PS_SOLID, 1, colours.riseLine)};
    HBRUSH brushes[2] = {::CreateSolidBrush(colours.fallFill), ::CreateSolidBrush(colours.riseFill)};
    HGDIOBJ oldPen = ::SelectObject(hdc, pens[1]);
    HGDIOBJ oldBrush = ::SelectObject(hdc, brushes[1]);
    // A body of 7 gives half 3 and a candle covering x - 3 to x + 3, as Rectangle leaves out its
    // right edge; a body below 2 gives 0 and a plain line.
    const int half = std::max(0, static_cast<int>(body) / 2);
    for (int k = 0; k < count; ++k) {
        // Only bars is offset by first; xs and colours.rising count from the first bar drawn.
        const BarRecord& b = bars[first + k];
        if (b.date == INT32_MAX || b.date == INT32_MIN)
            continue;
        const int up = colours.rising != nullptr ? (colours.rising[k] != 0 ? 1 : 0) : (b.close >= b.open ? 1 : 0);
        ::SelectObject(hdc, pens[up]);
        ::SelectObject(hdc, brushes[up]);
        const int x = static_cast<int>(xs[k]);
        const int top = row(std::max(b.open, b.close));
        const int bottom = row(std::min(b.open, b.close));
        ::MoveToEx(hdc, x, row(b.high), nullptr);
        ::LineTo(hdc, x, top);
        ::MoveToEx(hdc, x, bottom, nullptr);
        ::LineTo(hdc, x, row(b.low) + 1);
        if (half == 0) {
            ::MoveToEx(hdc, x, top, nullptr);
            ::LineTo(hdc, x, bottom + 1);
        } else {
            ::Rectangle(hdc, x - half, top, x + half + 1, std::max(bottom + 1, top + 2));
        }
    }
    ::SelectObject(hdc, oldPen);
    ::SelectObject(hdc, oldBrush);
    // The old pen and brush must be selected back first, since GDI does not delete an object still
    // selected into a context.
    for (int i = 0; i < 2; ++i) {
        ::DeleteObject(pens[i]);
        ::DeleteObject(brushes[i]);
    }
}
