// End to end: the quote report's field command (27442) opens "显示字段" in Peltomark.exe with
// 股票行情字段 as the source and its fields listed; 振幅 added under a new field group and OK
// saves the group to TableColGroup.cfg, and the report shows it. The grid draws itself, so its headings are looked for
// in its pixels, drawn here in the display settings' default heading font.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <functional>
#include <cstdio>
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
    if (!SendToProgram(GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)))
        ADD_FAILURE() << "control " << id << " did not answer";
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
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    HWND grid = nullptr;
    ASSERT_NE(grid = program.WaitForReport(), nullptr);
    EXPECT_TRUE(PeltomarkProgram::KeepOnTop(grid));
    ReportScreen before(grid, fonts);
    ASSERT_TRUE(WaitUntil([&] { return Uncovered(grid) && before.Capture() && before.FindColumn("现价"); }, 30000)) << "the report shows no 现价";
    EXPECT_FALSE(before.FindColumn("振幅")) << "the report's first columns already hold 振幅";

    PostMessageA(grid, WM_COMMAND, 27442, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindDialog(program.ProcessId(), "显示字段")) != nullptr; }, 30000))
        << "27442 opened no field dialog";
    EXPECT_EQ(ItemText(dialog, 10007), "股票行情字段");
    const HWND available = GetDlgItem(dialog, 10004);
    DWORD_PTR count = 0;
    ASSERT_TRUE(SendToProgram(available, LB_GETCOUNT, 0, 0, &count));
    EXPECT_GT(count, 10u) << "the source's fields are listed";
    ASSERT_TRUE(SendToProgram(GetDlgItem(dialog, 10013), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("我的字段")));
    for (const char* name : {"代码", "名称", "振幅"}) {
        DWORD_PTR at = 0;
        ASSERT_TRUE(SendToProgram(available, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name), &at));
        ASSERT_NE(static_cast<LRESULT>(at), LB_ERR) << name;
        ASSERT_TRUE(SendToProgram(dialog, WM_COMMAND, MAKEWPARAM(10009, BN_CLICKED), 0));
    }
    DWORD_PTR chosen = 0;
    ASSERT_TRUE(SendToProgram(GetDlgItem(dialog, 10008), LB_GETCOUNT, 0, 0, &chosen));
    EXPECT_EQ(chosen, 3u);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 30000)) << "OK left the dialog open";

    char groups[512] = {};
    GetPrivateProfileSectionA("我的字段", groups, sizeof groups, (folder.Path() + "Setting\\TableColGroup.cfg").c_str());
    EXPECT_STRNE(groups, "") << "the field group was not saved";

    // The report takes the group: its headings are the chosen fields.
    ReportScreen after(grid, fonts);
    EXPECT_TRUE(WaitUntil([&] { return Uncovered(grid) && after.Capture() && after.FindColumn("振幅"); }, 30000))
        << "the report does not show the chosen 振幅";
    EXPECT_TRUE(after.FindColumn("名称")) << "the report lost its headings";
}

}  // namespace

namespace {

// The left of a heading's text, -1 when it is not drawn.
int HeadingLeft(ReportScreen& screen, const char* heading) { return screen.FindColumn(heading) ? screen.ColumnLeft() : -1; }

uint32_t Rgb(COLORREF colour)
{
    return (static_cast<uint32_t>(GetRValue(colour)) << 16) | (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// Pixels of exactly the colour within [left, right).
int ColourPixels(const ScreenPixels& pixels, COLORREF colour, int left, int right)
{
    int count = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = std::max(left, 0); x < std::min(right, pixels.Width()); ++x)
            count += pixels.At(x, y) == Rgb(colour) ? 1 : 0;
    return count;
}

// The column the format command changes, and the heading right of it.
constexpr const char* kFormatColumn = "总手";
constexpr const char* kNextColumn = "现手";

// The band of the column: from a little left of its heading to the next heading.
struct Band {
    int left = -1, right = -1;
    bool Found() const { return left >= 0 && right > left; }
};

Band FindBand(ReportScreen& screen)
{
    const int column = HeadingLeft(screen, kFormatColumn), next = HeadingLeft(screen, kNextColumn);
    return {column - 16, next};
}

// Pixels of the band below the heading rows that are not the black ground.
int InkPixels(const ScreenPixels& pixels, const Band& band)
{
    int count = 0;
    for (int y = 40; y < pixels.Height(); ++y)
        for (int x = std::max(band.left, 0); x < std::min(band.right, pixels.Width()); ++x)
            count += pixels.At(x, y) != 0 ? 1 : 0;
    return count;
}

// The ColProperty.cfg line of a column, in whichever group's section it stands.
std::vector<std::string> ColumnLine(const std::string& file, const char* id)
{
    char sections[16384] = {};
    const DWORD length = GetPrivateProfileSectionNamesA(sections, sizeof sections, file.c_str());
    for (DWORD i = 0; i < length; i += static_cast<DWORD>(std::strlen(sections + i)) + 1) {
        char line[256] = {};
        if (GetPrivateProfileStringA(sections + i, id, "", line, sizeof line, file.c_str()) == 0)
            continue;
        std::vector<std::string> fields;
        std::string text = line;
        for (size_t at = 0;; ) {
            const size_t semicolon = text.find(';', at);
            fields.push_back(text.substr(at, semicolon == std::string::npos ? std::string::npos : semicolon - at));
            if (semicolon == std::string::npos)
                break;
            at = semicolon + 1;
        }
        return fields;
    }
    return {};
}

// 27443 on the quote report: "设置列格式" over the report's columns; 总手 is made six characters
// wider and given a named colour. ColProperty.cfg keeps both, the report draws the column in
// the colour, and the program started again on the same folder shows both in the dialog and
// draws the column in the colour again. (The quote report sizes its columns by their texts
// after every answer, so the width the dialog set lasts until the next answer.)
TEST(PeltomarkEndToEndFields, TheColumnFormatCommandColoursAColumnAndBothValuesStayAfterARestart)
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
    const std::string file = folder.Path() + "Setting\\ColProperty.cfg";
    auto open = [&](PeltomarkProgram& program, HWND& grid) {
        ASSERT_TRUE(program.Start(folder.Path()));
        ASSERT_NE(grid = program.WaitForReport(), nullptr);
        EXPECT_TRUE(PeltomarkProgram::KeepOnTop(grid));
    };
    // The dialog on the column: its width and colour entry, then what act does before OK.
    auto format = [&](PeltomarkProgram& program, HWND grid, std::string& width, int& colourEntry,
                      const std::function<void(HWND)>& act) {
        PostMessageA(grid, WM_COMMAND, 27443, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = FindDialog(program.ProcessId(), "设置列格式")) != nullptr; }, 30000))
            << "27443 opened no column format dialog";
        const HWND fields = GetDlgItem(dialog, 10004);
        DWORD_PTR at = 0;
        ASSERT_TRUE(SendToProgram(fields, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kFormatColumn), &at));
        ASSERT_NE(static_cast<LRESULT>(at), LB_ERR) << "the report's columns are listed";
        ASSERT_TRUE(SendToProgram(fields, LB_SETCURSEL, at, 0));
        ASSERT_TRUE(SendToProgram(dialog, WM_COMMAND, MAKEWPARAM(10004, LBN_SELCHANGE), reinterpret_cast<LPARAM>(fields)));
        EXPECT_EQ(ItemText(dialog, 10018), kFormatColumn);
        width = ItemText(dialog, 10020);
        DWORD_PTR entry = 0;
        ASSERT_TRUE(SendToProgram(GetDlgItem(dialog, 10032), CB_GETCURSEL, 0, 0, &entry));
        colourEntry = static_cast<int>(static_cast<LRESULT>(entry));
        act(dialog);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 30000)) << "OK left the dialog open";
    };

    COLORREF colour = 0;
    int16_t colourId = -1;
    int chosenEntry = -1, width = 0;
    {
        PeltomarkProgram program;
        HWND grid = nullptr;
        open(program, grid);
        ReportScreen screen(grid, fonts);
        Band band;
        ASSERT_TRUE(WaitUntil([&] { return Uncovered(grid) && screen.Capture() && (band = FindBand(screen)).Found() && InkPixels(screen.Pixels(), band) > 50; },
                              30000))
            << "the report shows no " << kFormatColumn << " with its numbers";
        // A vivid named colour the report does not draw yet.
        const std::vector<uint32_t> shown = AllPixels(screen.Pixels());
        ColorItemArray& colours = settings.GetColorList();
        for (INT_PTR i = 0; i < colours.GetSize() && chosenEntry < 0; ++i) {
            ColorItem* item = colours.GetAt(i);
            if (item == nullptr)
                continue;
            const int r = GetRValue(item->color), g = GetGValue(item->color), b = GetBValue(item->color);
            if (std::max({r, g, b}) - std::min({r, g, b}) >= 150 && std::find(shown.begin(), shown.end(), Rgb(item->color)) == shown.end()) {
                colour = item->color;
                colourId = item->id;
                chosenEntry = static_cast<int>(i) + 1;  // after 自动
            }
        }
        ASSERT_GT(chosenEntry, 0) << "every vivid named colour is on the screen already";

        std::string shownWidth;
        int shownEntry = -1;
        format(program, grid, shownWidth, shownEntry, [&](HWND dialog) {
            width = std::atoi(shownWidth.c_str()) + 6;
            ASSERT_TRUE(SendToProgram(GetDlgItem(dialog, 10020), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_string(width).c_str())));
            ASSERT_TRUE(SendToProgram(GetDlgItem(dialog, 10032), CB_SETCURSEL, static_cast<WPARAM>(chosenEntry), 0));
        });
        ASSERT_GT(width, 6) << "the field's width is shown";
        const std::vector<std::string> line = ColumnLine(file, "10051");
        ASSERT_EQ(line.size(), 7u) << "ColProperty.cfg holds no whole line of the column";
        EXPECT_EQ(line[5], std::to_string(colourId));
        EXPECT_EQ(line[6], std::to_string(width));
        EXPECT_TRUE(WaitUntil([&] { return Uncovered(grid) && screen.Capture() && (band = FindBand(screen)).Found() && ColourPixels(screen.Pixels(), colour, band.left, band.right) > 10; },
                              30000))
            << kFormatColumn << " is not drawn in the colour " << std::hex << colour;
    }

    // Started again on the same folder: the colour is drawn and the dialog shows both values.
    PeltomarkProgram again;
    HWND grid = nullptr;
    open(again, grid);
    ReportScreen screen(grid, fonts);
    Band band;
    EXPECT_TRUE(WaitUntil([&] { return Uncovered(grid) && screen.Capture() && (band = FindBand(screen)).Found() && ColourPixels(screen.Pixels(), colour, band.left, band.right) > 10; },
                          30000))
        << "after the restart " << kFormatColumn << " is not drawn in the colour";
    EXPECT_EQ(ColumnLine(file, "10051").at(6), std::to_string(width)) << "the start-up rewrote the column's width";
    std::string shownWidth;
    int shownEntry = -1;
    format(again, grid, shownWidth, shownEntry, [](HWND) {});
    EXPECT_EQ(shownEntry, chosenEntry) << "the colour entry after the restart";
}

}  // namespace
