// The library's SetControlColor export: kind 1 keeps the block, any other kind copies the nine
// groups into the skinned dialogs' colour set with a brush of each colour, and a null block
// changes nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include "commlib/DialHangUpDlg.h"
#include "commlib/LinkwireApi.h"
#include "shared/skin/ControlColourSet.h"

namespace {

COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH lb = {};
    ::GetObjectA(brush, sizeof lb, &lb);
    return lb.lbColor;
}

ControlColourBlock Block(COLORREF base)
{
    ControlColourBlock block = {};
    block.size = sizeof block;
    for (int pair = 0; pair < kControlColourPairs; ++pair)
        SetControlColourPair(block, pair, base + pair, RGB(0, 0, 10 + pair), 0);
    return block;
}

TEST(LinkwireControlColor, TheGroupsOfTheBlockBecomeTheDialogsColoursAndBrushes)
{
    ControlColourBlock block = Block(RGB(10, 20, 30));
    EXPECT_EQ(1, SetControlColor(0, &block));
    for (int pair = 0; pair < kControlColourPairs; ++pair) {
        const ControlColorGroup* group = GetControlColorGroup(pair + 1);
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(RGB(10, 20, 30) + pair, group->colour) << "group " << pair + 1;
        EXPECT_EQ(static_cast<int32_t>(RGB(0, 0, 10 + pair)), group->values[0]) << "group " << pair + 1;
        ASSERT_NE(nullptr, group->brush);
        EXPECT_EQ(group->colour, BrushColour(group->brush)) << "group " << pair + 1;
    }

    // Kind 1 keeps the block and leaves the set; a null block of another kind changes nothing.
    ControlColourBlock kept = Block(RGB(90, 90, 90));
    const HBRUSH brush = GetControlColorGroup(7)->brush;
    EXPECT_EQ(1, SetControlColor(1, &kept));
    EXPECT_EQ(&kept, GetKeptColorBlock());
    EXPECT_EQ(0, SetControlColor(2, nullptr));
    EXPECT_EQ(RGB(10, 20, 30) + 6, GetControlColorGroup(7)->colour);
    EXPECT_EQ(brush, GetControlColorGroup(7)->brush);

    // A later scheme replaces colours and brushes again.
    ControlColourBlock next = Block(RGB(200, 100, 50));
    EXPECT_EQ(1, SetControlColor(2, &next));
    EXPECT_EQ(RGB(200, 100, 50) + 6, BrushColour(GetControlColorGroup(7)->brush));
    EXPECT_EQ(1, SetControlColor(1, nullptr));
    ReleaseControlColorBrushes();
    EXPECT_EQ(nullptr, GetControlColorGroup(7)->brush);
}

// The colour requests a dialog's children send, each answered from its group of the set.
TEST(LinkwireControlColor, TheLibrarysDialogsPaintWithTheSet)
{
    CDialHangUpDlg dialog(nullptr);
    ASSERT_TRUE(dialog.Create(IDD_DIAL_HANG_UP, nullptr));
    const HWND hDialog = dialog.GetSafeHwnd();
    HDC dc = ::CreateCompatibleDC(NULL);
    HBITMAP bitmap = ::CreateCompatibleBitmap(::GetDC(NULL), 40, 40);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    auto ask = [&](UINT message) {
        ::SetTextColor(dc, RGB(1, 2, 3));
        ::SetBkColor(dc, RGB(4, 5, 6));
        return reinterpret_cast<HBRUSH>(::SendMessageA(hDialog, message, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hDialog)));
    };
    // Before the host program hands a set over, the system's colours.
    const HBRUSH system = ask(WM_CTLCOLORDLG);
    EXPECT_NE(system, nullptr);
    EXPECT_EQ(GetControlColorGroup(1)->brush, nullptr);

    ControlColourBlock block = Block(RGB(30, 60, 90));
    ASSERT_EQ(1, SetControlColor(0, &block));
    const struct {
        UINT message;
        int group;
    } rows[] = {
        {WM_CTLCOLORDLG, 1}, {WM_CTLCOLORMSGBOX, 1}, {WM_CTLCOLORSTATIC, 2}, {WM_CTLCOLOREDIT, 3},
        {WM_CTLCOLORLISTBOX, 4}, {WM_CTLCOLORSCROLLBAR, 5}, {WM_CTLCOLORBTN, 6},
    };
    for (const auto& row : rows) {
        const ControlColorGroup* group = GetControlColorGroup(row.group);
        EXPECT_EQ(ask(row.message), group->brush) << "message 0x" << std::hex << row.message;
        EXPECT_EQ(::GetTextColor(dc), static_cast<COLORREF>(group->values[0])) << "message 0x" << std::hex << row.message;
        EXPECT_EQ(::GetBkColor(dc), group->colour) << "message 0x" << std::hex << row.message;
    }
    // The dialog's background is erased with its group's brush.
    ::SendMessageA(hDialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(::GetPixel(dc, 20, 20), RGB(30, 60, 90));

    ReleaseControlColorBrushes();
    EXPECT_EQ(ask(WM_CTLCOLORDLG), system) << "without brushes the system's colours again";
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    dialog.DestroyWindow();
}

}  // namespace
