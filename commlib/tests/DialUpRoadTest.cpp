// The dial-up road as a user takes it: "使用拨号网络" and an entry chosen on the advanced
// page, then a connect to a loopback server shows the dial prompt, dials through the dialling
// dialog (a fake dial-up library reporting its states) and, after the release, offers to hang
// up. Every window is the library's own.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <ras.h>

#include <string>
#include <vector>

#include "commlib/CommManager.h"
#include "commlib/CommOptionsSheet.h"
#include "commlib/DialUpConnector.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/ConnectInfo.h"
#include "shared/market/tests/LoopbackServer.h"
#include "LibraryProfile.h"
#include "ModalStep.h"
#include "NoticeWindow.h"

namespace {

constexpr uintptr_t kLink = 0x66;

struct Dialler
{
    std::vector<DWORD> states;  // reported one a tick after the dial starts
    size_t next = 0;
    RASDIALFUNC notifier = nullptr;
    bool connected = false;
    std::vector<std::string> shownTexts;
    std::vector<uintptr_t> hungUp;
};
Dialler* g_dialler = nullptr;

std::string ItemText(HWND window, int id)
{
    char text[300] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// The dialling dialog: the window of this thread with its status text.
HWND DiallingDialog()
{
    return FindThreadWindowIf([](HWND window) { return FindControl(window, 1053) != NULL; });
}

// Each tick notes the dialling dialog's status text and reports the next state.
void CALLBACK ReportNextState(HWND, UINT, UINT_PTR id, DWORD)
{
    Dialler& d = *g_dialler;
    if (d.next > 0)
        d.shownTexts.push_back(ItemText(DiallingDialog(), 1053));
    if (d.next >= d.states.size()) {
        ::KillTimer(NULL, id);
        return;
    }
    const DWORD state = d.states[d.next++];
    if (state == RASCS_Connected)
        d.connected = true;
    d.notifier(WM_RASDIALEVENT, static_cast<RASCONNSTATE>(state), 0);
    if (d.next >= d.states.size())
        ::KillTimer(NULL, id);
}

DWORD WINAPI FakeEnumEntries(LPCSTR, LPCSTR, LPRASENTRYNAMEA out, LPDWORD bytes, LPDWORD count)
{
    const char* names[] = {"Home", "Office"};
    if (*bytes < 2 * sizeof *out)
        return 603;
    for (int i = 0; i < 2; ++i)
        lstrcpyA(out[i].szEntryName, names[i]);
    *count = 2;
    return 0;
}

DWORD WINAPI FakeGetParams(LPCSTR, LPRASDIALPARAMSA p, LPBOOL hasPassword)
{
    lstrcpyA(p->szUserName, "dialuser");
    p->szPhoneNumber[0] = 0;  // the entry's own number
    *hasPassword = FALSE;
    return 0;
}

DWORD WINAPI FakeSetParams(LPCSTR, LPRASDIALPARAMSA, BOOL)
{
    return 0;
}

DWORD WINAPI FakeDial(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID notifier, LPHRASCONN link)
{
    g_dialler->notifier = reinterpret_cast<RASDIALFUNC>(notifier);
    *link = reinterpret_cast<HRASCONN>(kLink);
    ::SetTimer(NULL, 0, 60, ReportNextState);
    return 0;
}

DWORD WINAPI FakeHangUp(HRASCONN link)
{
    g_dialler->hungUp.push_back(reinterpret_cast<uintptr_t>(link));
    g_dialler->connected = false;
    return 0;
}

DWORD WINAPI FakeErrorString(UINT, LPSTR text, DWORD)
{
    text[0] = 0;
    return 0;
}

DWORD WINAPI FakeEnumConnections(LPRASCONNA, LPDWORD, LPDWORD count)
{
    *count = 0;
    return 0;
}

DWORD WINAPI FakeConnectStatus(HRASCONN link, LPRASCONNSTATUSA status)
{
    if (reinterpret_cast<uintptr_t>(link) != kLink)
        return ERROR_INVALID_HANDLE;
    status->rasconnstate = g_dialler->connected ? RASCS_Connected : RASCS_Disconnected;
    return 0;
}

template <typename F>
FARPROC AsProc(F* function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

class DialUpRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SiteCommonInfo info = {};
        info.mainLogin[0] = 1;
        CommSiteSettings& settings = LibrarySiteSettings();
        ASSERT_TRUE(settings.WriteSiteCommonInfo(&info, LibraryCommIni().c_str()));
        settings.ReadSiteCommonInfo(&info, LibraryCommIni().c_str());  // binds the system's library first
        saved_ = g_dialUp;
        g_dialUp = DialUpFunctions{AsProc(FakeEnumEntries), AsProc(FakeGetParams), AsProc(FakeSetParams),
                                   AsProc(FakeDial),        AsProc(FakeHangUp),    AsProc(FakeErrorString),
                                   AsProc(FakeEnumConnections), AsProc(FakeConnectStatus)};
        g_dialler = &dialler_;
        LibraryDialUpLink() = nullptr;
    }
    void TearDown() override
    {
        LibraryDialUpLink() = nullptr;
        g_dialler = nullptr;
        g_dialUp = saved_;
    }
    // The advanced page: dial up with "Office".
    void ChooseDialUp()
    {
        {
            ModalStep choose(1003, [](HWND sheet) {
                HWND box = FindControl(sheet, 1003);
                HWND page = ::GetParent(box);
                ::CheckDlgButton(page, 1003, BST_CHECKED);
                ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), reinterpret_cast<LPARAM>(box));
                ::SendDlgItemMessageA(page, 1005, CB_SETCURSEL, 1, 0);
                ::PostMessageA(sheet, WM_COMMAND, IDOK, 0);
            });
            ASSERT_EQ(GetCommManager().SetCommOptions(nullptr, window_.Handle(), nullptr, 0x10, 0), 1);
        }
        SiteCommonInfo stored = {};
        LibrarySiteSettings().ReadSiteCommonInfo(&stored, LibraryCommIni().c_str());
        ASSERT_EQ(stored.useDialUp, 1);
        ASSERT_STREQ(stored.dialEntry, "Office");
    }
    int Connect()
    {
        // The dial prompt: the dialog with the phone number's edit.
        ModalStep prompt(1006, [this](HWND dialog) {
            promptEntry_ = ItemText(dialog, 1000);
            promptPhone_ = ItemText(dialog, 1006);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        ConnectInfo info = {};
        lstrcpyA(info.host, "127.0.0.1");
        info.port = server_.Port();
        info.notifyWindow = static_cast<uint32_t>(HandleToLong(window_.Handle()));
        info.serverKind = 258;
        info.handleVariable = &handle_;
        return GetCommManager().Connect(&info, 0, nullptr, nullptr, 0);
    }

    DialUpFunctions saved_ = {};
    Dialler dialler_;
    LoopbackServer server_;
    NoticeWindow window_;
    uint32_t handle_ = 0;
    std::string promptEntry_, promptPhone_;
};

TEST_F(DialUpRoad, ChosenEntryIsDialledShownAndOfferedForHangUp)
{
    ChooseDialUp();
    dialler_.states = {RASCS_OpenPort, RASCS_PortOpened, RASCS_Authenticate, RASCS_LogonNetwork, RASCS_Connected};
    ASSERT_EQ(Connect(), 1);
    EXPECT_EQ(promptEntry_, "Office");
    EXPECT_EQ(promptPhone_, "<缺省号码>");
    EXPECT_EQ(dialler_.shownTexts,
              (std::vector<std::string>{"正在初始化...", "正在拨号...", "检验用户名及口令...", "正在进行网络登录..."}));
    EXPECT_EQ(LibraryDialUpLink(), reinterpret_cast<HRASCONN>(kLink));
    EXPECT_TRUE(dialler_.hungUp.empty()) << "a connected link stays";

    std::string hangUpCaption;
    {
        ModalStep hangUp([] { return FindShownDialog(); }, [&](HWND dialog) {
            char caption[64] = {};
            ::GetWindowTextA(dialog, caption, sizeof caption);
            hangUpCaption = caption;
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        GetCommManager().Disconnect(handle_);
    }
    EXPECT_EQ(hangUpCaption, "拨号网络");
    EXPECT_EQ(dialler_.hungUp, std::vector<uintptr_t>{kLink});
}

TEST_F(DialUpRoad, DisconnectedWhileDiallingFailsTheConnect)
{
    ChooseDialUp();
    dialler_.states = {RASCS_OpenPort, RASCS_Disconnected};
    handle_ = 0;
    EXPECT_EQ(Connect(), 0);
    EXPECT_EQ(handle_, 0u);
    EXPECT_EQ(dialler_.shownTexts, std::vector<std::string>{"正在初始化..."});
    EXPECT_EQ(LibraryDialUpLink(), nullptr);
}

} // namespace
