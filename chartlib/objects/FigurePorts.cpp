#include "chartlib/objects/FigurePorts.h"

namespace {
FigureServices* g_services = nullptr;
}

void SetFigureServices(FigureServices* services)
{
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
