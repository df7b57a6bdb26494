// The library's message hook lives from the manager's creation to the library's close.
#include <gtest/gtest.h>
#include <windows.h>
#include "formulaui/CalcforgeApi.h"
#include "formulaui/manager/LibraryMessageHook.h"

namespace {

// A message for a window of another module passes the hook untouched.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) ::SetPropA(window, "seen", reinterpret_cast<HANDLE>(wParam));
    return ::DefWindowProcA(window, message, wParam, lParam);
}

TEST(LibraryMessageHook, InstalledWithTheManagerAndGoneAtTheLibrarysClose) {
    RemoveLibraryMessageHook();
    ASSERT_FALSE(IsLibraryMessageHookInstalled());
    ASSERT_NE(0, VelOpenCompile(NULL, nullptr, 2, 0));
    EXPECT_TRUE(IsLibraryMessageHookInstalled());

    WNDCLASSA wc = {};
    wc.lpfnWndProc = &RecordingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "HookForeignWindow";
    ::RegisterClassA(&wc);
    HWND foreign = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, nullptr);
    ::PostMessageA(foreign, WM_KEYDOWN, VK_ESCAPE, 1);
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    EXPECT_EQ(VK_ESCAPE, reinterpret_cast<UINT_PTR>(::GetPropA(foreign, "seen"))) << "not a library window: untouched";
    ::RemovePropA(foreign, "seen");
    ::DestroyWindow(foreign);

    EXPECT_EQ(0, VelCloseCompile(0));
    EXPECT_FALSE(IsLibraryMessageHookInstalled());
}

}  // namespace
