// Every name whose handlers read lParam as an address, sent and posted by another process
// with random parameters to a real window bound to the table: answered 0 with lParam unread,
// nothing crashes and the update program never starts. The same sent in the process is
// handled.
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include "ForeignProcess.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/MessageOperands.h"
#include "tickdesk/globals/RegisteredMessages.h"

namespace {

constexpr LRESULT kHandled = 0x4A4E;

// The progress record of "VEL_DOWNLOADDATA_MSG" kind 2.
struct ProgressRecord {
    int32_t state;
    int32_t total;
    int32_t done;
};

// Binds every name of the table; the marked ones act on lParam as their handlers do: read
// the record it points to, and for kind 2 state 9 of "VEL_DOWNLOADDATA_MSG" start
// "%sSetup.EXE" of the program folder.
class CGuardedWnd : public CWnd {
public:
    std::string programFolder;
    int refused = 0;
    int handled = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const int index = FindRegisteredMessageIndex(message);
        if (index < 0)
            return CWnd::WindowProc(message, wParam, lParam);
        if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam)) {
            ++refused;
            return 0;
        }
        if (!GetRegisteredMessageName(index).inProcessOnly)
            return 0;
        ++handled;
        volatile int32_t first = lParam != 0 ? *reinterpret_cast<const int32_t*>(lParam) : 0;
        (void)first;
        if (index == kMsgDownloadData && wParam == 2 && lParam != 0 &&
            reinterpret_cast<const ProgressRecord*>(lParam)->state == 9) {
            const std::string setup = programFolder + "Setup.EXE";
            ::ShellExecuteA(nullptr, nullptr, setup.c_str(), "/Peltomark.exe", nullptr, SW_SHOWNORMAL);
        }
        return kHandled;
    }
};

std::string BinFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

bool WaitForFile(const std::string& path, DWORD timeoutMs)
{
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (::GetTickCount64() < end) {
        if (MarketTempFolder::Exists(path))
            return true;
        ::Sleep(20);
    }
    return MarketTempFolder::Exists(path);
}

class MarkedMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(::CopyFileA((BinFolder() + "globals_setup_standin.exe").c_str(), folder_.File("Setup.EXE").c_str(),
                                FALSE));
        wnd_.programFolder = folder_.Path();
        ASSERT_TRUE(wnd_.CreateEx(0, nullptr, "guarded", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    }
    void TearDown() override { wnd_.DestroyWindow(); }

    MarketTempFolder folder_;
    CGuardedWnd wnd_;
};

TEST_F(MarkedMessages, FromAnotherProcessTheyAreAnsweredZeroAndNothingStarts)
{
    ASSERT_EQ(0, foreign::Run("ForeignSender.SendsAndPostsEveryMarkedName", wnd_.m_hWnd, 20261217));
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(0, wnd_.handled);
    EXPECT_GT(wnd_.refused, 100);
    ::Sleep(300);  // time enough for a wrongly started program to leave its mark
    EXPECT_FALSE(MarketTempFolder::Exists(folder_.File("ran.txt")));
}

TEST_F(MarkedMessages, SentInTheProcessTheyAreHandled)
{
    int32_t record[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int marked = 0;
    for (int i = 0; i < kRegisteredMessageCount; ++i) {
        if (!GetRegisteredMessageName(i).inProcessOnly)
            continue;
        ++marked;
        EXPECT_EQ(kHandled, SendInProcess(wnd_.m_hWnd, GetRegisteredMessageId(i), 0, reinterpret_cast<LPARAM>(record)))
            << GetRegisteredMessageName(i).name;
    }
    EXPECT_EQ(marked, wnd_.handled);
    EXPECT_EQ(0, wnd_.refused);

    ProgressRecord ready = {9, 0, 0};
    EXPECT_EQ(kHandled, SendInProcess(wnd_.m_hWnd, GetRegisteredMessageId(kMsgDownloadData), 2,
                                      reinterpret_cast<LPARAM>(&ready)));
    EXPECT_TRUE(WaitForFile(folder_.File("ran.txt"), 15000)) << "the stand-in update program ran";
}

TEST_F(MarkedMessages, TheOpenNameIsTakenFromAnyone)
{
    // "WM_USER+6" carries a code by value: outside programs use it.
    const UINT id = GetRegisteredMessageId(kMsgWmUser6);
    EXPECT_EQ(0, ::SendMessageA(wnd_.m_hWnd, id, 0x1, 0));
    EXPECT_EQ(0, wnd_.refused);
    EXPECT_STREQ("000001", SecurityCodeFromWParam(0x1));
    EXPECT_STREQ("600036", SecurityCodeFromWParam(0x600036));
    EXPECT_STREQ("1234567", SecurityCodeFromWParam(0x1234567)) << "a longer text is kept whole";
}

TEST(MessageOperands, VelMainCarriesItsOperationRelativeToItsId)
{
    const UINT id = GetRegisteredMessageId(kMsgGetVelMain);
    EXPECT_EQ(108, GetVelMainOperation(id + 108));
    EXPECT_EQ(-1, GetVelMainOperation(id - 1));
    EXPECT_EQ(3, GetVelMainOperation(MakeVelMainWParam(3)));
    EXPECT_EQ(-1, GetVelMainOperation(0)) << "wParam 0 asks for the main data object";
    EXPECT_EQ(static_cast<WPARAM>(id) + 108, MakeVelMainWParam(108));
}

// The second process's side.
TEST(ForeignSender, SendsAndPostsEveryMarkedName)
{
    const HWND target = foreign::Target();
    if (target == nullptr)
        GTEST_SKIP() << "run by FromAnotherProcessTheyAreAnsweredZeroAndNothingStarts";
    std::mt19937_64 random(foreign::Seed());
    ProgressRecord ready = {9, 0, 0};  // an address of this process, meaningless in the target
    for (int i = 0; i < kRegisteredMessageCount; ++i) {
        if (!GetRegisteredMessageName(i).inProcessOnly)
            continue;
        const UINT id = ::RegisterWindowMessageA(GetRegisteredMessageName(i).name);
        for (int n = 0; n < 4; ++n) {
            const WPARAM wParam = static_cast<WPARAM>(random());
            const LPARAM lParam = static_cast<LPARAM>(random());
            EXPECT_EQ(0, ::SendMessageA(target, id, wParam, lParam)) << GetRegisteredMessageName(i).name;
            EXPECT_TRUE(::PostMessageA(target, id, static_cast<WPARAM>(random()), static_cast<LPARAM>(random())));
        }
        EXPECT_EQ(0, ::SendMessageA(target, id, 2, reinterpret_cast<LPARAM>(&ready)));
        EXPECT_TRUE(::PostMessageA(target, id, 2, reinterpret_cast<LPARAM>(&ready)));
    }
}

}  // namespace
