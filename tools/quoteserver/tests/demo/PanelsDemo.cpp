// The finance bar chart, the keyboard menu's text list and the big-font quote box side by
// side, for a person to look at (scripts/screenshot.sh panels_demo). The quote box shows a
// demo stock filled from the local data store's 0x0201 answer.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/quotepanels/DrawBigQuoteBox.h"
#include "chartlib/objects/DrawList.h"
#include "chartlib/objects/ZqGraphicFinanceFigure.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {

// Shows three chart panels in one plain window: a finance bar chart, a text list and a big quote
// box, fed with fixed rows, fixed menu texts and one stock entry. WinMain loads the settings,
// opens the demo market, creates the window, and builds the panels before showing it. Window
// messages then reach the panels through the shared g_demo pointer: painting draws all three, keys
// go to the list, and the data answer goes to the quote box. DemoHost stands between the panels
// and the window, turning their repaint requests into invalidated areas.
class DemoHost : public CZqView {
public:
    void PointToLogical(CPoint&) override {}
    void RectToLogical(CRect&) override {}
    void PointToDevice(CPoint&) override {}
    void RectToDevice(CRect&) override {}
    void GetDrawRect(CRect& rect) override { ::GetClientRect(window, &rect); }
    void InvalidateObject(CZqBase* object) override { ::InvalidateRect(window, &object->repaintRect, FALSE); }
    void BlitLastFrame(CDC*) override {}
    void SetTotalSize(int, int, int) override {}
    void RedrawHost() override { ::InvalidateRect(window, nullptr, FALSE); }
    CDocument* GetPageDocument() override { return nullptr; }
    HWND GetHostWindow() const override { return window; }
    HWND window = nullptr;
};

// Holds what the panels point into (host, stock, rows), so it must outlive them. The three raw
// pointers are owned here but have no destructor to free them; WinMain deletes them.
struct Demo {
    DemoHost host;
    MainDataObject data;
    StockEntry stock;
    std::vector<FinanceReportRow> rows;
    CZqGraphicFinanceFigure* finance = nullptr;
    CDrawList* list = nullptr;
    CDrawBigQuoteBox* box = nullptr;
    UINT answerMessage = 0;
};

Demo* g_demo = nullptr;

// Client coordinates, used unchanged because the host's conversions do nothing. The list ends at x
// 420 and the box starts at 430, leaving a gap of 10.
const CRect kFinanceRect(10, 10, 770, 270);
const CRect kListRect(10, 290, 420, 400);
const CRect kBoxRect(430, 280, 770, 530);

void BuildObjects(Demo& demo)
{
    // The periods mix gains, losses and a zero, so bars on both sides of the axis and an empty one
    // can be looked at.
    demo.rows = {{20041231, {0, 182000.0f}}, {20050630, {0, 96000.0f}},  {20051231, {0, -64000.0f}},
                 {20060630, {0, 121000.0f}}, {20061231, {0, 254000.0f}}, {20070630, {0, -31000.0f}},
                 {20071231, {0, 308000.0f}}, {20080630, {0, 0.0f}}};
    demo.finance = new CZqGraphicFinanceFigure(nullptr);
    demo.finance->SetBounds(&kFinanceRect, nullptr);
    demo.finance->SetColumn(1);
    std::vector<const FinanceReportRow*> pointers;
    // These pointers refer to elements of demo.rows, so the vector must not grow or be refilled
    // while they are in use.
    for (const auto& row : demo.rows)
        pointers.push_back(&row);
    demo.finance->SetItems(pointers);
    FinanceUnitDescriptor unit;
    // Divisor and label belong together: 182000 over 1000 is 182 千元.
    unit.divisor = 1000;
    std::strcpy(unit.unit, "千元");
    demo.finance->SetUnitDescriptor(unit);
    demo.finance->SetTitle("净利润");
    demo.finance->SetTitleHost(&demo.host);
    demo.finance->SetSecurity(&demo.stock);

    CPublicData* settings = GetPublicData();
    demo.list = new CDrawList(kListRect, 3, 0, settings->GetFontMember(2000), settings->GetColorMember(2),
                              kListCursorIcon | kListMiddle | kListRowFits);
    CStringArray entries;
    for (const char* text : {"１．大盘分析", "２．报价分析", "３．即时分析", "４．技术分析", "５．多股同列",
                             "６．特别报道", "７．公告信息", "８．退出系统"})
        entries.Add(text);
    demo.list->SetItems(entries, &demo.host);
    demo.list->Select(4, &demo.host);

    demo.box = new CDrawBigQuoteBox(kBoxRect);
    demo.box->SetHost(&demo.host);
    demo.box->SetStocks(&demo.stock, 1, &demo.host);
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC screen = ::BeginPaint(window, &paint);
    CDC dc;
    dc.Attach(screen);
    // Backgrounds come first, since the window class has no brush: black everywhere, then white
    // under the quote box.
    RECT client;
    ::GetClientRect(window, &client);
    ::FillRect(screen, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::FillRect(screen, &kBoxRect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    g_demo->finance->Draw(&dc, kFinanceRect);
    g_demo->list->Draw(&dc, kListRect);
    g_demo->box->Draw(&dc, kBoxRect);
    // The handle belongs to BeginPaint, so the wrapper gives it up before EndPaint releases it.
    dc.Detach();
    ::EndPaint(window, &paint);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message number is registered at run time and cannot be a case label, hence the test
    // ahead of the switch.
    if (g_demo != nullptr && message == g_demo->answerMessage && lParam != 0) {
        g_demo->box->OnUpdate(reinterpret_cast<void*>(lParam), &g_demo->host);
        return 0;
    }
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_KEYDOWN:
        // Zero means the list did not use the key, which then falls through to DefWindowProc.
        if (g_demo->list->OnKeyDown(static_cast<UINT>(wParam), 1, HIWORD(lParam), &g_demo->host) == 0)
            break;
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    GetPublicData()->LoadDefaults();
    ServerMarket market;
    if (!OpenDemoWindowMarket(market, "panels_demo"))
        return 1;

    Demo demo;
    // Set before the window exists, because CreateWindowEx already calls Proc.
    g_demo = &demo;
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    if (const StockEntry* found = FindStock(&key, false))
        demo.stock.CopyFrom(found);
    demo.host.SetDataObject(&demo.data);
    demo.answerMessage = ::RegisterWindowMessageA("VEL Comm Data");

    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "PanelsDemo";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowExA(0, "PanelsDemo", "财务图示 / 主菜单 / 大字报价", WS_OVERLAPPEDWINDOW, 0, 0, 790,
                                    575, nullptr, nullptr, instance, nullptr);
    // The panels get this host while being built, so its window must be set first.
    demo.host.window = window;
    BuildObjects(demo);

    // The box's request answered by the local data store, as a server would.
    LocalDataSource source(window, demo.answerMessage);
    int16_t length = 0;
    // The caller owns the returned buffer and frees it with delete[] once the request is handled;
    // null skips the request.
    if (uint8_t* request = demo.box->BuildRequest(0, 0, &length, 0, 0, 0, 0)) {
        source.HandleRequest(request, length, 1);
        delete[] request;
    }

    ::ShowWindow(window, SW_SHOW);
    MSG msg;
    // The loop ends on WM_QUIT (0) and also on an error (-1).
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    delete demo.finance;
    delete demo.list;
    delete demo.box;
    g_demo = nullptr;
    return 0;
}
