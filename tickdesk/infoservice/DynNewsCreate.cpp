// Making and removing tickers, and the hooks by which the page frame makes the program's one.
#include "tickdesk/infoservice/DynNewsInstall.h"
#include <algorithm>
#include "platform/classlib/WinApp.h"
#include "tickdesk/frame/TickerHooks.h"
#include "tickdesk/infoservice/DynNewsWnd.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"

namespace {

constexpr char kHiddenOwnerClass[] = "ZqDynNewsOwner";
constexpr int kDefaultWidth = 300;
constexpr int kDefaultHeight = 26;

// A floating ticker is owned by this window, which is never shown, and not by the main window.
// Minimising the main window therefore leaves the ticker on the screen, and as an owned pop-up it
// gets no taskbar button.
HWND CreateHiddenOwner()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetModuleInstance();
        wc.lpszClassName = kHiddenOwnerClass;
        // An already existing class counts as registered. After any other failure the flag stays
        // false, so the next call tries again.
        registered = ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return ::CreateWindowExA(0, kHiddenOwnerClass, "", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, NULL, NULL, AfxGetModuleInstance(), nullptr);
}

void PaintIndexStrip(HDC dc, const RECT& rect, int final)
{
    if (CZqStatusBarWnd* bar = CZqStatusBarWnd::GetInstance())
        bar->DrawIndexStrip(dc, rect, final);
}

CWnd* CreateDockedTicker()
{
    CZqStatusBarWnd* bar = CZqStatusBarWnd::GetInstance();
    CWnd* main = AfxGetMainWnd();
    CDynNewsWnd* ticker = CreateDynNewsWnd(bar != nullptr ? bar->GetSafeHwnd() : NULL,
                                           main != nullptr ? main->GetSafeHwnd() : NULL, &PaintIndexStrip);
    if (ticker != nullptr) {
        // The bar must know the handle before Layout runs, or there would be no ticker for it to
        // place.
        CZqStatusBarWnd::SetNewsTickerWindow(ticker->GetSafeHwnd());
        // The bar gives the ticker its place; its height stays, for this runs while the first
        // page frame is being made and the main window must not lay itself out now.
        if (bar != nullptr && bar->GetSafeHwnd() != NULL)
            bar->Layout(TRUE);
    }
    return ticker;
}

void DestroyEveryTicker()
{
    // The bar forgets the handle first, so it is not left holding one of a destroyed window.
    CZqStatusBarWnd::SetNewsTickerWindow(NULL);
    DestroyDynNewsWnds(nullptr);
}

}  // namespace

// The shared list keeps the returned ticker and DestroyDynNewsWnds deletes it, so the caller must
// not. On failure the result is null and nothing is listed, but the owner, host and strip stored
// below stay.
CDynNewsWnd* CreateDynNewsWnd(HWND host, HWND owner, DynNewsStripPainter strip)
{
    DynNewsShared& shared = GetDynNewsShared();
    if (owner != NULL)
        shared.owner = owner;
    // A host is kept as long as its window lives, and the strip painter set first stays, while
    // each non-null owner replaces the one before.
    if (shared.host == NULL || !::IsWindow(shared.host))
        shared.host = host;
    if (shared.strip == nullptr)
        shared.strip = strip;
    if (shared.hiddenOwner == NULL || !::IsWindow(shared.hiddenOwner))
        shared.hiddenOwner = CreateHiddenOwner();
    auto ticker = std::make_unique<CDynNewsWnd>();
    const DynNewsSettings& s = shared.settings;
    CRect rect(GetDynNewsFloatingRect(s));
    const bool stored = !rect.IsRectEmpty();
    if (!stored)
        rect = CRect(0, 0, kDefaultWidth, kDefaultHeight);
    const bool floating = CDynNewsWnd::IsFloating();
    BOOL made = FALSE;
    // A docked ticker needs a living host; without one nothing is made and the function returns
    // null.
    if (floating)
        made = ticker->CreateWnd(WS_EX_TOPMOST, WS_POPUP | WS_THICKFRAME, rect, shared.hiddenOwner, 0, nullptr, nullptr);
    else if (shared.host != NULL && ::IsWindow(shared.host))
        made = ticker->CreateWnd(0, WS_CHILD | WS_VISIBLE, rect, shared.host, 0, nullptr, nullptr);
    if (!made)
        return nullptr;
    if (floating) {
        if (!stored) {
            // With a line height of 16 this gives 26 + 4 * 16 = 90, and on a 1920 by 1080 screen
            // the 300 wide window then goes to (810, 495).
            if (CDynNewsWnd::IsMultiLine())
                rect.bottom = rect.top + kDefaultHeight + 4 * GetDynNewsLineHeight();
            const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
            ticker->SetWindowPos(nullptr, (cx - rect.Width()) / 2, (cy - rect.Height()) / 2, rect.Width(),
                                 rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ticker->ShowWindow(SW_SHOWNA);
    }
    ticker->RebuildItems();
    if (floating)
        ticker->Relayout(nullptr);
    // Until here the unique_ptr deletes the ticker on an early return; from here the list holds
    // it.
    CDynNewsWnd* raw = ticker.release();
    shared.tickers.push_back(raw);
    return raw;
}

void DestroyDynNewsWnds(CDynNewsWnd* wnd)
{
    SaveDynNewsSettings();
    auto& list = GetDynNewsShared().tickers;
    if (wnd != nullptr) {
        // Only the pointer's value is compared, so a ticker that has already gone is ignored
        // without being touched.
        if (std::find(list.begin(), list.end(), wnd) == list.end())
            return;
        delete wnd;  // leaves the list itself
        return;
    }
    // Each delete shortens the list, which is why this takes the last one again and again instead
    // of iterating.
    while (!list.empty())
        delete list.back();
}

void InstallDynNewsServices()
{
    SetTickerHooks(&CreateDockedTicker, &DestroyEveryTicker);
    RegisterDynNewsStandardActions();
}
