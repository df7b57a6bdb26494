// The login dialog run modally against a Communication.ini and Peltomark.ini of the test's own:
// the site list and its checks, what OK hands the caller, and the face's control places.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "commlib/PropertyPageLogin.h"
#include "commlib/WebLoginSettings.h"
#include "commlib/tests/ModalStep.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

class TestLogin : public CPropertyPageLogin {
public:
    using CPropertyPageLogin::CPropertyPageLogin;
    std::vector<std::string> messages;

protected:
    void ShowMessage(const char* text) override { messages.push_back(text); }
};

std::string Text(HWND window, int id)
{
    char text[256] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// A plain 24-bit bitmap file of the size.
std::string BitmapFile(int width, int height)
{
    const int row = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + row * height;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(static_cast<size_t>(row * height), '\x40');
    return bytes;
}

class LoginDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        commIni = folder.File("Communication.ini");
        programIni = folder.File("Peltomark.ini");
        record = {};
        record.mainLogin[0] = 1;
    }

    void AddSite(const char* section, const char* host, int port, const char* user = "", const char* password = "")
    {
        ConnectInfo site = {};
        lstrcpyA(site.siteName, section);
        lstrcpyA(site.host, host);
        lstrcpyA(site.userId, user);
        lstrcpyA(site.password, password);
        site.port = static_cast<uint16_t>(port);
        ASSERT_TRUE(settings.WriteSiteRecord(section, &site, commIni.c_str()));
    }

    // Runs the dialog; act sees it open; then OK is pressed and, when it stays open, cancel.
    INT_PTR Run(TestLogin& dialog, const std::function<void(HWND)>& act, bool* stayedOpen)
    {
        INT_PTR result = 0;
        ModalStep step(1068, [&](HWND window) {
            if (act)
                act(window);
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            *stayedOpen = ::IsWindow(window) && ::IsWindowVisible(window);
            if (*stayedOpen)
                ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
        });
        result = dialog.DoModal();
        return result;
    }

    MarketTempFolder folder;
    std::string commIni, programIni;
    CommSiteSettings settings;
    SiteCommonInfo record;
};

TEST_F(LoginDialog, SiteChecksAndWhatOkHandsTheCaller)
{
    struct Row {
        const char* name;
        std::vector<const char*> sites;  // sections of 行情, host 127.0.0.1, port 7700 + index
        const char* current;
        const char* message;  // null: OK taken
        const char* siteName;
        int port;
    };
    const Row rows[] = {
        {"empty file", {}, "", "必须添加一个地址！", nullptr, 0},
        {"no match", {"行情-甲", "行情-乙"}, "行情-丙", "必须选择一个地址！", nullptr, 0},
        {"paren name", {"行情-A(1)"}, "行情-A(1)", "必须添加一个地址！", nullptr, 0},
        {"current", {"行情-甲", "行情-本机"}, "行情-本机", nullptr, "行情-本机", 7701},
    };
    for (const Row& row : rows) {
        ::DeleteFileA(commIni.c_str());
        for (size_t i = 0; i < row.sites.size(); ++i)
            AddSite(row.sites[i], "127.0.0.1", 7700 + static_cast<int>(i));
        lstrcpyA(record.currentSite[0], row.current);
        ConnectInfo caller = {};
        TestLogin dialog(record, settings, commIni.c_str(), programIni.c_str());
        dialog.m_pCaller = &caller;
        bool stayedOpen = false;
        const INT_PTR result = Run(dialog, [](HWND window) {
            ::SetDlgItemTextA(window, 1007, "demo");
            ::SetDlgItemTextA(window, 1008, "secret");
        }, &stayedOpen);
        if (row.message) {
            EXPECT_TRUE(stayedOpen) << row.name;
            EXPECT_EQ(result, IDCANCEL) << row.name;
            ASSERT_EQ(dialog.messages.size(), 1u) << row.name;
            EXPECT_EQ(dialog.messages[0], row.message) << row.name;
            EXPECT_EQ(caller.port, 0) << row.name;
        } else {
            EXPECT_EQ(result, IDOK) << row.name;
            EXPECT_TRUE(dialog.messages.empty()) << row.name;
            EXPECT_STREQ(caller.siteName, row.siteName) << row.name;
            EXPECT_STREQ(caller.host, "127.0.0.1") << row.name;
            EXPECT_EQ(caller.port, row.port) << row.name;
            // The site's own login: unified login is off.
            EXPECT_STREQ(caller.userId, "") << row.name;
            EXPECT_STREQ(record.savedUser, "demo") << row.name;
            EXPECT_STREQ(record.savedPassword, "secret") << row.name;
        }
    }
}

TEST_F(LoginDialog, UnifiedLoginAndSelectionStoreTheCurrentSite)
{
    AddSite("行情-甲", "127.0.0.1", 7001, "siteuser", "sitepw");
    AddSite("行情-乙", "127.0.0.1", 7002, "siteuser", "sitepw");
    lstrcpyA(record.currentSite[0], "行情-甲");
    record.unifiedLogin = 1;
    ConnectInfo caller = {};
    TestLogin dialog(record, settings, commIni.c_str(), programIni.c_str());
    dialog.m_pCaller = &caller;
    bool stayedOpen = false;
    const INT_PTR result = Run(dialog, [](HWND window) {
        HWND combo = ::GetDlgItem(window, 1068);
        ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("乙"));
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(1068, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        ::SetDlgItemTextA(window, 1007, std::string(80, 'u').c_str());
        ::SetDlgItemTextA(window, 1008, "typed");
    }, &stayedOpen);
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(caller.port, 7002);
    EXPECT_EQ(std::string(caller.userId), std::string(63, 'u'));
    EXPECT_STREQ(caller.password, "typed");
    SiteCommonInfo stored = {};
    ASSERT_TRUE(settings.ReadSiteCommonInfo(&stored, commIni.c_str()));
    EXPECT_STREQ(stored.currentSite[0], "行情-乙");
}

TEST_F(LoginDialog, AutomaticChoiceDisablesTheListAndDrawsASiteOfTheKind)
{
    AddSite("行情-甲", "127.0.0.1", 7001);
    AddSite("行情-乙", "127.0.0.1", 7002);
    AddSite("期货-丙", "127.0.0.1", 7003);
    lstrcpyA(record.currentSite[0], "行情-甲");
    record.autoSite[0] = 1;
    ConnectInfo caller = {};
    TestLogin dialog(record, settings, commIni.c_str(), programIni.c_str());
    dialog.m_pCaller = &caller;
    bool enabled = true, stayedOpen = false;
    const INT_PTR result = Run(dialog, [&](HWND window) { enabled = ::IsWindowEnabled(::GetDlgItem(window, 1068)); }, &stayedOpen);
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(caller.port == 7001 || caller.port == 7002) << caller.port;
}

TEST_F(LoginDialog, SharedWebAccountIsNotShownWithoutSavedPassword)
{
    AddSite("行情-甲", "127.0.0.1", 7001);
    lstrcpyA(record.currentSite[0], "行情-甲");
    lstrcpyA(record.savedUser, "qqpublic");
    lstrcpyA(record.savedPassword, "shared");
    std::string user = "?", password = "?";
    TestLogin dialog(record, settings, commIni.c_str(), programIni.c_str());
    bool stayedOpen = false;
    Run(dialog, [&](HWND window) {
        user = Text(window, 1007);
        password = Text(window, 1008);
    }, &stayedOpen);
    EXPECT_EQ(user, "");
    EXPECT_EQ(password, "");
}

// 游客: the visitor account of the settings into the saved login, saved, and OK without the site
// choice, so the caller's ConnectInfo stays as it was; without the setting the button does
// nothing and the dialog stays open. The next opening shows that account.
TEST_F(LoginDialog, VisitorLoginEndsWithOkAndLeavesTheCaller)
{
    AddSite("行情-甲", "127.0.0.1", 7001);
    lstrcpyA(record.currentSite[0], "行情-甲");
    for (bool configured : {false, true}) {
        SCOPED_TRACE(configured);
        if (configured)
            ::WritePrivateProfileStringA(kWebLoginSection, "VisitorAccount", "guest", commIni.c_str());
        ConnectInfo caller = {};
        TestLogin dialog(record, settings, commIni.c_str(), programIni.c_str());
        dialog.m_pCaller = &caller;
        bool stayed = false;
        INT_PTR result = 0;
        {
            ModalStep step(1068, [&](HWND window) {
                ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(28638, BN_CLICKED), 0);
                stayed = ::IsWindowVisible(window) != FALSE;
                if (stayed)
                    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
            });
            result = dialog.DoModal();
        }
        EXPECT_EQ(caller.port, 0);
        EXPECT_STREQ(caller.siteName, "");
        if (!configured) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_STREQ(record.savedUser, "");
            continue;
        }
        EXPECT_EQ(result, IDOK);
        EXPECT_STREQ(record.savedUser, "guest");
        EXPECT_STREQ(record.savedPassword, "guest");
        EXPECT_EQ(record.savePassword, 1);
        EXPECT_TRUE(dialog.messages.empty());
        std::string user;
        TestLogin again(record, settings, commIni.c_str(), programIni.c_str());
        bool stayedOpen = false;
        Run(again, [&](HWND window) { user = Text(window, 1007); }, &stayedOpen);
        EXPECT_EQ(user, "guest");
    }
}

TEST_F(LoginDialog, FacePlacesControlsFromThePositionSection)
{
    AddSite("行情-甲", "127.0.0.1", 7001);
    MarketTempFolder::WriteBytes(folder.File("login.bmp"), BitmapFile(400, 250));
    ::WritePrivateProfileStringA("LoginPostionSetting", "Address", "10,20,150,24", programIni.c_str());
    ::WritePrivateProfileStringA("LoginPostionSetting", "User", "10,60,150", programIni.c_str());
    ::WritePrivateProfileStringA("LoginPostionSetting", "PWD", "0,0,0,0", programIni.c_str());
    ::WritePrivateProfileStringA("LoginPostionSetting", "Connect", "200,200,60,20", programIni.c_str());
    TestLogin dialog(record, settings, commIni.c_str(), programIni.c_str());
    RECT client = {}, address = {};
    bool userShown = true, passwordShown = true, connectShown = false, stayedOpen = false;
    Run(dialog, [&](HWND window) {
        ::GetClientRect(window, &client);
        HWND combo = ::GetDlgItem(window, 1068);
        ::GetWindowRect(combo, &address);
        ::MapWindowPoints(NULL, window, reinterpret_cast<POINT*>(&address), 2);
        userShown = ::IsWindowVisible(::GetDlgItem(window, 1007));
        passwordShown = ::IsWindowVisible(::GetDlgItem(window, 1008));
        connectShown = ::IsWindowVisible(::GetDlgItem(window, IDOK));
    }, &stayedOpen);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 250);
    EXPECT_EQ(address.left, 10);
    EXPECT_EQ(address.top, 20);
    EXPECT_EQ(address.right - address.left, 150);
    EXPECT_FALSE(userShown);
    EXPECT_FALSE(passwordShown);
    EXPECT_TRUE(connectShown);
    char value[64];
    ::GetPrivateProfileStringA("LoginPostionSetting", "User", "?", value, sizeof value, programIni.c_str());
    EXPECT_STREQ(value, "");
    ::GetPrivateProfileStringA("LoginPostionSetting", "PWD", "?", value, sizeof value, programIni.c_str());
    EXPECT_STREQ(value, "0,0,0,0");
    // Every key shows in the file, the ones without a control too.
    ::GetPrivateProfileStringA("LoginPostionSetting", "CLOSE", "?", value, sizeof value, programIni.c_str());
    EXPECT_STREQ(value, "");
}

TEST_F(LoginDialog, WithoutFaceTheTemplateLayoutStays)
{
    AddSite("行情-甲", "127.0.0.1", 7001);
    ::WritePrivateProfileStringA("LoginPostionSetting", "User", "1,2", programIni.c_str());
    TestLogin dialog(record, settings, commIni.c_str(), programIni.c_str());
    bool userShown = false, stayedOpen = false;
    RECT client = {};
    Run(dialog, [&](HWND window) {
        userShown = ::IsWindowVisible(::GetDlgItem(window, 1007));
        ::GetClientRect(window, &client);
    }, &stayedOpen);
    EXPECT_TRUE(userShown);
    EXPECT_GT(client.right, 400);  // the template's 504 units, not a picture's size
    char value[64];
    ::GetPrivateProfileStringA("LoginPostionSetting", "User", "?", value, sizeof value, programIni.c_str());
    EXPECT_STREQ(value, "1,2");
}

// Seeded random position values on the face: the dialog opens, a control whose value gives no
// rectangle is hidden (and a value that does not parse is written back empty), one with a
// rectangle stands there; the check box 1009 stays hidden whatever its key says.
TEST_F(LoginDialog, RandomPositionValuesHideWhatGivesNoRectangle)
{
    AddSite("行情-甲", "127.0.0.1", 7001);
    MarketTempFolder::WriteBytes(folder.File("login.bmp"), BitmapFile(500, 300));
    const std::pair<const char*, int> keys[] = {{"Address", 1068}, {"User", 1007},    {"PWD", 1008},
                                                {"Setting", 11025}, {"Connect", IDOK}, {"YouKe", 28638},
                                                {"Cancel", IDCANCEL}, {"MaxSpeed", 11026}, {"RemPwd", 1009},
                                                {"QQLogin", 28640}, {"WeiBoLogin", 28641}};
    const char alphabet[] = "0123456789,,,-x";  // no blanks: the profile reads trim them
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::vector<std::string> values;
        for (const auto& key : keys) {
            std::string value;
            if (random() % 2)
                value = std::to_string(random() % 400) + "," + std::to_string(random() % 250) + "," +
                        std::to_string(random() % 120) + "," + std::to_string(random() % 40);
            else
                for (int n = random() % 14; n > 0; --n)
                    value += alphabet[random() % (sizeof alphabet - 1)];
            values.push_back(value);
            ::WritePrivateProfileStringA("LoginPostionSetting", key.first, value.c_str(), programIni.c_str());
        }
        TestLogin dialog(record, settings, commIni.c_str(), programIni.c_str());
        std::vector<bool> shown;
        std::vector<RECT> places;
        bool stayedOpen = false;
        Run(dialog, [&](HWND window) {
            for (const auto& key : keys) {
                HWND control = ::GetDlgItem(window, key.second);
                shown.push_back(control != nullptr && ::IsWindowVisible(control));
                RECT rect = {};
                ::GetWindowRect(control, &rect);
                ::MapWindowPoints(NULL, window, reinterpret_cast<POINT*>(&rect), 2);
                places.push_back(rect);
            }
        }, &stayedOpen);
        ASSERT_EQ(shown.size(), std::size(keys));
        for (size_t i = 0; i < std::size(keys); ++i) {
            SCOPED_TRACE(keys[i].first + std::string("=") + values[i]);
            RECT want;
            bool valid = false;
            const bool placed = ParseLoginPosition(values[i].c_str(), &want, &valid);
            EXPECT_EQ(shown[i], placed && keys[i].second != 1009);
            if (placed && keys[i].second != 1009) {
                EXPECT_EQ(places[i].left, want.left);
                EXPECT_EQ(places[i].top, want.top);
                EXPECT_EQ(places[i].right, want.right);
                if (keys[i].second != 1068)  // a combo box's height is its drop-down's
                    EXPECT_EQ(places[i].bottom, want.bottom);
            }
            char stored[64] = {};
            ::GetPrivateProfileStringA("LoginPostionSetting", keys[i].first, "?", stored, sizeof stored,
                                       programIni.c_str());
            EXPECT_EQ(std::string(stored), valid ? values[i] : std::string());
        }
    }
}

TEST(LoginPosition, ParsesFourDecimalNumbersOnly)
{
    struct Row {
        const char* value;
        bool valid, placed;
        RECT rect;
    };
    const Row rows[] = {
        {"1,2,3,4", true, true, {1, 2, 4, 6}},
        {"0,0,0,0", true, false, {}},
        {"5,5,-3,4", true, false, {}},
        {"1,2,3", false, false, {}},
        {"1,2,3,4,5", false, false, {}},
        {"a,2,3,4", false, false, {}},
        {"1,2,3,4x", false, false, {}},
        {"", false, false, {}},
        {"99999999999,1,1,1", false, false, {}},
    };
    for (const Row& row : rows) {
        RECT rect;
        bool valid = true;
        EXPECT_EQ(ParseLoginPosition(row.value, &rect, &valid), row.placed) << row.value;
        EXPECT_EQ(valid, row.valid) << row.value;
        EXPECT_TRUE(EqualRect(&rect, &row.rect)) << row.value;
    }
    // Random values: a placed rectangle always has a positive size.
    std::mt19937 random(176);
    const char alphabet[] = "0123456789,-+ x";
    for (int i = 0; i < 2000; ++i) {
        std::string value;
        for (int n = random() % 16; n > 0; --n)
            value += alphabet[random() % (sizeof alphabet - 1)];
        RECT rect;
        bool valid = false;
        if (ParseLoginPosition(value.c_str(), &rect, &valid)) {
            EXPECT_TRUE(valid) << value;
            EXPECT_GT(rect.right, rect.left) << value;
            EXPECT_GT(rect.bottom, rect.top) << value;
        }
    }
}

}  // namespace
