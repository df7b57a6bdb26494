// The skinned dial-up dialogs against a fake dial-up library: the dial prompt's fields, the
// dialling dialog's progress, animation and ends, a dial whose progress comes from another
// thread while the dialog's thread goes on, and the hang-up prompt.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <raserror.h>

#include "commlib/DialHangUpDlg.h"
#include "commlib/DialLoginDlg.h"
#include "commlib/DialProgressDlg.h"
#include "commlib/DialUpPrompt.h"
#include "shared/market/CommSiteSettings.h"
#include "../../platform/classlib/tests/PumpUntil.h"

namespace {

// Runs once the modal run of the next dialog is under way (a thread timer of this thread).
std::function<void()> g_step;

// Starts a one-shot timer that belongs to no window. Whichever message loop of this thread runs
// next fires it, including the one inside a modal dialog, so this is called just before the call
// that blocks. If g_step is empty by then, nothing happens.
void RunStepSoon()
{
    ::SetTimer(NULL, 0, 150, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(NULL, id);
        // Taken out and cleared before the call, so that a step may install itself again, as the
        // hang-up test's does. Clearing afterwards would throw that new step away.
        auto step = std::move(g_step);
        g_step = nullptr;
        if (step)
            step();
    });
}

std::string ItemText(HWND dialog, int id)
{
    char text[300] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

RASDIALPARAMSA Params(const char* entry, const char* user, const char* password, const char* phone)
{
    RASDIALPARAMSA params = {};
    // The dial-up library recognises the version of the structure by this size.
    params.dwSize = sizeof params;
    lstrcpyA(params.szEntryName, entry);
    lstrcpyA(params.szUserName, user);
    lstrcpyA(params.szPassword, password);
    lstrcpyA(params.szPhoneNumber, phone);
    return params;
}

TEST(DialLoginDlg, ShowsTheAccountAndStoresWhatWasTyped)
{
    struct Row {
        const char* phone;       // of the entry
        const char* typedPhone;  // null: left as shown
        bool ok;
        const char* storedPhone;
    };
    const Row rows[] = {
        {"", nullptr, true, ""},               // the placeholder keeps the entry's number
        {"", "5551234", true, "5551234"},
        {"800800", nullptr, false, "800800"},  // cancelled: nothing changes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.storedPhone);
        RASDIALPARAMSA params = Params("拨号连接", "olduser", "oldpass", row.phone);
        CDialLoginDlg dlg(&params, nullptr);
        // Starts as 1 while the step clears the check box, so an OK has to bring 0 and a cancel
        // has to leave 1.
        dlg.m_nSavePassword = 1;
        std::string shownEntry, shownUser, shownPhone;
        bool saveChecked = false, passwordStyle = false;
        // Runs inside DoModal. What the controls show is copied into locals because the window is
        // gone once DoModal returns.
        g_step = [&] {
            HWND h = dlg.m_hWnd;
            shownEntry = ItemText(h, 1000);
            shownUser = ItemText(h, 1002);
            shownPhone = ItemText(h, 1006);
            saveChecked = ::IsDlgButtonChecked(h, 1009) == BST_CHECKED;
            passwordStyle = (::GetWindowLongA(::GetDlgItem(h, 1004), GWL_STYLE) & ES_PASSWORD) != 0;
            ::SetDlgItemTextA(h, 1002, "新用户");
            ::SetDlgItemTextA(h, 1004, "secret");
            ::CheckDlgButton(h, 1009, BST_UNCHECKED);
            if (row.typedPhone != nullptr)
                ::SetDlgItemTextA(h, 1006, row.typedPhone);
            ::PostMessageA(h, WM_COMMAND, row.ok ? IDOK : IDCANCEL, 0);
        };
        // Has to come before DoModal, which returns only after the step has posted its OK or
        // Cancel.
        RunStepSoon();
        EXPECT_EQ(dlg.DoModal(), row.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(shownEntry, "拨号连接");
        EXPECT_EQ(shownUser, "olduser");
        EXPECT_EQ(shownPhone, row.phone[0] != 0 ? row.phone : "<缺省号码>");
        EXPECT_TRUE(saveChecked);
        EXPECT_TRUE(passwordStyle);
        EXPECT_STREQ(params.szPhoneNumber, row.storedPhone);
        if (row.ok) {
            EXPECT_STREQ(params.szUserName, "新用户");
            EXPECT_STREQ(params.szPassword, "secret");
            EXPECT_EQ(dlg.m_nSavePassword, 0);
        } else {
            EXPECT_STREQ(params.szUserName, "olduser");
            EXPECT_STREQ(params.szPassword, "oldpass");
            EXPECT_EQ(dlg.m_nSavePassword, 1);
        }
    }
}

// The dial-up library as the dialling dialog sees it.
struct FakeDialer
{
    DWORD dialResult = 0;
    uintptr_t link = 0x77;
    RASDIALFUNC notifier = nullptr;
    // A value the dialog should not pass, so that the later check for 0 also proves that the dial
    // call was made. Type 0 stands for a callback without a context argument.
    DWORD notifierType = 99;
    std::string dialledUser;
    std::vector<uintptr_t> hungUp;
    // Runs within the dial call, when notifier and link are already set.
    std::function<void()> onDial;
};
FakeDialer* g_dialer = nullptr;

DWORD WINAPI FakeDial(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA params, DWORD type, LPVOID notifier,
                      LPHRASCONN link)
{
    g_dialer->dialledUser = params->szUserName;
    g_dialer->notifierType = type;
    g_dialer->notifier = reinterpret_cast<RASDIALFUNC>(notifier);
    // The link is written only on success; a refused dial leaves the caller's variable alone.
    if (g_dialer->dialResult == 0)
        *link = reinterpret_cast<HRASCONN>(g_dialer->link);
    if (g_dialer->onDial)
        g_dialer->onDial();
    return g_dialer->dialResult;
}

DWORD WINAPI FakeHangUp(HRASCONN link)
{
    g_dialer->hungUp.push_back(reinterpret_cast<uintptr_t>(link));
    return 0;
}

DWORD WINAPI FakeErrorString(UINT error, LPSTR text, DWORD size)
{
    wsprintfA(text, "错误 %u", error);
    (void)size;
    return 0;
}

DialUpApi FakeApi()
{
    // The dialog gets only these three functions; the other members stay null.
    DialUpApi api = {};
    api.dial = FakeDial;
    api.hangUp = FakeHangUp;
    api.getErrorString = FakeErrorString;
    return api;
}

// The dialling dialog with its error box recorded instead of shown.
class CTestDialDlg : public CDialProgressDlg
{
public:
    CTestDialDlg(HRASCONN* link, const RASDIALPARAMSA& params)
        : CDialProgressDlg(link, params, nullptr, FakeApi())
    {
    }
    // Counts the ends of the dialog: a connected link, a failure and the user's cancel all arrive
    // here, and the tests expect exactly one each time.
    void OnCancel() override
    {
        ++ends;
        CDialProgressDlg::OnCancel();
    }
    int ends = 0;
    std::vector<std::string> errors;

protected:
    // A real message box would wait for a user and stop the test.
    void ShowDialError(const CString& text) override { errors.emplace_back(text); }
};

template <typename F>
FARPROC AsProc(F* function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

class DialProgressTest : public ::testing::Test
{
protected:
    void SetUp() override { g_dialer = &dialer; }
    void TearDown() override { g_dialer = nullptr; }
    FakeDialer dialer;
    HRASCONN link = nullptr;
    RASDIALPARAMSA params = Params("公司拨号", "user1", "pw1", "");
};

TEST_F(DialProgressTest, ShowsTheProgressAndAConnectedLinkStays)
{
    CTestDialDlg dlg(&link, params);
    // Creating the dialog already starts the dial, so what the fake recorded can be checked right
    // after it.
    ASSERT_TRUE(dlg.Create(IDD_DIAL_PROGRESS));
    EXPECT_EQ(dialer.dialledUser, "user1");
    EXPECT_EQ(dialer.notifierType, 0u);
    EXPECT_NE(dialer.notifier, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(link), 0x77u);
    EXPECT_EQ(GetRunningDialWindow(), dlg.m_hWnd);
    char caption[200] = {};
    ::GetWindowTextA(dlg.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "正在与 公司拨号 连接...");
    HWND hidden = ::GetDlgItem(dlg.m_hWnd, 1000);
    RECT hiddenRect = {};
    ::GetWindowRect(hidden, &hiddenRect);
    EXPECT_FALSE(::IsWindowVisible(hidden));
    EXPECT_EQ(hiddenRect.right - hiddenRect.left, 0);
    EXPECT_EQ(ItemText(dlg.m_hWnd, 1053), "正在初始化...");

    // The first frame at once, then back and forth.
    PumpPending();
    EXPECT_EQ(dlg.GetFrame(), 0);
    std::vector<int> frames;
    // The ticks are sent directly and nothing is pumped in between, so no real timer tick can slip
    // in. From frame 0 the seven ticks go up to 3, back down to 0 and up to 1; the end frames are
    // not shown twice.
    for (int i = 0; i < 7; ++i) {
        dlg.SendMessage(WM_TIMER, 1055, 0);
        frames.push_back(dlg.GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1, 0, 1}));

    struct Step {
        DWORD state;
        const char* status;
    };
    // The text follows the state just reported, not the furthest one reached: RASCS_OpenPort after
    // RASCS_PortOpened brings the first text back.
    const Step steps[] = {{RASCS_PortOpened, "正在拨号..."},           {RASCS_OpenPort, "正在初始化..."},
                          {RASCS_Authenticate, "检验用户名及口令..."}, {RASCS_LogonNetwork, "正在进行网络登录..."},
                          {RASCS_StartAuthentication, "检验用户名及口令..."},                 {RASCS_Projected, "检验用户名及口令..."}};
    for (const Step& step : steps) {
        dlg.SendMessage(WM_DIAL_EVENT, step.state, 0);
        EXPECT_EQ(ItemText(dlg.m_hWnd, 1053), step.status) << step.state;
    }
    EXPECT_EQ(dlg.ends, 0);
    // Success ends the dialog too, but without a hang-up: the handle stays with the caller, who
    // now has the link to look after.
    dlg.SendMessage(WM_DIAL_EVENT, RASCS_Connected, 0);
    EXPECT_EQ(dlg.ends, 1);
    EXPECT_TRUE(dlg.IsConnected());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(link), 0x77u);
    EXPECT_TRUE(dialer.hungUp.empty());
    dlg.DestroyWindow();
    EXPECT_EQ(GetRunningDialWindow(), nullptr);
}

TEST_F(DialProgressTest, FailuresAndCancelsHangUpAndClearTheLink)
{
    struct Row {
        const char* what;
        DWORD dialResult;  // the dial call's own answer
        WPARAM state;      // then a notice (ignored when the dial failed at once)
        LPARAM error;
        bool cancel;       // the user cancels instead
        const char* shownError;
        size_t hangUps;
    };
    // A hang-up is due only where a link came out of the dial. The refused dial never wrote one
    // and so expects 0; the other three had 0x77 and expect it hung up once. A plain drop carries
    // no error code and shows no text.
    const Row rows[] = {
        {"dropped while dialling", 0, RASCS_Disconnected, 0, false, nullptr, 1},
        {"an error notice", 0, RASCS_PortOpened, ERROR_NO_ANSWER, false, "错误 678", 1},
        {"the dial refused at once", ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, 0, 0, false, "错误 623", 0},
        {"cancelled by the user", 0, 0, 0, true, nullptr, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Assigned in place, so g_dialer still points to the same object while the records of the
        // row before are wiped.
        dialer = FakeDialer{};
        dialer.dialResult = row.dialResult;
        link = nullptr;
        CTestDialDlg dlg(&link, params);
        ASSERT_TRUE(dlg.Create(IDD_DIAL_PROGRESS));
        if (row.cancel)
            dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
        else if (row.dialResult == 0)
            dlg.SendMessage(WM_DIAL_EVENT, row.state, row.error);
        // The refused dial gets no message from the test, so its end has to come from Create or
        // from what Create left in the queue.
        PumpPending();
        EXPECT_EQ(dlg.ends, 1);
        EXPECT_EQ(link, nullptr);
        EXPECT_FALSE(dlg.IsConnected());
        EXPECT_EQ(dialer.hungUp.size(), row.hangUps);
        if (row.hangUps != 0) {
            EXPECT_EQ(dialer.hungUp[0], 0x77u);
        }
        if (row.shownError != nullptr) {
            ASSERT_EQ(dlg.errors.size(), 1u);
            EXPECT_EQ(dlg.errors[0], row.shownError);
            // The ended dialog still has its window, so the text can be read here; the test
            // destroys the window itself.
            EXPECT_EQ(ItemText(dlg.m_hWnd, 1053), "正在断开...");
        } else {
            EXPECT_TRUE(dlg.errors.empty());
        }
        dlg.DestroyWindow();
    }
}

TEST_F(DialProgressTest, TheDialReturnsAtOnceAndTheDialogsThreadGoesOn)
{
    // The library's own table, filled with fakes: the standard prompt dials through it.
    const DialUpFunctions saved = g_dialUp;
    g_dialUp = {};
    g_dialUp.dial = AsProc(&FakeDial);
    g_dialUp.hangUp = AsProc(&FakeHangUp);
    g_dialUp.getErrorString = AsProc(&FakeErrorString);
    // The five functions this dial does not need are only made non-null, so that the table has no
    // gap. The signature of FakeHangUp is not theirs, so they must not be called through these
    // pointers.
    FARPROC any = AsProc(&FakeHangUp);
    g_dialUp.enumEntries = g_dialUp.getEntryDialParams = g_dialUp.setEntryDialParams = any;
    g_dialUp.enumConnections = g_dialUp.getConnectStatus = any;

    // The progress comes from another thread, as the platform sends it, after a pause.
    std::thread platform;
    dialer.onDial = [&] {
        // Copied into the thread by value, because this local is gone as soon as the hook returns,
        // long before the first notice.
        RASDIALFUNC notify = dialer.notifier;
        platform = std::thread([notify] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            notify(WM_RASDIALEVENT, RASCS_PortOpened, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            notify(WM_RASDIALEVENT, RASCS_Connected, 0);
        });
    };
    // Meanwhile the thread's own timers still fire.
    int ticks = 0;
    g_step = [&] { ++ticks; };
    RunStepSoon();
    SetDialUpPrompt(nullptr);
    // Returns only when the dialog has ended, after the second notice at about 600 ms. The step's
    // timer of 150 ms is due well before the first notice, so ticks can reach 1 only if this
    // thread keeps handling messages while it waits.
    HRASCONN dialled = GetDialUpPrompt().Dial(params);
    // Joined before the checks: the thread may still be returning from its last notice, and
    // destroying a thread object that is still joinable ends the program.
    platform.join();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(dialled), 0x77u);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(dialer.hungUp.empty());
    EXPECT_EQ(GetRunningDialWindow(), nullptr);
    // The checks above do not leave the test when they fail, so the real table is put back in any
    // case.
    g_dialUp = saved;
}

// The dialog this thread shows (whichever window of the display is active).
HWND VisibleDialogOfThisThread()
{
    HWND found = NULL;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            char name[16] = {};
            ::GetClassNameA(window, name, sizeof name);
            // "#32770" is the system's window class for dialogs. TRUE goes on to the next window;
            // the first visible dialog is stored and FALSE ends the search.
            if (std::string(name) != "#32770" || !::IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(DialHangUpDlg, YesHangsUpNoKeepsTheLink)
{
    SetDialUpPrompt(nullptr);
    for (int answer : {IDOK, IDCANCEL}) {
        std::string text;
        // Under load the timer may fire before the modal loop has shown the dialog: look again.
        std::function<void()> answerShownDialog = [&] {
            HWND dialog = VisibleDialogOfThisThread();
            if (dialog == NULL) {
                // Installs itself again and tries after another 150 ms. Giving up here would leave
                // AskHangUp waiting for an answer that never comes.
                g_step = answerShownDialog;
                RunStepSoon();
                return;
            }
            char caption[100] = {};
            ::GetWindowTextA(dialog, caption, sizeof caption);
            text = caption;
            ::PostMessageA(dialog, WM_COMMAND, answer, 0);
        };
        g_step = answerShownDialog;
        RunStepSoon();
        // Blocks until the step has posted the answer, so the locals captured by reference are
        // still alive whenever the step runs.
        EXPECT_EQ(GetDialUpPrompt().AskHangUp(), answer == IDOK);
        EXPECT_EQ(text, "拨号网络");
    }
}

}  // namespace
