// The tree's editing from the user's side: the context menu "EXPRESSMENU", its commands and the
// label editing by which groups and formulas are renamed.
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "formula/engine/ConditionServices.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "formulaui/manager/FormulaMapReaders.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/DlgPassword.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"

namespace {

constexpr char kRecycleBin[] = "回收站";
constexpr char kUnionRoot[] = "组合条件";
constexpr char kDeleteCaption[] = "提示：";
// Stands for a separator line in the menu lists below, so it cannot serve as a command id there.
constexpr UINT kSeparator = 0;
constexpr UINT kNewFormulaCommand = 1069;
constexpr UINT kChoiceModify = 2;

using C = CFormulaTree;
// Each list gives both the commands and their order; BuildContextMenu takes only the texts from
// the menu resource.
const std::vector<UINT> kRootMenu = {C::kCmdNewGroup, C::kCmdExpand, C::kCmdCollapse};
const std::vector<UINT> kOpenClose = {C::kCmdExpand, C::kCmdCollapse};
const std::vector<UINT> kGroupMenu = {C::kCmdExpand, C::kCmdCollapse, kSeparator, C::kCmdNewFormula, C::kCmdDeleteGroup};
const std::vector<UINT> kBinGroupMenu = {C::kCmdExpand, C::kCmdCollapse, kSeparator, C::kCmdDeleteGroup};
const std::vector<UINT> kFormulaMenu = {C::kCmdExpand,        C::kCmdCollapse, kSeparator, C::kCmdNewFormula,
                                        C::kCmdModifyFormula, kSeparator,      C::kCmdDeleteFormula, kSeparator,
                                        C::kCmdFrequent};
const std::vector<UINT> kBinFormulaMenu = {C::kCmdDeleteFormula};
const std::vector<UINT> kCombinationMenu = {C::kCmdExpand, C::kCmdCollapse, C::kCmdDeleteCombination};
const std::vector<UINT> kPlainMenu = {C::kCmdNewGroup,     C::kCmdExpand,        C::kCmdCollapse,  kSeparator,
                                      C::kCmdNewFormula,   C::kCmdModifyFormula, kSeparator,       C::kCmdDeleteFormula,
                                      C::kCmdDeleteGroup,  kSeparator,           C::kCmdFrequent};

// Groups have a record without a formula and roots have no record at all, so both answer false.
bool IsFormulaRecord(const FormulaTreeItem* record) {
    return record != nullptr && record->GetFormula() != nullptr;
}

CString Trimmed(const char* text) {
    CString trimmed(text != nullptr ? text : "");
    trimmed.Trim();
    return trimmed;
}

}  // namespace

// --- the context menu ---

bool CFormulaTree::BuildContextMenu(HTREEITEM item, HMENU menu) const {
    // Fails for the three modes that have no context menu, before the menu passed in is changed.
    if (item == NULL || menu == NULL || m_mode == ModeDropDown || m_mode == ModeInsertFormulas || m_mode == ModeCheckBox) return false;
    const FormulaTreeItem* record = GetItemRecord(item);
    const bool root = GetParentItem(item) == NULL;
    const bool formula = IsFormulaRecord(record);
    const bool standard = IsInStandardRoot(item);
    // Stays in force for any mode that neither branch below handles.
    const std::vector<UINT>* wanted = &kPlainMenu;
    if (m_mode == ModeManager) {
        if (root) wanted = standard ? &kRootMenu : &kOpenClose;
        else if (formula) wanted = standard ? &kFormulaMenu : &kBinFormulaMenu;
        else wanted = standard ? &kGroupMenu : &kBinGroupMenu;
    } else if (m_mode == ModeEmbedded || m_mode == ModeFormulaTab) {
        // A combination is recognised by its place, directly under the root named kUnionRoot. This
        // is tested before the formula check, which would otherwise deny it a menu.
        HTREEITEM parent = GetParentItem(item);
        if (parent != NULL && GetParentItem(parent) == NULL && GetItemText(parent) == kUnionRoot) wanted = &kCombinationMenu;
        else if (formula) return false;
        else wanted = &kOpenClose;
    }
    // The texts stay those of the resource; the menu is rebuilt in the wanted order.
    std::vector<CString> texts;
    // The texts must be fetched before the items are deleted below. A separator adds an empty
    // text, so that texts and wanted keep the same indexes.
    for (UINT id : *wanted) {
        char text[128] = {};
        if (id != kSeparator) ::GetMenuStringA(menu, id, text, sizeof(text), MF_BYCOMMAND);
        texts.emplace_back(text);
    }
    while (::GetMenuItemCount(menu) > 0) ::DeleteMenu(menu, 0, MF_BYPOSITION);
    for (size_t i = 0; i < wanted->size(); ++i) {
        const UINT id = (*wanted)[i];
        if (id == kSeparator) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else ::AppendMenuA(menu, MF_STRING, id, texts[i]);
    }
    // GetMenuState gives 0xFFFFFFFF for an id that is not in the menu, as with kBinFormulaMenu,
    // which has no kCmdFrequent; the mark is then skipped.
    if (formula && record->GetFormula()->TestFlags(1) && ::GetMenuState(menu, kCmdFrequent, MF_BYCOMMAND) != 0xFFFFFFFF)
        ::CheckMenuRadioItem(menu, kCmdFrequent, kCmdFrequent, kCmdFrequent, MF_BYCOMMAND);
    return ::GetMenuItemCount(menu) > 0;
}

// Selects the item under the pointer before building the menu, because the command handlers take
// their target from GetSelectedItem. In the modes without a menu the click still moves the
// selection.
void CFormulaTree::ShowContextMenu(CPoint screenPoint) {
    if (m_hWnd == NULL) return;
    // HitTest needs client coordinates while the popup is placed in screen coordinates, so the
    // point is converted in a copy.
    CPoint client = screenPoint;
    ScreenToClient(&client);
    HTREEITEM item = HitTest(client, nullptr);
    if (item == NULL) return;
    SelectItem(item);
    if (m_mode == ModeDropDown || m_mode == ModeInsertFormulas || m_mode == ModeCheckBox) return;
    CVelMenu menu;
    if (!menu.LoadMenu(MAKEINTRESOURCEA(kEditMenuResource))) return;
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    if (!BuildContextMenu(item, popup)) return;
    TrackVelMenuPopup(this, popup, screenPoint.x, screenPoint.y, TPM_RIGHTBUTTON);
}

// True means that the id is one of the tree's commands, not that something was changed: a handler
// that finds no fitting item returns quietly and the answer is still true.
bool CFormulaTree::OnEditCommand(UINT id) {
    switch (id) {
    case kCmdNewGroup: OnNewGroup(); return true;
    case kCmdExpand:
    case kCmdCollapse:
        if (HTREEITEM item = GetSelectedItem()) ExpandBranch(item, id == kCmdExpand ? TVE_EXPAND : TVE_COLLAPSE);
        return true;
    case kCmdNewFormula:
        // The tree does not create formulas itself; it passes the request to its owner as a
        // WM_COMMAND and does nothing without an owner window.
        if (m_owner != nullptr && m_owner->GetSafeHwnd() != NULL)
            ::SendMessageA(m_owner->GetSafeHwnd(), WM_COMMAND, kNewFormulaCommand, 0);
        return true;
    case kCmdModifyFormula: OnModifyFormula(); return true;
    case kCmdDeleteFormula: OnDeleteFormula(); return true;
    case kCmdDeleteGroup: OnDeleteGroup(); return true;
    case kCmdFrequent: OnToggleFrequent(); return true;
    case kCmdDeleteCombination: OnDeleteCombination(); return true;
    default: return false;
    }
}

// --- the commands ---

void CFormulaTree::TellManager() {
    if (m_mode != ModeManager) return;
    // The cast gives null when the owner is absent or another kind of window, and then there is
    // nothing to refresh.
    if (auto* manager = dynamic_cast<CDlgFormulaMan*>(m_owner)) manager->RefreshEmbeddedTrees(kCopyFromManager);
}

void CFormulaTree::OnNewGroup() {
    CDlgPassword dialog(this, "新建公式组", "请输入公式组名", 1);
    dialog.m_entry = "新组";
    if (dialog.DoModal() != IDOK) return;
    const CString name = Trimmed(dialog.m_entry);
    // The new group goes under the root of the selected branch, or under the one FindRoot gives
    // when the selection has no root.
    HTREEITEM root = GetRootOf(GetSelectedItem());
    if (root == NULL) root = FindRoot();
    if (name.IsEmpty() || root == NULL) return;
    // A name already in use ends the command without a message, and no record has been added yet.
    if (FindGroupAnywhere(name, true) != NULL) return;
    // The group gets a record with a null holder. That record is what lets OnBeginLabelEdit tell
    // it from a root.
    InsertSorted(name, root, 2, 2, AddRecord(FormulaTreeItem::KindGroup, NULL, nullptr));
    Expand(root, TVE_EXPAND);
    TellManager();
}

void CFormulaTree::OnModifyFormula() {
    HTREEITEM item = GetSelectedItem();
    // Only formulas under a standard root can be modified, so one lying in the bin is passed over.
    if (item == NULL || !IsInStandardRoot(item) || m_owner == nullptr || m_owner->GetSafeHwnd() == NULL) return;
    const FormulaTreeItem* record = GetItemRecord(item);
    if (!IsFormulaRecord(record)) return;
    AfxSendInProcess(m_owner->GetSafeHwnd(), WM_USER + 104, kChoiceModify, reinterpret_cast<LPARAM>(record->GetFormula()));
}

// Climbs from the parent upwards, so the bin root itself does not count as being in the bin, while
// an item at any depth below it does.
bool CFormulaTree::IsInBin(HTREEITEM item) const {
    for (HTREEITEM up = item != NULL ? GetParentItem(item) : NULL; up != NULL; up = GetParentItem(up))
        if (GetItemText(up) == kRecycleBin) return true;
    return false;
}

// The format must take exactly two strings: the item's text, then the words saying whether the
// deletion is permanent or goes to the bin. The second button, No, is the default, so pressing
// Enter at once deletes nothing.
bool CFormulaTree::ConfirmDelete(const char* format, HTREEITEM item) {
    CString text;
    text.Format(format, GetItemText(item).GetString(), IsInBin(item) ? "公式回收站里的删除将是永久删除" : "将删除到公式回收站里");
    return ShowFormulaPrompt(m_hWnd, text, kDeleteCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void CFormulaTree::OnDeleteFormula() {
    HTREEITEM item = GetSelectedItem();
    if (item == NULL || GetKindOfName(GetItemText(item)) != 0) return;
    // A selected item without a formula is treated as a group, unless it is a top-level item,
    // which is left alone.
    if (!IsFormulaRecord(GetItemRecord(item))) {
        if (GetParentItem(item) != NULL) OnDeleteGroup();
        return;
    }
    if (!ConfirmDelete("您真的确定删除公式\"%s\"？(%s)", item)) return;
    // The second argument chooses the way: outside the bin it is true and the branch is moved
    // there, inside the bin it is false and the branch is deleted for good.
    DeleteItem(item, !IsInBin(item));
    TellManager();
}

void CFormulaTree::OnDeleteGroup() {
    HTREEITEM item = GetSelectedItem();
    if (item == NULL || GetParentItem(item) == NULL || GetKindOfName(GetItemText(item)) != 0) return;
    if (!ConfirmDelete("您真的确定删除公式组\"%s\"？(%s)", item)) return;
    DeleteItem(item, !IsInBin(item));
    TellManager();
}

void CFormulaTree::OnToggleFrequent() {
    HTREEITEM item = GetSelectedItem();
    const FormulaTreeItem* record = GetItemRecord(item);
    if (!IsFormulaRecord(record)) return;
    CExpression* formula = record->GetFormula();
    // The flag on the formula decides and the bold state follows it. If bit 1 is clear, set is
    // true: the bit is added, the item turns bold and the quick list is sent '+'. The next call
    // undoes all three with '-'.
    const bool set = formula->TestFlags(1) == 0;
    if (set) formula->AddFlags(1);
    else formula->ClearFlags(1);
    SetItemState(item, set ? TVIS_BOLD : 0, TVIS_BOLD);
    if (auto* manager = dynamic_cast<CDlgFormulaMan*>(m_owner)) manager->NotifyQuickList(formula, set ? '+' : '-');
    TellManager();
}

// Removes a combination from the map, frees its object and record, and takes the item away last.
// What has to be freed depends on whether the map knows the name and whether the item has a
// record; each pointer is cleared once its object is dealt with, so that nothing is freed twice.
void CFormulaTree::OnDeleteCombination() {
    HTREEITEM item = GetSelectedItem();
    if (m_mode != ModeFormulaTab || item == NULL) return;
    HTREEITEM parent = GetParentItem(item);
    if (parent == NULL || GetParentItem(parent) != NULL || GetItemText(parent) != kUnionRoot) return;
    CWnd* host = GetParent();
    if (host == nullptr || host->GetParent() == nullptr) return;
    const CString name = GetItemText(item);
    // The item's data is either a record or the object itself. The variable carried keeps that
    // pointer until it is known who frees it.
    void* carried = reinterpret_cast<void*>(GetItemData(item));
    FormulaTreeItem* record = GetItemRecord(item);
    CExpressionMap* map = GetTreeFormulaMap();
    CObject* registered = nullptr;
    // The map's entry goes first, then the object: nothing can reach it through the map.
    if (map != nullptr && LookupFormula(map, name, 17, registered) && registered != nullptr) {
        StopFormulaMapReaders();  // no search reads the map while it changes
        RemoveFormula(map, name, 17);
        auto* holder = static_cast<CValue*>(registered);
        // The record may point to the same holder; its pointer is cleared before the holder is
        // deleted.
        if (record != nullptr && record->holder == holder) record->holder = nullptr;
        // When the item's data is the very object in this holder, it is taken to go with the
        // holder, and the destroy call further down must not get it again.
        if (holder->GetObject() == carried) carried = nullptr;
        delete holder;
    } else if (record != nullptr && record->holder != nullptr) {
        // Reached when the lookup gave no object, so the holder known to the record is deleted
        // directly.
        delete record->holder;
        record->holder = nullptr;
        carried = nullptr;
    }
    // Without a record the data is the bare object, and it is still set only if no holder
    // accounted for it. It is destroyed through the condition services when they are present.
    if (record == nullptr && carried != nullptr) {
        if (const ConditionServices* services = GetConditionServices()) services->destroy(carried);
    }
    // Clears the data first, so that the item no longer leads to a record or object already freed
    // while it is being deleted.
    SetItemData(item, 0);
    if (record != nullptr) {
        // The list must lose its pointer before the record is deleted, since other methods walk
        // m_records and read each entry.
        for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
            if (m_records[i] == record) {
                m_records.RemoveAt(i);
                break;
            }
        delete record;
    }
    CTreeCtrl::DeleteItem(item);
}

// --- label editing ---

bool CFormulaTree::OnBeginLabelEdit(HTREEITEM item) {
    if (item == NULL) return false;
    if (m_mode != ModeManager && m_mode != ModeCheckBox) return true;
    const FormulaTreeItem* record = GetItemRecord(item);
    if (record == nullptr) return false;  // a root
    if (!IsFormulaRecord(record)) return true;
    // OnEndLabelEdit renames through m_pOwnMap in this mode, so without that map editing a formula
    // is refused from the start.
    if (m_mode == ModeCheckBox && m_pOwnMap == nullptr) return false;
    // A renamed formula's label holds name and description, such as "MA5  average". The edit box
    // is given only "MA5", so that the description does not become part of the new name.
    if (HWND edit = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TVM_GETEDITCONTROL, 0, 0)))
        ::SetWindowTextA(edit, record->GetFormula()->GetName());
    return true;
}

// For items without a formula only the label changes. A formula is renamed through its holder and
// the map first, and its label is rebuilt only after that has succeeded.
bool CFormulaTree::OnEndLabelEdit(HTREEITEM item, const char* text) {
    if (item == NULL || text == nullptr) return false;
    if (m_mode != ModeManager && m_mode != ModeEmbedded && m_mode != ModeCheckBox) return false;
    const CString name = Trimmed(text);
    FormulaTreeItem* record = GetItemRecord(item);
    if (!IsFormulaRecord(record)) {
        // Refuses an empty name and a top-level item without a record, that is, a root.
        if (name.IsEmpty() || (record == nullptr && GetParentItem(item) == NULL)) return false;
        SetItemText(item, name);
        return true;
    }
    auto* holder = dynamic_cast<CExpValue*>(record->holder);
    // The manager renames in the shared formula map; the other two modes work on the tree's own
    // map.
    CExpressionMap* map = m_mode == ModeManager ? GetTreeFormulaMap() : m_pOwnMap;
    if (holder == nullptr || map == nullptr) return false;
    StopFormulaMapReaders();  // no search reads the map while it changes
    const int answer = holder->Rename(name, map);
    // Any other answer from Rename leaves the label as it was.
    if (answer != kRenameDoneShared && answer != kRenameDone) return false;
    CExpression* formula = holder->GetFormula();
    CString label;
    label.Format("%s  %s", formula->GetName().GetString(), formula->GetDescription().GetString());
    // The label is set here from the formula's own name and description, not from the typed text.
    SetItemText(item, label);
    // Only kRenameDone takes the bold mark away; after kRenameDoneShared the item keeps it.
    if (answer == kRenameDone) SetItemState(item, 0, TVIS_BOLD);
    return true;
}
