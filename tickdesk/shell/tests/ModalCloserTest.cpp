// The road tests' closer on real message boxes of this thread: an answer the box did not take
// goes again, and a box that takes none fails the test without hanging it.
#include <gtest/gtest-spi.h>
#include "ModalCloser.h"

namespace {

constexpr char kCaption[] = "closer check";

TEST(ModalCloserTest, AnAnswerTheBoxDidNotTakeIsGivenAgain)
{
    int calls = 0;
    int result = 0;
    {
        // The first answer is lost, as one given before the box takes input.
        ModalCloser closer(ModalCloser::DialogTitled(kCaption), [&calls](HWND box) {
            if (++calls > 1)
                ::PostMessageA(box, WM_COMMAND, IDYES, 0);
        });
        result = ::MessageBoxA(NULL, "question", kCaption, MB_YESNO | MB_DEFBUTTON2);
        EXPECT_TRUE(closer.Acted());
        EXPECT_EQ(closer.Answers(), 2);
    }
    EXPECT_EQ(result, IDYES);
}

// A box no answer closes: the test fails, and the box is cancelled, so the test goes on.
TEST(ModalCloserTest, ABoxThatStaysFailsTheTestAndIsCancelled)
{
    int result = -1;
    int answers = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalCloser closer(ModalCloser::DialogTitled(kCaption), [](HWND) {});
            closer.SetBound(1500);
            result = ::MessageBoxA(NULL, "question", kCaption, MB_OKCANCEL);
            answers = closer.Answers();
        },
        "still showed");
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GE(answers, 2) << "answered again before it gave up";
}

// A window that takes neither the cancel nor the close: its modal loop ends on a quit.
LRESULT CALLBACK Stubborn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE || message == WM_COMMAND)
        return 0;
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(ModalCloserTest, AWindowThatTakesNoCancelEndsItsLoopWithAQuit)
{
    WNDCLASSA type = {};
    type.lpfnWndProc = Stubborn;
    type.hInstance = ::GetModuleHandleA(nullptr);
    type.lpszClassName = "ModalCloserStubborn";
    ::RegisterClassA(&type);
    HWND window = NULL;
    bool quit = false;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalCloser closer(kCaption, [](HWND) {});
            closer.SetBound(500);
            window = ::CreateWindowA(type.lpszClassName, kCaption, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, NULL, NULL,
                                     type.hInstance, nullptr);
            MSG msg;
            while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
                ::DispatchMessageA(&msg);
            quit = msg.message == WM_QUIT;
        },
        "still showed");
    EXPECT_TRUE(quit);
    EXPECT_TRUE(::IsWindow(window));
    ::DestroyWindow(window);
    MSG left;
    EXPECT_FALSE(::PeekMessageA(&left, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no quit left for the next loop";
}

TEST(ModalCloserTest, AWindowThatNeverShowsFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ModalCloser closer(ModalCloser::DialogTitled(kCaption), [](HWND) {});
            closer.SetBound(300);
            ::Sleep(600);
        },
        "no window the closer waited for showed");
    MSG quit;
    EXPECT_FALSE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
