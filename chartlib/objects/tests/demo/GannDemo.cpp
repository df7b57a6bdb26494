// The Gann tools and the shape tools for a person to look at (scripts/screenshot.sh
// gann_demo [square|hexagon|shapes]): the Gann square in spiral order with its prices, the
// Gann hexagon with its wheel, cross and trines, and a K-line figure with a rectangle, an
// arc, half arcs, a text box and both arrows. Without an argument all three share the window.
#include <windows.h>
#include <cstring>
#include <memory>
#include "DemoBars.h"
#include "DemoWindow.h"
#include "chartlib/objects/DrawGannHexagon.h"
#include "chartlib/objects/DrawGannSquare.h"
#include "chartlib/objects/DrawLineBase.h"
#include "chartlib/objects/DrawTextBox.h"
#include "chartlib/objects/FigureLines.h"
#include "chartlib/settings/PublicData.h"

namespace {

// Shows up to three drawings in one window, picked by the command line. The Demo constructor hands
// out rectangles, and an empty one means that its drawing is left out; the K-line figure is only
// built when it has a rectangle. Everything is prepared before the window opens, so Paint just
// draws the existing objects again for each WM_PAINT. WinMain loads the public defaults before it
// constructs the Demo.
constexpr int kWidth = 800;
constexpr int kHeight = 590;
constexpr int kBars = 250;

// The figure holds pointers to host and data. Members are destroyed in reverse order, so it must
// stay declared after both.
struct Demo {
    FakeServices services;
    CountingHost host;
    FakeDataSet data;
    CDrawGannSquare square;
    CDrawGannHexagon hexagon;
    std::unique_ptr<CDrawTechKLine> figure;
    RECT squareRect{}, hexagonRect{}, figureRect{};

    explicit Demo(const char* only)
    {
        // Smaller than the window by 10 and 30 pixels, as kWidth and kHeight are its outer size
        // including the frame and caption.
        const RECT all{0, 0, kWidth - 10, kHeight - 30};
        if (std::strcmp(only, "square") == 0) {
            squareRect = all;
        } else if (std::strcmp(only, "hexagon") == 0) {
            hexagonRect = all;
        } else if (std::strcmp(only, "shapes") == 0) {
            figureRect = all;
        } else {
            // An empty or unknown argument ends here too. The comparison takes the whole string,
            // so even a trailing blank shows all three.
            squareRect = RECT{0, 0, 390, 330};
            hexagonRect = RECT{395, 0, kWidth - 10, 330};
            figureRect = RECT{0, 335, kWidth - 10, kHeight - 30};
        }
        square.startPrice = 12.34f;
        square.coefficient = 0.01f;
        hexagon.startPrice = 12.34f;
        hexagon.coefficient = 10;
        hexagon.startDate = 20260420;
        if (!::IsRectEmpty(&figureRect))
            MakeFigure();
    }

    void MakeFigure()
    {
        services.margins = RECT{2, 18, 2, 4};
        MakeDemoBars(data, 3, kBars);
        figure = std::make_unique<CDrawTechKLine>(CRect(figureRect), &host, "KLINE", 0, nullptr, nullptr);
        figure->dataSet = &data;
        figure->SetZoom(0, &host, nullptr, -1);
        BarDelivery d;
        d.answerType = 0x0402;
        d.count = kBars;
        d.bars = data.GetBars();
        figure->SetBarData(d, &host, 0);
        // Read after SetBarData, because the places below are fractions of the scale that belongs
        // to the delivered bars.
        const double lo = figure->scaleMin, span = figure->scaleMax - lo;
        // b1 and b2 are bar indexes, v1 and v2 heights within the scale, 0 at its minimum and 1 at
        // its maximum. On a scale from 8000 to 20000, 0.9 would be 8000 + 12000 * 0.9 = 18800.
        struct Place {
            int command;
            double b1, v1, b2, v2;
        } places[] = {
            {30305, 10, 0.9, 45, 0.65},   {30306, 55, 0.15, 95, 0.6},   {30307, 130, 0.1, 165, 0.55},
            {30308, 175, 0.95, 230, 0.8}, {30309, 200, 0.35, 201, 0.3}, {30310, 215, 0.35, 216, 0.3},
        };
        for (const Place& p : places) {
            const POINT a = figure->AnchorToPoint(p.b1, lo + span * p.v1);
            const POINT b = figure->AnchorToPoint(p.b2, lo + span * p.v2);
            // Carries two points in order, the first in left and top and the second in right and
            // bottom. It is not normalised, so left or top need not be the smaller value.
            RECT r{a.x, a.y, b.x, b.y};
            if (p.command >= 30308) {
                LPCSTR name = nullptr;
                // ToolOf gets the address of r, so CreateLine below works with whatever it leaves
                // there. The lower commands use the two places unchanged.
                CFigureLines::ToolOf(p.command, &name, &r, a.x, a.y, nullptr);
            }
            CDrawLineBase* line = CFigureLines::CreateLine(p.command, r, figure.get());
            if (line == nullptr)
                continue;
            line->SetHost(&host);
            line->pen.lopnColor = RGB(255, 220, 0);
            figure->lines.AddTail(line);
            // The cast gives null for the other shapes, so only a text box receives the text.
            if (auto* box = dynamic_cast<CDrawTextBox*>(line))
                box->EndEdit("江恩 12.34", nullptr);
        }
    }

    void Paint(CDC* dc)
    {
        if (!::IsRectEmpty(&squareRect))
            square.Draw(dc, CRect(squareRect));
        if (!::IsRectEmpty(&hexagonRect))
            hexagon.Draw(dc, CRect(hexagonRect));
        // Stays null when figureRect is empty, as MakeFigure was not called then.
        if (figure == nullptr)
            return;
        HBRUSH frame = ::CreateSolidBrush(RGB(120, 0, 0));
        ::FrameRect(dc->GetSafeHdc(), &figure->plotRect, frame);
        ::DeleteObject(frame);
        DrawDemoBars(dc, *figure, data);
        // IntersectClipRect can only shrink the clip region, so the state is saved to get the full
        // area back. The bars are painted before the clip applies, and the tools go on top of
        // them.
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(figure->plotRect.left, figure->plotRect.top, figure->plotRect.right,
                              figure->plotRect.bottom);
        figure->DrawLines(dc, CRect(figure->bounds));
        dc->RestoreDC(saved);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR args, int show)
{
    GetPublicData()->LoadDefaults();
    // strcmp needs a real string, so a null argument becomes an empty one and selects the combined
    // view.
    Demo demo(args != nullptr ? args : "");
    // The lambda refers to demo, which lives until RunDemoWindow has returned.
    return RunDemoWindow(instance, show, "GannDemo", "江恩分析",
                         [&demo](CDC* dc, const RECT&) { demo.Paint(dc); }, kWidth, kHeight);
}
