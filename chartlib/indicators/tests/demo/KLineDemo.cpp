// A K-line figure group over one demo security's day bars from the local store: the candles
// with MA5, MA10 and MA20 overlaid on their scale, period lines, and a volume figure under a
// divider bar, painted by the chart figures themselves (scripts/screenshot.sh kline_demo).
#include <windows.h>
#include <memory>
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/indicators/bench/IndicatorShelf.h"
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/objects/bench/DemoDayBars.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ElementPool.h"
#include "chartlib/objects/tests/demo/DemoWindow.h"
#include "platform/classlib/DC.h"

namespace {

// Months start new periods.
class DemoPane : public FigureHostPane {
public:
    int GetPeriodType() const override { return 6; }
    CString GetPeriodName() const override { return "日线"; }
    uint8_t GetModeByte() const override { return 0; }
    RECT GetPeriodLabelRect() const override { return RECT{}; }
    uint8_t GetInvertedRate() const override { return 0; }
    int GetMemoCount() const override { return 0; }
    CString GetMemoEntry(int) const override { return CString(); }
    double GetLowestPercent() const override { return 0; }
    double GetHighestPercent() const override { return 0; }
    // Dates are packed as year, month, day in decimal digits, and the answer is the first day of
    // the next month: 20240315 gives 20240401. December has to carry into the year, so 20241210
    // gives 20250101.
    uint32_t GetNextPeriodBoundary(uint32_t date) const override
    {
        const uint32_t month = date / 100 % 100;
        return month == 12 ? (date / 10000 + 1) * 10000 + 101 : date / 10000 * 10000 + (month + 1) * 100 + 1;
    }
    int GetBarsPerDivision() const override { return 0; }
    int GetGridType() const override { return 0; }
    void DeleteFigure(CDrawTechKLine*) override {}
};

class DemoData : public FigureDataSet {
public:
    int GetBarCount() const override { return static_cast<int>(bars.size()); }
    // The interface wants a writable pointer from a const method, hence the cast. It points into
    // the vector, so resizing bars would leave holders of the pointer with a stale one.
    BarRecord* GetBars() const override { return const_cast<BarRecord*>(bars.data()); }
    FigureHostPane* GetHostPane() const override { return const_cast<DemoPane*>(&pane); }
    std::vector<BarRecord> bars;
    DemoPane pane;
};

// The averages drawn over the price figure, on its scale.
class OverlayFigure : public CDrawTechKLine {
public:
    // Keeps a plain pointer to the price figure, which must outlive this one. DemoGroup declares
    // price before averages, so averages is destroyed first.
    OverlayFigure(const RECT& rect, CZqView* host, const CDrawTechKLine* under)
        : CDrawTechKLine(rect, host, "MA", 8, nullptr, nullptr), m_under(under)
    {
        overlaid = 1;
        titleOffset = 70;  // its values after the price figure's title
    }
    // The price figure's scale is in price units, the formulas' values in yuan.
    double GetVisibleMin() const override { return m_under->GetVisibleMin() / Divisor(); }
    // Asks the price figure on each call instead of keeping a copy, so the overlay follows any
    // change of that scale.
    double GetVisibleMax() const override { return m_under->GetVisibleMax() / Divisor(); }

private:
    // A divisor of 0 counts as 1, which avoids a division by zero. With 1000, a scale top of 12500
    // becomes 12.5.
    double Divisor() const { return m_under->priceDivisor != 0 ? m_under->priceDivisor : 1; }
    const CDrawTechKLine* m_under;
};

struct DemoGroup {
    PlainHost host{CRect(0, 0, 790, 560)};
    DemoData data;
    std::unique_ptr<CDrawTechKLine> price, averages, volume;
    std::unique_ptr<CDrawHDivider> divider;
    CString title;

    // Runs at each paint. The figures are created on the first call only; later calls fit the
    // three charts to the client area, scroll to the newest bars and recalculate.
    void Layout(const RECT& client)
    {
        // The price area takes seven tenths: a height of 560 splits at 392, the divider fills the
        // four pixels to 396, and the volume figure starts there.
        const int split = client.bottom * 7 / 10;
        const CRect top(0, 0, client.right, split), bottom(0, split + 4, client.right, client.bottom);
        if (!price) {
            price = std::make_unique<CDrawTechKLine>(top, &host, "KLINE", 8, nullptr, nullptr);
            averages = std::make_unique<OverlayFigure>(top, &host, price.get());
            volume = std::make_unique<CDrawTechKLine>(bottom, &host, "VOL", 8, nullptr, nullptr);
            divider = std::make_unique<CDrawHDivider>(CRect(0, split, client.right, split + 4), nullptr, &host);
            for (CDrawTechKLine* f : {price.get(), averages.get(), volume.get()}) {
                f->dataSet = &data;
                // The delivery carries a pointer into data.bars, so WinMain fills that vector
                // before the first paint.
                f->SetBarData(BarDelivery{0x0402, data.GetBarCount(), 0, data.GetBars()}, &host, 0);
            }
        }
        // Price goes before averages because the overlay reads its scale from the price figure.
        for (CDrawTechKLine* f : {price.get(), averages.get(), volume.get()}) {
            f->SetBounds(f == volume.get() ? &bottom : &top, &host);
            f->Layout();
            const uint8_t code = 17;
            // Scrolls so that the last bar is at the right end: with 250 bars and 100 visible the
            // first one shown is 150. visibleCount is read after Layout for the current bounds.
            f->OnScrollNotify(&host, data.GetBarCount() - f->visibleCount, &code);
            f->RecalculateAll(&host);
            // The index is zero-based and needs at least one bar; WinMain returns before this
            // point when there are none.
            f->cursorIndex = data.GetBarCount() - 1;
        }
    }
    void Paint(CDC* dc, const RECT& client)
    {
        Layout(client);
        const CRect all(client);
        price->Draw(dc, all);
        // Drawn after the price figure, so the average lines lie on top of the candles.
        averages->Draw(dc, all);
        volume->Draw(dc, all);
        divider->DrawBackground(dc);
    }
};

// The paint callback captures nothing and reaches the group through this pointer. It is set before
// the window runs and cleared before the group goes out of scope.
DemoGroup* g_group = nullptr;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    GetPublicData()->LoadDefaults();
    // Follows LoadDefaults so that the defaults do not replace this choice.
    GetPublicData()->SetStyleFlags(0x4);  // "日线图, 纵坐标": period lines
    IndicatorShelf shelf;
    // The volume figure is created under the name VOL, so its formula has to be on the shelf
    // before the first recalculation.
    shelf.Add("VOL", "VOLUME:VOL,VOLSTICK;MA5:MA(VOLUME,5);MA10:MA(VOLUME,10);", {});
    InstallChartFigureServices();
    DemoDayBars demo = LoadDemoDayBars("klinedemo");
    if (demo.bars.empty()) {
        ::MessageBoxA(nullptr, "The demo market has no day bars.", "kline_demo", MB_OK);
        return 1;
    }
    DemoGroup group;
    group.data.bars = demo.bars;
    g_group = &group;
    CString caption;
    caption.Format("K线 - %s %s", static_cast<LPCSTR>(demo.code), static_cast<LPCSTR>(demo.name));
    RunDemoWindow(instance, show, "KLineDemo", caption, [](CDC* dc, const RECT& client) {
        if (g_group != nullptr) {
            // Spans the whole paint, because Layout recalculates the formulas before the figures
            // draw.
            ElementPoolScope pool;
            g_group->Paint(dc, client);
        }
    });
    g_group = nullptr;
    SetFigureServices(nullptr);
    return 0;
}
