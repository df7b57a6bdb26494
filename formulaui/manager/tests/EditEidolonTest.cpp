// The parameter wizard under the virtual display: where its fields go, its scrolling, its keys,
// its empty state, and layouts of random texts that always end.
#include <gtest/gtest.h>
#include <windows.h>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/NumericValue.h"
#include "formulaui/manager/EditEidolon.h"
#include "formulaui/manager/ParamSpinEdit.h"

namespace {

// Stands in for the wizard's owner: it counts the update notices that reach it and passes each
// message on to CWnd. The count is not reset, but each test gets a new fixture and so starts at 0.
class WizardHost : public CWnd {
public:
    int updates = 0;
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgCompileUpdateData) ++updates;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A parameter table of n numeric entries P1..Pn, values 10, 20, ... in the range 1 to 100.
class Table {
public:
    // The entries are added in the order P1, P2, ..., so GetOrderAt(i) is the parameter that
    // "Param#" with the digit i + 1 means. Values stay inside the range up to n = 10, where P10 is
    // exactly 100; a larger table would need another maximum.
    explicit Table(int n) {
        for (int i = 0; i < n; ++i) {
            auto* value = new CNumericValue;
            value->SetMinimum(1);
            value->SetMaximum(100);
            value->SetValue(10.0 * (i + 1));
            map.SetAt(("P" + std::to_string(i + 1)).c_str(), value);
        }
    }
    // A table is local to its test and goes before TearDown() destroys the wizard, whose fields
    // are bound to its values. Do not use the fields once their table has gone; lay out another
    // table or call Reset() first.
    ~Table() { DestroyMap(&map, false); }
    CExpressionMap map;
};

class EditEidolon : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "wizard", WS_POPUP | WS_VISIBLE, 0, 0, 520, 300, NULL, NULL));
        // The height of 280 is what the scrolling test compares the content with.
        ASSERT_TRUE(wizard_.CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                                     CRect(0, 0, 500, 280), &host_, 1001));
    }
    void TearDown() override {
        // The child goes before its parent; destroying the host first would take the wizard's
        // window with it.
        wizard_.DestroyWindow();
        host_.DestroyWindow();
    }
    // A field's rectangle in the wizard's client coordinates.
    CRect FieldRect(int index) {
        // Fields count from 0 while placeholders count from 1: Param#1 is field 0. Both corners
        // are mapped from screen to client coordinates, so the result can be compared with the
        // items' leadRect and trailRect.
        CRect rect;
        ::GetWindowRect(wizard_.GetField(index)->m_hWnd, &rect);
        ::MapWindowPoints(HWND_DESKTOP, wizard_.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // IsWindowVisible() also requires visible parents, so this works only because SetUp() creates
    // the host and the wizard with WS_VISIBLE.
    bool Shown(int index) { return ::IsWindowVisible(wizard_.GetField(index)->m_hWnd) != FALSE; }
    std::string FieldText(int index) {
        char text[64] = {};
        ::GetWindowTextA(wizard_.GetField(index)->GetEdit()->m_hWnd, text, sizeof text);
        return text;
    }
    WizardHost host_;
    CEditEidolon wizard_;
};

TEST_F(EditEidolon, PromptLinesRightAlignNamesSoFieldsLineUp) {
    Table table(2);
    CStringArray lines;
    lines.Add(" 请设置计算参数：");
    lines.Add("N:Param#1(1-100)");
    lines.Add("MMM:Param#2(1-100)");
    wizard_.LayoutFromPrompts(&lines, &table.map, TRUE);
    // The heading line without a placeholder takes item 0 but no field, so below, item 1 goes with
    // field 0 and item 2 with field 1.
    ASSERT_EQ(2, wizard_.GetFieldCount());
    ASSERT_TRUE(Shown(0) && Shown(1));
    EXPECT_EQ(FieldRect(0).left, FieldRect(1).left);
    EXPECT_LT(FieldRect(0).top, FieldRect(1).top);
    // The longest name with its colon has 4 characters, and 5 more make a column of 9. "N:" is
    // therefore led by 7 blanks and "MMM:" by 5.
    EXPECT_EQ("       N:", std::string(wizard_.GetItem(1).lead)) << "\"MMM:\" + 5 characters";
    EXPECT_EQ("     MMM:", std::string(wizard_.GetItem(2).lead));
    EXPECT_EQ("(1-100)", std::string(wizard_.GetItem(2).trail));
    // The field stands in the gap of one cell width between the text before it and the text behind
    // it.
    EXPECT_EQ(wizard_.GetItem(1).leadRect.right + wizard_.GetCellWidth(), wizard_.GetItem(1).trailRect.left);
    EXPECT_EQ("10", FieldText(0));
    EXPECT_EQ("20", FieldText(1));

    // A field writes its parameter at once and the wizard passes the notice to its owner.
    ::SetWindowTextA(wizard_.GetField(1)->GetEdit()->m_hWnd, "55");
    auto* second = static_cast<CNumericValue*>(table.map.GetOrderAt(1));
    EXPECT_DOUBLE_EQ(55.0, second->GetNumber(nullptr));
    // At least one, since the number of notices for one text change is not part of the rule.
    EXPECT_GE(host_.updates, 1);
}

TEST_F(EditEidolon, WizardTextLosesItsBreaksAndACaseOnlyChangeIsNotStored) {
    Table table(2);
    // The break is dropped without a blank in its place; the blank before "Long" is the one that
    // stood behind the break.
    wizard_.LayoutFromText("Short Param#1\r\n Long Param#2\n", &table.map, FALSE);
    EXPECT_EQ("Short Param#1 Long Param#2", std::string(wizard_.GetWizardText()));
    EXPECT_TRUE(Shown(0) && Shown(1));
    EXPECT_EQ(FieldRect(0).top, FieldRect(1).top) << "the text flows on one line";
    // The stored text keeps its first spelling, yet the layout must run again and leave both
    // fields shown.
    wizard_.LayoutFromText("SHORT PARAM#1\r\n LONG PARAM#2\n", &table.map, FALSE);
    EXPECT_EQ("Short Param#1 Long Param#2", std::string(wizard_.GetWizardText()));
    EXPECT_TRUE(Shown(0) && Shown(1));
}

TEST_F(EditEidolon, PlaceholdersOnOneLineFollowEachOthersTrailingText) {
    Table table(3);
    wizard_.LayoutFromText("a Param#1 bb Param#2 ccc Param#3 d", &table.map, FALSE);
    ASSERT_TRUE(Shown(0) && Shown(1) && Shown(2));
    // The text between two placeholders is the trailing text of the first, and the next field
    // begins at its right edge.
    EXPECT_EQ(" bb ", std::string(wizard_.GetItem(0).trail));
    EXPECT_EQ(wizard_.GetItem(0).trailRect.right, FieldRect(1).left);
    EXPECT_EQ(wizard_.GetItem(1).trailRect.right, FieldRect(2).left);
    EXPECT_EQ(FieldRect(0).top, FieldRect(2).top);
}

TEST_F(EditEidolon, APlaceholderWrittenTwiceMovesItsField) {
    Table table(1);
    wizard_.LayoutFromText("x Param#1 y Param#1 z", &table.map, FALSE);
    // A parameter has one field window, so it cannot stand in two places: the later placeholder
    // takes it, and the first item keeps its text with a null field.
    ASSERT_GE(wizard_.GetItemCount(), 2);
    EXPECT_EQ(nullptr, wizard_.GetItem(0).field);
    EXPECT_EQ(wizard_.GetField(0), wizard_.GetItem(1).field);
    EXPECT_EQ(wizard_.GetItem(1).leadRect.right, FieldRect(0).left);
}

TEST_F(EditEidolon, OnlyOneDigitIsReadAfterThePlaceholder) {
    Table table(10);
    wizard_.LayoutFromText("Param#10 tail", &table.map, FALSE);
    ASSERT_EQ(10, wizard_.GetFieldCount());
    // "Param#10" is read as Param#1 followed by the plain text "0 tail", so field 0 shows and the
    // tenth entry cannot be named this way.
    EXPECT_TRUE(Shown(0));
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(Shown(i)) << i;
    EXPECT_EQ("0 tail", std::string(wizard_.GetItem(wizard_.GetItemCount() - 1).trail));
    // Digits that name no field give none; the text is still laid out.
    Table two(2);
    // None of the three names a field of a table of two: 0 is below the first, 7 beyond the last,
    // x no digit. The fields are made per table entry, so two exist but stay hidden, and the empty
    // notice stays off because the table has entries.
    wizard_.LayoutFromText("a Param#0 b Param#7 c Param#x", &two.map, FALSE);
    EXPECT_EQ(2, wizard_.GetFieldCount());
    EXPECT_FALSE(Shown(0) || Shown(1));
    EXPECT_FALSE(wizard_.ShowsNoParameters());
}

TEST_F(EditEidolon, LineScrollingStopsAtTheContentHeightAndReturnsToZero) {
    Table table(2);
    CStringArray lines;
    for (int i = 0; i < 40; ++i) lines.Add(i % 2 == 0 ? "N:Param#1(1-100)" : "M:Param#2(1-100)");
    wizard_.LayoutFromPrompts(&lines, &table.map, FALSE);
    const int content = wizard_.GetContentHeight();
    const int line = wizard_.GetLineHeight();
    ASSERT_GT(line, 0);
    ASSERT_GT(content, 280);
    // The bound of 200 steps ends the test with a failure if the position never reaches the
    // content height.
    for (int i = 0; i < 200 && wizard_.GetScrollPosition() < content; ++i)
        ::SendMessageA(wizard_.m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
    // The end of the scrolling is the full content height, not that height less one page; a
    // further step down must leave the position there.
    EXPECT_EQ(content, wizard_.GetScrollPosition());
    ::SendMessageA(wizard_.m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(content, wizard_.GetScrollPosition());
    ::SendMessageA(wizard_.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, line + line / 2), 0);
    // One and a half lines: a step up leaves half a line, which is less than a line and so becomes
    // 0. With a line of 16 the position goes from 24 to 0, not to 8.
    EXPECT_EQ(line + line / 2, wizard_.GetScrollPosition());
    ::SendMessageA(wizard_.m_hWnd, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(0, wizard_.GetScrollPosition()) << "less than a line left goes to the top";
    // The layout follows the scroll position.
    ::SendMessageA(wizard_.m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    // The items' rectangles include the scroll offset, so after a page down the first one lies
    // above the client area.
    EXPECT_LT(wizard_.GetItem(0).leadRect.top, 0);
}

TEST_F(EditEidolon, TabAndEnterMoveToTheNextVisibleFieldAndWrap) {
    Table table(3);
    CStringArray lines;
    lines.Add("A:Param#1(1-100)");
    lines.Add("B:Param#3(1-100)");
    wizard_.LayoutFromPrompts(&lines, &table.map, TRUE);
    // No prompt names Param#2, so its field exists but is hidden and gives the key test something
    // to pass over.
    ASSERT_TRUE(Shown(0) && !Shown(1) && Shown(2));
    HWND first = wizard_.GetField(0)->GetEdit()->m_hWnd;
    HWND last = wizard_.GetField(2)->GetEdit()->m_hWnd;
    EXPECT_EQ(first, ::GetFocus()) << "focus first";
    // No message loop runs here, so the keys are handed to PreTranslateMessage() directly. TRUE
    // means the wizard used the key up; the 'A' below must give FALSE so that it goes on to the
    // edit.
    MSG key{first, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(wizard_.PreTranslateMessage(&key));
    EXPECT_EQ(last, ::GetFocus()) << "the hidden field is passed over";
    key = MSG{last, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(wizard_.PreTranslateMessage(&key));
    EXPECT_EQ(first, ::GetFocus()) << "after the last field comes field 0";
    key = MSG{first, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(wizard_.PreTranslateMessage(&key));
}

// The wizard's drawing of its client area into a memory bitmap, as pixels.
std::vector<COLORREF> Render(CEditEidolon& wizard, bool withReference) {
    CRect client;
    ::GetClientRect(wizard.m_hWnd, &client);
    HDC screen = ::GetDC(NULL);
    // Drawing into memory keeps other windows on the screen out of the comparison.
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    if (withReference) {
        // What the empty wizard must show: its background and the centred notice.
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(wizard.m_hWnd, WM_GETFONT, 0, 0)));
        ::DrawTextA(dc, CEditEidolon::kNoParameters, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, font);
    } else {
        // The bitmap is not filled beforehand on this path, so Draw() has to cover the whole
        // client area itself to equal the reference.
        wizard.Draw(dc);
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.Height(); y += 1)
        for (int x = 0; x < client.Width(); x += 1) pixels.push_back(::GetPixel(dc, x, y));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(NULL, screen);
    return pixels;
}

TEST_F(EditEidolon, AnEmptyTablePaintsTheNoParametersNotice) {
    Table none(0);
    wizard_.LayoutFromText("Short Param#1", &none.map, FALSE);
    EXPECT_TRUE(wizard_.ShowsNoParameters());
    EXPECT_EQ(0, wizard_.GetFieldCount());
    const std::vector<COLORREF> drawn = Render(wizard_, false);
    const std::vector<COLORREF> expected = Render(wizard_, true);
    // Compared pixel by pixel, so background, font and centring must all agree.
    EXPECT_EQ(expected, drawn);
    int ink = 0;
    // Two blank pictures would also be equal; counting the pixels that are not white rules that
    // out.
    for (COLORREF c : drawn) ink += c != RGB(255, 255, 255);
    EXPECT_GT(ink, 20) << "the notice shows";

    Table table(1);
    wizard_.LayoutFromText("Short Param#1", &table.map, FALSE);
    EXPECT_FALSE(wizard_.ShowsNoParameters());
    EXPECT_NE(expected, Render(wizard_, false));
    // A null prompt list gives the empty notice even though the table has an entry.
    wizard_.LayoutFromPrompts(nullptr, &table.map, FALSE);
    EXPECT_TRUE(wizard_.ShowsNoParameters());
}

TEST_F(EditEidolon, RandomTextsAndTablesAlwaysFinishTheirLayout) {
    // The fixed seed repeats the same 2000 layouts on each run, so a failing text can be met
    // again.
    std::mt19937 random(141);
    // The pieces can join into placeholders: "Param" + "#" + "9" reads as Param#9. Multi-byte and
    // full-width text, breaks and one long run without blanks put the wrapping under strain.
    const char* pieces[] = {"Param#", "Param#1", "Param#2", "Param#9", "参数", "短期天数", "a", "bb ", "\r\n", " ",
                            "\t", "Ｐａｒａｍ", "（１）", "Param", "#", "9", "很长很长很长很长很长很长很长的一段说明文字"};
    for (int run = 0; run < 2000; ++run) {
        Table table(static_cast<int>(random() % 5));
        std::string text;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i) text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        // Each seventh run changes the width to between 20 and 419, so the wrapping also meets
        // lines narrower than a single word; the size stays for the runs that follow.
        if (run % 7 == 0) ::MoveWindow(wizard_.m_hWnd, 0, 0, 20 + static_cast<int>(random() % 400), 120, FALSE);
        wizard_.LayoutFromText(text.c_str(), &table.map, FALSE);
        // Every shown field is bound to an entry of this table.
        for (int i = 0; i < wizard_.GetFieldCount(); ++i) {
            if (!Shown(i)) continue;
            CNumericValue* bound = wizard_.GetField(i)->GetBoundValue();
            ASSERT_NE(nullptr, bound) << text;
            // The binding must be to this run's entry at the same index, not to a value of a table
            // from an earlier run.
            ASSERT_EQ(static_cast<CObject*>(bound), table.map.GetOrderAt(i)) << text;
        }
        ASSERT_EQ(wizard_.ShowsNoParameters() ? 0 : table.map.GetOrderCount(), wizard_.GetFieldCount()) << text;
        // The table is destroyed at the end of this pass, so the wizard lets go of it first.
        wizard_.Reset();
    }
}

}  // namespace
