// A host that exports no register of messages in flight: each module keeps its own, so a
// module's own senders and receivers still meet and a plain sender never counts.
#include <gtest/gtest.h>
#include "platform/classlib/InFlightMessages.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

UINT g_checked = 0;
bool g_lastFromProcess = false;

LRESULT CALLBACK CheckingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_checked && message != 0) {
        g_lastFromProcess = AfxCameFromThisProcess(hWnd, message, wParam, lParam);
        return g_lastFromProcess ? 1 : 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST(InProcessMessage, WithoutTheProgramsExportsTheModulesOwnRegisterIsUsed)
{
    ASSERT_EQ(nullptr, ::GetProcAddress(::GetModuleHandleA(nullptr), ZQ_SEND_IN_PROCESS_EXPORT));
    g_checked = ::RegisterWindowMessageA("ClasslibTest InProcess");
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CheckingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ClasslibTestInProcess";
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hWnd);
    int record = 0;
    const LPARAM address = reinterpret_cast<LPARAM>(&record);
    EXPECT_EQ(1, AfxSendInProcess(hWnd, g_checked, 1, address));
    EXPECT_EQ(0, ::SendMessageA(hWnd, g_checked, 1, address));
    ASSERT_TRUE(AfxPostInProcess(hWnd, g_checked, 2, address));
    ASSERT_TRUE(::PostMessageA(hWnd, g_checked, 2, address));
    MSG msg;
    int accepted = 0;
    while (::PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) {
        ::DispatchMessageA(&msg);
        accepted += g_lastFromProcess ? 1 : 0;
    }
    EXPECT_EQ(1, accepted) << "the entry of one post accepts one message";
    EXPECT_EQ(0u, CInFlightMessages::Instance().Count());
    ::DestroyWindow(hWnd);
}

}  // namespace
