// A window with a K-line figure over a demo stock's day bars with three moving averages and the
// cost distribution of the last bar over its right third, and MACD and KDJ figures below, each
// with its scale, grid and title strip, the dates under the last: for a person to look at
// (scripts/screenshot.sh indicator_demo).
#include <windows.h>
#include <memory>
#include "chartlib/objects/tests/demo/DemoWindow.h"
#include "chartlib/indicators/ColourSteps.h"
#include "chartlib/indicators/TechAnalysisObj.h"
#include "chartlib/indicators/bench/IndicatorCharts.h"
#include "chartlib/objects/bench/DemoDayBars.h"
#include "chartlib/indicators/bench/IndicatorShelf.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ElementPool.h"
#include "platform/classlib/DC.h"

namespace {

constexpr int kShownBars = 120;

struct DemoCharts : IndicatorCharts {
    CString title;

    explicit DemoCharts(const DemoDayBars& demo)
    {
        SetBars(demo.bars, demo.bars.size());
        title.Format("%s %s", (LPCSTR)demo.code, (LPCSTR)demo.name);
        stockTitle = title;
    }
    void Paint(CDC* dc, const RECT& client)
    {
        Layout(client, dc);
        ElementPoolScope pool;
        RecalculateAndPaint(dc, kShownBars);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    GetPublicData()->LoadDefaults();
    // The chips over the K-line rather than in a figure of their own.
    GetPublicData()->m_displayFlags[0] |= kCostOverKLine;
    IndicatorShelf shelf;
    DemoDayBars demo = LoadDemoDayBars("indicatordemo");
    if (demo.bars.empty()) {
        ::MessageBoxA(nullptr, "The demo market has no day bars.", "indicator_demo", MB_OK);
        return 1;
    }
    DemoCharts charts(demo);
    CString caption;
    caption.Format("指标 - %s", (LPCSTR)charts.title);
    RunDemoWindow(instance, show, "IndicatorDemo", caption,
                  [&charts](CDC* dc, const RECT& client) { charts.Paint(dc, client); });
    return 0;
}
