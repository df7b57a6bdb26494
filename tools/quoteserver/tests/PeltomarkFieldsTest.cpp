// End to end: the quote report's field command (27442) opens "显示字段" in Peltomark.exe with
// 股票行情字段 as the source and its fields listed; 振幅 added under a new field group and OK
// saves the group to TableColGroup.cfg, and the report shows it. The grid draws itself, so its headings are looked for
// in its pixels, drawn here in the display settings' default heading font.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "ReportScreen.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"

namespace {

constexpr int16_t kHeadingFontId = 2005;  // "报表字段文本"
constexpr int16_t kFixedFontId = 2006;
constexpr int16_t kDataFontId = 2007;

HWND FindDialog(DWORD process, const char* title)
{
    struct Search {
        DWORD process;
        const char* title;
        HWND found;
    } search{process, title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char text[64] = {};
            GetWindowTextA(window, text, sizeof text);
            if (owner == s.process && IsWindowVisible(window) && lstrcmpA(text, s.title) == 0) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string ItemText(HWND dialog, int id)
{
    char text[128] = {};
    SendMessageTimeoutA(GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    return text;
}

TEST(PeltomarkEndToEndFields, TheFieldCommandSavesTheChosenFieldsAsAGroupTheReportShows)
{
    CPublicData settings;
    settings.LoadDefaults();
    auto font = [&](int16_t id) {
        FontItem* item = settings.GetFontMember(id);
        return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->m_hObject) : nullptr;
    };
    const ReportFonts fonts{font(kHeadingFontId), font(kFixedFontId), font(kDataFontId), nullptr};
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND grid = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (grid = program.FindChild("VELGridCtrl")) != nullptr; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
    EXPECT_TRUE(PeltomarkProgram::KeepOnTop(grid));
    ReportScreen before(grid, fonts);
    ASSERT_TRUE(WaitUntil([&] { return before.Capture() && before.FindColumn("现价"); }, 20000)) << "the report shows no 现价";
    EXPECT_FALSE(before.FindColumn("振幅")) << "the report's first columns already hold 振幅";

    PostMessageA(grid, WM_COMMAND, 27442, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindDialog(program.ProcessId(), "显示字段")) != nullptr; }, 20000))
        << "27442 opened no field dialog";
    EXPECT_EQ(ItemText(dialog, 10007), "股票行情字段");
    const HWND available = GetDlgItem(dialog, 10004);
    DWORD_PTR count = 0;
    SendMessageTimeoutA(available, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    EXPECT_GT(count, 10u) << "the source's fields are listed";
    SendMessageTimeoutA(GetDlgItem(dialog, 10013), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("我的字段"), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    for (const char* name : {"代码", "名称", "振幅"}) {
        DWORD_PTR at = 0;
        SendMessageTimeoutA(available, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name), SMTO_ABORTIFHUNG,
                            5000, &at);
        ASSERT_NE(static_cast<LRESULT>(at), LB_ERR) << name;
        SendMessageTimeoutA(dialog, WM_COMMAND, MAKEWPARAM(10009, BN_CLICKED), 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    }
    DWORD_PTR chosen = 0;
    SendMessageTimeoutA(GetDlgItem(dialog, 10008), LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &chosen);
    EXPECT_EQ(chosen, 3u);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 20000)) << "OK left the dialog open";

    char groups[512] = {};
    GetPrivateProfileSectionA("我的字段", groups, sizeof groups, (folder.Path() + "Setting\\TableColGroup.cfg").c_str());
    EXPECT_STRNE(groups, "") << "the field group was not saved";

    // The report takes the group: its headings are the chosen fields.
    ReportScreen after(grid, fonts);
    EXPECT_TRUE(WaitUntil([&] { return after.Capture() && after.FindColumn("振幅"); }, 20000))
        << "the report does not show the chosen 振幅";
    EXPECT_TRUE(after.FindColumn("名称")) << "the report lost its headings";
}

}  // namespace

namespace {

// The left of a heading's text, -1 when it is not drawn.
int HeadingLeft(ReportScreen& screen, const char* heading) { return screen.FindColumn(heading) ? screen.ColumnLeft() : -1; }

// Pixels of exactly the colour below the heading rows, within [left, right).
int ColourPixels(const ScreenPixels& pixels, COLORREF colour, int left, int right)
{
    const uint32_t rgb = (static_cast<uint32_t>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int count = 0;
    for (int y = 40; y < pixels.Height(); ++y)
        for (int x = std::max(left, 0); x < std::min(right, pixels.Width()); ++x)
            count += pixels.At(x, y) == rgb ? 1 : 0;
    return count;
}

// 27443 on the quote report: "设置列格式" over the report's columns; 涨幅% is given width 12 and
// a named colour. The report widens the column (the heading after it moves right) and draws
// its cells in the colour, and so does the program started again on the same folder.
TEST(PeltomarkEndToEndFields, TheColumnFormatCommandWidensAndColoursAColumnThatStaysAfterARestart)
{
    CPublicData settings;
    settings.LoadDefaults();
    auto font = [&](int16_t id) {
        FontItem* item = settings.GetFontMember(id);
        return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->m_hObject) : nullptr;
    };
    const ReportFonts fonts{font(kHeadingFontId), font(kFixedFontId), font(kDataFontId), nullptr};
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    const char* kColumn = "涨幅%";
    const char* kFollowers[] = {"现价", "涨跌", "买入价", "卖出价", "总手", "现手", "昨收", "今开", "最高", "最低", "振幅", "量比"};

    auto open = [&](PeltomarkProgram& program, HWND& grid) {
        ASSERT_TRUE(program.Start(folder.Path()));
        ASSERT_TRUE(WaitUntil([&] { return (grid = program.FindChild("VELGridCtrl")) != nullptr; }, 60000));
        ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
        EXPECT_TRUE(PeltomarkProgram::KeepOnTop(grid));
    };
    // The column's left and the left of the first listed heading drawn right of it.
    struct Layout {
        int column = -1, follower = -1;
        std::string followerName;
    };
    auto layout = [&](ReportScreen& screen, const std::string& follower) {
        Layout at;
        at.column = HeadingLeft(screen, kColumn);
        for (const char* name : kFollowers) {
            if (!follower.empty() && follower != name)
                continue;
            const int left = HeadingLeft(screen, name);
            if (at.column >= 0 && left > at.column && (at.follower < 0 || left < at.follower)) {
                at.follower = left;
                at.followerName = name;
            }
        }
        return at;
    };

    Layout before;
    COLORREF colour = 0;
    int colourEntry = -1;
    {
        PeltomarkProgram program;
        HWND grid = nullptr;
        open(program, grid);
        ReportScreen screen(grid, fonts);
        ASSERT_TRUE(WaitUntil([&] { return screen.Capture() && (before = layout(screen, "")).follower > 0; }, 20000))
            << "the report shows no " << kColumn << " with a heading after it";
        // A named colour the report does not draw yet.
        const std::vector<uint32_t> shown = AllPixels(screen.Pixels());
        ColorItemArray& colours = settings.GetColorList();
        for (INT_PTR i = 0; i < colours.GetSize() && colourEntry < 0; ++i) {
            ColorItem* item = colours.GetAt(i);
            if (item == nullptr || item->color == RGB(0, 0, 0) || item->color == RGB(255, 255, 255))
                continue;
            const uint32_t rgb = (static_cast<uint32_t>(GetRValue(item->color)) << 16) | (GetGValue(item->color) << 8) | GetBValue(item->color);
            if (std::find(shown.begin(), shown.end(), rgb) == shown.end()) {
                colour = item->color;
                colourEntry = static_cast<int>(i) + 1;  // after 自动
            }
        }
        ASSERT_GT(colourEntry, 0) << "every named colour is on the screen already";

        PostMessageA(grid, WM_COMMAND, 27443, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = FindDialog(program.ProcessId(), "设置列格式")) != nullptr; }, 20000))
            << "27443 opened no column format dialog";
        const HWND fields = GetDlgItem(dialog, 10004);
        DWORD_PTR at = 0;
        SendMessageTimeoutA(fields, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kColumn), SMTO_ABORTIFHUNG,
                            5000, &at);
        ASSERT_NE(static_cast<LRESULT>(at), LB_ERR) << "the report's columns are listed";
        SendMessageTimeoutA(fields, LB_SETCURSEL, at, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
        SendMessageTimeoutA(dialog, WM_COMMAND, MAKEWPARAM(10004, LBN_SELCHANGE), reinterpret_cast<LPARAM>(fields), SMTO_ABORTIFHUNG,
                            5000, nullptr);
        EXPECT_EQ(ItemText(dialog, 10018), kColumn);
        // Wider than it is: six characters more.
        const int width = std::atoi(ItemText(dialog, 10020).c_str()) + 6;
        ASSERT_GT(width, 6) << "the field's width is shown";
        SendMessageTimeoutA(GetDlgItem(dialog, 10020), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_string(width).c_str()),
                            SMTO_ABORTIFHUNG, 5000, nullptr);
        SendMessageTimeoutA(GetDlgItem(dialog, 10032), CB_SETCURSEL, static_cast<WPARAM>(colourEntry), 0, SMTO_ABORTIFHUNG, 5000,
                            nullptr);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 20000)) << "OK left the dialog open";

        // The column's line, in whichever group's section it stands.
        const std::string file = folder.Path() + "Setting\\ColProperty.cfg";
        char sections[16384] = {};
        const DWORD length = GetPrivateProfileSectionNamesA(sections, sizeof sections, file.c_str());
        std::string stored;
        for (DWORD i = 0; i < length && stored.empty(); i += static_cast<DWORD>(std::strlen(sections + i)) + 1) {
            char line[256] = {};
            GetPrivateProfileStringA(sections + i, "10057", "", line, sizeof line, file.c_str());
            stored = line;
        }
        ASSERT_FALSE(stored.empty()) << "ColProperty.cfg holds no line of the column";
        EXPECT_EQ(stored.substr(stored.rfind(';') + 1), std::to_string(width)) << stored;

        Layout after;
        EXPECT_TRUE(WaitUntil(
            [&] {
                return screen.Capture() && (after = layout(screen, before.followerName)).follower > before.follower &&
                       ColourPixels(screen.Pixels(), colour, after.column - 8, after.follower) > 10;
            },
            20000))
            << before.followerName << " stays at " << after.follower << " or " << kColumn << " lacks the colour";
    }

    // Started again on the same folder the column keeps its width and colour.
    PeltomarkProgram again;
    HWND grid = nullptr;
    open(again, grid);
    ReportScreen screen(grid, fonts);
    Layout restarted;
    EXPECT_TRUE(WaitUntil(
        [&] {
            return screen.Capture() && (restarted = layout(screen, before.followerName)).follower > before.follower &&
                   ColourPixels(screen.Pixels(), colour, restarted.column - 8, restarted.follower) > 10;
        },
        30000))
        << "after the restart " << before.followerName << " is at " << restarted.follower;
}

}  // namespace
