// Demo bars for the chart demos: a wave with some noise, and a plain painting of them.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cmath>
#include "FigureFakes.h"
#include "platform/classlib/DC.h"

// Produces a repeatable series of synthetic bars and paints it in the coordinates of a figure.
// MakeDemoBars has no random source, so the same seed and count give the same bars. DrawDemoBars
// maps bar index and price through the figure, so the figure needs its bars and scale before it is
// called.
inline void MakeDemoBars(FakeDataSet& data, int seed, int count)
{
    data.bars.assign(static_cast<size_t>(count), BarRecord{});
    for (int i = 0; i < count; ++i) {
        BarRecord& b = data.bars[static_cast<size_t>(i)];
        b.date = 20240101 + i;
        // With seed 0 and i 0 the wave is 10000, open is 10000 - 3 * 60 = 9820 and close is 10000
        // - 4 * 50 = 9800.
        const double wave = 10000 + 1500 * std::sin((i + seed * 7) / 9.0) + 40 * i;
        b.open = static_cast<int32_t>(wave + ((i * 31 + seed) % 7 - 3) * 60);
        b.close = static_cast<int32_t>(wave + ((i * 17 + seed) % 9 - 4) * 50);
        // Starting from the larger of open and close keeps the high at least 80 above both; the
        // low mirrors this.
        b.high = std::max(b.open, b.close) + 80 + (i * 13 % 5) * 30;
        b.low = std::min(b.open, b.close) - 80 - (i * 11 % 4) * 30;
        b.volume = 1000;
    }
}

inline void DrawDemoBars(CDC* dc, CDrawTechKLine& k, const FakeDataSet& data)
{
    HPEN up = ::CreatePen(PS_SOLID, 1, RGB(255, 60, 60));
    HPEN down = ::CreatePen(PS_SOLID, 1, RGB(0, 200, 200));
    HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), up);
    for (size_t i = 0; i < data.bars.size(); ++i) {
        const BarRecord& b = data.bars[i];
        const int bar = static_cast<int>(i);
        ::SelectObject(dc->GetSafeHdc(), b.close >= b.open ? up : down);
        const POINT high = k.AnchorToPoint(bar, b.high), low = k.AnchorToPoint(bar, b.low);
        const POINT open = k.AnchorToPoint(bar, b.open), close = k.AnchorToPoint(bar, b.close);
        dc->MoveTo(high.x, high.y);
        // LineTo leaves out its end pixel, so one more is needed to reach the low.
        dc->LineTo(low.x, low.y + 1);
        dc->MoveTo(open.x - 1, open.y);
        dc->LineTo(open.x, open.y);
        dc->MoveTo(close.x + 1, close.y);
        dc->LineTo(close.x + 2, close.y);
    }
    ::SelectObject(dc->GetSafeHdc(), old);
    ::DeleteObject(up);
    ::DeleteObject(down);
}
