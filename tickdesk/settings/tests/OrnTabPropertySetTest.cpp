// The tab property dialog: a definition read into its three choices, the lists it offers, the
// definition OK builds; and the tab manager's TAB属性 road to it.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "shared/market/MarketTables.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/settings/OrnTabManageSet.h"
#include "tickdesk/settings/OrnTabPropertySet.h"
#include "tickdesk/settings/TabCategories.h"
#include "tickdesk/settings/tests/SettingsTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

Texts Items(HWND combo)
{
    Texts texts;
    const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

std::string Selected(HWND combo)
{
    const LRESULT at = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR)
        return "<none>";
    char text[128] = "";
    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

void Choose(HWND dialog, UINT id, const char* text)
{
    HWND combo = ::GetDlgItem(dialog, id);
    const LRESULT at = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// The fixture's markets, every category offered (a command number and trading minutes).
void RegisterOfferedMarkets()
{
    RegisterFixtureMarkets();
    int command = 27300;
    ForEachMarket([&](MarketType, MarketInfo* market) {
        for (int i = 0; i < UsedCategoryCount(market->block); ++i)
            market->block.commandNumbers[i] = ++command;
        return true;
    });
}

// In the market table's own order.
const Texts kAllCategories{"指数", "A股", "B股", "债券", "基金", "期货", "外汇", "外盘"};
const Texts kCategoryPopups{"", "外汇", "外盘", "期货", "港股", "沪深股票", "排名", "自定义菜单", "市场一级"};

class TabPropertyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
        RegisterOfferedMarkets();
    }
    void TearDown() override
    {
        FreeAllMarkets();
        owner.DestroyWindow();
    }
    CWnd owner;
};

}  // namespace

TEST_F(TabPropertyTest, TheDefinitionPreselectsItsKindCategoryAndPopup)
{
    struct Case {
        const char* definition;
        const char* kind;
        const char* category;
        const char* popup;
        Texts popups;
    } const cases[] = {
        {"82;8100;1101;股票;1", "分类股", "A股", "沪深股票", kCategoryPopups},
        {"82;1", "板块股", "指数", "", {"", "板块"}},  // too short: page kind 200, nothing else
        {"82;300;;自选;40", "自选股", "指数", "自选股", {"", "自选股"}},
        {"82;8100;8100;外汇;10;extra;more", "分类股", "外汇", "外汇", kCategoryPopups},
        {"82;8100;1101,1102;股票;2", "分类股", "指数", "港股", kCategoryPopups},  // a list names no category
        {"82;8100;1FFFFF;股票;99999999999", "分类股", "指数", "", kCategoryPopups},  // beyond 16 bits
        {"82;77;zz;;", "自选股", "指数", "", kCategoryPopups},  // an unknown kind selects the first
    };
    for (const Case& c : cases) {
        OrnTabPropertySet dialog(&owner);
        dialog.m_strName = "沪A";
        dialog.m_strDefinition = c.definition;
        ASSERT_TRUE(dialog.Create(kTabPropertyDialog, &owner));
        HWND wnd = dialog.m_hWnd;
        EXPECT_EQ(Items(::GetDlgItem(wnd, kTabPropertyKind)), (Texts{"自选股", "板块股", "分类股"}));
        EXPECT_EQ(Items(::GetDlgItem(wnd, kTabPropertyCategory)), kAllCategories)
            << "equal names of two markets appear once";
        EXPECT_EQ(Selected(::GetDlgItem(wnd, kTabPropertyKind)), c.kind) << c.definition;
        EXPECT_EQ(Selected(::GetDlgItem(wnd, kTabPropertyCategory)), c.category) << c.definition;
        EXPECT_EQ(Selected(::GetDlgItem(wnd, kTabPropertyPopup)), c.popup) << c.definition;
        EXPECT_EQ(Items(::GetDlgItem(wnd, kTabPropertyPopup)), c.popups) << c.definition;
        char caption[64] = "";
        ::GetWindowTextA(wnd, caption, sizeof caption);
        EXPECT_STREQ(caption, "沪A属性设置");
        dialog.DestroyWindow();
    }
}

TEST_F(TabPropertyTest, ChangingTheKindRefillsThePopups)
{
    OrnTabPropertySet dialog(&owner);
    dialog.m_strName = "x";
    dialog.m_strDefinition = "82;8100;1101;股票;1";
    ASSERT_TRUE(dialog.Create(kTabPropertyDialog, &owner));
    Choose(dialog.m_hWnd, kTabPropertyKind, "自选股");
    EXPECT_EQ(Items(::GetDlgItem(dialog.m_hWnd, kTabPropertyPopup)), (Texts{"", "自选股"}));
    Choose(dialog.m_hWnd, kTabPropertyKind, "板块股");
    EXPECT_EQ(Items(::GetDlgItem(dialog.m_hWnd, kTabPropertyPopup)), (Texts{"", "板块"}));
    dialog.DestroyWindow();
}

TEST_F(TabPropertyTest, OkBuildsTheDefinitionOrStaysOpenWithoutACategory)
{
    struct Case {
        bool markets;
        const char* popup;     // chosen before OK, null to keep
        const char* expected;  // the definition after OK
        bool closes;
    } const cases[] = {
        {true, "外汇", "82;8100;1101;沪A;10;", true},
        {true, "", "82;8100;1101;沪A;", true},  // the empty pop-up adds nothing
        {true, nullptr, "82;8100;1101;沪A;1;", true},
        {false, nullptr, "82;8100;;沪A;", false},  // no market loaded: no category, stays open
    };
    for (const Case& c : cases) {
        if (!c.markets)
            FreeAllMarkets();
        OrnTabPropertySet dialog(&owner);
        dialog.m_strName = "沪A";
        dialog.m_strDefinition = "82;8100;1101;股票;1";
        bool stayedOpen = false;
        ModalCloser act("沪A属性设置", [&](HWND wnd) {
            if (c.popup != nullptr)
                Choose(wnd, kTabPropertyPopup, c.popup);
            ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
            stayedOpen = ::IsWindow(wnd) && ::IsWindowVisible(wnd);
            if (stayedOpen)
                ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
        });
        const INT_PTR result = dialog.DoModal();
        ASSERT_TRUE(act.Acted());
        EXPECT_EQ(result, c.closes ? IDOK : IDCANCEL) << c.expected;
        EXPECT_EQ(stayedOpen, !c.closes) << c.expected;
        EXPECT_STREQ(dialog.m_strDefinition, c.expected);
        if (!c.markets) {
            EXPECT_TRUE(Items(::GetDlgItem(dialog.m_hWnd, kTabPropertyCategory)).empty());
            RegisterOfferedMarkets();
        }
    }
}

TEST(TabDefinitionFieldsTest, RandomDefinitionsParseWithinBounds)
{
    RegisterOfferedMarkets();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    std::mt19937 rng(157);
    const char* pieces[] = {";", ",", "82", "8100", "200", "300", "1101", "FFFFFFFFFFFF", "-", "9999999999", "zz",
                            "=", "[", "]", "甲", "\xB0", " "};
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % std::size(pieces)];
        const CString field(text.c_str());
        MarketType word = 0;
        if (ParseTabWord(field, word)) {
            EXPECT_LE(word, 0xFFFF);
        }
        (void)ParseTabDecimal(field);
        if (round % 50 != 0)
            continue;  // the dialog itself on a sample
        OrnTabPropertySet dialog(&owner);
        dialog.m_strName = "t";
        dialog.m_strDefinition = field;
        ASSERT_TRUE(dialog.Create(kTabPropertyDialog, &owner));
        EXPECT_NE(::SendMessageA(::GetDlgItem(dialog.m_hWnd, kTabPropertyKind), CB_GETCURSEL, 0, 0), CB_ERR) << text;
        EXPECT_NE(::SendMessageA(::GetDlgItem(dialog.m_hWnd, kTabPropertyPopup), CB_GETCURSEL, 0, 0), CB_ERR) << text;
        dialog.DestroyWindow();
    }
    owner.DestroyWindow();
    FreeAllMarkets();
}

// --- The manager's TAB属性

namespace {

class TabManagerPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
        RegisterOfferedMarkets();
    }
    void TearDown() override
    {
        ProfileWriteAside::SetFailureHook(nullptr);
        FreeAllMarkets();
        owner.DestroyWindow();
        SetModuleFolder("");
    }
    std::string Setting(const char* name) const { return std::string(GetFolderPath(kFolderSetting)) + name; }
    static void Write(const std::string& path, const std::string& text)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    static std::string Read(const std::string& path)
    {
        std::string text;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }
    static std::string Value(const std::string& file, const char* section, const char* key)
    {
        char value[256] = "";
        ::GetPrivateProfileStringA(section, key, "\x01", value, sizeof value, file.c_str());
        return value;
    }

    MarketTempFolder folder;
    CWnd owner;
};

}  // namespace

TEST_F(TabManagerPropertiesTest, TabPropertiesReplacesTheRowsDefinitionAndOkWritesIt)
{
    Write(Setting("ReportTabUsr.ini"), "[1000]\r\n沪A=82;8100;1101;股票;1\r\n自选=82;300;;40\r\n");
    COrnTabManageSet dialog(&owner);
    dialog.m_strGroup = "沪深股票";
    ASSERT_TRUE(dialog.Create(kTabManageSetDialog, &owner));
    {
        // Without a selected row only the message shows.
        bool told = false;
        ModalCloser answer("提示", [&](HWND box) {
            told = true;
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        dialog.OnProperties();
        EXPECT_TRUE(told);
    }
    // The list's focus offers the button, the tree's takes it away.
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, kTabManageList));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, kTabManageProperties)));
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, kTabManageTree));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, kTabManageProperties)));

    dialog.SelectRow(0);
    std::string preselected;
    ModalCloser edit("沪A属性设置", [&](HWND wnd) {
        preselected = Selected(::GetDlgItem(wnd, kTabPropertyCategory)) + "/" + Selected(::GetDlgItem(wnd, kTabPropertyPopup));
        Choose(wnd, kTabPropertyPopup, "外汇");
        ::PostMessageA(wnd, WM_COMMAND, IDOK, 0);
    });
    dialog.OnProperties();
    ASSERT_TRUE(edit.Acted());
    EXPECT_EQ(preselected, "A股/沪深股票") << "the row's current definition";
    EXPECT_STREQ(dialog.GetRows()[0].second, "82;8100;1101;沪A;10;");
    dialog.OnOK();
    EXPECT_EQ(Value(Setting("ReportTabUsr.ini"), "1000", "沪A"), "82;8100;1101;沪A;10;");
    EXPECT_EQ(Value(Setting("ReportTabUsr.ini"), "1000", "自选"), "82;300;;40");
}

TEST_F(TabManagerPropertiesTest, AFailedStepOfTheGroupsWriteLeavesTheUsersFileAsItWas)
{
    const std::string before = "[1000]\r\n沪A=82;8100;1101;股票;1\r\n[2000]\r\n主板=82;8100;2101;港股\r\n";
    for (int failing = 0;; ++failing) {
        Write(Setting("ReportTabUsr.ini"), before);
        int steps = 0;
        ProfileWriteAside::SetFailureHook([&](int step) {
            steps = step + 1;
            return step == failing;
        });
        COrnTabManageSet dialog(&owner);
        dialog.m_strGroup = "沪深股票";
        ASSERT_TRUE(dialog.Create(kTabManageSetDialog, &owner));
        ASSERT_TRUE(dialog.SelectTreeItem("外汇"));
        dialog.OnAdd();
        bool told = false;
        ModalCloser answer("提示", [&](HWND box) {
            told = true;
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        dialog.OnOK();
        ProfileWriteAside::SetFailureHook(nullptr);
        const bool failed = failing < steps;
        if (!failed) {
            EXPECT_NE(Read(Setting("ReportTabUsr.ini")), before) << "with no step failing the group is written";
            dialog.DestroyWindow();
            break;
        }
        EXPECT_EQ(Read(Setting("ReportTabUsr.ini")), before) << "step " << failing;
        EXPECT_TRUE(told) << "the user is told at step " << failing;
        dialog.DestroyWindow();
    }
}

TEST_F(TabManagerPropertiesTest, ACategoryTabOfAGroupWithoutAMarketWordHasAnEmptyText)
{
    Write(Setting("ReportTab.ini"), "[5000]\r\n道指=82;8100;5900;外盘\r\n");
    COrnTabManageSet dialog(&owner);
    dialog.m_strGroup = "国际指数";
    ASSERT_TRUE(dialog.Create(kTabManageSetDialog, &owner));
    ASSERT_TRUE(dialog.SelectTreeItem("B股"));
    dialog.OnAdd();
    const auto rows = dialog.GetRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[1].first, "B股");
    EXPECT_STREQ(rows[1].second, "82;8100;1102;") << "国际指数 holds none of the market words";
    dialog.OnOK();
    EXPECT_EQ(Value(Setting("ReportTabUsr.ini"), "5000", "B股"), "82;8100;1102;");
    EXPECT_EQ(Value(Setting("ReportTabUsr.ini"), "5000", "道指"), "82;8100;5900;外盘");
    EXPECT_EQ(Read(Setting("ReportTab.ini")), "[5000]\r\n道指=82;8100;5900;外盘\r\n") << "the shipped file is never written";
}
