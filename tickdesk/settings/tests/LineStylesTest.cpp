// The line-style editors: the sample combo's drawing read back from a memory DC and its owned
// records, the line-style dialog on a named colour, and the drawn-line sheet's two pages.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "chartlib/objects/DrawLineBase.h"
#include "chartlib/settings/DisplayItems.h"
#include "platform/classlib/PropertySheet.h"
#include "tickdesk/settings/LinePropertySheet.h"
#include "tickdesk/settings/LineStyles.h"
#include "SettingsTestSupport.h"

namespace {

constexpr int kEntryWidth = 60;
constexpr int kEntryHeight = 16;
constexpr COLORREF kGround = RGB(128, 128, 128);

// A memory DC of one entry's size on a grey ground.
class EntryCanvas {
public:
    // The bitmap is a 32-bit DIB section so that the colours read back are exactly those drawn. A
    // bitmap compatible with a fresh memory DC would be monochrome.
    EntryCanvas()
    {
        m_dc = ::CreateCompatibleDC(NULL);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kEntryWidth;
        // The negative height stores the rows top-down. GetPixel counts y from the top of the DC
        // in either case.
        info.bmiHeader.biHeight = -kEntryHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        // The DC's first bitmap is kept so the destructor can select it back; a bitmap cannot be
        // deleted while it is selected into a DC.
        m_old = ::SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, kEntryWidth, kEntryHeight};
        HBRUSH ground = ::CreateSolidBrush(kGround);
        ::FillRect(m_dc, &all, ground);
        ::DeleteObject(ground);
    }
    ~EntryCanvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    // Fills in the record that Windows would send with WM_DRAWITEM and calls DrawItem directly, so
    // the entry lands on the canvas instead of the screen. Nothing is cleared between calls: a
    // second Draw paints over the first, which the frame test relies on.
    void Draw(CLineSampleComboBox& combo, int index, UINT action, UINT state)
    {
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_COMBOBOX;
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = action;
        draw.itemState = state;
        draw.hwndItem = combo.m_hWnd;
        draw.hDC = m_dc;
        draw.rcItem = {0, 0, kEntryWidth, kEntryHeight};
        // Index -1 has no record to look up, so it goes in with data 0 and an itemID of
        // 0xFFFFFFFF, the value Windows uses for a combo without entries.
        draw.itemData = index >= 0 ? reinterpret_cast<ULONG_PTR>(combo.GetEntry(index)) : 0;
        combo.DrawItem(&draw);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

class SampleComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 200, 200, NULL, NULL));
    }
    void TearDown() override { owner.DestroyWindow(); }
    // A combo of its own id, as a dialog's would be.
    void Make(CLineSampleComboBox& combo)
    {
        // Attach gets only an id and the owner, so each combo made in a test needs an id of its
        // own; the first is 101.
        const UINT id = ++lastId;
        ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 0, 0, 100, 200, owner.m_hWnd,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), NULL, NULL);
        ASSERT_TRUE(combo.Attach(id, &owner));
    }
    UINT lastId = 100;
    CWnd owner;
};

}  // namespace

TEST_F(SampleComboTest, EntriesDrawTheirSamples)
{
    {
        CLineSampleComboBox widths(CLineSampleComboBox::kWidthSample);
        Make(widths);
        widths.AddEntry(3);
        EntryCanvas canvas;
        canvas.Draw(widths, 0, ODA_DRAWENTIRE, 0);
        // A 3-pixel band centred: rows 6 to 8, from x 1 over the width less 2.
        for (int y = 0; y < kEntryHeight; ++y) {
            // The band fits (16 - 3) / 2 = 6 rounded down, leaving 6 rows of ground above it and 7
            // below.
            const COLORREF expected = y >= 6 && y <= 8 ? RGB(0, 0, 0) : kGround;
            EXPECT_EQ(canvas.At(30, y), expected) << "row " << y;
        }
        EXPECT_EQ(canvas.At(0, 7), kGround);
        EXPECT_EQ(canvas.At(1, 7), RGB(0, 0, 0));
        // The band is 60 - 2 = 58 pixels wide and starts at x 1, so x 58 is its last black column
        // and x 59 is ground again.
        EXPECT_EQ(canvas.At(kEntryWidth - 2, 7), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(kEntryWidth - 1, 7), kGround);
        // The selected state is passed on purpose: if entry -1 were drawn after all, its frame
        // would change the corner pixel checked next.
        canvas.Draw(widths, -1, ODA_DRAWENTIRE, ODS_SELECTED);  // entry -1 draws nothing
        EXPECT_EQ(canvas.At(0, 0), kGround);
    }
    {
        CLineSampleComboBox colours(CLineSampleComboBox::kColourSample);
        Make(colours);
        colours.AddEntry(RGB(255, 0, 0), "红色");
        EntryCanvas canvas;
        canvas.Draw(colours, 0, ODA_DRAWENTIRE, 0);
        // A square as wide as the entry is high less 2, inset by 1, outlined in black.
        EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
        // The side is 16 - 2 = 14, so the square runs from 1 to 14 in both directions and its far
        // corner is still outline.
        EXPECT_EQ(canvas.At(14, 14), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(7, 7), RGB(255, 0, 0));
        EXPECT_EQ(canvas.At(15, 7), kGround) << "the square ends before the text";
        EXPECT_EQ(canvas.At(0, 7), kGround);
    }
    {
        CLineSampleComboBox styles(CLineSampleComboBox::kStyleSample);
        Make(styles);
        styles.AddEntry(PS_SOLID);
        styles.AddEntry(PS_DOT);
        for (int index : {0, 1}) {
            // Each style gets a fresh canvas; on a shared one the solid line would already have
            // filled the gaps of the dotted one.
            EntryCanvas canvas;
            canvas.Draw(styles, index, ODA_DRAWENTIRE, 0);
            int black = 0, gaps = 0;
            // Counts black and other pixels along row 8, where the line is expected, leaving out
            // the first and last column as the width sample does.
            for (int x = 1; x < kEntryWidth - 1; ++x)
                (canvas.At(x, kEntryHeight / 2) == RGB(0, 0, 0) ? black : gaps) += 1;
            EXPECT_EQ(canvas.At(20, kEntryHeight / 2 - 1), kGround) << "one pixel wide";
            if (index == 0) {
                EXPECT_EQ(gaps, 0) << "solid";
            } else {
                // The bounds are loose because the exact pattern of dots is left to GDI; it is
                // enough that both ink and gaps clearly occur.
                EXPECT_GT(black, 5) << "dotted";
                EXPECT_GT(gaps, 5) << "dotted";
            }
        }
    }
}

TEST_F(SampleComboTest, TheSelectionFrameAndTheWhiteFrameOfAnEntryLosingIt)
{
    CLineSampleComboBox widths(CLineSampleComboBox::kWidthSample);
    Make(widths);
    widths.AddEntry(1);
    EntryCanvas canvas;
    canvas.Draw(widths, 0, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(canvas.At(0, 0), kGround) << "no frame on an entry not selected";
    // The same canvas is used for all three draws, so each check sees what the latest call painted
    // over the earlier ones.
    canvas.Draw(widths, 0, ODA_DRAWENTIRE, ODS_SELECTED);
    EXPECT_EQ(canvas.At(0, 0), CLineSampleComboBox::kSelectionFrame);
    EXPECT_EQ(canvas.At(kEntryWidth - 1, kEntryHeight - 1), CLineSampleComboBox::kSelectionFrame);
    // The select action without the selected state is what Windows sends when an entry loses the
    // selection. The old frame must then be painted white, whereas the full draw above, also
    // unselected, left the ground alone.
    canvas.Draw(widths, 0, ODA_SELECT, 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(kEntryWidth - 1, 5), RGB(255, 255, 255));
}

TEST_F(SampleComboTest, RecordsAreCopiedFoundAndFreedWithTheirEntries)
{
    // The two items serve only as distinct addresses here: AddEntry is given the pointer and
    // SelectColorItem finds the entry by it.
    ColorItem a, b;
    CLineSampleComboBox colours(CLineSampleComboBox::kColourSample);
    Make(colours);
    char text[40];
    std::memset(text, 'x', sizeof text);
    // This makes a text of 39 characters, 8 more than a record keeps.
    text[39] = '\0';
    colours.AddEntry(5, text, &a);  // a long text is cut to the record's 31 characters
    colours.AddEntry(7, "七", &b);
    // The caller's buffer is overwritten after the entries were added. A record that merely
    // pointed at it would now read 7 characters long instead of 31.
    std::strcpy(text, "changed");
    EXPECT_EQ(std::strlen(colours.GetEntry(0)->text), 31u);
    EXPECT_EQ(colours.SelectValue(7), 1);
    EXPECT_EQ(colours.SelectColorItem(&a), 0);
    // A failed search also clears the selection that the earlier calls made, so a value left over
    // from a previous entry cannot be read as the current one.
    EXPECT_EQ(colours.SelectValue(99), -1);
    EXPECT_EQ(colours.GetCurSel(), -1) << "no selection when nothing matches";
    int32_t value = 0;
    EXPECT_FALSE(colours.GetSelectedValue(value));
    EXPECT_EQ(colours.SelectColorItem(nullptr), -1);
    EXPECT_EQ(colours.RecordCount(), 2u);
    colours.DeleteString(0);
    EXPECT_EQ(colours.RecordCount(), 1u) << "freed when its entry goes";
    // With entry 0 deleted the second entry moves up to index 0, and its record has to move with
    // it.
    EXPECT_EQ(colours.GetEntry(0)->value, 7);
    colours.ResetContent();
    EXPECT_EQ(colours.RecordCount(), 0u);
    EXPECT_GT(CLineSampleComboBox::EntryHeight(NULL), 0);
}

// --- CDlgSetLineStyle

namespace {

// Finds an entry by the value in its record, working through messages because a test holds only
// the combo's window handle. It returns -1 when nothing matches, for an empty combo, or when the
// count itself fails. Passed on to CB_SETCURSEL, -1 would clear the selection.
int IndexOfValue(HWND combo, int32_t value)
{
    const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        auto* entry = reinterpret_cast<const LineSampleEntry*>(::SendMessageA(combo, CB_GETITEMDATA, i, 0));
        if (entry != nullptr && entry->value == value)
            return i;
    }
    return -1;
}

}  // namespace

TEST(DlgSetLineStyleTest, OpensOnTheItemsPenAndWritesOnlySelectedValues)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    ColorItem item;
    item.penWidth = 9;  // no such entry
    item.penStyle = PS_DOT;
    {
        CDlgSetLineStyle dialog(&item, &owner);
        // These are filled in by the callback while DoModal runs and are checked after it returns,
        // so the callback captures them by reference.
        LRESULT width = 0, style = 0, widths = 0;
        // The closer has to exist before DoModal, which blocks until the dialog is closed. Its
        // callback posts the closing command instead of sending it, so the callback can finish
        // while the dialog still stands.
        ModalCloser act("设置线条风格", [&](HWND wnd) {
            width = ::SendDlgItemMessageA(wnd, CDlgSetLineStyle::kWidthCombo, CB_GETCURSEL, 0, 0);
            widths = ::SendDlgItemMessageA(wnd, CDlgSetLineStyle::kWidthCombo, CB_GETCOUNT, 0, 0);
            style = ::SendDlgItemMessageA(wnd, CDlgSetLineStyle::kStyleCombo, CB_GETCURSEL, 0, 0);
            ::PostMessageA(wnd, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(width, CB_ERR) << "width 9 is not offered";
        EXPECT_EQ(widths, 7);
        EXPECT_EQ(style, 1) << "styles 0, 2, 1, 3, 4: dotted second";
        EXPECT_EQ(item.penWidth, 9) << "a combo without a selection leaves its field";
        EXPECT_EQ(item.penStyle, PS_DOT);
    }
    {
        CDlgSetLineStyle dialog(&item, &owner);
        ModalCloser act("设置线条风格", [&](HWND wnd) {
            HWND widths = ::GetDlgItem(wnd, CDlgSetLineStyle::kWidthCombo);
            // Entries are picked by value because index and value differ: PS_DASH is 1 but sits at
            // index 2, after PS_DOT.
            HWND styles = ::GetDlgItem(wnd, CDlgSetLineStyle::kStyleCombo);
            ::SendMessageA(widths, CB_SETCURSEL, IndexOfValue(widths, 3), 0);
            ::SendMessageA(styles, CB_SETCURSEL, IndexOfValue(styles, PS_DASH), 0);
            ::PostMessageA(wnd, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(item.penWidth, 3);
        EXPECT_EQ(item.penStyle, PS_DASH);
    }
    {
        // The item still has width 3 from the run before, so a Cancel that wrote the chosen 6
        // would show.
        CDlgSetLineStyle dialog(&item, &owner);
        ModalCloser act("设置线条风格", [&](HWND wnd) {
            HWND widths = ::GetDlgItem(wnd, CDlgSetLineStyle::kWidthCombo);
            ::SendMessageA(widths, CB_SETCURSEL, IndexOfValue(widths, 6), 0);
            ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(item.penWidth, 3) << "cancel writes nothing";
    }
    owner.DestroyWindow();
}

// --- The drawn-line sheet

namespace {

// What one run of the sheet does and reports. Either callback may be left empty and is then
// skipped; tabs receives the page captions in page order.
struct SheetRun {
    std::function<void(CPropertySheet&)> onStyle;  // on the shown style page
    std::function<void(HWND)> onLevels;            // on the level page, once shown
    std::vector<std::string> tabs;
};

// Opens the sheet on the pen and, when ratios is not null, on the levels too, lets the callbacks
// act and then closes it with the given button. Results come back through pen and ratios, which
// the sheet edits by pointer, and through run.
void RunSheet(LOGPEN& pen, double* ratios, SheetRun& run, UINT button = IDOK)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    // There is room for the pen, the optional levels and the closing entry.
    LinePropertyItem items[3];
    int n = 0;
    items[n++] = {kLinePropPen, &pen, static_cast<int32_t>(sizeof pen)};
    if (ratios != nullptr)
        items[n++] = {kLinePropRatios, ratios, static_cast<int32_t>(kLineRatioCount * sizeof(double))};
    // An all-zero entry ends the list, since RunLinePropertySheet is given no count. Without
    // levels it sits at index 1, with them at index 2.
    items[n] = {};
    bool acted = false;
    ModalCloser act("属性", [&](HWND wnd) {
        auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(wnd));
        ASSERT_NE(sheet, nullptr);
        // Without this flag a sheet that never appeared would skip every check in the callbacks
        // and the test would still pass.
        acted = true;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            run.tabs.emplace_back(static_cast<LPCSTR>(sheet->GetPage(i)->GetCaption()));
        if (run.onStyle)
            run.onStyle(*sheet);
        if (run.onLevels && sheet->GetPageCount() > 1) {
            // The level page is made active before its window handle is read, so the callback
            // works on a page that is on show.
            sheet->SetActivePage(1);
            run.onLevels(sheet->GetPage(1)->m_hWnd);
        }
        ::PostMessageA(wnd, WM_COMMAND, button, 0);
    });
    // The return value is 0 for OK and Cancel alike, so callers judge the outcome by the pen and
    // the levels.
    EXPECT_EQ(RunLinePropertySheet(&owner, nullptr, items), 0);
    EXPECT_TRUE(acted);
    owner.DestroyWindow();
}

std::string Selected(HWND combo)
{
    auto* entry = reinterpret_cast<const LineSampleEntry*>(
        ::SendMessageA(combo, CB_GETITEMDATA, ::SendMessageA(combo, CB_GETCURSEL, 0, 0), 0));
    // With no selection CB_GETITEMDATA is asked for index -1 and answers CB_ERR, which is not null
    // as a pointer. The selection must therefore be tested before the entry is read.
    if (::SendMessageA(combo, CB_GETCURSEL, 0, 0) == CB_ERR || entry == nullptr)
        return "<none>";
    return entry->text[0] != '\0' ? entry->text : std::to_string(entry->value);
}

}  // namespace

TEST(LinePropertySheetTest, TheStylePageEditsThePenWhole)
{
    // GDI ignores the y part of a pen's width, so 77 is merely a marker that shows whether the
    // page edits the pen in place or rebuilds it.
    LOGPEN pen{PS_DASH, {2, 77}, RGB(0, 255, 0)};
    SheetRun run;
    std::string shown;
    run.onStyle = [&](CPropertySheet& sheet) {
        HWND page = sheet.GetPage(0)->m_hWnd;
        shown = Selected(::GetDlgItem(page, CLineStylePage::kWidthCombo)) + "/" +
                Selected(::GetDlgItem(page, CLineStylePage::kColourCombo)) + "/" +
                Selected(::GetDlgItem(page, CLineStylePage::kStyleCombo));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, CLineStylePage::kExtendLeft))) << "extension allowed";
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, CLineStylePage::kLabelEdit))) << "no label";
        HWND widths = ::GetDlgItem(page, CLineStylePage::kWidthCombo);
        // A COLORREF keeps red in its lowest byte, so the value 0x0000FF looked up below is
        // RGB(255, 0, 0).
        HWND colours = ::GetDlgItem(page, CLineStylePage::kColourCombo);
        ::SendMessageA(widths, CB_SETCURSEL, IndexOfValue(widths, 3), 0);
        ::SendMessageA(colours, CB_SETCURSEL, IndexOfValue(colours, 0x0000FF), 0);
    };
    RunSheet(pen, nullptr, run);
    EXPECT_EQ(run.tabs, std::vector<std::string>{"线条风格"}) << "no level page without levels";
    // Selected gives the entry's text where it has one and otherwise its value, hence a name for
    // the colour but plain numbers for width and style.
    EXPECT_EQ(shown, "2/绿色/" + std::to_string(PS_DASH));
    EXPECT_EQ(pen.lopnWidth.x, 3);
    EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0)) << "红色";
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(pen.lopnWidth.y, 77) << "the spare word carried through";

    // A colour outside the sixteen shows no selection, and OK then keeps the sheet open.
    LOGPEN odd{PS_SOLID, {1, 0}, RGB(1, 2, 3)};
    SheetRun keep;
    bool open = false;
    keep.onStyle = [&](CPropertySheet& sheet) {
        EXPECT_EQ(Selected(::GetDlgItem(sheet.GetPage(0)->m_hWnd, CLineStylePage::kColourCombo)), "<none>");
        ::SendMessageA(sheet.m_hWnd, WM_COMMAND, IDOK, 0);
        // OK is sent, not posted, so it has been fully handled by the time the window is looked
        // at. The Cancel that RunSheet posts afterwards ends the run.
        open = ::IsWindow(sheet.m_hWnd) && ::IsWindowVisible(sheet.m_hWnd);
    };
    RunSheet(odd, nullptr, keep, IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(odd.lopnColor, RGB(1, 2, 3));
}

TEST(LinePropertySheetTest, TheLevelPageReturnsPositiveFiniteLevelsPackedToTheFront)
{
    // The levels start with a hole at index 1, and those not listed are 0. The 0.25 at index 2
    // must be gone at the end.
    double ratios[kLineRatioCount] = {0.5, 0, 0.25};
    LOGPEN pen{PS_SOLID, {1, 0}, RGB(255, 0, 0)};
    SheetRun run;
    std::string first;
    bool secondEnabled = true;
    run.onLevels = [&](HWND page) {
        char text[64] = "";
        ::GetDlgItemTextA(page, CLineStatPage::kFirstEdit, text, sizeof text);
        first = text;
        secondEnabled = ::IsWindowEnabled(::GetDlgItem(page, CLineStatPage::kFirstEdit + 1)) != FALSE;
        // Eight texts are given and the other slots are null, which the loop types as empty. Only
        // 0.618 and 0.382 are positive and finite; 1e400 is too large for a double.
        const char* typed[kLineRatioCount] = {"0.618", "0", "0.382", "-1", "abc", "nan", "inf", "1e400"};
        // CheckDlgButton changes the box without notifying the page, so the click is sent by hand.
        // The text is typed after the click, once the page has reacted to it.
        for (int i = 0; i < kLineRatioCount; ++i) {
            ::CheckDlgButton(page, CLineStatPage::kFirstCheck + i, BST_CHECKED);
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(CLineStatPage::kFirstCheck + i, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(page, CLineStatPage::kFirstCheck + i)));
            ::SetDlgItemTextA(page, CLineStatPage::kFirstEdit + i, typed[i] != nullptr ? typed[i] : "");
        }
        // Unchecking empties and disables the edit.
        ::CheckDlgButton(page, CLineStatPage::kFirstCheck + 11, BST_UNCHECKED);
        ::SetDlgItemTextA(page, CLineStatPage::kFirstEdit + 11, "5");
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(CLineStatPage::kFirstCheck + 11, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page, CLineStatPage::kFirstCheck + 11)));
        // The 5 was typed before the box was cleared. Had it survived, it would turn up as a third
        // level in the results.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, CLineStatPage::kFirstEdit + 11)));
    };
    RunSheet(pen, ratios, run);
    EXPECT_EQ(run.tabs, (std::vector<std::string>{"线条风格", "直线状态"}));
    EXPECT_EQ(first, "0.500000") << "shown with %lf";
    EXPECT_FALSE(secondEnabled) << "a level of 0 leaves its edit disabled";
    // The 0.382 typed at index 2 moves to index 1, behind 0.618. Every slot is compared, so the
    // rest must have been overwritten with 0.
    const double expected[kLineRatioCount] = {0.618, 0.382};
    for (int i = 0; i < kLineRatioCount; ++i)
        EXPECT_DOUBLE_EQ(ratios[i], expected[i]) << "level " << i;
}

TEST(LineStatPageTest, LevelTextsReadAsNonNegativeFiniteNumbers)
{
    // A text that is negative, not finite or not a number gives 0, the same as an unused level.
    // Leading blanks and trailing letters do not spoil a number: " 0.5x" reads as 0.5.
    struct Case {
        const char* text;
        double value;
    } const cases[] = {{"0.618", 0.618}, {"2", 2}, {"-1", 0}, {"abc", 0}, {"nan", 0}, {"inf", 0},
                       {"-inf", 0},      {"", 0},  {"1e999", 0}, {" 0.5x", 0.5}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CLineStatPage::ParseLevel(c.text), c.value) << c.text;
}
