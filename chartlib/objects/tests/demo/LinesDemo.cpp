// Every line, ratio and regression tool drawn over demo bars, one small chart each with the
// tool's name, the parallel lines selected with their handles: for a person to look at
// (scripts/screenshot.sh lines_demo).
#include <windows.h>
#include <cmath>
#include <memory>
#include <vector>
#include "DemoBars.h"
#include "DemoWindow.h"
#include "FigureFakes.h"
#include "chartlib/objects/DrawLineBase.h"
#include "chartlib/objects/FigureLines.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"

namespace {

// Lays out a grid of small charts, one for each command from 30292 to 30304, and draws one tool in
// each. The Demo constructor gives every cell its own bars and figure, then AddTool places the
// tool by fractions of that figure's scale, which is why it runs after the bars are delivered.
// Paint draws each cell's frame, bars, clipped tool and title in that order.
constexpr int kColumns = 4;
// Four columns take 4 * 195 = 780 pixels and four rows 4 * 138 = 552, against an outer window size
// of 800 by 590. A larger cell or more rows needs a larger window.
constexpr int kCellWidth = 195;
constexpr int kCellHeight = 138;
constexpr int kBars = 60;

// The figure points into the data of its own cell, so a cell must not move: the vector holds it by
// pointer. Data is declared first and so outlives the figure.
struct Cell {
    FakeDataSet data;
    std::unique_ptr<CDrawTechKLine> figure;
    int command = 0;
};

struct Demo {
    FakeServices services;
    CountingHost host;
    std::vector<std::unique_ptr<Cell>> cells;

    Demo()
    {
        services.margins = RECT{2, 18, 2, 4};
        for (int command = 30292; command <= 30304; ++command) {
            const int n = command - 30292;
            auto cell = std::make_unique<Cell>();
            cell->command = command;
            // The index serves as seed, so that neighbouring charts differ.
            MakeDemoBars(cell->data, n, kBars);
            // Command 30298 has n = 6: column 6 % 4 = 2 gives left 390, row 6 / 4 = 1 gives top
            // 138. The 4 pixels taken off below leave a gap between cells.
            const int left = (n % kColumns) * kCellWidth, top = (n / kColumns) * kCellHeight;
            cell->figure = std::make_unique<CDrawTechKLine>(CRect(left, top, left + kCellWidth - 4, top + kCellHeight - 4),
                                                            &host, "KLINE", 0, nullptr, nullptr);
            cell->figure->dataSet = &cell->data;
            cell->figure->SetZoom(0, &host, nullptr, -1);
            BarDelivery d;
            d.answerType = 0x0402;
            d.count = kBars;
            d.bars = cell->data.GetBars();
            cell->figure->SetBarData(d, &host, 0);
            // Has to come before the move into the vector, which leaves cell null.
            AddTool(*cell);
            cells.push_back(std::move(cell));
        }
    }

    void AddTool(Cell& cell)
    {
        CDrawTechKLine& k = *cell.figure;
        const double lo = k.scaleMin, hi = k.scaleMax, span = hi - lo;
        // Default places: bar 8 at a quarter of the scale and bar 30 at three quarters. Most cases
        // below change only the bars and keep these heights.
        double b1 = 8, v1 = lo + span * 0.25, b2 = 30, v2 = lo + span * 0.75;
        switch (cell.command) {
        case 30303: b1 = 4; b2 = 9; break;       // cycle lines: a cycle of five bars
        case 30304: b1 = 3; b2 = 4; break;       // Fibonacci lines
        case 30300: case 30301: case 30302: b1 = 10; b2 = 45; break;
        case 30296: b1 = 5; v1 = lo + span * 0.3; b2 = 50; v2 = lo + span * 0.6; break;
        default: break;
        }
        const POINT p1 = k.AnchorToPoint(b1, v1), p2 = k.AnchorToPoint(b2, v2);
        CDrawLineBase* line = CFigureLines::CreateLine(cell.command, RECT{p1.x, p1.y, p2.x, p2.y}, &k);
        // The cell then keeps its bars but has no tool, and Paint leaves out its title.
        if (line == nullptr)
            return;
        line->SetHost(&host);
        line->pen.lopnColor = RGB(255, 220, 0);
        k.lines.AddTail(line);
        // The regression tools fit themselves when their point is dragged.
        line->MoveHandleTo(2, p2.x, p2.y + 1, &host);
        // The call before put the point one pixel lower, so this is a real move again and ends
        // exactly at p2.
        line->MoveHandleTo(2, p2.x, p2.y, &host);
        if (cell.command == 30296)
            k.selectedLine = line;
    }

    void Paint(CDC* dc)
    {
        // A negative height asks for characters of 12 pixels, not for a line cell of 12 pixels.
        HFONT font = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "SimSun");
        HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), font);
        ::SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
        for (auto& cell : cells) {
            CDrawTechKLine& k = *cell->figure;
            HBRUSH frame = ::CreateSolidBrush(RGB(120, 0, 0));
            ::FrameRect(dc->GetSafeHdc(), &k.plotRect, frame);
            ::DeleteObject(frame);
            DrawDemoBars(dc, k, cell->data);
            const CRect clip(k.bounds);
            // The clip is undone before the title is drawn, since the title is placed by the
            // figure's bounds and not by its plot area.
            const int saved = dc->SaveDC();
            dc->IntersectClipRect(k.plotRect.left, k.plotRect.top, k.plotRect.right, k.plotRect.bottom);
            k.DrawLines(dc, clip);
            dc->RestoreDC(saved);
            if (!k.lines.IsEmpty()) {
                // The head is the only line, as AddTool adds at most one to a figure.
                auto* line = static_cast<CDrawLineBase*>(k.lines.GetHead());
                CString title;
                // Format takes variable arguments, which are not converted to fit %s, so the name
                // is cast to a plain pointer.
                title.Format("%d %s", cell->command, (LPCSTR)line->GetName());
                ::SetTextColor(dc->GetSafeHdc(), RGB(230, 230, 230));
                dc->TextOut(k.bounds.left + 4, k.bounds.top + 2, title, title.GetLength());
            }
        }
        ::SelectObject(dc->GetSafeHdc(), oldFont);
        ::DeleteObject(font);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    GetPublicData()->LoadDefaults();
    // Must outlive the message loop, because the paint lambda holds a reference to it.
    Demo demo;
    return RunDemoWindow(instance, show, "LinesDemo", "画线工具", [&demo](CDC* dc, const RECT&) { demo.Paint(dc); },
                         800, 590);
}
