// The history window of 2012-03-05 with two stand-in pages, for a person to look at
// (scripts/screenshot.sh history_window_demo): the minute-trend side on the left and the
// 200-pixel quote column on the right, each painting its name and width.
#include <windows.h>
#include "../StandInPagePaint.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/HisFrameWnd.h"
#include "tickdesk/frame/HistoryWindow.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

class DemoPage : public CViewCutPage {
    DECLARE_DYNCREATE(DemoPage)
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CViewCutPage::WindowProc(message, wParam, lParam);
        PaintStandInPage(m_hWnd);
        return 0;
    }
};
IMPLEMENT_DYNCREATE(DemoPage, CViewCutPage)

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp app("history_window_demo");
    RegisterFixtureMarkets();
    auto* main = new CMDIFrameWnd;
    if (!main->Create(NULL, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150)))
        return 1;
    app.m_pMainWnd = main;
    SetHistoryPageClasses(RUNTIME_CLASS(DemoPage), RUNTIME_CLASS(DemoPage));
    CHisFrameWnd* frame = GetHistoryFrame(1);
    if (frame == nullptr)
        return 1;
    const StockKey key = FixtureKey(0x1101, "600000");
    PageCommandRecord record;
    ClearPageCommandRecord(&record);
    record.command = kHistoryDayCommand;
    record.day = 20120305;
    record.stock = FindStock(&key, false);
    frame->ShowHistoryDay(kHistoryDayCommand, &record);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && GetHistoryFrame(0) != nullptr) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
