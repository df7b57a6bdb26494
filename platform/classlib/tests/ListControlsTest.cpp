// The combo box and the drag list on real controls: rows and their texts, the drag list's
// notifications coming back to the list from its parent, and control notifications offered
// to the control before its parent's map.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/DragListBox.h"
#include "platform/classlib/MsgMap.h"

namespace {

// Counts the selection notices that get as far as the parent's own message map, for a control with
// the identifier 200.
class NotifiedParent : public CWnd {
public:
    int selChanges = 0;
    void OnSelChange() { ++selChanges; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NotifiedParent, CWnd)
    ON_LBN_SELCHANGE(200, OnSelChange)
END_MESSAGE_MAP()

// A list that takes its own selection notice when told to.
class SelfNotifiedList : public CListBox {
public:
    bool takes = false;
    int seen = 0;
    // Counts the notice before deciding, so seen rises even when the list declines. Returning TRUE
    // ends the routing; otherwise the base class answers and the parent may still handle it.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
            ++seen;
            if (takes)
                return TRUE;
        }
        return CListBox::OnChildNotify(message, wParam, lParam, pResult);
    }
};

TEST(ListControlsTest, ComboBoxRowsAndTexts)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "combo parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 150), &parent, 100));
    EXPECT_EQ(combo.AddString("甲"), 0);
    EXPECT_EQ(combo.AddString("Keys"), 1);
    // Inserted at the top, this row moves the other two to 1 and 2, which the indexes below rely
    // on. Its 600 characters check that GetLBText returns a long text whole.
    EXPECT_EQ(combo.InsertString(0, std::string(600, 'x').c_str()), 0);
    EXPECT_EQ(combo.GetCount(), 3);
    CString text;
    combo.GetLBText(0, text);
    EXPECT_EQ(text.GetLength(), 600);
    // There is no row 7. The text still holds 600 characters from the call before, so the check
    // proves that a failed read clears it.
    combo.GetLBText(7, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(combo.FindStringExact(-1, "keys"), 2);  // any case
    // The whole text has to match; being the start of "Keys" is not enough.
    EXPECT_EQ(combo.FindStringExact(-1, "Key"), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    combo.GetWindowText(text);
    EXPECT_STREQ(text, "甲");
    // DeleteString returns the number of rows left. The deleted row was the selected one, so no
    // selection remains.
    EXPECT_EQ(combo.DeleteString(1), 2);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    parent.DestroyWindow();
}

TEST(ListControlsTest, DragListNotificationsReachTheList)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "drag parent", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
    CDragListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_HASSTRINGS | LBS_NOTIFY, CRect(0, 0, 200, 200), &parent, 100));
    // A known row height lets the test work out cursor positions by itself.
    list.SetItemHeight(0, 20);
    for (const char* row : {"a", "b", "c", "d"})
        list.AddString(row);
    // Plays the part of the drag list control by sending its notification to the parent. The
    // cursor is placed mid-row and converted to screen coordinates, as the control reports it: row
    // 2 gives y = 2 * 20 + 10 = 50 in the list.
    auto notify = [&](UINT code, int row) {
        DRAGLISTINFO info = {};
        info.uNotification = code;
        info.hWnd = list.m_hWnd;
        POINT p = {10, row * 20 + 10};
        ::ClientToScreen(list.m_hWnd, &p);
        info.ptCursor = p;
        // Goes to the parent, not to the list, since the way back from parent to list is what is
        // tested.
        return parent.SendMessage(CDragListBox::DragListMessage(), 100, reinterpret_cast<LPARAM>(&info));
    };
    list.SetCurSel(0);
    EXPECT_EQ(notify(DL_BEGINDRAG, 0), TRUE);
    EXPECT_EQ(notify(DL_DRAGGING, 2), DL_MOVECURSOR);
    EXPECT_EQ(list.GetInsertPosition(), 2);
    // Row 0 is dropped in front of row 3. Taking "a" out first moves the target from 3 to 2, which
    // gives b, c, a, d.
    EXPECT_EQ(notify(DL_DROPPED, 3), 0);
    // The drop clears the insert position; -1 means there is none.
    EXPECT_EQ(list.GetInsertPosition(), -1);
    std::vector<std::string> order;
    for (int i = 0; i < list.GetCount(); ++i) {
        char text[8] = {};
        ::SendMessageA(list.m_hWnd, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        order.push_back(text);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "d"}));
    // The selection follows the moved row to its new index.
    EXPECT_EQ(list.GetCurSel(), 2);
    parent.DestroyWindow();
}

TEST(ListControlsTest, ControlNotificationsAreOfferedToTheControlFirst)
{
    NotifiedParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
    SelfNotifiedList list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOTIFY, CRect(0, 0, 200, 200), &parent, 200));
    // A control notification has the control's identifier in the low word and the notification
    // code in the high word.
    const WPARAM code = MAKEWPARAM(200, LBN_SELCHANGE);
    parent.SendMessage(WM_COMMAND, code, reinterpret_cast<LPARAM>(list.m_hWnd));
    EXPECT_EQ(list.seen, 1);
    EXPECT_EQ(parent.selChanges, 1);
    list.takes = true;
    // Now the list takes the notice: its own count rises while the parent's stays at 1.
    parent.SendMessage(WM_COMMAND, code, reinterpret_cast<LPARAM>(list.m_hWnd));
    EXPECT_EQ(list.seen, 2);
    EXPECT_EQ(parent.selChanges, 1);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(200, 0), 0);  // a menu command is no control's
    EXPECT_EQ(list.seen, 2);
    parent.DestroyWindow();
}

}  // namespace
