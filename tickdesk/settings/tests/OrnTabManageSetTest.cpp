// The tab manager dialog: the group's tabs from the user's report-tab file or the shipped one,
// adding, moving and deleting rows, and OK writing the group through a copy of the file.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/settings/NewTabDlg.h"
#include "tickdesk/settings/OrnTabManageSet.h"

namespace {

// Runs each case in a temporary folder of its own, so the shipped and the user's tab files are
// just what the case writes. Cases call the dialog's handlers directly, without a modal loop, and
// then look at its rows or at the files.
class OrnTabManageSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must be set before the paths below are asked for, since they are built under
        // it. It is shared by the whole process, so TearDown sets it again.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        SetModuleFolder("");
    }
    std::string Setting(const char* name) const { return std::string(GetFolderPath(kFolderSetting)) + name; }
    // Binary mode keeps each CR LF just as the case spells it.
    static void Write(const std::string& path, const std::string& text)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // A file that does not exist reads as an empty text.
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
    // The dialog made as the modal run makes it, left open for the case.
    void Open(COrnTabManageSet& dialog) { ASSERT_TRUE(dialog.Create(kTabManageSetDialog, &owner)); }
    // A row is a pair of tab name and definition; only the names are copied out here, in row
    // order.
    static std::vector<std::string> Names(const COrnTabManageSet& dialog)
    {
        std::vector<std::string> names;
        for (const auto& row : dialog.GetRows())
            names.emplace_back(static_cast<LPCSTR>(row.first));
        return names;
    }
    // The default "\x01" is returned when the section or the key is missing, which tells that
    // apart from a key with an empty value.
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

TEST_F(OrnTabManageSetTest, AGroupOnlyInTheShippedFileIsCopiedIntoTheUsersOnOk)
{
    Write(Setting("ReportTab.ini"), "[股票风格]\r\na=82;1;1\r\n[1000]\r\n沪A=82;8100;1101;股票\r\n短=82;1\r\n"
                                    "[2000]\r\n主板=82;8100;2101;港股\r\n创业=82;8100;2102;港股\r\n");
    Write(Setting("ReportTabUsr.ini"), "[5000]\r\n美股=82;8100;5101;外盘\r\n");
    COrnTabManageSet dialog(&owner);
    dialog.m_strGroup = "香港股市";
    Open(dialog);
    HWND combo = ::GetDlgItem(dialog.m_hWnd, kTabManageGroup);
    // The shipped file has three sections but only [1000] and [2000] are offered; the style
    // section is not a group.
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 2) << "the shipped groups, as the user's has not this one";
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"主板", "创业"}));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, kTabManageProperties)));
    dialog.SelectRow(1);
    // The second row moves above the first and the selection follows it to index 0, so the next
    // call has nowhere to go and must change nothing.
    dialog.OnMoveUp();
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"创业", "主板"}));
    EXPECT_EQ(dialog.GetSelectedRow(), 0) << "the moved row stays selected";
    dialog.OnMoveUp();
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"创业", "主板"})) << "nothing above the first row";
    dialog.OnOK();
    const std::string user = Setting("ReportTabUsr.ini");
    EXPECT_EQ(Value(user, "2000", "创业"), "82;8100;2102;港股");
    EXPECT_EQ(Value(user, "2000", "主板"), "82;8100;2101;港股");
    EXPECT_EQ(Value(user, "5000", "美股"), "82;8100;5101;外盘") << "the user's other groups stay";
    // Looking up a key says nothing about its place, so the order is checked by where the two
    // names stand in the file's text.
    EXPECT_LT(Read(user).find("创业"), Read(user).find("主板")) << "keys in row order";
    // The changes go through a copy with this suffix, which must be gone once OK is done.
    EXPECT_FALSE(MarketTempFolder::Exists(user + ".new"));
}

TEST_F(OrnTabManageSetTest, AnEmptiedGroupFallsBackToTheShippedTabs)
{
    Write(Setting("ReportTab.ini"), "[1000]\r\n沪A=82;8100;1101;股票\r\n");
    Write(Setting("ReportTabUsr.ini"), "[1000]\r\n我的=82;300;;40\r\n");
    {
        COrnTabManageSet dialog(&owner);
        dialog.m_strGroup = "沪深股票";
        Open(dialog);
        EXPECT_EQ(Names(dialog), std::vector<std::string>{"我的"});
        // Restore only changes the rows in the dialog; the user's file still has its own tab until
        // OK.
        dialog.OnRestore();
        EXPECT_EQ(Names(dialog), std::vector<std::string>{"沪A"}) << "restore shows the shipped row";
        dialog.OnDeleteAll();
        dialog.OnOK();
    }
    // This is the default of Value, so the user's key is gone from the file.
    EXPECT_EQ(Value(Setting("ReportTabUsr.ini"), "1000", "我的"), "\x01");
    EXPECT_NE(Read(Setting("ReportTabUsr.ini")).find("[1000]"), std::string::npos) << "the section is kept";
    // A second dialog reads the files afresh. The user's file now has the section without any tab,
    // and that counts as not having the group, so the shipped row appears.
    COrnTabManageSet again(&owner);
    again.m_strGroup = "沪深股票";
    Open(again);
    EXPECT_EQ(Names(again), std::vector<std::string>{"沪A"});
}

TEST_F(OrnTabManageSetTest, AddingBuildsTheDefinitionOfTheGroupAndFindsExistingRows)
{
    Write(Setting("ReportTab.ini"), "[1000]\r\n全部A股=82;8100;1101;股票\r\n[国际指数]\r\n");
    Write(std::string(GetFolderPath(kFolderBlock)) + "block.def", "[地区板块]\r\n北京=1\r\n[自定义板块]\r\nx=1\r\n");
    // Each case picks one tree item and adds it. The expected definition depends on both: in the
    // second field 全部 gives 8100, the two block items 200 and 自选板块 300, while the last field of 全部
    // is empty for a group without market words.
    struct Case {
        const char* group;
        const char* item;
        const char* row;         // the row selected afterwards
        const char* definition;  // of that row
    } const cases[] = {
        {"沪深股票", "全部", "全部A股", "82;8100;1101;股票"},  // a prefix of a row selects it
        {"沪深股票", "北京", "北京", "82;200;1101;北京"},
        {"沪深股票", "系统板块", "系统板块", "82;200;1101;股票;20"},
        {"沪深股票", "自选板块", "自选板块", "82;300;;40"},
        {"国际指数", "全部", "全部", "82;8100;1101;"},  // no market words in the group's name
    };
    // Every case opens a new dialog and closes it without OK. No user file is written, so each
    // starts from the one shipped row, or from none.
    for (const Case& c : cases) {
        COrnTabManageSet dialog(&owner);
        dialog.m_strGroup = c.group;
        Open(dialog);
        ASSERT_TRUE(dialog.SelectTreeItem(c.item)) << c.item;
        dialog.OnAdd();
        const auto rows = dialog.GetRows();
        const int row = dialog.GetSelectedRow();
        // No selection is reported as -1, which the cast below would turn into a huge index, so
        // the case stops here.
        ASSERT_GE(row, 0) << c.item;
        EXPECT_STREQ(rows[static_cast<size_t>(row)].first, c.row) << c.item;
        EXPECT_STREQ(rows[static_cast<size_t>(row)].second, c.definition) << c.item;
        dialog.DestroyWindow();
    }
    // Market group roots and "所有板块" add nothing.
    COrnTabManageSet dialog(&owner);
    dialog.m_strGroup = "沪深股票";
    Open(dialog);
    for (const char* item : {"股票", "所有板块"}) {
        ASSERT_TRUE(dialog.SelectTreeItem(item));
        dialog.OnAdd();
    }
    // Only the row from the shipped file is there, so neither of the two items was added.
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"全部A股"});
    EXPECT_FALSE(dialog.SelectTreeItem("自定义板块")) << "the user blocks' section is no system block";
}

TEST_F(OrnTabManageSetTest, RandomTabFilesListOnlyWholeDefinitions)
{
    // The fixed seed gives the same files on every run, so a failure can be repeated; the messages
    // print the text that caused it.
    std::mt19937 rng(87);
    // The pieces are mostly the format's own separators and numbers, so that many lines come close
    // to a real definition. The byte 0xB0 alone is the first half of a two-byte character in GBK
    // and can take the next byte with it.
    const char* pieces[] = {"[", "]", "1000", "=", ";", ",", "82", "8100", "200", "300", "市场名", "\r\n", "甲", "\xB0", "x"};
    for (int round = 0; round < 200; ++round) {
        std::string text = "[1000]\r\n";
        for (int i = 0; i < 30; ++i)
            text += pieces[rng() % std::size(pieces)];
        // The shipped file is rewritten in each round. The user's file is deleted next, as the OK
        // of the round before wrote it and its tabs would be taken first.
        Write(Setting("ReportTab.ini"), text);
        ::DeleteFileA(Setting("ReportTabUsr.ini").c_str());
        COrnTabManageSet dialog(&owner);
        dialog.m_strGroup = "沪深股票";
        Open(dialog);
        for (const auto& row : dialog.GetRows()) {
            // Fields are counted as semicolons plus one: 82;8100;1101 has three and may be listed,
            // 82;8100 has two and may not.
            int fields = 1;
            for (const char* p = row.second; *p != '\0'; ++p)
                fields += *p == ';';
            EXPECT_GE(fields, 3) << text;
        }
        dialog.OnOK();
        // What was written reads back as the same rows.
        const auto written = dialog.GetRows();
        COrnTabManageSet again(&owner);
        again.m_strGroup = "沪深股票";
        Open(again);
        // An empty group is left out because it would load the shipped tabs again, and the two
        // counts need not agree then.
        if (!written.empty() && dialog.m_strGroup == "沪深股票") {
            EXPECT_EQ(again.GetRows().size(), written.size()) << text;
        }
        again.DestroyWindow();
        dialog.DestroyWindow();
    }
}

TEST_F(OrnTabManageSetTest, MarketCategoriesBecomeTabsByTheirNames)
{
    // Slot i holds category 0x110i.
    MarketInfo* market = BuildMarket(0x1100, 20240102, {{"指数", 0x1100, 100, 2, {}}, {"A股", 0x1101, 100, 2, {}},
                                                        {"B股", 0x1102, 100, 2, {}}, {"停", 0x1103, 100, 2, {}}});
    // Categories 0 to 2 trade 240 minutes a day and the last one none, so the tree must offer
    // three of the four.
    for (int i = 0; i < 4; ++i) {
        market->block.categories[i].totalTradeMinutes = i == 3 ? 0 : 240;  // a category that never trades
        market->block.commandNumbers[i] = 27300 + i;
    }
    RegisterMarketInfo(market);
    RegisterMarketInfo(BuildMarket(0x2100, 20240102, {{"主板", 0x2101, 1000, 3, {}}}));
    // The second market was registered without keeping its pointer, so it is fetched by its code
    // to be completed.
    GetMarketInfo(0x2100)->block.categories[0].totalTradeMinutes = 300;
    GetMarketInfo(0x2100)->block.commandNumbers[0] = 27401;
    // Both keys carry a placeholder name. Category 1102 exists and its row shows B股; 1109 matches
    // no category above, so that row keeps the key.
    Write(Setting("ReportTab.ini"), "[1000]\r\n市场名1=82;8100;1102;股票\r\n市场名2=82;8100;1109;股票\r\n");
    COrnTabManageSet dialog(&owner);
    dialog.m_strGroup = "沪深股票";
    Open(dialog);
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"B股", "市场名2"})) << "an unknown category keeps the key";
    HWND tree = ::GetDlgItem(dialog.m_hWnd, kTabManageTree);
    // Selects the named root and then walks its children through the tree's messages, collecting
    // their texts in display order. A root without children gives an empty list.
    auto children = [&](const char* root) {
        std::vector<std::string> names;
        EXPECT_TRUE(dialog.SelectTreeItem(root));
        HTREEITEM item = TreeView_GetChild(tree, TreeView_GetSelection(tree));
        for (; item != NULL; item = TreeView_GetNextSibling(tree, item)) {
            char text[64] = "";
            TVITEMA tv = {};
            tv.mask = TVIF_TEXT;
            tv.hItem = item;
            tv.pszText = text;
            tv.cchTextMax = sizeof text;
            TreeView_GetItem(tree, &tv);
            names.emplace_back(text);
        }
        return names;
    };
    EXPECT_EQ(children("股票"), (std::vector<std::string>{"指数", "A股", "B股"})) << "offered categories of the group";
    EXPECT_EQ(children("港股"), std::vector<std::string>{"主板"});
    ASSERT_TRUE(dialog.SelectTreeItem("A股"));
    dialog.OnAdd();
    const auto rows = dialog.GetRows();
    // Two rows came from the file and the added one goes to the end, so index 2 below exists only
    // if this holds.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[2].first, "A股");
    EXPECT_STREQ(rows[2].second, "82;8100;1101;股票");
    dialog.OnOK();
    // The key in the shipped file was 市场名1. The group is saved with the names the rows show, so
    // the user's file has B股 as the key instead.
    EXPECT_EQ(Value(Setting("ReportTabUsr.ini"), "1000", "B股"), "82;8100;1102;股票") << "kept under the shown name";
    // Registered markets are shared by the whole process and would otherwise still be there for
    // the tests that follow.
    FreeAllMarkets();
}

TEST_F(OrnTabManageSetTest, ANewGroupIsSelectedWithoutTabsAndWrittenOnOk)
{
    Write(Setting("ReportTab.ini"), "[1000]\r\n沪A=82;8100;1101;股票\r\n");
    COrnTabManageSet dialog(&owner);
    dialog.m_strGroup = "沪深股票";
    Open(dialog);
    // The group list gains the name, selected; a group of neither file has no tabs.
    dialog.AddGroup("我的组");
    char group[64] = "";
    ::GetDlgItemTextA(dialog.m_hWnd, kTabManageGroup, group, sizeof group);
    EXPECT_STREQ(group, "我的组");
    EXPECT_TRUE(Names(dialog).empty());
    // AddGroup looks for an item that begins with the text before it adds one, so the two
    // characters here select the existing group and no new one appears.
    dialog.AddGroup("沪深");
    ::GetDlgItemTextA(dialog.m_hWnd, kTabManageGroup, group, sizeof group);
    EXPECT_STREQ(group, "沪深股票") << "an item that begins with the name is taken";
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"沪A"});
    // The name went into the list earlier, so this goes back to that group. The tab added next
    // gives it something to write.
    dialog.AddGroup("我的组");
    ASSERT_TRUE(dialog.SelectTreeItem("全部"));
    dialog.OnAdd();
    dialog.OnOK();
    // The shipped file has no such section, so the new group can only have come from the dialog.
    EXPECT_NE(Read(Setting("ReportTabUsr.ini")).find("[我的组]"), std::string::npos);
}

namespace {

HWND ThreadWindowByCaption(const char* caption)
{
    // The enumeration callback cannot capture anything, so the caption goes in and the window
    // comes out through this one struct.
    struct Search {
        const char* caption;
        HWND found;
    } search{caption, NULL};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char text[64] = "";
            ::GetWindowTextA(window, text, sizeof text);
            if (!::IsWindowVisible(window) || std::strcmp(text, s->caption) != 0)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Counts what has been done: 1 after the bracketed name, 2 once the refusal is answered and 3
// after the plain name. The test sets it to 0 before it starts the timer.
int g_inputStep = 0;

// Types a name with a bracket, answers the refusal, then types a plain name.
void CALLBACK AnswerInput(HWND, UINT, UINT_PTR, DWORD)
{
    HWND input = ThreadWindowByCaption("输入");
    if (input == NULL)
        return;
    // In step 2 the input dialog is still disabled while the message box is up. Waiting until it
    // is enabled again makes sure the second name reaches a dialog that can accept it.
    if (g_inputStep == 0 || (g_inputStep == 2 && ::IsWindowEnabled(input))) {
        ::SetDlgItemTextA(input, kNewTabName, g_inputStep == 0 ? "a]b" : "  我的组");
        ::PostMessageA(input, WM_COMMAND, IDOK, 0);
        ++g_inputStep;
    } else if (g_inputStep == 1) {
        // The message may not be up yet on this tick; the step then stays at 1 and the next tick
        // looks again.
        if (HWND notice = ThreadWindowByCaption("")) {
            ::PostMessageA(notice, WM_COMMAND, IDOK, 0);
            ++g_inputStep;
        }
    }
}

}  // namespace

TEST(NewTabDlgTest, ABracketIsRefusedAndTheNameTakenAsTyped)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    g_inputStep = 0;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &AnswerInput);
    CNewTabDlg input(&owner);
    EXPECT_EQ(input.DoModal(), IDOK);
    ::KillTimer(NULL, timer);
    EXPECT_EQ(g_inputStep, 3) << "the bracketed name was refused with a message first";
    // The two leading blanks are still there, so the name is not trimmed.
    EXPECT_STREQ(input.m_strName, "  我的组");
    owner.DestroyWindow();

    // These names would damage a section line: a bracket could end the name early and a line break
    // would split it in two.
    for (const char* bad : {"[x", "x]", "a\r\nb", "\t"})
        EXPECT_FALSE(CNewTabDlg::IsSectionName(bad)) << bad;
    for (const char* good : {"", "我的组", "A=B", "\x95\x5b"})  // a trail byte 0x5B stays whole
        EXPECT_TRUE(CNewTabDlg::IsSectionName(good)) << good;
}

TEST_F(OrnTabManageSetTest, MutatedTabFilesLoadAndAWrittenGroupReadsBackAsWritten)
{
    // The seed is fixed, so every run sees the same files.
    std::mt19937 rng(1571);
    // Besides separators there are numbers that do not fit or do not parse: nine F digits need 36
    // bits, zz is no hexadecimal number and -7 has a sign. One piece opens the group's section a
    // second time.
    const char* pieces[] = {"[", "]", "=", ";", ";;", ",", "82", "8100", "200", "300", "1101", "FFFFFFFFF", "zz", "-7",
                            "市场名", "\r\n", "\r\n[1000]\r\n", "甲", "\xB0", " ", "x"};
    // Opens the group, copies its rows as loaded, presses OK if asked and closes the dialog. The
    // rows are taken before OK, so they show what was read from the file, not what was written.
    auto rowsOf = [&](bool written) {
        COrnTabManageSet dialog(&owner);
        dialog.m_strGroup = "沪深股票";
        Open(dialog);
        auto rows = dialog.GetRows();
        if (written)
            dialog.OnOK();
        dialog.DestroyWindow();
        return rows;
    };
    for (int round = 0; round < 150; ++round) {
        std::string text = "[1000]\r\n";
        const int n = static_cast<int>(rng() % 200);
        for (int i = 0; i < n; ++i) {
            text += pieces[rng() % std::size(pieces)];
            // About one piece in 97 is followed by a run of up to 1499 equal letters.
            if (rng() % 97 == 0)
                text += std::string(rng() % 1500, static_cast<char>('a' + rng() % 26));  // a long line
        }
        // Even rounds test the text as the shipped file, odd ones as the user's. The other file is
        // deleted next, so nothing from the round before takes part.
        Write(Setting(round % 2 == 0 ? "ReportTab.ini" : "ReportTabUsr.ini"), text);
        ::DeleteFileA(Setting(round % 2 == 0 ? "ReportTabUsr.ini" : "ReportTab.ini").c_str());
        // The first pass turns the random text into whatever the dialog itself writes. Only that
        // result has to be stable: loading and saving it once more must leave the file the same
        // byte for byte.
        rowsOf(true);  // whatever loaded is written into the user's file
        const std::string first = Read(Setting("ReportTabUsr.ini"));
        const auto reread = rowsOf(true);
        EXPECT_EQ(Read(Setting("ReportTabUsr.ini")), first) << "a written group reads back as written: " << text;
        for (const auto& row : reread) {
            int fields = 1;
            // The rule for whole definitions holds after rewriting too: two semicolons at least.
            for (const char* p = row.second; *p != '\0'; ++p)
                fields += *p == ';';
            EXPECT_GE(fields, 3) << text;
        }
    }
}

TEST_F(OrnTabManageSetTest, TheGroupIsTheItemThatBeginsWithTheGivenText)
{
    // The file lists [2000] before [1000], so the case without a text that gets 沪深股票 shows that
    // the list is sorted by name and does not follow the file.
    Write(Setting("ReportTabUsr.ini"), "[2000]\r\n主板=82;8100;2101;港股\r\n[1000]\r\n沪A=82;8100;1101;股票\r\n");
    struct Case {
        const char* given;
        const char* group;
        std::vector<std::string> rows;
    } const cases[] = {
        {"沪深", "沪深股票", {"沪A"}},
        {"", "沪深股票", {"沪A"}},  // the sorted list's first item
        {"香港股市", "香港股市", {"主板"}},
    };
    for (const Case& c : cases) {
        COrnTabManageSet dialog(&owner);
        dialog.m_strGroup = c.given;
        Open(dialog);
        // Opening the dialog replaces the given text with the full name of the item it chose, so
        // 沪深 comes back as 沪深股票.
        EXPECT_STREQ(dialog.m_strGroup, c.group) << c.given;
        EXPECT_EQ(Names(dialog), c.rows) << c.given;
        dialog.DestroyWindow();
    }
}
