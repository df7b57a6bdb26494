/*
 * Edits a union condition, a list of groups of formula items, through a tree whose top nodes are
 * groups and whose child nodes are items. Commands find their target from the tree's selection,
 * change the group or item, then bring the node into line, so the model and tree must be updated
 * together. These edits reach m_condition immediately; only the name waits for OnOK. The day
 * fields follow the selection through OnSelectionChanged and are read back by ReadDays when a day
 * group is added or reset.
 */
#include "formulaui/screening/DlgUnionEdit.h"
#include <cstdlib>
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerImages.h"
#include "formulaui/screening/DlgChooseFormula.h"
#include "formulaui/screening/UnionTreeView.h"

namespace {

constexpr char kEnterDays[] = "请输入天数.";
constexpr char kBadDays[] = "请输入天数不合法.";
constexpr char kBaseGroupFixed[] = "基础条件不能设置.";
constexpr char kNameMissing[] = "名称不能为空！";
constexpr char kEmptyCondition[] = "组合条件为空，确认是否删除？";
constexpr char kShowArea[] = "高级设定&G>>";
constexpr char kHideArea[] = "高级设定&G<<";

int ItemCount(const UnionCondition* condition) {
    int count = 0;
    // A null condition counts as 0 items, because the test comes before the first use of the
    // pointer.
    for (int g = 0; condition != nullptr && g < condition->GetGroupCount(); ++g) count += condition->GetGroup(g)->GetItemCount();
    return count;
}

}  // namespace

CDlgUnionEdit::CDlgUnionEdit(CWnd* parent, CDlgFormulaMan* manager)
    : CVelBaseDialog(kUnionEditTemplate, parent), m_manager(manager) {}

void CDlgUnionEdit::Say(const char* text, UINT flags) { ::MessageBoxA(m_hWnd, text, "提示", flags); }

BOOL CDlgUnionEdit::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kTree, this);
    if (HIMAGELIST images = GetFormulaTreeImages()) m_tree.SetImageList(images, TVSIL_NORMAL);
    COLORREF background = 0;
    if (CFormulaTree::GetBackground(&background)) ::SendMessageA(m_tree.m_hWnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
    // A new condition starts with its base group, so there is a group to add items to at once. In
    // the other mode the dialog works directly on the condition it was given, not on a copy.
    if (m_mode == ModeNew) {
        m_condition = new UnionCondition;
        m_condition->AddGroup(NewBaseGroup());
    } else if (m_condition != nullptr) {
        ::SetDlgItemTextA(m_hWnd, kName, m_condition->m_name);
    }
    ShowUnionCondition(m_tree, m_condition);
    // Called directly so that the buttons and day fields are right from the start, even if filling
    // the tree sent no selection change.
    OnSelectionChanged();
    // The template has the day area open. Marking it shown and toggling once closes it and sets
    // the button's text on the same path as a click.
    m_dayAreaShown = true;
    ToggleDayArea();
    return TRUE;
}

void CDlgUnionEdit::ToggleDayArea() {
    RECT frame;
    const HWND area = ::GetDlgItem(m_hWnd, kDayFrame);
    // Leaves before the flag changes, so the flag and the window's height stay in step.
    if (area == NULL) return;
    ::GetWindowRect(area, &frame);
    const int height = frame.bottom - frame.top;
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    // The flag is flipped first and then decides the sign: with a frame 90 high, a window of 400
    // shrinks to 310 and grows back to 400. Only height differences are used, so screen
    // coordinates will do.
    m_dayAreaShown = !m_dayAreaShown;
    ::SetWindowPos(m_hWnd, NULL, 0, 0, window.right - window.left,
                   window.bottom - window.top + (m_dayAreaShown ? height : -height), SWP_NOMOVE | SWP_NOZORDER);
    ::SetDlgItemTextA(m_hWnd, kAdvanced, m_dayAreaShown ? kHideArea : kShowArea);
}

// Gives null when the selection leads to no group. The node, when asked for, is the one that
// AddItem uses as the parent of new items.
UnionGroup* CDlgUnionEdit::SelectedGroup(HTREEITEM* node) const {
    return SelectedUnionGroup(m_tree, node);
}

BOOL CDlgUnionEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A non-zero lParam tells a button's click from a menu command, whose high word is 0 as well.
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        switch (LOWORD(wParam)) {
        case kJoinAll: SetJoin(true); return TRUE;
        case kJoinAny: SetJoin(false); return TRUE;
        case kAddItem: AddItem(); return TRUE;
        case kModifyItem: ModifyItem(); return TRUE;
        case kDeleteItem: DeleteNode(); return TRUE;
        case kAdvanced: ToggleDayArea(); return TRUE;
        case kAddDayGroup: AddDayGroup(); return TRUE;
        case kResetDayGroup: ResetDayGroup(); return TRUE;
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgUnionEdit::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == kTree) {
        // The control sends the ANSI or the Unicode code depending on what its parent asked for,
        // so both are accepted.
        if (header->code == TVN_SELCHANGEDA || header->code == TVN_SELCHANGEDW) {
            OnSelectionChanged();
            return TRUE;
        }
        if (header->code == NM_DBLCLK) {
            ModifyItem();
            // A non-zero result stops the tree from also expanding or collapsing the node on the
            // double click.
            if (pResult != nullptr) *pResult = 1;
            return TRUE;
        }
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

void CDlgUnionEdit::OnSelectionChanged() {
    const HTREEITEM node = m_tree.GetSelectedItem();
    // A node with a parent is an item, and one without is a group; modifying and deleting are
    // offered for items alone.
    const bool single = node != NULL && m_tree.GetParentItem(node) != NULL;
    for (UINT id : {kDeleteItem, kModifyItem}) ::EnableWindow(::GetDlgItem(m_hWnd, id), single);
    const UnionGroup* group = SelectedGroup();
    CString from;
    CString to;
    // A bound of 0 is shown as an empty field, so the base group, which has 0 for both, shows two
    // empty ones.
    if (group != nullptr && group->m_firstDay != 0) from.Format("%i", group->m_firstDay);
    if (group != nullptr && group->m_lastDay != 0) to.Format("%i", group->m_lastDay);
    ::SetDlgItemTextA(m_hWnd, kFromDays, from);
    ::SetDlgItemTextA(m_hWnd, kToDays, to);
}

void CDlgUnionEdit::SetJoin(bool all) {
    HTREEITEM node = NULL;
    UnionGroup* group = SelectedGroup(&node);
    if (group == nullptr) return;
    group->m_allFlag = all ? 1 : 0;
    // The title is rebuilt after the flag changes and before the tree shows the group again.
    NameUnionGroup(*group);
    ShowUnionGroupJoin(m_tree, node, *group);
}

// The results may be used only after true: when the order is wrong they have already been written.
// Text without a leading number reads as 0.
bool CDlgUnionEdit::ReadDays(int32_t* from, int32_t* to) {
    char fromText[32] = {};
    char toText[32] = {};
    ::GetDlgItemTextA(m_hWnd, kFromDays, fromText, sizeof fromText);
    ::GetDlgItemTextA(m_hWnd, kToDays, toText, sizeof toText);
    if (fromText[0] == '\0' || toText[0] == '\0') {
        Say(kEnterDays);
        ::SetFocus(::GetDlgItem(m_hWnd, fromText[0] == '\0' ? kFromDays : kToDays));
        return false;
    }
    *from = std::atoi(fromText);
    *to = std::atoi(toText);
    // Equal days pass, so 3 to 3 is a valid single-day span, while 5 to 3 is refused.
    if (*to < *from) {
        Say(kBadDays);
        ::SetFocus(::GetDlgItem(m_hWnd, kToDays));
        return false;
    }
    return true;
}

void CDlgUnionEdit::AddDayGroup() {
    int32_t from = 0;
    int32_t to = 0;
    // The condition is tested first, so the user is not asked for days when there is nothing to
    // add them to.
    if (m_condition == nullptr || !ReadDays(&from, &to)) return;
    auto* group = new UnionGroup;
    group->m_firstDay = from;
    group->m_lastDay = to;
    group->m_allFlag = 0;
    NameUnionGroup(*group);
    // The condition and the tree node refer to the same group object, so later edits through the
    // tree change the condition.
    m_condition->AddGroup(group);
    const HTREEITEM node = InsertUnionGroup(m_tree, group);
    // A new day group is shown with the picture of a group whose items must all hold.
    TVITEMA item = {};
    item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = node;
    item.iImage = item.iSelectedImage = kAllGroupImage;
    m_tree.SetItem(&item);
    // Selecting the node sends a selection change, which fills the day fields from the new group
    // and disables the item buttons.
    m_tree.SelectItem(node);
}

void CDlgUnionEdit::ResetDayGroup() {
    HTREEITEM node = NULL;
    UnionGroup* group = SelectedGroup(&node);
    if (group == nullptr) return;
    // The base group is known by its two zero days, not by its position. Its days cannot be set,
    // so the fields are emptied again.
    if (group->m_firstDay == 0 && group->m_lastDay == 0) {
        Say(kBaseGroupFixed);
        ::SetDlgItemTextA(m_hWnd, kFromDays, "");
        ::SetDlgItemTextA(m_hWnd, kToDays, "");
        return;
    }
    int32_t from = 0;
    int32_t to = 0;
    // Read into locals first: a refused entry leaves the group's days untouched.
    if (!ReadDays(&from, &to)) return;
    group->m_firstDay = from;
    group->m_lastDay = to;
    NameUnionGroup(*group);
    m_tree.SetItemText(node, group->m_title);
}

void CDlgUnionEdit::AddItem() {
    HTREEITEM node = NULL;
    UnionGroup* group = SelectedGroup(&node);
    if (group == nullptr) return;
    // Over this editor, which stays disabled while the item is made.
    CDlgChooseFormula chooser(this, m_manager);
    // The chooser works in condition mode here; leaving it without OK changes neither the group
    // nor the tree.
    chooser.SetMode(CDlgChooseFormula::ModeCondition);
    if (chooser.DoModal() != IDOK) return;
    auto* item = new UnionItem;
    // The chooser's item ends with the local chooser, so the group gets an object of its own.
    item->CopyFrom(&chooser.GetItem());
    group->AddItem(item);
    InsertUnionItem(m_tree, node, item);
    // Opens the group so the new item can be seen.
    m_tree.Expand(node, TVE_EXPAND);
}

// Reached from the button and from a double click in the tree; the target is whatever is selected
// then.
void CDlgUnionEdit::ModifyItem() {
    ChangeSelectedUnionItem(this, m_manager, m_tree);
}

void CDlgUnionEdit::DeleteNode() {
    DeleteSelectedUnionItem(m_tree);
}

void CDlgUnionEdit::OnOK() {
    char name[256] = {};
    ::GetDlgItemTextA(m_hWnd, kName, name, sizeof name);
    // Tests for an empty text only, so a name of blanks is accepted.
    if (name[0] == '\0') {
        ::MessageBoxA(m_hWnd, kNameMissing, nullptr, MB_OK);
        ::SetFocus(::GetDlgItem(m_hWnd, kName));
        return;
    }
    // Counts over all groups, so groups without items still make an empty condition. No is the
    // default button and keeps the dialog open; yes closes it with the empty condition still in
    // m_condition, as nothing is deleted here.
    if (ItemCount(m_condition) == 0 &&
        ::MessageBoxA(m_hWnd, kEmptyCondition, "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO)
        return;
    // The first point where the name reaches the condition; leaving the dialog another way keeps
    // the old one.
    if (m_condition != nullptr) m_condition->m_name = name;
    CVelBaseDialog::OnOK();
}
