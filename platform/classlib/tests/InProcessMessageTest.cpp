// A host that exports no register of messages in flight: each module keeps its own, so a
// module's own senders and receivers still meet and a plain sender never counts.
#include <gtest/gtest.h>
#include <vector>
#include "platform/classlib/InFlightMessages.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

// Number of the message under test, zero until a test registers it. The second test sets it before
// starting its thread, whose window procedure reads it.
UINT g_checked = 0;
// Verdict on the latest checked message, kept because DispatchMessage gives the posting test no
// handy answer to collect.
bool g_lastFromProcess = false;

LRESULT CALLBACK CheckingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Zero is also the number of WM_NULL, so without the second condition that message would be
    // checked before anything is registered.
    if (message == g_checked && message != 0) {
        g_lastFromProcess = AfxCameFromThisProcess(hWnd, message, wParam, lParam);
        return g_lastFromProcess ? 1 : 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST(InProcessMessage, WithoutTheProgramsExportsTheModulesOwnRegisterIsUsed)
{
    // A precondition of the whole test: if the program did export the function, the module's own
    // register would not be what is tried here.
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
    // The two sends carry identical arguments, so only the register entry made by the first can
    // account for the different answers.
    EXPECT_EQ(1, AfxSendInProcess(hWnd, g_checked, 1, address));
    EXPECT_EQ(0, ::SendMessageA(hWnd, g_checked, 1, address));
    ASSERT_TRUE(AfxPostInProcess(hWnd, g_checked, 2, address));
    // Posted with the same contents as the one before. The check of one message uses up the entry,
    // so the other finds none and is refused: 1 accepted out of 2.
    ASSERT_TRUE(::PostMessageA(hWnd, g_checked, 2, address));
    MSG msg;
    int accepted = 0;
    while (::PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) {
        ::DispatchMessageA(&msg);
        accepted += g_lastFromProcess ? 1 : 0;
    }
    EXPECT_EQ(1, accepted) << "the entry of one post accepts one message";
    // No entry may outlive its message, or a later plain message with the same contents would be
    // accepted by mistake.
    EXPECT_EQ(0u, CInFlightMessages::Instance().Count());
    ::DestroyWindow(hWnd);
}

// Notices from another thread are handled in the order sent, each accepted once, and a plain
// SendNotifyMessage is refused; a send after them returns only once they have been handled.
TEST(InProcessMessage, NoticesAreAcceptedOnceInOrderOnTheReceiversThread)
{
    g_checked = ::RegisterWindowMessageA("ClasslibTest InProcess");
    // Window, ready event and results of the second thread. The window has to be created on that
    // thread, because a window's messages are handled by the thread that created it.
    struct Receiver {
        static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == g_checked) {
                auto* order = reinterpret_cast<std::vector<int>*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
                // Writes down the notice's number if it was accepted and -1 if not, so one vector
                // shows both the order and the verdicts.
                order->push_back(AfxCameFromThisProcess(hWnd, message, wParam, lParam) ? static_cast<int>(wParam) : -1);
                return 1;
            }
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        }
        static DWORD WINAPI Thread(LPVOID argument)
        {
            auto* self = static_cast<Receiver*>(argument);
            WNDCLASSA wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "ClasslibTestNotices";
            ::RegisterClassA(&wc);
            self->hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance,
                                           nullptr);
            ::SetWindowLongPtrA(self->hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&self->order));
            ::SetEvent(self->ready);
            MSG msg;
            // Sent notices are handed to Proc from inside GetMessage. The loop ends on WM_QUIT,
            // which returns 0, and on an error, which returns -1.
            while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
                ::DispatchMessageA(&msg);
            ::DestroyWindow(self->hWnd);
            return 0;
        }
        HWND hWnd = nullptr;
        // A manual-reset event, initially unset; it is signalled once the window exists and its
        // pointer to the results is stored.
        HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        // Filled by the receiving thread and read by the test only after the blocking WM_NULL send
        // has returned.
        std::vector<int> order;
    } receiver;
    DWORD id = 0;
    HANDLE thread = ::CreateThread(nullptr, 0, &Receiver::Thread, &receiver, 0, &id);
    // Until this wait succeeds, receiver.hWnd may still be null.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(receiver.ready, 5000));
    int records[3] = {};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(AfxNotifyInProcess(receiver.hWnd, g_checked, i + 1, reinterpret_cast<LPARAM>(&records[i])));
    // Reuses the address of the first notice: had the address alone been enough, the list would
    // end in 9 instead of -1.
    ASSERT_TRUE(::SendNotifyMessageA(receiver.hWnd, g_checked, 9, reinterpret_cast<LPARAM>(&records[0])));
    ::SendMessageA(receiver.hWnd, WM_NULL, 0, 0);
    EXPECT_EQ((std::vector<int>{1, 2, 3, -1}), receiver.order);
    EXPECT_EQ(0u, CInFlightMessages::Instance().Count());
    ::PostThreadMessageA(id, WM_QUIT, 0, 0);
    ::WaitForSingleObject(thread, 5000);
    ::CloseHandle(thread);
    ::CloseHandle(receiver.ready);
}

}  // namespace
