/*
 * Keeps the hooks and the indicator name list that the program installs and the chart panes read
 * back. A setter replaces the previous value, and the hooks start null, so their getters return
 * null until something is installed. The title-button pair stores nothing here: it goes straight
 * to the painter's own origin.
 */
#include "chartlib/panes/ChartInputPorts.h"
#include "shared/market/SeamRegistry.h"
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/objects/ZqView.h"

namespace {
CStringArray& IndicatorOrder()
{
    // Built on first use, so even a call during static initialization finds a constructed list.
    static CStringArray names;
    return names;
}
SelectedDayClearer g_dayClearer = nullptr;
CommandWindowSource g_commandWindow = nullptr;
BarInfoBrowser g_barBrowser = nullptr;
}  // namespace

void SetIndicatorOrder(const CStringArray& names)
{
    IndicatorOrder().RemoveAll();
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        IndicatorOrder().Add(names.GetAt(i));
}

CString GetAdjacentIndicatorName(LPCSTR name, int forward)
{
    const CStringArray& names = IndicatorOrder();
    const INT_PTR n = names.GetSize();
    if (n == 0)
        return CString();
    // The first match decides. Adding n keeps a backward step from going negative: with 3 names,
    // index 0 goes to (0 + 3 - 1) % 3 = 2.
    for (INT_PTR i = 0; i < n; ++i)
        if (names.GetAt(i) == name)
            return names.GetAt(forward != 0 ? (i + 1) % n : (i + n - 1) % n);
    return names.GetAt(forward != 0 ? n - 1 : 0);
}

ZQ_SEAM(SelectedDayClearer);
void SetSelectedDayClearer(SelectedDayClearer clearer) { ZQ_SEAM_SET(SelectedDayClearer, clearer); g_dayClearer = clearer; }
SelectedDayClearer GetSelectedDayClearer() { return g_dayClearer; }

void SetCommandWindowSource(CommandWindowSource source) { g_commandWindow = source; }

HWND GetCommandWindow(CZqView* host)
{
    // An installed source decides alone: its NULL is returned as it is, without the fallback
    // below.
    if (g_commandWindow != nullptr)
        return g_commandWindow(host);
    const HWND window = host != nullptr ? host->GetHostWindow() : NULL;
    return window != NULL ? ::GetAncestor(window, GA_ROOT) : NULL;
}

ZQ_SEAM(BarInfoBrowser);
void SetBarInfoBrowser(BarInfoBrowser browser) { ZQ_SEAM_SET(BarInfoBrowser, browser); g_barBrowser = browser; }
BarInfoBrowser GetBarInfoBrowser() { return g_barBrowser; }

POINT PainterTitleButtons() { return CChartPainter::TitleButtonOrigin(); }
void SetPainterTitleButtons(POINT origin) { CChartPainter::TitleButtonOrigin() = origin; }
