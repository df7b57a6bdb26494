// A K-line figure over demo bars with a host that records property requests and chart
// commands, for the drawn-line tests.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "FigureFakes.h"
#include "MemoryDC.h"
#include "chartlib/objects/DrawLineBase.h"
#include "chartlib/objects/FigureLines.h"
#include "platform/classlib/DC.h"

// Sets up a K-line figure over generated day bars so that tests can put drawn lines on it and see
// what is asked of the host. Add turns bar-and-value anchors into pixels through the figure, has
// CreateLine build the tool and appends the result to the figure's list; DrawAll then paints the
// lines into a throwaway bitmap. The constructor delivers the bars, so they are in place before a
// test converts its first anchor.
class LineHost : public CountingHost {
public:
    int EditLineProperties(void* items) override
    {
        ++edits;
        last.clear();
        // The list ends at the item whose data is null. Items are copied, but their data pointers
        // still lead to the caller's storage.
        for (auto* item = static_cast<LinePropertyItem*>(items); item->data != nullptr; ++item)
            last.push_back(*item);
        return 0;
    }
    int ChartCommand(int command, LPARAM param) override
    {
        commands.push_back({command, param});
        return 1;
    }
    int edits = 0;
    std::vector<LinePropertyItem> last;
    std::vector<std::pair<int, LPARAM>> commands;
};

struct LineFixture {
    FakeServices services;
    FakeDataSet data;
    LineHost host;
    std::unique_ptr<CDrawTechKLine> figure;

    explicit LineFixture(int count = 200, int zoom = 6)
    {
        data.MakeDayBars(count);
        figure = std::make_unique<CDrawTechKLine>(CRect(0, 0, 1280, 720), &host, "KLINE", zoom, nullptr, nullptr);
        figure->dataSet = &data;
        Deliver();
    }
    void Deliver()
    {
        BarDelivery d;
        d.answerType = 0x0402;
        d.count = data.GetBarCount();
        d.bars = data.GetBars();
        figure->SetBarData(d, &host, 0);
    }
    CFigureLines Lines() { return CFigureLines(*figure); }
    POINT Pixel(double bar, double value) { return figure->AnchorToPoint(bar, value); }
    // Corners keep the order of the anchors, so a second anchor at a smaller x gives right < left.
    RECT PixelRect(double bar1, double value1, double bar2, double value2)
    {
        const POINT a = Pixel(bar1, value1), b = Pixel(bar2, value2);
        return RECT{a.x, a.y, b.x, b.y};
    }
    // A line of the tool over the anchors, appended to the figure's list.
    CDrawLineBase* Add(int command, double bar1, double value1, double bar2, double value2)
    {
        CDrawLineBase* line = CFigureLines::CreateLine(command, PixelRect(bar1, value1, bar2, value2), figure.get());
        if (line == nullptr)
            return nullptr;
        line->SetHost(&host);
        // The list and the caller share this pointer, so deleting it while it is listed would
        // leave the list dangling.
        figure->lines.AddTail(line);
        return line;
    }
    void DrawAll()
    {
        MemoryDC memory(1280, 720);
        figure->DrawLines(&memory.cdc, CRect(0, 0, 1280, 720));
    }
};

constexpr int kFirstLineTool = 30292;
constexpr int kLastLineTool = 30310;

// Record size of each tool, base record and extension.
inline int RecordSizeOf(int command)
{
    switch (command) {
    case 30294: case 30295: case 30305: case 30306: case 30309: case 30310: return 153;
    case 30307: return 257;
    case 30308: return 413;
    case 30296: return 253;
    case 30300: return 185;
    case 30301: case 30302: return 265;
    // Commands without a case get 249, such as 30292; a tool of another size needs its own case.
    default: return 249;
    }
}
