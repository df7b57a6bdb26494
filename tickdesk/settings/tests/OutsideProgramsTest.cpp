// The page "外部程序" in the frame's sheet over a temporary application profile: the rows it
// edits, the bytes it saves (one copy and one move of the profile), the menu items and entries
// the frame reads back, the trading client's search and the registry values for outside
// trading clients, and random values through the readers.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/OutsideProgramEntries.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/pageviews/TradingEntryLabel.h"
#include "tickdesk/settings/ClientRegistryInfo.h"
#include "tickdesk/settings/DlgAddExpPro.h"
#include "tickdesk/settings/SettingsServices.h"
#include "tickdesk/settings/SystemSetProSheet.h"
#include "tickdesk/settings/TradingClient.h"
#include "SettingsTestSupport.h"

namespace {

class OutsideProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("OutsidePrograms");
        app->SetProfileNameOnce(Profile().c_str());
        InstallSettingsServices();
        SetSettingsSheetRunner([this](CSystemSetProSheet& sheet) -> INT_PTR {
            if (!sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE))
                return -1;
            auto* page = dynamic_cast<CDlgAddExpPro*>(sheet.GetActivePage());
            EXPECT_NE(page, nullptr);
            if (page != nullptr && onPage)
                onPage(*page);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetSettingsSheetRunner(nullptr);
        ProfileWriteAside::SetFailureHook(nullptr);
        delete app;
        SetModuleFolder("");
    }
    std::string Profile() const { return folder.Path() + "App.ini"; }
    void Run() { GetSettingsDialogServices().RunSystemSettingsSheet(nullptr, 10020); }
    static std::vector<std::string> Rows(CDlgAddExpPro& page)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < page.m_list.GetCount(); ++i) {
            CString text;
            page.m_list.GetText(i, text);
            rows.emplace_back(text.GetString());
        }
        return rows;
    }
    static void Type(CDlgAddExpPro& page, int id, const char* text)
    {
        ::SetWindowTextA(::GetDlgItem(page.m_hWnd, id), text);  // EN_CHANGE follows
    }
    static void Click(CDlgAddExpPro& page, int id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // A new row with a title and a command line, as the user types them.
    static void AddRow(CDlgAddExpPro& page, const char* title, const char* command)
    {
        Click(page, CDlgAddExpPro::kAdd);
        Type(page, CDlgAddExpPro::kTitle, title);
        Type(page, CDlgAddExpPro::kCommandLine, command);
    }
    static std::vector<std::string> MenuItems(HMENU menu)
    {
        std::vector<std::string> items;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[256] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            items.push_back(std::to_string(::GetMenuItemID(menu, i)) + "=" + text);
        }
        return items;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    std::function<void(CDlgAddExpPro&)> onPage;
};

}  // namespace

TEST_F(OutsideProgramsTest, ThePageEditsRowsAndSavesBothSections)
{
    std::string refused;
    onPage = [&](CDlgAddExpPro& page) {
        AddRow(page, "记事本", "C:/windows/notepad.exe");
        EXPECT_EQ(Rows(page), (std::vector<std::string>{"记事本"})) << "the title renames the row at once";
        AddRow(page, "接口", "C:\\zq\\plugin.DLL");
        EXPECT_EQ(page.GetRowEntry(1)->option & 0x30, 0) << "a library is no program";
        EXPECT_EQ(page.GetRowEntry(0)->option & 0x30, 0x30);
        Type(page, CDlgAddExpPro::kParameters, "-p 7");
        Click(page, CDlgAddExpPro::kAdd);  // left without a command line: kept, not written
        AddRow(page, "计算器", "calc.exe");
        EXPECT_EQ(Rows(page), (std::vector<std::string>{"记事本", "接口", "[无标题]", "计算器"}));
        for (int i = 4; i < 11; ++i)
            AddRow(page, ("程序" + std::to_string(i)).c_str(), "C:\\p\\x.exe");
        {
            ModalCloser closer("提示", [&](HWND box) {
                char text[256] = "";
                ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                refused = text;
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
            });
            Click(page, CDlgAddExpPro::kAdd);
        }
        EXPECT_EQ(page.m_list.GetCount(), 11) << "a twelfth is refused";
        // Moving the fourth row up swaps it with the third.
        page.m_list.SetCurSel(3);
        page.OnListSelChange();
        Click(page, CDlgAddExpPro::kMoveUp);
        EXPECT_EQ(Rows(page)[2], "计算器");
        page.OnOK();
    };
    Run();
    EXPECT_NE(refused.find("最多只可以定义11条！"), std::string::npos) << refused;
    const std::string bytes = MarketTempFolder::ReadBytes(Profile());
    const std::string expected =
        "[外部程序]\r\n"
        "29112=记事本;C:\\windows\\notepad.exe;无;无;C:\\windows\\;48\r\n"
        "29113=接口;C:\\zq\\plugin.DLL;-p 7;无;C:\\zq\\;0\r\n"
        "29114=计算器;calc.exe;无;无;无;48\r\n"
        "29115=程序4;C:\\p\\x.exe;无;无;C:\\p\\;48\r\n";
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    EXPECT_NE(bytes.find("[外部委托设置]\r\n29112=记事本;xiadan;C:\\windows\\notepad.exe;无;无;C:\\windows\\;48\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("29121=程序10;xiadan;C:\\p\\x.exe;无;无;C:\\p\\;48"), std::string::npos);
    EXPECT_EQ(bytes.find("[无标题]"), std::string::npos) << "the row without a command line is not written";
    // The trading menus of the tabs and the frame show the title, not the key.
    char trading[256] = "";
    ::GetPrivateProfileStringA("外部委托设置", "29113", "", trading, sizeof trading, Profile().c_str());
    EXPECT_STREQ(TradingEntryLabel("29113", trading), "接口");
    EXPECT_STREQ(TradingEntryLabel("旧标题", ""), "旧标题");

    // The menu lists the titles from 29112 on; the page opens on them again in that order.
    HMENU menu = ::CreatePopupMenu();
    EXPECT_EQ(AppendOutsideProgramMenu(menu), 10);
    const std::vector<std::string> items = MenuItems(menu);
    EXPECT_EQ(items.front(), "29112=记事本");
    EXPECT_EQ(items[2], "29114=计算器");
    EXPECT_EQ(items.back(), "29121=程序10");
    ::DestroyMenu(menu);
    ExternalProgramEntry second;
    EXPECT_STREQ(GetOutsideProgramEntry(29113, second), "接口");
    EXPECT_STREQ(second.parameters, "-p 7");
    EXPECT_STREQ(GetOutsideProgramEntry(29111, second), "");
    onPage = [&](CDlgAddExpPro& page) {
        EXPECT_EQ(Rows(page).size(), 10u);
        EXPECT_EQ(Rows(page)[1], "接口");
    };
    Run();
}

TEST_F(OutsideProgramsTest, AProfileWrittenUnderTitlesStillGivesMenuItems)
{
    MarketTempFolder::WriteBytes(Profile(),
                                 "[外部程序]\r\n记事本=记事本;notepad.exe;无;无;无;48\r\n隐藏=隐藏;h.exe;无;无;无;50\r\n"
                                 "计算器=计算器;calc.exe;-x;无;无;48\r\n坏=只有一段\r\n");
    HMENU menu = ::CreatePopupMenu();
    EXPECT_EQ(AppendOutsideProgramMenu(menu), 2);
    EXPECT_EQ(MenuItems(menu), (std::vector<std::string>{"29112=记事本", "29114=计算器"})) << "flag 0x02 hides";
    ::DestroyMenu(menu);
    ExternalProgramEntry entry;
    EXPECT_STREQ(GetOutsideProgramEntry(29114, entry), "计算器");
    EXPECT_STREQ(entry.parameters, "-x");
    EXPECT_STREQ(GetOutsideProgramEntry(29115, entry), "") << "one field: no entry";
}

TEST_F(OutsideProgramsTest, AFailedSaveLeavesTheProfileAsItWas)
{
    const std::string before = "[外部程序]\r\n29112=旧;C:\\old.exe;无;无;C:\\;48\r\n[其他]\r\na=1\r\n";
    for (int failAt = 0; failAt < 12; ++failAt) {
        MarketTempFolder::WriteBytes(Profile(), before);
        bool saved = true;
        onPage = [&](CDlgAddExpPro& page) {
            AddRow(page, "新", "C:\\new.exe");
            ProfileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
            saved = page.SaveEntries();
            ProfileWriteAside::SetFailureHook(nullptr);
        };
        Run();
        if (saved)
            break;  // past the last step
        EXPECT_EQ(MarketTempFolder::ReadBytes(Profile()), before) << "failure at step " << failAt;
    }
}

TEST_F(OutsideProgramsTest, TheTradingClientIsFoundByTitleFolderOrRegistry)
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZqInfo\\JyClient");
    MarketTempFolder::WriteBytes(Profile(), "[外部程序]\r\n29112=记事本;n.exe;无;无;无;48\r\n29113=网上交易;C:\\jy\\jy.exe;-u;7;C:\\jy\\;48\r\n");
    ExternalProgramEntry entry;
    EXPECT_EQ(LocateTradingClient(entry), 1);
    EXPECT_STREQ(entry.name, "默认交易委托");
    EXPECT_EQ(entry.option, 3);
    EXPECT_STREQ(entry.programPath, "C:\\jy\\jy.exe");
    EXPECT_STREQ(entry.parameters, "-u");

    MarketTempFolder::WriteBytes(Profile(), "");
    MarketTempFolder::WriteBytes(folder.Path() + "Orderpad.exe", "MZ");
    entry = ExternalProgramEntry();
    EXPECT_EQ(LocateTradingClient(entry), 1);
    EXPECT_EQ(entry.option, 3);
    EXPECT_EQ(std::string(entry.programPath), folder.Path() + "Orderpad.exe");
    ::DeleteFileA((folder.Path() + "Orderpad.exe").c_str());

    // The registry's client only when the user agrees to its path.
    const std::string client = folder.Path() + "jy.exe";
    MarketTempFolder::WriteBytes(client, "MZ");
    HKEY key = NULL;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZqInfo\\JyClient", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(client.c_str()), static_cast<DWORD>(client.size() + 1));
    ::RegSetValueExA(key, "Title", 0, REG_SZ, reinterpret_cast<const BYTE*>("某券商"), 7);
    ::RegCloseKey(key);
    std::vector<std::string> asked;
    bool answer = false;
    SetTradingClientConfirm([&](CWnd*, const CString& path) {
        asked.emplace_back(path.GetString());
        return answer;
    });
    entry = ExternalProgramEntry();
    EXPECT_EQ(LocateTradingClient(entry), 0);
    EXPECT_STREQ(entry.name, "默认交易委托");
    EXPECT_STREQ(entry.programPath, "") << "No leaves the entry's program";
    answer = true;
    EXPECT_EQ(LocateTradingClient(entry), 1);
    EXPECT_EQ(entry.option, 7);
    EXPECT_STREQ(entry.name, "某券商");
    EXPECT_EQ(std::string(entry.programPath), client);
    EXPECT_EQ(asked, (std::vector<std::string>{client, client}));
    // A Name that is no file is never offered.
    ::DeleteFileA(client.c_str());
    entry = ExternalProgramEntry();
    EXPECT_EQ(LocateTradingClient(entry), 0);
    EXPECT_EQ(asked.size(), 2u);
    SetTradingClientConfirm(nullptr);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZqInfo\\JyClient");
}

TEST_F(OutsideProgramsTest, ClientRegistryInfoGoesToNewHqClientElseHqClient)
{
    const auto read = [](const char* path, const char* name) {
        char text[MAX_PATH] = "";
        DWORD size = sizeof text - 1;
        HKEY key = NULL;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::string("(no key)");
        const LONG got = ::RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        ::RegCloseKey(key);
        text[sizeof text - 1] = '\0';
        return got == ERROR_SUCCESS ? std::string(text) : std::string("(none)");
    };
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZqInfo\\NewHqClient");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZqInfo\\HqClient");
    HKEY root = NULL;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZqInfo", 0, nullptr, 0, KEY_WRITE, nullptr, &root, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(root);
    char program[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, program, MAX_PATH);
    EXPECT_EQ(WriteClientRegistryInfo(""), 0) << "no title without a page text";
    EXPECT_EQ(read("Software\\ZqInfo\\HqClient", "Name"), program);
    EXPECT_EQ(read("Software\\ZqInfo\\HqClient", "Title"), "(none)");
    HKEY created = NULL;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZqInfo\\NewHqClient", 0, nullptr, 0, KEY_WRITE, nullptr,
                                &created, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(created);
    EXPECT_EQ(WriteClientRegistryInfo("上证指数"), 1);
    EXPECT_EQ(read("Software\\ZqInfo\\NewHqClient", "Name"), program);
    EXPECT_NE(read("Software\\ZqInfo\\NewHqClient", "Title").find(" - [上证指数]"), std::string::npos);
    EXPECT_NE(read("Software\\ZqInfo\\NewHqClient", "Handle"), "(none)");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZqInfo\\NewHqClient");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZqInfo\\HqClient");
}

TEST(OutsideProgramReaders, RandomValuesNeverGiveMoreThanTenItems)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    CWinApp app("OutsideProgramFuzz");
    const std::string profile = folder.Path() + "Fuzz.ini";
    app.SetProfileNameOnce(profile.c_str());
    std::mt19937 random(166);
    const std::string alphabet = "ab;;;9-\\/:.无标题交易0123456789 ";
    for (int round = 0; round < 300; ++round) {
        std::string ini = "[外部程序]\r\n";
        const int keys = static_cast<int>(random() % 16);
        for (int k = 0; k < keys; ++k) {
            std::string value;
            const int length = static_cast<int>(random() % (round % 10 == 0 ? 3000 : 80));
            for (int i = 0; i < length; ++i)
                value += alphabet[random() % alphabet.size()];
            if (random() % 4 == 0)
                value += ";99999999999999999999";
            const std::string key = random() % 2 ? std::to_string(29110 + random() % 14) : "k" + std::to_string(k);
            ini += key + "=" + value + "\r\n";
        }
        MarketTempFolder::WriteBytes(profile, ini);
        HMENU menu = ::CreatePopupMenu();
        const int added = AppendOutsideProgramMenu(menu);
        ASSERT_LE(added, 10);
        ASSERT_EQ(::GetMenuItemCount(menu), added);
        ::DestroyMenu(menu);
        for (UINT id = 29110; id <= 29124; ++id) {
            ExternalProgramEntry entry;
            const CString title = GetOutsideProgramEntry(id, entry);
            ASSERT_LE(entry.name.GetLength(), 127);
            ASSERT_LE(entry.programPath.GetLength(), MAX_PATH - 1);
            ASSERT_LE(entry.parameters.GetLength(), 2047);
            if (id < 29112 || id > 29122) {
                ASSERT_TRUE(title.IsEmpty());
            }
        }
    }
    SetModuleFolder("");
}
