// The register of messages in flight: what a sender of this process enters is accepted by
// the receiver's check; the same message from a plain sender, a foreign process or after
// the call has returned is not.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "CheckingWindow.h"
#include "ForeignProcess.h"
#include "platform/classlib/InFlightMessages.h"
#include "tickdesk/globals/InProcessMessages.h"

namespace {

// Sends and posts a registered message to a CheckingWindow and compares its answers, and the
// messages it has seen, with what the register of messages in flight should accept. An entry
// matches on window, message, wParam and lParam together. A send holds its entry for the length of
// the call; a post's entry stays until a check uses it up or newer posts push it out. The tests
// share one register through CInFlightMessages::Instance, so an entry left behind would upset the
// counts of a later test. The last test does its work only as the second process of the one before
// it.
UINT TestMessage() { return ::RegisterWindowMessageA("ZqGlobalsTest Pointer Message"); }

// F has to match the export's real signature, since the cast checks nothing. A missing export
// comes back as null, so callers test the pointer before they use it.
template <typename F>
F Export(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

TEST(InProcessMessages, SentThroughTheRegisterIsAcceptedAndPlainSendIsNot)
{
    CheckingWindow window(TestMessage());
    ASSERT_NE(nullptr, window.Handle());
    int record = 7;
    const LPARAM address = reinterpret_cast<LPARAM>(&record);
    EXPECT_EQ(CheckingWindow::kAccepted, SendInProcess(window.Handle(), TestMessage(), 3, address));
    EXPECT_EQ(0, ::SendMessageA(window.Handle(), TestMessage(), 3, address)) << "no sender entered it";
    EXPECT_EQ(0u, CInFlightMessages::Instance().Count()) << "the send left it in the register";
    // Another window, another wParam or another lParam does not match an entry in flight.
    CheckingWindow other(TestMessage());
    CInFlightMessages& inFlight = CInFlightMessages::Instance();
    // Entering by hand keeps one entry open across the next four sends, where SendInProcess would
    // have taken its own out on return. The first three sends each change one part: the window, 3
    // to 4, address to address + 1.
    const uint64_t token = inFlight.Enter({window.Handle(), TestMessage(), 3, address}, false);
    EXPECT_EQ(0, ::SendMessageA(other.Handle(), TestMessage(), 3, address));
    EXPECT_EQ(0, ::SendMessageA(window.Handle(), TestMessage(), 4, address));
    EXPECT_EQ(0, ::SendMessageA(window.Handle(), TestMessage(), 3, address + 1));
    // The full match comes last, which shows that the three misses did not use the entry up.
    EXPECT_EQ(CheckingWindow::kAccepted, ::SendMessageA(window.Handle(), TestMessage(), 3, address));
    inFlight.Leave(token);
    EXPECT_EQ(0u, inFlight.Count());
}

TEST(InProcessMessages, SentFromAWorkerThreadIsAccepted)
{
    CheckingWindow window(TestMessage());
    // Starts at -1 so that a send that never returned is not mistaken for 0, the answer to a
    // refused message.
    std::atomic<LRESULT> answer{-1};
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        answer = SendInProcess(window.Handle(), TestMessage(), 0x77, 0x12345678);
        ::SetEvent(done);
    });
    // A message sent from another thread is handled on the thread that owns the window. This
    // thread must therefore let messages in while it waits; a plain wait would leave the worker
    // stuck in its send.
    const bool ended = foreign::WaitPumping(done, 10000);
    // Joined before the assertion, because a failed ASSERT_TRUE returns at once and destroying a
    // thread that is still joinable terminates the program.
    worker.join();
    ::CloseHandle(done);
    ASSERT_TRUE(ended);
    EXPECT_EQ(CheckingWindow::kAccepted, answer.load());
}

TEST(InProcessMessages, PostedIsAcceptedOnceAndAFailedPostLeavesNothing)
{
    CheckingWindow window(TestMessage());
    // Both posts carry the same four values, so the register cannot tell them apart: whichever is
    // checked first takes the single entry. Posts from one thread arrive in order, so that is the
    // registered one.
    ASSERT_TRUE(PostInProcess(window.Handle(), TestMessage(), 1, 0x4000));
    ASSERT_TRUE(::PostMessageA(window.Handle(), TestMessage(), 1, 0x4000));  // the same, plainly
    CheckingWindow::Pump();
    ASSERT_EQ(2u, window.SeenMessages().size());
    EXPECT_TRUE(window.SeenMessages()[0].fromThisProcess);
    EXPECT_FALSE(window.SeenMessages()[1].fromThisProcess) << "one entry accepts one message";

    HWND gone = nullptr;
    {
        // The inner scope ends the window but keeps its handle value, so the post below must fail.
        // An entry left by that post would wait for a message that never comes.
        CheckingWindow shortLived(TestMessage());
        gone = shortLived.Handle();
    }
    EXPECT_FALSE(PostInProcess(gone, TestMessage(), 1, 2));
    EXPECT_EQ(0u, CInFlightMessages::Instance().Count());
}

TEST(InProcessMessages, PostsNeverCheckedDoNotGrowTheRegisterWithoutBound)
{
    CheckingWindow window(TestMessage());
    const std::size_t extra = 5;
    const std::size_t total = CInFlightMessages::kMaxPosted + extra;
    for (std::size_t i = 0; i < total; ++i)
        ASSERT_TRUE(PostInProcess(window.Handle(), TestMessage(), i, 0));
    // Nothing has been pumped yet, so no check has taken an entry out: the count stops at the
    // bound although five more posts went in.
    EXPECT_EQ(CInFlightMessages::kMaxPosted, CInFlightMessages::Instance().Count());
    CheckingWindow::Pump();
    // Only entries are dropped, not messages. All of them arrive, but 0 to 4 have lost their
    // entries and are not accepted, while those from 5 on use theirs up and leave the register
    // empty.
    ASSERT_EQ(total, window.SeenMessages().size());
    // The oldest posts made room for the newest.
    for (std::size_t i = 0; i < total; ++i)
        EXPECT_EQ(i >= extra, window.SeenMessages()[i].fromThisProcess) << i;
    EXPECT_EQ(0u, CInFlightMessages::Instance().Count());
}

TEST(InProcessMessages, AnotherModuleEntersTheProgramsRegister)
{
    HMODULE dll = ::LoadLibraryA("globals_testdll.dll");
    ASSERT_NE(nullptr, dll) << ::GetLastError();
    auto send = Export<LRESULT (*)(HWND, UINT, WPARAM, LPARAM)>(dll, "GlobalsDllSend");
    auto post = Export<BOOL (*)(HWND, UINT, WPARAM, LPARAM)>(dll, "GlobalsDllPost");
    auto check = Export<BOOL (*)(HWND, UINT, WPARAM, LPARAM)>(dll, "GlobalsDllCameFromThisProcess");
    ASSERT_TRUE(send && post && check);

    CheckingWindow window(TestMessage());
    EXPECT_EQ(CheckingWindow::kAccepted, send(window.Handle(), TestMessage(), 9, 0x1000));
    ASSERT_TRUE(post(window.Handle(), TestMessage(), 10, 0x2000));
    CheckingWindow::Pump();
    ASSERT_EQ(2u, window.SeenMessages().size());
    EXPECT_TRUE(window.SeenMessages()[1].fromThisProcess);

    // The module's check asks the same register: it takes out what the program posted.
    window.Watch(0);
    // The message itself is still queued during both checks. The first uses the entry up, so the
    // second finds nothing for the same four values.
    ASSERT_TRUE(PostInProcess(window.Handle(), TestMessage(), 11, 0x3000));
    EXPECT_TRUE(check(window.Handle(), TestMessage(), 11, 0x3000));
    EXPECT_FALSE(check(window.Handle(), TestMessage(), 11, 0x3000));
    CheckingWindow::Pump();
    ::FreeLibrary(dll);
}

TEST(InProcessMessages, AForeignProcessIsNeverAccepted)
{
    CheckingWindow window(TestMessage());
    // The other process's sends need this thread to answer them while Run waits; its posts may
    // still be queued when Run returns, hence the pump.
    ASSERT_EQ(0, foreign::Run("ForeignSender.SendsAndPostsToTheTarget", window.Handle(), 1));
    CheckingWindow::Pump();
    // Plain and through its own register, sent and posted: four messages, none accepted.
    ASSERT_EQ(4u, window.SeenMessages().size());
    // The wParam in the failure text tells which message got through: 1 and 2 were sent, 3 and 4
    // posted, and the even ones went through the other process's register.
    for (const CheckingWindow::Seen& seen : window.SeenMessages())
        EXPECT_FALSE(seen.fromThisProcess) << seen.wParam;
}

// The second process's side of the test above.
TEST(ForeignSender, SendsAndPostsToTheTarget)
{
    const HWND target = foreign::Target();
    if (target == nullptr)
        GTEST_SKIP() << "run by AForeignProcessIsNeverAccepted";
    // For the two sends, 0 is the receiver's refusal. For the two posts, success only means the
    // message was queued; the verdict on them is read on the receiving side.
    EXPECT_EQ(0, ::SendMessageA(target, TestMessage(), 1, 0x10));
    EXPECT_EQ(0, SendInProcess(target, TestMessage(), 2, 0x20));
    EXPECT_TRUE(::PostMessageA(target, TestMessage(), 3, 0x30));
    EXPECT_TRUE(PostInProcess(target, TestMessage(), 4, 0x40));
}

}  // namespace
