// The site dialog of the settings pages, run modally against a Communication.ini of the test's
// own: the order of its checks, the section name it hands back and the duplicate-name rule.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commlib/DlgSiteInfo.h"
#include "commlib/tests/ModalStep.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

class TestSiteInfo : public CDlgSiteInfo
{
public:
    using CDlgSiteInfo::CDlgSiteInfo;
    std::vector<std::string> messages;

protected:
    void ShowMessage(const char* text, const char* caption, UINT flags) override
    {
        const char* icon = (flags & MB_ICONMASK) == MB_ICONWARNING ? " (!)" : "";
        messages.push_back(std::string(caption) + ": " + text + icon);
    }
};

class SiteInfoDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = folder.File("Communication.ini");
        ConnectInfo site = {};
        lstrcpyA(site.siteName, "行情-Exist");
        lstrcpyA(site.host, "127.0.0.1");
        site.port = 7709;
        ASSERT_TRUE(settings.WriteSiteRecord("行情-Exist", &site, ini.c_str()));
    }

    MarketTempFolder folder;
    std::string ini;
    CommSiteSettings settings;
};

TEST_F(SiteInfoDialog, ChecksInOrderAndNamesTheSection)
{
    struct Row {
        int mode;
        int kind;
        const char* openName;
        const char* name;
        const char* host;
        const char* port;
        const char* message;  // null: accepted
        const char* section;
    };
    const Row rows[] = {
        {1, 1, "", "本机", "127.0.0.1", "9988", nullptr, "行情-本机"},
        // The port is looked at before the name.
        {1, 1, "", "", "h", "0", "提示: 请输入端口!", nullptr},
        {1, 1, "", "", "h", "", "提示: 请输入端口!", nullptr},
        {1, 1, "", "n", "h", "65536", "提示: 请输入端口!", nullptr},
        {1, 1, "", "", "h", "80", "提示: 请输入名称!", nullptr},
        {1, 1, "", "[]", "h", "80", "提示: 请输入名称!", nullptr},
        {1, 1, "", "[a]", "h", "80", nullptr, "行情-a"},
        {1, 1, "", "n", "", "80", "提示: 请输入地址!", nullptr},
        {1, 1, "", "n", "h\r\nx", "80", "提示: 请输入地址!", nullptr},
        {1, 1, "", "exist", "h", "80", "提示: 名称已经存在! (!)", nullptr},
        {1, 2, "", "exist", "h", "80", nullptr, "期货-exist"},
        {3, 1, "Exist", "EXIST", "h", "80", nullptr, "行情-EXIST"},
        {3, 1, "Other", "exist", "h", "80", "提示: 名称已经存在! (!)", nullptr},
    };
    for (const Row& row : rows) {
        TestSiteInfo dialog(nullptr, row.mode, static_cast<uint8_t>(row.kind));
        dialog.m_commIni = ini.c_str();
        dialog.m_strName = row.openName;
        dialog.m_strOpenName = row.openName;
        bool stayedOpen = false;
        INT_PTR result = 0;
        {
            ModalStep step(1083, [&](HWND window) {
                ::SetDlgItemTextA(window, 1036, row.name);
                ::SetDlgItemTextA(window, 1068, row.host);
                ::SetDlgItemTextA(window, 1069, row.port);
                ::SendMessageA(window, WM_COMMAND, IDOK, 0);
                stayedOpen = ::IsWindow(window) && ::IsWindowVisible(window);
                if (stayedOpen)
                    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
            });
            result = dialog.DoModal();
        }
        const std::string label = std::string(row.name) + " " + row.port;
        if (row.message) {
            EXPECT_TRUE(stayedOpen) << label;
            EXPECT_EQ(result, IDCANCEL) << label;
            ASSERT_EQ(dialog.messages.size(), 1u) << label;
            EXPECT_EQ(dialog.messages[0], row.message) << label;
        } else {
            EXPECT_FALSE(stayedOpen) << label;
            EXPECT_EQ(result, IDOK) << label;
            EXPECT_TRUE(dialog.messages.empty()) << label;
            EXPECT_STREQ(dialog.m_strName, row.section) << label;
            EXPECT_EQ(dialog.m_nPort, atoi(row.port)) << label;
        }
    }
}

TEST_F(SiteInfoDialog, CarrierListAndHiddenFields)
{
    TestSiteInfo dialog(nullptr, CDlgSiteInfo::kModeAdd, 1);
    dialog.m_commIni = ini.c_str();
    dialog.m_nCarrier = 5;  // out of range: the first carrier
    dialog.m_strUserId = "user";
    dialog.m_strPassword = "secret";
    dialog.m_nSavePassword = 1;
    std::vector<std::string> carriers;
    bool hidden = false;
    {
        ModalStep step(1083, [&](HWND window) {
            HWND list = ::GetDlgItem(window, 11036);
            char text[32];
            for (int i = 0; i < ::SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
                ::SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                carriers.push_back(text);
            }
            EXPECT_EQ(::SendMessageA(list, CB_GETCURSEL, 0, 0), 0);
            hidden = !::IsWindowVisible(::GetDlgItem(window, 1083)) && !::IsWindowVisible(::GetDlgItem(window, 1016)) &&
                     !::IsWindowVisible(list) && ::IsWindowVisible(::GetDlgItem(window, 1036));
            ::SendMessageA(list, CB_SETCURSEL, 2, 0);
            ::SetDlgItemTextA(window, 1036, "n");
            ::SetDlgItemTextA(window, 1068, "h");
            ::SetDlgItemTextA(window, 1069, "1");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(carriers, (std::vector<std::string>{"电信宽带", "网通宽带", "其他"}));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(dialog.m_nCarrier, 2);
    EXPECT_STREQ(dialog.m_strUserId, "user");
    EXPECT_STREQ(dialog.m_strPassword, "secret");
    EXPECT_EQ(dialog.m_nSavePassword, 1);
}

}  // namespace
