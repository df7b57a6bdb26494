// What the K-line figure tests share: day bars as a data set, the figure services for a
// scope, and the check of the candles a figure drew in a memory DC: each of the last bars tall
// enough to find its outline has the rising (41) or falling (42) colour at its left edge.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <vector>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/BarRecord.h"

// Day bars as a figure's data set.
class DayBarSet : public FigureDataSet {
public:
    int GetBarCount() const override { return static_cast<int>(bars.size()); }
    BarRecord* GetBars() const override { return const_cast<BarRecord*>(bars.data()); }
    FigureHostPane* GetHostPane() const override { return nullptr; }
    std::vector<BarRecord> bars;
};

// The program's figure services for the test's time.
struct FigureServicesScope {
    FigureServicesScope() { InstallChartFigureServices(); }
    ~FigureServicesScope() { SetFigureServices(nullptr); }
};

struct CandleCount {
    int rising = 0;
    int falling = 0;
};

inline CandleCount ExpectCandleColours(CDrawTechKLine& figure, const std::vector<BarRecord>& bars, HDC mem, int last)
{
    const COLORREF rise = GetPublicData()->GetColorMember(41)->color;
    const COLORREF fall = GetPublicData()->GetColorMember(42)->color;
    EXPECT_NE(rise, fall);
    const FigurePainterPort* port = figure.GetPainter();
    const int height = port->m_plot.bottom - port->m_plot.top;
    const auto row = [&](double price) {
        return static_cast<int>(port->m_plot.bottom - (price - port->m_min) / (port->m_max - port->m_min) * height);
    };
    CandleCount count;
    const int n = static_cast<int>(bars.size());
    for (int i = std::max(0, n - last); i < n; ++i) {
        const BarRecord& b = bars[static_cast<size_t>(i)];
        const int yTop = row(std::max(b.open, b.close));
        const int yBottom = row(std::min(b.open, b.close));
        if (yBottom - yTop < 4)
            continue;  // too flat to find its outline
        const int x = static_cast<int>(figure.GetBarXByIndex(i));
        const int edge = x - static_cast<int>(figure.bodyWidth) / 2;
        const bool rising = b.close > b.open;
        EXPECT_EQ(::GetPixel(mem, edge, (yTop + yBottom) / 2), rising ? rise : fall) << "bar " << i;
        ++(rising ? count.rising : count.falling);
    }
    return count;
}
