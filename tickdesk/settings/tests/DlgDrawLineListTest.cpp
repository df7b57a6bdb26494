// The drawn-lines list: opened from a figure's line-list command through the page view, it
// shows the figure's lines with their colours and names, deletes one or all of them in step
// with the figure, and does nothing without a figure.
#include <gtest/gtest.h>
#include <windows.h>
#include "SettingsTestSupport.h"
#include "chartlib/objects/tests/LineFixture.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/settings/DlgDrawLineList.h"
#include "tickdesk/settings/SettingsServices.h"

namespace {

// The cast is unchecked, so the handle must belong to a live line-list dialog.
CDlgDrawLineList* ListOf(HWND dialog) { return static_cast<CDlgDrawLineList*>(CWnd::FromHandle(dialog)); }

// Sent rather than posted, so the button's handler has finished when this returns and the next
// check sees its effect.
void Click(HWND dialog, UINT id) { ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// Puts three lines with different colours and names into one figure, so an entry showing the wrong
// line is noticed. The lines array keeps their first order for comparison after deletions.
class DlgDrawLineListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSettingsServices();
        page = new CViewCutPage;
        const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)};
        const char* names[3] = {"线一", "线二", "线三"};
        for (int i = 0; i < 3; ++i) {
            CDrawLineBase* line = f.Add(kFirstLineTool, 10 + i * 10, 10.0, 30 + i * 10, 12.0);
            ASSERT_NE(line, nullptr);
            line->pen.lopnColor = colours[i];
            line->SetName(names[i]);
            lines[i] = line;
        }
    }
    void TearDown() override { delete page; }
    CZqDrawObj* FigureLine(int index)
    {
        // FindIndex gives NULL past the end, which becomes a null result here, so a shortened
        // figure can be queried too.
        POSITION pos = f.figure->lines.FindIndex(index);
        return pos != NULL ? static_cast<CZqDrawObj*>(f.figure->lines.GetAt(pos)) : nullptr;
    }

    LineFixture f;
    CViewCutPage* page = nullptr;
    CDrawLineBase* lines[3] = {};
};

TEST_F(DlgDrawLineListTest, TheFiguresListCommandOpensTheListAndDeleteKeepsItInStep)
{
    bool shown = false;
    // Set up before the command, because the call that opens the modal list returns only when it
    // closes. The callback posts IDCANCEL last, so it can finish before the dialog goes.
    ModalCloser closer("画线列表", [&](HWND dialog) {
        CSettingListBox& list = ListOf(dialog)->GetList();
        shown = true;
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetCurSel(), 0);
        for (int i = 0; i < 3 && i < list.GetCount(); ++i) {
            const SettingItem* item = list.GetRecord(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->kind, 0);
            EXPECT_EQ(item->ItemId(), 0);
            EXPECT_EQ(item->valueB, lines[i]->pen.lopnColor);
            EXPECT_STREQ(item->text, lines[i]->GetName());
        }
        // Properties, and a double click, make the entry's line the current one.
        list.SetCurSel(2);
        // The buttons act on the list's selection, so each step selects an entry first.
        Click(dialog, kDrawLineProperties);
        EXPECT_EQ(f.figure->selectedLine, lines[2]);
        list.SetCurSel(1);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDrawLineList, LBN_DBLCLK),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
        EXPECT_EQ(f.figure->selectedLine, lines[1]);
        Click(dialog, kDrawLineDelete);
        // Entry 1 leaves both the list and the figure, so lines[2] moves from position 2 to
        // position 1 in each.
        EXPECT_EQ(list.GetCount(), 2);
        EXPECT_EQ(f.figure->lines.GetCount(), 2);
        // The entries still stand for the figure's lines, position by position.
        EXPECT_EQ(FigureLine(0), lines[0]);
        EXPECT_EQ(FigureLine(1), lines[2]);
        EXPECT_STREQ(list.GetRecord(1)->text, "线三");
        Click(dialog, kDrawLineDeleteAll);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_TRUE(f.figure->lines.IsEmpty());
        // Nothing is left to act on.
        Click(dialog, kDrawLineDelete);
        // With the list empty there is no selection, and both buttons must cope with that.
        Click(dialog, kDrawLineProperties);
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CFigureLines(*f.figure).SelectLine(lines[0], page, 4, 1);
    EXPECT_TRUE(shown);
}

TEST_F(DlgDrawLineListTest, AnEntryOutOfStepWithTheFigureTouchesNoLine)
{
    ModalCloser closer("画线列表", [&](HWND dialog) {
        CSettingListBox& list = ListOf(dialog)->GetList();
        // The figure lost its last line behind the list's back.
        f.figure->lines.RemoveTail();
        // The list still has three entries but the figure only two lines, so entry 2 points past
        // the end. Delete must then leave the two remaining lines alone, not take the nearest one.
        list.SetCurSel(2);
        Click(dialog, kDrawLineDelete);
        EXPECT_EQ(f.figure->lines.GetCount(), 2);
        EXPECT_EQ(FigureLine(0), lines[0]);
        EXPECT_EQ(FigureLine(1), lines[1]);
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // The page command takes the figure's address in lParam.
    page->ChartCommand(kLineListCommand, reinterpret_cast<LPARAM>(f.figure.get()));
    EXPECT_TRUE(closer.Acted());
    // RemoveTail only unlinked the line, so the test gives up the reference the figure had held.
    lines[2]->Release();
}

TEST_F(DlgDrawLineListTest, WithoutAFigureEveryButtonDoesNothing)
{
    ModalCloser closer("画线列表", [&](HWND dialog) {
        EXPECT_EQ(ListOf(dialog)->GetList().GetCount(), 0);
        Click(dialog, kDrawLineProperties);
        Click(dialog, kDrawLineDelete);
        Click(dialog, kDrawLineDeleteAll);
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // A null figure still opens the dialog, with an empty list, and closing it returns IDCANCEL.
    EXPECT_EQ(OpenDrawLineList(nullptr, page, nullptr), IDCANCEL);
    EXPECT_TRUE(closer.Acted());
    // The fixture's own figure was not passed in, so its three lines must remain.
    EXPECT_EQ(f.figure->lines.GetCount(), 3);
    EXPECT_EQ(page->ChartCommand(kLineListCommand, 0), 0);
}

}  // namespace
