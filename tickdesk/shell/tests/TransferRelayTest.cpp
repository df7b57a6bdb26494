// The transfer relay's window: its notices, the answers it passes on to the main window, the
// echo that arms its watchdog and the cut after two silent minutes.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/tests/CommTestSupport.h"
#include "tickdesk/settings/DataDownloadTempl.h"

namespace {

// Hands a relay window made-up connection notices and reads the outcome from its status text, its
// state and a recorder window that receives the answers it passes on. No socket is involved: the
// fixture gives the relay's own connection this session number, and notices that carry it count as
// the relay's. Time is split in two, as the timers really run but the clock they consult moves
// only when a test changes g_now. The last test leaves the fixture aside and uses a shared relay
// that lives on another thread.
constexpr uint32_t kRelaySession = 0x5150;

// The bytes are copied because the notice and its packet belong to the sender and may be gone
// after the call; record is a bare address, not to be followed later.
struct Answer {
    WPARAM wParam;
    const CommNotify* record;
    std::vector<uint8_t> bytes;
};

// A window procedure has no access to the fixture, so the answers are kept in one static list.
std::vector<Answer>& Answers()
{
    static std::vector<Answer> answers;
    return answers;
}

LRESULT CALLBACK RecordAnswers(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ::RegisterWindowMessageA("VEL Comm Data")) {
        // The lParam is a pointer, so the origin is checked before anything is read through it.
        if (!AfxCameFromThisProcess(hWnd, message, wParam, lParam))
            return 0;
        const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
        const auto* data = static_cast<const uint8_t*>(notify->data);
        Answers().push_back({wParam, notify, std::vector<uint8_t>(data, data + notify->done)});
        return 1;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Counted in seconds: adding 60 is one minute of silence.
int64_t g_now = 1000;
int64_t TestClock() { return g_now; }

class TransferRelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list and the clock outlive a test, so each one starts by resetting them.
        Answers().clear();
        g_now = 1000;
        // From the second test in a process on, registering fails because the class exists; the
        // result is ignored and the first registration serves.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &RecordAnswers;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "RelayAnswerRecorder";
        ::RegisterClassA(&wc);
        answerWindow = ::CreateWindowExA(0, "RelayAnswerRecorder", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL,
                                         wc.hInstance, nullptr);
        ASSERT_NE(answerWindow, nullptr);
        ASSERT_TRUE(relay.CreateHidden());
        relay.SetAnswerWindow(answerWindow);
        relay.SetClockForTest(&TestClock);
        CommConnection* own = relay.EnsureChannel();
        ASSERT_NE(own, nullptr) << "the relay has its own channel of its kind";
        own->SetSessionHandle(kRelaySession);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so the connection may be missing. The
        // made-up handle is taken back before the window goes, so that it is not mistaken for an
        // open session.
        if (CommConnection* own = relay.Channels().GetCommConnection(1))
            own->SetSessionHandle(0);
        relay.DestroyWindow();
        ::DestroyWindow(answerWindow);
    }

    // The send is synchronous, so a notice on the caller's stack stays valid, and its effects can
    // be checked on return.
    LRESULT Notify(CommNotify& notify)
    {
        return AfxSendInProcess(relay.m_hWnd, ::RegisterWindowMessageA("VEL Comm Data"), 0,
                                reinterpret_cast<LPARAM>(&notify));
    }
    // Builds the notice of a packet that has arrived whole: done equals total.
    LRESULT Received(const std::vector<uint8_t>& packet, uint32_t session = kRelaySession)
    {
        CommNotify notify = {};
        notify.size = kCommNotifyDataSize;
        notify.session = session;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.total = notify.done = static_cast<int32_t>(packet.size());
        notify.data = packet.data();
        return Notify(notify);
    }
    std::string Status() const { return relay.GetStatusText().GetString(); }

    CDataDownloadTempl relay{1};
    HWND answerWindow = NULL;
};

}  // namespace

TEST_F(TransferRelayTest, ConnectionNoticesShowTheirTexts)
{
    EXPECT_EQ(relay.GetStyle() & WS_VISIBLE, 0u);
    const char reason[] = "账号已停用";
    // A failure with a reason quotes it; an empty reason and a null one must both give the general
    // line.
    struct Case {
        int32_t event;
        const void* data;
        const char* text;
    } cases[] = {
        {kCommConnecting, nullptr, "正在尝试连接..."},
        {256, nullptr, "正在连接..."},
        {kCommFailed, reason, "服务器无权访问，原因：账号已停用"},
        {kCommFailed, "", "不能够连接到服务器,请确认地址、端口是否正确！"},
        {kCommFailed, nullptr, "不能够连接到服务器,请确认地址、端口是否正确！"},
    };
    for (const Case& c : cases) {
        CommNotify notify = {};
        notify.size = kCommNotifyTextSize;
        notify.session = kRelaySession;
        notify.event = c.event;
        notify.data = c.data;
        Notify(notify);
        EXPECT_EQ(Status(), c.text) << c.event;
    }
    // Hidden, the edit is left alone; shown, it carries the line.
    char shown[128] = {};
    ::GetDlgItemTextA(relay.m_hWnd, kDataDownloadStatusEdit, shown, sizeof shown);
    EXPECT_STREQ(shown, "");
    // Showing the window fills the edit with the latest status, here that of the last case, so a
    // case added at the end changes the text expected below.
    relay.ShowFromAnyThread();
    ::GetDlgItemTextA(relay.m_hWnd, kDataDownloadStatusEdit, shown, sizeof shown);
    EXPECT_STREQ(shown, "不能够连接到服务器,请确认地址、端口是否正确！");
}

TEST_F(TransferRelayTest, CompleteAnswersGoOnUnchangedAndTheEchoArmsTheWatchdog)
{
    const std::vector<uint8_t> answer = {0x01, 0x02, 0xAA, 0xBB, 0xCC, 0xDD};
    Received(answer);
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0].wParam, 0u);
    EXPECT_EQ(Answers()[0].bytes, answer);
    // The first two bytes, 01 02, read as a little-endian word give 0x0201, shown in hex without
    // the leading zero; then come the bytes done and the total.
    EXPECT_EQ(Status(), "201,6 / 6");
    EXPECT_FALSE(relay.State().WatchdogArmed());

    Received(answer, kRelaySession + 1);
    EXPECT_EQ(Answers().size(), 1u) << "another session's data is not the relay's";

    // Little-endian again: 05 19 is the mark 0x1905.
    Received({0x05, 0x19, 0, 0});
    EXPECT_EQ(Answers().size(), 1u) << "the relay's own mark stays with it";
    EXPECT_TRUE(relay.State().WatchdogArmed());

    // A plain SendMessage from outside the register is refused.
    CommNotify forged = {};
    // The same content as the answer accepted above, so only the way it is sent can explain the
    // refusal.
    forged.size = kCommNotifyDataSize;
    forged.session = kRelaySession;
    forged.event = kCommReceived;
    forged.subKind = kCommComplete;
    forged.total = forged.done = static_cast<int32_t>(answer.size());
    forged.data = answer.data();
    ::SendMessageA(relay.m_hWnd, ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&forged));
    EXPECT_EQ(Answers().size(), 1u);
}

TEST_F(TransferRelayTest, TheWatchdogCutsOnlyAnArmedRelayAfterTwoSilentMinutes)
{
    relay.SetWatchdogPeriodForTest(20);
    Received({0x01, 0x02, 0, 0, 0});
    // Far beyond the two minutes, so only the missing echo holds the cut back.
    g_now += 500;
    // Not armed: the timer id does nothing, however long the silence.
    relay.SendMessage(WM_TIMER, kRelayWatchdogTimer, 0);
    EXPECT_NE(Status(), "网络已断！");

    Received({0x05, 0x19, 0, 0});
    g_now += 60;
    // The condition never turns true, so this pumps for the full 100 ms, time for several 20 ms
    // ticks.
    ASSERT_TRUE(PumpWhile([] { return false; }, 100) || true);
    EXPECT_NE(Status(), "网络已断！") << "one silent minute is not enough";
    // The echo came at 1500 and the clock now reads 1620: exactly 120 silent seconds are enough
    // for the cut.
    g_now += 60;
    EXPECT_TRUE(PumpWhile([&] { return Status() == "网络已断！"; }, 10000));
    EXPECT_FALSE(relay.State().WatchdogArmed());
}

TEST(TransferRelayThread, APacketQueuedFromThisThreadArmsTheConnectOnTheRelaysThread)
{
    // Drops relays left by earlier tests, so the queue starts empty.
    ReleaseTransferRelays();
    CDataDownloadTempl* relay = GetTransferRelay(1);
    ASSERT_NE(relay, nullptr);
    const HWND window = relay->RelayWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(::GetWindowThreadProcessId(window, nullptr), ::GetCurrentThreadId());
    ::SetWindowTextA(window, "queued");
    const uint8_t packet[] = {0x01, 0x01, 0, 0, 0, 0, 0, 0};
    // The last argument names the packet's kind; 2 does not match this relay's 1, and the refused
    // packet must not show in the count below.
    EXPECT_FALSE(relay->QueueRequest(packet, sizeof packet, 4096, 2)) << "another kind's packet";
    ASSERT_TRUE(relay->QueueRequest(packet, sizeof packet, 4096, 1));
    EXPECT_EQ(relay->State().QueuedCount(), 1u);
    EXPECT_EQ(relay->State().Option(), 4096);
    // The connect timer runs on the relay's thread a second later: it names the site it
    // copied (none here) in the caption, and keeps the packet for a later connection.
    char caption[64] = {};
    // The caption was set to a marker before queueing, so any other text shows that the timer ran.
    EXPECT_TRUE(PumpWhile(
        [&] {
            ::GetWindowTextA(window, caption, sizeof caption);
            return std::string(caption) != "queued";
        },
        10000));
    EXPECT_EQ(relay->State().QueuedCount(), 1u) << "no connection: the packet stays queued";
    // The window handle was fetched earlier because relay is not to be used after this call.
    ReleaseTransferRelays();
    EXPECT_FALSE(::IsWindow(window));
}
