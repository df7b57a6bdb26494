// The advanced page "高级设置" in the sheet that VelSetCommOptions opens for codes 0x10 and
// 0x02: its boxes and their enabling, the browser's choice, the phone-book entries from a
// fake enumeration, and what reaches Communication.ini.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <ras.h>

#include <functional>
#include <string>
#include <vector>

#include "commlib/CommManager.h"
#include "commlib/CommOptionsSheet.h"
#include "commlib/LinkwireGlobals.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/PrivateUserKey.h"
#include "LibraryProfile.h"
#include "ModalStep.h"

namespace {

const std::string& CommIni()
{
    return LibraryCommIni();
}

// Stands in for the system's phone-book enumeration and ignores the reserved and phone-book
// arguments. The blanks around " Beta " are deliberate test data: the tests check that the name is
// listed and stored with them, yet still found by a trimmed comparison.
DWORD WINAPI FakeEnumEntries(LPCSTR, LPCSTR, LPRASENTRYNAMEA entries, LPDWORD bytes, LPDWORD count)
{
    const char* names[] = {"Alpha", " Beta ", "Gamma"};
    // Nothing is written to the two counts on this path, so a caller only gets the names once it
    // brings room for three entries.
    if (*bytes < 3 * sizeof(RASENTRYNAMEA))
        return 603;  // the buffer is too small
    for (int i = 0; i < 3; ++i) {
        // Every entry, not just the first, has to arrive with dwSize already set.
        EXPECT_EQ(entries[i].dwSize, 532u);
        lstrcpyA(entries[i].szEntryName, names[i]);
    }
    *bytes = 3 * sizeof(RASENTRYNAMEA);
    *count = 3;
    return 0;
}

// Holds bare window handles, so a view is good only while its sheet is open. Copies are harmless
// because nothing is owned.
struct PageView
{
    HWND sheet = nullptr, page = nullptr;
    // The controls are children of the page, not of the sheet, so lookups by number have to start
    // from the page.
    HWND Item(int id) const { return ::GetDlgItem(page, id); }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    bool Ticked(int id) const { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; }
    bool Visible(int id) const { return ::IsWindowVisible(Item(id)) != FALSE; }
    // CheckDlgButton changes the mark without notifying the page, so the click is sent by hand to
    // make the page's handler run. It is sent rather than posted, so the enabling it causes can be
    // checked as soon as this returns.
    void Set(int id, bool on) const
    {
        ::CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    }
    std::string Selected(int id) const
    {
        char text[200] = {};
        const LRESULT sel = ::SendMessageA(Item(id), CB_GETCURSEL, 0, 0);
        // With nothing selected CB_GETCURSEL gives -1, and the zeroed buffer then yields an empty
        // string.
        if (sel >= 0)
            ::SendMessageA(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
        return text;
    }
    int Count(int id) const { return static_cast<int>(::SendMessageA(Item(id), CB_GETCOUNT, 0, 0)); }
};

// Finds the page through box 1011, whose parent it is. If the box is missing the page stays null,
// and the lookups made through the view then find no control.
PageView ViewOf(HWND sheet)
{
    PageView view;
    view.sheet = sheet;
    HWND box = FindControl(sheet, 1011);
    view.page = box ? ::GetParent(box) : nullptr;
    return view;
}

// Under a current-user key of this program's own: in the prefix's, the proxy would be what
// another program's web transfers take.
class RegistryValues
{
public:
    RegistryValues()
    {
        // The private key has to be in force before the two keys below are created, because both
        // are opened under HKEY_CURRENT_USER.
        EXPECT_TRUE(user_.Active());
        const char* settings = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
        ::RegCreateKeyExA(HKEY_CURRENT_USER, settings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &internet_, nullptr);
        ::RegCreateKeyExA(HKEY_CURRENT_USER, "RemoteAccess", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &remote_, nullptr);
        SetNumber("EnableAutodial", 1);
        SetNumber("NoNetAutodial", 0);
        SetNumber("ProxyEnable", 1);
        ::RegSetValueExA(internet_, "ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>("127.0.0.1:8080"), 15);
        ::RegSetValueExA(remote_, "InternetProfile", 0, REG_SZ, reinterpret_cast<const BYTE*>("Gam"), 4);
    }
    ~RegistryValues()
    {
        // The values are removed while the handles are still open; the keys themselves stay.
        for (const char* name : {"EnableAutodial", "NoNetAutodial", "ProxyEnable", "ProxyServer"})
            ::RegDeleteValueA(internet_, name);
        ::RegDeleteValueA(remote_, "InternetProfile");
        ::RegCloseKey(internet_);
        ::RegCloseKey(remote_);
    }

private:
    void SetNumber(const char* name, DWORD value)
    {
        ::RegSetValueExA(internet_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    // Declared before the handles, so it is constructed first and destroyed last: the destructor
    // body deletes the values and closes both keys before the private key goes.
    PrivateUserKey user_;
    HKEY internet_ = nullptr, remote_ = nullptr;
};

class AdvancedPageTest : public ::testing::Test
{
protected:
    // Each test starts from a file holding just this record. Fields not named here stay zero,
    // among them the browser and proxy switches, so the page opens with 1011 and 1010 clear.
    void SetUp() override
    {
        ::DeleteFileA(CommIni().c_str());
        SiteCommonInfo info = {};
        info.useDialUp = 1;
        // A name FakeEnumEntries does not list, so the page has to cope with a stored entry that
        // no longer exists.
        lstrcpyA(info.dialEntry, "gone");
        info.autoReconnect = 1;
        info.fastestOnReconnect = 1;
        info.unifiedLogin = 1;
        info.carrier = 1;
        info.mainLogin[0] = 1;
        CommSiteSettings settings;
        ASSERT_TRUE(settings.WriteSiteCommonInfo(&info, CommIni().c_str()));
        // The library's settings bind the system's dial-up library on their first read;
        // the fake goes in after that.
        SiteCommonInfo scratch = {};
        LibrarySiteSettings().ReadSiteCommonInfo(&scratch, CommIni().c_str());
        owner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // Taken after the read above, so what TearDown restores is the table already bound to the
        // system's library. Saved any earlier, it could be an unbound one.
        saved = g_dialUp;
    }
    void TearDown() override
    {
        // The table is global, so a fake left in it would reach whatever test runs next.
        g_dialUp = saved;
        ::DestroyWindow(owner);
    }
    SiteCommonInfo Stored()
    {
        // Through the library's object: a fresh one's read would bind the system's library
        // over the fake.
        SiteCommonInfo info = {};
        LibrarySiteSettings().ReadSiteCommonInfo(&info, CommIni().c_str());
        return info;
    }
    // Opens the sheet, runs the step inside it and closes it with OK, returning what
    // SetCommOptions returns. The hook has to exist before the call, since a modal sheet does not
    // return until it is closed. IDOK is posted, not sent, so the step and its hook finish before
    // the sheet starts to close.
    int Run(int code, const std::function<void(const PageView&)>& step)
    {
        ModalStep inSheet(1011, [step](HWND sheet) {
            step(ViewOf(sheet));
            ::PostMessageA(sheet, WM_COMMAND, IDOK, 0);
        });
        return GetCommManager().SetCommOptions(nullptr, owner, nullptr, code, 0);
    }
    HWND owner = nullptr;
    DialUpFunctions saved = {};
};

TEST_F(AdvancedPageTest, BoxesEnableTheirControlsAndLeavingStoresTheEntry)
{
    // The table keeps an untyped FARPROC, so the compiler cannot check the fake's signature; it
    // must match the real function by hand. It has to be set after SetUp's read and before the
    // sheet opens.
    g_dialUp.enumEntries = reinterpret_cast<FARPROC>(reinterpret_cast<void*>(FakeEnumEntries));
    RegistryValues browser;
    // Expectations inside the step count only if the step runs. This flag catches a sheet that
    // never reached it.
    bool seen = false;
    std::string caption;
    EXPECT_EQ(Run(0x10, [&](const PageView& v) {
        seen = true;
        char text[64] = {};
        ::GetWindowTextA(v.sheet, text, sizeof text);
        caption = text;
        EXPECT_EQ(v.Count(1005), 3);
        EXPECT_EQ(v.Selected(1005), "Alpha") << "a stored name not listed selects the first";
        EXPECT_TRUE(v.Enabled(1005));
        // 1015 follows box 1010, which is clear because the stored record has useDefaultProxy at
        // zero.
        EXPECT_FALSE(v.Enabled(1015));
        for (int hidden : {11006, 11035, 11036, 11037})
            EXPECT_FALSE(v.Visible(hidden)) << hidden;
        // The box is hidden yet still filled and set from the stored carrier, 1.
        EXPECT_EQ(v.Selected(11036), "网通宽带");

        // Following the browser locks the page's own controls and shows the browser's values in
        // them.
        v.Set(1011, true);
        for (int id : {1003, 1010, 1005, 1015})
            EXPECT_FALSE(v.Enabled(id)) << id;
        EXPECT_TRUE(v.Ticked(1003)) << "the browser dials";
        EXPECT_TRUE(v.Ticked(1010)) << "the browser uses a proxy";
        // The registry says "Gam", which is not a listed name, so finding "Gamma" takes a looser
        // comparison than equality.
        EXPECT_EQ(v.Selected(1005), "Gamma") << "the browser's connection";
        // Unticking gives the controls back but keeps the browser's values in them. 1010 is
        // therefore still ticked, which is why 1015 is enabled now although it was disabled at the
        // start.
        v.Set(1011, false);
        EXPECT_TRUE(v.Enabled(1003));
        EXPECT_TRUE(v.Enabled(1010));
        EXPECT_TRUE(v.Enabled(1005));
        EXPECT_TRUE(v.Enabled(1015));
        v.Set(1010, false);
        EXPECT_FALSE(v.Enabled(1015));

        // Clearing 11005 only disables 11004; its tick stays and is stored as fastestOnReconnect.
        v.Set(11005, false);
        EXPECT_FALSE(v.Enabled(11004));
        EXPECT_TRUE(v.Ticked(11004));
        ::SendMessageA(v.Item(1005), CB_SETCURSEL, 1, 0);
    }), 1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(caption, "通讯设置 [高级设置]");
    const SiteCommonInfo stored = Stored();
    // The second row was selected with CB_SETCURSEL, which sends no notification, so the page has
    // to read the box itself when it is left. The name is stored with its blanks.
    EXPECT_EQ(std::string(stored.dialEntry), " Beta ");
    EXPECT_EQ(stored.useBrowserSettings, 0);
    // 1003 was never clicked: it was ticked from the record and ticked again by the browser's
    // settings, so dialling stays on.
    EXPECT_EQ(stored.useDialUp, 1);
    EXPECT_EQ(stored.useDefaultProxy, 0);
    EXPECT_EQ(stored.autoReconnect, 0);
    EXPECT_EQ(stored.fastestOnReconnect, 1) << "clearing 11005 keeps 11004's value";
    EXPECT_EQ(stored.unifiedLogin, 1);
    EXPECT_EQ(stored.carrier, 1);

    // The stored name matches a listed one trimmed and in any case.
    seen = false;
    EXPECT_EQ(Run(0x02, [&](const PageView& v) {
        seen = true;
        char text[64] = {};
        ::GetWindowTextA(v.sheet, text, sizeof text);
        // Code 0x02 opens the sheet with the plain caption, without the page's name that 0x10
        // adds.
        EXPECT_STREQ(text, "通讯设置");
        EXPECT_EQ(v.Selected(1005), " Beta ");
    }), 1);
    EXPECT_TRUE(seen);
}

TEST_F(AdvancedPageTest, WithoutTheEnumerationTheListIsEmptyAndTheNameStays)
{
    // A null pointer is how the table looks when the function could not be found. The box is then
    // empty, and leaving with OK must not overwrite the stored name with an empty one.
    g_dialUp.enumEntries = nullptr;
    bool seen = false;
    EXPECT_EQ(Run(0x10, [&](const PageView& v) {
        seen = true;
        EXPECT_EQ(v.Count(1005), 0);
    }), 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(std::string(Stored().dialEntry), "gone");
}

} // namespace
