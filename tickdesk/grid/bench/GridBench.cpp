// The grid's painting benchmark: a 5,000-row, 20-column grid, one full repaint of the
// visible page and one page scroll with its repaint, repeated; prints the medians. Target:
// a full repaint under 16 ms.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// Fills a grid in a hidden host window with generated signed numbers, then times drawing it into a
// memory bitmap, so no screen output is part of the figures. Each round measures one repaint, then
// one page scroll with its repaint, and the medians are printed at the end. BenchGrid supplies the
// column descriptors that the grid asks for by index.
constexpr int kRows = 5000;
constexpr int kCols = 20;
// An odd count gives the median one true middle sample, index 20 of 41.
constexpr int kRepeats = 41;

// The extra row is row 0, the heading, which the fill leaves empty. The descriptors take the ids
// 10047 to 10066 and belong to the grid; an index outside the columns gets null.
class BenchGrid : public CZqGridCtrl {
public:
    BenchGrid() : CZqGridCtrl(kRows + 1, kCols, 1, 1)
    {
        for (int col = 0; col < kCols; ++col)
            m_columns.push_back(std::make_unique<ColumnDescriptor>(static_cast<uint16_t>(10047 + col)));
    }
    ColumnDescriptor* GetColumnObject(int col) override
    {
        return col >= 0 && col < kCols ? m_columns[static_cast<size_t>(col)].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<ColumnDescriptor>> m_columns;
};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Takes a copy because sorting would reorder the caller's samples. The list must not be empty.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    CWnd host;
    host.CreateEx(0, nullptr, "bench", WS_POPUP, 0, 0, 1280, 800, NULL, NULL);
    BenchGrid grid;
    // The grid lives on the stack, so it must not delete itself when its window goes.
    grid.SetAutoDelete(false);
    grid.Create(RECT{0, 0, 1280, 800}, &host, 0);
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    char text[32];
    for (int row = 1; row <= kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            // Values run from -2000 to 1999: row 1, column 0 gives 31 - 2000 = -1969, shown as
            // "-19.69". The sign is printed apart because -50 / 100 is 0 and would lose it.
            const int value = (row * 31 + col * 7) % 4000 - 2000;
            std::snprintf(text, sizeof(text), "%c%d.%02d", value >= 0 ? '+' : '-', std::abs(value) / 100, std::abs(value) % 100);
            grid.SetCellText(row, col, text);
        }
    grid.ResetScrollBars();
    ::QueryPerformanceCounter(&end);
    std::printf("fill %d x %d: %.1f ms\n", kRows, kCols, Milliseconds(start, end));

    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 1280, 800);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    CDC dc;
    dc.Attach(memory);
    std::vector<double> repaint, scroll;
    for (int i = 0; i < kRepeats; ++i) {
        ::QueryPerformanceCounter(&start);
        // GDI may batch drawing calls; the flush before the second clock reading makes the batched
        // work count.
        grid.OnDraw(&dc);
        ::GdiFlush();
        ::QueryPerformanceCounter(&end);
        repaint.push_back(Milliseconds(start, end));
        ::QueryPerformanceCounter(&start);
        // Even rounds page down and odd rounds page back up, so the view moves between the same
        // two pages and does not drift to the end of the grid.
        grid.SendMessage(WM_VSCROLL, i % 2 ? SB_PAGEUP : SB_PAGEDOWN, 0);
        grid.OnDraw(&dc);
        ::GdiFlush();
        ::QueryPerformanceCounter(&end);
        scroll.push_back(Milliseconds(start, end));
    }
    // The DC is detached first because it is deleted by hand below, after the old bitmap is
    // selected back.
    dc.Detach();
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
    std::printf("full repaint of a visible page: median %.2f ms (target 16 ms)\n", Median(repaint));
    std::printf("page scroll and repaint: median %.2f ms\n", Median(scroll));
    return 0;
}
