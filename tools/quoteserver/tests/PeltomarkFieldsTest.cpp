// End to end: the quote report's field command (27442) opens "显示字段" in Peltomark.exe with
// 股票行情字段 as the source and its fields listed; 振幅 added under a new field group and OK
// saves the group to TableColGroup.cfg, and the report shows it. The grid draws itself, so its headings are looked for
// in its pixels, drawn here in the display settings' default heading font.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <string>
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
