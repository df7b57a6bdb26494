// The dial-up choice of a new connection against a fake dial-up library and a prompt that
// answers as told: nothing is ever dialled for real.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <raserror.h>

#include "commlib/CommManager.h"
#include "commlib/DialUpConnector.h"
#include "commlib/DialUpPrompt.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/ConnectInfo.h"
#include "shared/market/tests/LoopbackServer.h"
#include "shared/market/tests/PrivateUserKey.h"
#include "NoticeWindow.h"

namespace {

// Stands in for the dial-up library with functions that work on one FakeRas through g_ras, and for
// the user with FakePrompt, whose fields hold the answers and count the questions. The connector
// is given both, along with the variable holding the library's own link, so a table row can
// compare that handle before and after. The manager tests go one layer up: they bind the same
// fakes into the global function table and run a whole connect and disconnect. While a fake that
// uses g_ras can be called, g_ras has to point to a living FakeRas.
HRASCONN Handle(uintptr_t v)
{
    return reinterpret_cast<HRASCONN>(v);
}

struct FakeLink
{
    uintptr_t handle;
    const char* entry;
    RASCONNSTATE state;
};

// The phone book and links the fake library reports, and what was done to it.
struct FakeRas
{
    std::vector<std::string> entries;
    std::vector<FakeLink> links;
    std::vector<uintptr_t> hungUp;
    int storeCalls = 0;
    // Holds the third argument of the store call, where TRUE means that the saved password is to
    // be removed.
    BOOL removedPassword = FALSE;
    std::string storedUser;
    std::string storedPassword;
};
// The library's functions carry no context argument, so the fakes can reach the current test's
// data only through a global.
FakeRas* g_ras = nullptr;

DWORD WINAPI FakeEnumEntries(LPCSTR, LPCSTR, LPRASENTRYNAMEA out, LPDWORD bytes, LPDWORD count)
{
    // The caller's buffer size decides how many whole records fit. With room for ten, eleven
    // entries return ERROR_BUFFER_TOO_SMALL and nothing is written, neither a record nor the
    // count.
    DWORD room = *bytes / sizeof *out;
    if (g_ras->entries.size() > room)
        return ERROR_BUFFER_TOO_SMALL;
    for (size_t i = 0; i < g_ras->entries.size(); ++i)
        lstrcpynA(out[i].szEntryName, g_ras->entries[i].c_str(), sizeof out[i].szEntryName);
    *count = static_cast<DWORD>(g_ras->entries.size());
    return 0;
}

DWORD WINAPI FakeGetParams(LPCSTR, LPRASDIALPARAMSA p, LPBOOL hasPassword)
{
    // A fixed account that differs from the prompt's "typed-user" and "typed-pass", so a test can
    // tell what came from the library from what the user entered.
    lstrcpyA(p->szUserName, "saved-user");
    lstrcpyA(p->szPassword, "saved-pass");
    *hasPassword = TRUE;
    return 0;
}

DWORD WINAPI FakeSetParams(LPCSTR, LPRASDIALPARAMSA p, BOOL removePassword)
{
    ++g_ras->storeCalls;
    g_ras->removedPassword = removePassword;
    g_ras->storedUser = p->szUserName;
    g_ras->storedPassword = p->szPassword;
    return 0;
}

DWORD WINAPI FakeDial(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID, LPHRASCONN)
{
    // A direct dial fails the running test at once; the non-zero result also reports the dial as
    // failed to the caller.
    ADD_FAILURE() << "the connector dials only through the prompt";
    return 1;
}

DWORD WINAPI FakeHangUp(HRASCONN link)
{
    // Only notes the handle. The link stays in the list, so a later enumeration would still report
    // it with its old state.
    g_ras->hungUp.push_back(reinterpret_cast<uintptr_t>(link));
    return 0;
}

DWORD WINAPI FakeErrorString(UINT, LPSTR text, DWORD)
{
    text[0] = 0;
    return 0;
}

DWORD WINAPI FakeEnumConnections(LPRASCONNA out, LPDWORD bytes, LPDWORD count)
{
    DWORD room = *bytes / sizeof *out;
    if (g_ras->links.size() > room)
        return ERROR_BUFFER_TOO_SMALL;
    for (size_t i = 0; i < g_ras->links.size(); ++i) {
        out[i].hrasconn = Handle(g_ras->links[i].handle);
        lstrcpynA(out[i].szEntryName, g_ras->links[i].entry, sizeof out[i].szEntryName);
    }
    *count = static_cast<DWORD>(g_ras->links.size());
    return 0;
}

DWORD WINAPI FakeConnectStatus(HRASCONN link, LPRASCONNSTATUSA status)
{
    // The state is looked up by handle, so it can be asked only for links in the list. In the
    // prompt rows 0x77 is the library's own link but is not listed, and a status request for it
    // would get ERROR_INVALID_HANDLE.
    for (const FakeLink& l : g_ras->links) {
        if (Handle(l.handle) == link) {
            status->rasconnstate = l.state;
            return 0;
        }
    }
    return ERROR_INVALID_HANDLE;
}

DialUpApi FakeApi()
{
    // Filled by position: the order here has to be that of the structure's members.
    return DialUpApi{FakeEnumEntries, FakeGetParams, FakeSetParams, FakeDial, FakeHangUp,
                     FakeErrorString, FakeEnumConnections, FakeConnectStatus};
}

// Answers the dial prompt as told and "dials" to a given handle.
class FakePrompt : public DialUpPrompt
{
public:
    bool confirm = false;
    BOOL save = TRUE;
    uintptr_t dialResult = 0;
    bool hangUpAnswer = false;
    int asked = 0;
    int dialled = 0;
    int hangUpAsked = 0;
    std::string askedEntry;
    std::string askedUser;

    bool AskDialParams(RASDIALPARAMSA& params, BOOL& savePassword) override
    {
        ++asked;
        askedEntry = params.szEntryName;
        askedUser = params.szUserName;
        // An answer of no leaves the account and the save choice as they came in; the typed values
        // appear only together with a yes.
        if (confirm) {
            lstrcpyA(params.szUserName, "typed-user");
            lstrcpyA(params.szPassword, "typed-pass");
            savePassword = save;
        }
        return confirm;
    }
    HRASCONN Dial(RASDIALPARAMSA&) override
    {
        ++dialled;
        // A dial that succeeds also enters the link as connected, so that a later status request
        // for the new handle finds it. With a result of 0 nothing is added and the caller gets a
        // null handle.
        if (dialResult && g_ras)
            g_ras->links.push_back({dialResult, "Office", RASCS_Connected});
        return Handle(dialResult);
    }
    bool AskHangUp() override
    {
        ++hangUpAsked;
        return hangUpAnswer;
    }
};

std::string Browser()
{
    return "BrowserNet";
}

std::string NoBrowser()
{
    // The empty name means that the browser does not dial.
    return std::string();
}

TEST(DialUpChoice, EntryComesFromTheCallerTheBrowserOrTheSettings)
{
    struct Case
    {
        const char* what;
        bool withExtra;
        int useBrowser;
        uint8_t settingsBrowser;
        uint8_t settingsDial;
        bool browserDials;
        const char* expected;
    };
    // With extra data only the caller's flag counts, without it only the settings do. In
    // "settings: own entry" the flag is 1 but the settings' browser choice is 0, and the result is
    // still "Own entry". The browser choice also wins over the own entry when the browser does not
    // dial: the name is then empty, with no fallback to "Own entry".
    const Case cases[] = {
        {"extra data, browser flag", true, 1, 0, 1, true, "BrowserNet"},
        {"extra data, browser flag, browser does not dial", true, 1, 0, 1, false, ""},
        {"extra data ignores the settings", true, 0, 1, 1, true, ""},
        {"settings: browser before own entry", false, 0, 1, 1, true, "BrowserNet"},
        {"settings: browser not dialling gives none", false, 0, 1, 1, false, ""},
        {"settings: own entry", false, 1, 0, 1, true, "Own entry"},
        {"settings: nothing", false, 1, 0, 0, true, ""},
    };
    for (const Case& c : cases) {
        SiteCommonInfo settings = {};
        settings.useBrowserSettings = c.settingsBrowser;
        settings.useDialUp = c.settingsDial;
        lstrcpyA(settings.dialEntry, "Own entry");
        EXPECT_EQ(c.expected, ChooseDialEntry(c.withExtra, c.useBrowser, settings,
                                              c.browserDials ? Browser : NoBrowser))
            << c.what;
    }
}

TEST(DialUpChoice, FullSizeEntryFieldStaysWithinTheRecord)
{
    SiteCommonInfo settings = {};
    settings.useDialUp = 1;
    // Fills the field to its last byte and leaves no terminator. A plain string copy would run on
    // into the next member, whose value 1 would become an extra character of the name.
    memset(settings.dialEntry, 'a', sizeof settings.dialEntry);
    settings.useDefaultProxy = 1;  // the byte after the field
    EXPECT_EQ(std::string(sizeof settings.dialEntry, 'a'), ChooseDialEntry(false, 0, settings, Browser));
}

TEST(DialUpConnect, ChoicesOfTheLinkAndThePrompt)
{
    struct Case
    {
        const char* what;
        const char* name;
        std::vector<FakeLink> links;
        bool confirm;
        uintptr_t dialResult;
        uintptr_t ownBefore;
        // True means that the connection may go ahead, not that something was dialled: an entry
        // missing from the phone book and a link already up both give true without a question.
        bool expected;
        int asked;
        int dialled;
        std::vector<uintptr_t> hungUp;
        uintptr_t ownAfter;
    };
    // A half-made link is hung up before the question, so 0x12 is recorded although the answer is
    // no. The library's own old link is hung up only after a yes: 0x77 survives a refusal, but is
    // replaced by 0x50 when the dial succeeds. If the dial yields nothing, the own handle ends as
    // null.
    const Case cases[] = {
        {"not in the phone book", "Elsewhere", {}, true, 0x50, 0, true, 0, 0, {}, 0},
        {"already connected", "Office", {{0x11, "Office", RASCS_Connected}}, true, 0x50, 0, true, 0, 0, {}, 0},
        {"name without case and blanks", "  oFFice ", {{0x11, "Office", RASCS_Connected}}, true, 0x50, 0, true, 0,
         0, {}, 0},
        {"half-made link hung up, then asked", "Office", {{0x12, "Office", RASCS_Authenticate}}, false, 0, 0, false,
         1, 0, {0x12}, 0},
        {"other entries' links do not count", "Office", {{0x13, "Home", RASCS_Connected}}, false, 0, 0, false, 1, 0,
         {}, 0},
        {"prompt answered no", "Office", {}, false, 0x50, 0x77, false, 1, 0, {}, 0x77},
        {"prompt answered yes: own old link hung up, new kept", "Office", {}, true, 0x50, 0x77, true, 1, 1, {0x77},
         0x50},
        {"yes but no link results", "Office", {}, true, 0, 0, false, 1, 1, {}, 0},
    };
    for (const Case& c : cases) {
        FakeRas ras;
        ras.entries = {"Home", "Office"};
        ras.links = c.links;
        g_ras = &ras;
        FakePrompt prompt;
        prompt.confirm = c.confirm;
        prompt.dialResult = c.dialResult;
        // The connector changes this variable itself, which is why it is compared again after the
        // call.
        HRASCONN own = Handle(c.ownBefore);
        DialUpApi api = FakeApi();
        EXPECT_EQ(c.expected, DialUpConnector(api, prompt, own).Prepare(c.name)) << c.what;
        EXPECT_EQ(c.asked, prompt.asked) << c.what;
        EXPECT_EQ(c.dialled, prompt.dialled) << c.what;
        EXPECT_EQ(c.hungUp, ras.hungUp) << c.what;
        EXPECT_EQ(Handle(c.ownAfter), own) << c.what;
        // Without a question the recorded strings stay empty, so they are compared only in the
        // rows that asked.
        if (prompt.asked) {
            EXPECT_EQ("Office", prompt.askedEntry) << c.what;
            EXPECT_EQ("saved-user", prompt.askedUser) << c.what;
        }
        // The typed account is stored only when the user confirmed.
        EXPECT_EQ(c.confirm && c.asked ? 1 : 0, ras.storeCalls) << c.what;
        // The FakeRas of this row dies at the end of the loop body; the pointer must not outlive
        // it.
        g_ras = nullptr;
    }
}

TEST(DialUpConnect, ConfirmedAccountIsStoredWithTheSaveChoice)
{
    for (BOOL save : {TRUE, FALSE}) {
        FakeRas ras;
        ras.entries = {"Office"};
        g_ras = &ras;
        FakePrompt prompt;
        prompt.confirm = true;
        prompt.save = save;
        prompt.dialResult = 0x50;
        HRASCONN own = nullptr;
        DialUpApi api = FakeApi();
        EXPECT_TRUE(DialUpConnector(api, prompt, own).Prepare("Office"));
        EXPECT_EQ(1, ras.storeCalls);
        EXPECT_EQ("typed-user", ras.storedUser);
        EXPECT_EQ("typed-pass", ras.storedPassword);
        // The prompt says "save" while the library's argument says "remove", so the choice arrives
        // inverted: save TRUE is stored with FALSE, save FALSE with TRUE. The typed password is
        // handed over in both cases.
        EXPECT_EQ(save ? FALSE : TRUE, ras.removedPassword);
        g_ras = nullptr;
    }
}

TEST(DialUpConnect, MissingDialUpLibraryConnectsWithoutDialling)
{
    FakePrompt prompt;
    prompt.confirm = true;
    HRASCONN own = nullptr;
    DialUpApi none = {};
    EXPECT_TRUE(DialUpConnector(none, prompt, own).Prepare("Office"));
    DialUpApi partial = FakeApi();
    // One missing function is enough to treat the whole library as absent, although the other
    // seven are there. g_ras is null in this test, so an enumerating fake must not be reached.
    partial.getConnectStatus = nullptr;
    EXPECT_TRUE(DialUpConnector(partial, prompt, own).Prepare("Office"));
    EXPECT_EQ(0, prompt.asked);
    EXPECT_EQ(0, prompt.dialled);
}

TEST(DialUpConnect, PhoneBookOverTenEntriesDialsNothing)
{
    FakeRas ras;
    // The eleventh entry makes the enumeration fail as too large. "Entry0" is in the book and the
    // prompt would say yes, yet no question comes and the connection goes on undialled.
    for (int i = 0; i < 11; ++i)
        ras.entries.push_back("Entry" + std::to_string(i));
    g_ras = &ras;
    FakePrompt prompt;
    prompt.confirm = true;
    HRASCONN own = nullptr;
    DialUpApi api = FakeApi();
    EXPECT_TRUE(DialUpConnector(api, prompt, own).Prepare("Entry0"));
    EXPECT_EQ(0, prompt.asked);
    g_ras = nullptr;
}

TEST(DialUpHangUp, OfferedOnlyForTheLibrarysConnectedLink)
{
    struct Case
    {
        const char* what;
        uintptr_t own;
        RASCONNSTATE state;
        bool answer;
        int asked;
        std::vector<uintptr_t> hungUp;
        uintptr_t ownAfter;
    };
    // The question needs both an own handle and a connected state. Only a yes clears the handle: a
    // link found disconnected keeps its 0x21, as does one the user wants to keep.
    const Case cases[] = {
        {"no link of its own", 0, RASCS_Connected, true, 0, {}, 0},
        {"own link not connected", 0x21, RASCS_Disconnected, true, 0, {}, 0x21},
        {"answered yes", 0x21, RASCS_Connected, true, 1, {0x21}, 0},
        {"answered no", 0x21, RASCS_Connected, false, 1, {}, 0x21},
    };
    for (const Case& c : cases) {
        FakeRas ras;
        ras.links = {{0x21, "Office", c.state}};
        g_ras = &ras;
        FakePrompt prompt;
        prompt.hangUpAnswer = c.answer;
        HRASCONN own = Handle(c.own);
        DialUpApi api = FakeApi();
        DialUpConnector(api, prompt, own).OfferHangUp();
        EXPECT_EQ(c.asked, prompt.hangUpAsked) << c.what;
        EXPECT_EQ(c.hungUp, ras.hungUp) << c.what;
        EXPECT_EQ(Handle(c.ownAfter), own) << c.what;
        g_ras = nullptr;
    }
}

// The manager's connect with the browser's auto-dial entry, the fake library bound in place of
// the real one and the fake prompt answering. The entry is written under a current-user key of
// this program's own: the prefix's is every program's.
class DialUpManagerConnect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before any write: without the private key the values below would land in the real
        // user's settings, and TearDown would delete them there.
        ASSERT_TRUE(user_.Active());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER,
                                                 "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                                                 nullptr, 0, KEY_ALL_ACCESS, nullptr, &settings_, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "RemoteAccess", 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &remote_, nullptr));
        DWORD one = 1, zero = 0;
        RegSetValueExA(settings_, "EnableAutodial", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        RegSetValueExA(settings_, "NoNetAutodial", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
        // Seven bytes are the six letters of "Office" and the terminator, which a REG_SZ value
        // counts in its size.
        RegSetValueExA(remote_, "InternetProfile", 0, REG_SZ, reinterpret_cast<const BYTE*>("Office"), 7);
        // The table is global to the process, so the whole of it is kept and put back in TearDown.
        saved_ = g_dialUp;
        g_dialUp = DialUpFunctions{
            reinterpret_cast<FARPROC>(FakeEnumEntries),     reinterpret_cast<FARPROC>(FakeGetParams),
            reinterpret_cast<FARPROC>(FakeSetParams),       reinterpret_cast<FARPROC>(FakeDial),
            reinterpret_cast<FARPROC>(FakeHangUp),          reinterpret_cast<FARPROC>(FakeErrorString),
            reinterpret_cast<FARPROC>(FakeEnumConnections), reinterpret_cast<FARPROC>(FakeConnectStatus)};
        ras_.entries = {"Office"};
        g_ras = &ras_;
        SetDialUpPrompt(&prompt_);
        // Clears a link that an earlier test may have left, since the manager would otherwise
        // start with an own link to hang up.
        LibraryDialUpLink() = nullptr;
    }
    void TearDown() override
    {
        // The prompt, the fake library and the function table are all reached through globals.
        // They are detached here, while the fixture's members still live, so that later tests do
        // not call into a destroyed object.
        SetDialUpPrompt(nullptr);
        LibraryDialUpLink() = nullptr;
        g_ras = nullptr;
        g_dialUp = saved_;
        RegDeleteValueA(settings_, "EnableAutodial");
        RegDeleteValueA(settings_, "NoNetAutodial");
        RegDeleteValueA(remote_, "InternetProfile");
        RegCloseKey(settings_);
        RegCloseKey(remote_);
    }
    int Connect()
    {
        ConnectInfo info = {};
        strcpy(info.host, "127.0.0.1");
        info.port = server_.Port();
        // Window handles have only 32 significant bits, so the narrowed value still names the same
        // window.
        info.notifyWindow = static_cast<uint32_t>(HandleToLong(window_.Handle()));
        info.serverKind = 258;
        // The manager writes the new connection's handle here. As a member it can still be read
        // after this function returns, and the tests pass it to Disconnect.
        info.handleVariable = &handle_;
        static const char extra[] = "cookie";
        // The size leaves out the terminator: the six bytes of "cookie" are passed.
        return GetCommManager().Connect(&info, 1, nullptr, extra, sizeof extra - 1);
    }
    std::string LastError()
    {
        char text[128] = "";
        GetCommManager().GetLastError(text, sizeof text);
        return text;
    }

    // Declared first, so it is constructed before the other members and destroyed after them, and
    // the private key is in force for the whole life of the fixture.
    PrivateUserKey user_;
    HKEY settings_ = nullptr;
    HKEY remote_ = nullptr;
    DialUpFunctions saved_ = {};
    FakeRas ras_;
    FakePrompt prompt_;
    LoopbackServer server_;
    NoticeWindow window_;
    uint32_t handle_ = 0;
};

TEST_F(DialUpManagerConnect, CancelledOrFailedDialFailsQuietly)
{
    // First the prompt is answered no, then yes with no link resulting.
    for (bool confirm : {false, true}) {
        // The first round asks and stops. The second asks again and dials, but dialResult is still
        // 0, so no link results; hence two questions and one dial in all. Neither round leaves a
        // handle or an error text.
        prompt_.confirm = confirm;
        handle_ = 0;
        EXPECT_EQ(0, Connect()) << confirm;
        EXPECT_EQ(0u, handle_) << confirm;
        EXPECT_EQ("", LastError()) << confirm;
    }
    EXPECT_EQ(2, prompt_.asked);
    EXPECT_EQ(1, prompt_.dialled);
}

TEST_F(DialUpManagerConnect, DialledLinkIsOfferedForHangUpAfterTheRelease)
{
    prompt_.confirm = true;
    prompt_.dialResult = 0x50;
    prompt_.hangUpAnswer = true;
    ASSERT_EQ(1, Connect());
    ASSERT_NE(0u, handle_);
    EXPECT_EQ(Handle(0x50), LibraryDialUpLink());
    // The disconnect brings the question about the link. It can come because the fake prompt
    // listed 0x50 as connected when it dialled; after the yes the library's own link is null
    // again.
    EXPECT_EQ(0, GetCommManager().Disconnect(handle_));
    EXPECT_EQ(1, prompt_.hangUpAsked);
    EXPECT_EQ(std::vector<uintptr_t>{0x50}, ras_.hungUp);
    EXPECT_EQ(nullptr, LibraryDialUpLink());
}

TEST_F(DialUpManagerConnect, ConnectedLinkIsUsedWithoutAsking)
{
    // The link exists before the connect, so it is used but never becomes the library's own: the
    // disconnect then has nothing to offer.
    ras_.links = {{0x31, "Office", RASCS_Connected}};
    ASSERT_EQ(1, Connect());
    EXPECT_EQ(0, prompt_.asked);
    EXPECT_EQ(0, GetCommManager().Disconnect(handle_));
    EXPECT_EQ(0, prompt_.hangUpAsked);  // not the library's own link
    EXPECT_TRUE(ras_.hungUp.empty());
}

} // namespace
