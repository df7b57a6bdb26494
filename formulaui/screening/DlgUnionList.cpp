#include "formulaui/screening/DlgUnionList.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/DlgSaveCombination.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerImages.h"
#include "formulaui/screening/DlgChooseFormula.h"
#include "formulaui/screening/SelUnionDlg.h"
#include "formulaui/screening/UnionFile.h"
#include "formulaui/screening/UnionTreeView.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

constexpr char kRepeated[] = "条件重复，请重新选择！";
constexpr char kNothingToSave[] = "条件为空，请输入条件再保存,谢谢！";
constexpr char kSameName[] = "有重名,请确认是否覆盖?";

int ItemCount(const UnionCondition* condition) {
    int count = 0;
    for (int g = 0; condition != nullptr && g < condition->GetGroupCount(); ++g) count += condition->GetGroup(g)->GetItemCount();
    return count;
}

UnionCondition* NewCondition() {
    auto* condition = new UnionCondition;
    condition->AddGroup(NewBaseGroup());
    return condition;
}

}  // namespace

CDlgUnionList::CDlgUnionList(CWnd* owner, CDlgFormulaMan* manager)
    : CVelBaseDialog(kUnionListTemplate, owner), m_manager(manager) {}

CDlgUnionList::~CDlgUnionList() { FreeAll(); }

void CDlgUnionList::FreeAll() {
    for (INT_PTR i = 0; i < m_saved.GetSize(); ++i) delete static_cast<UnionCondition*>(m_saved.GetAt(i));
    m_saved.RemoveAll();
    delete m_condition;
    m_condition = nullptr;
}

BOOL CDlgUnionList::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kTree, this);
    if (HIMAGELIST images = GetFormulaTreeImages()) m_tree.SetImageList(images, TVSIL_NORMAL);
    COLORREF background = 0;
    if (CFormulaTree::GetBackground(&background)) ::SendMessageA(m_tree.m_hWnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
    delete m_condition;
    m_condition = NewCondition();
    ShowUnionCondition(m_tree, m_condition);
    LoadUnionFile(m_saved, m_fileName.IsEmpty() ? nullptr : m_fileName.GetString());
    return TRUE;
}

void CDlgUnionList::SetCondition(const UnionCondition* other) {
    if (other == nullptr) return;
    auto* copy = new UnionCondition;
    copy->CopyFrom(other);
    delete m_condition;
    m_condition = copy;
    if (m_tree.GetSafeHwnd() != NULL) ShowUnionCondition(m_tree, m_condition);
}

void CDlgUnionList::EnableButton(int which, bool on) {
    static constexpr UINT kButtons[] = {kAddItem, kModifyItem, kDeleteItem};
    if (which < 0 || which > 2 || m_hWnd == NULL) return;
    ::EnableWindow(::GetDlgItem(m_hWnd, kButtons[which]), on);
}

void CDlgUnionList::WriteSaved(CArchive& ar, int& count) {
    for (INT_PTR i = 0; i < m_saved.GetSize(); ++i) {
        auto* condition = static_cast<UnionCondition*>(m_saved.GetAt(i));
        ar << static_cast<BYTE>(condition != nullptr ? 1 : 0);
        if (condition != nullptr) condition->Serialize(ar);
        ++count;
    }
}

UnionGroup* CDlgUnionList::SelectedGroup(HTREEITEM* node) const {
    return SelectedUnionGroup(m_tree, node);
}

BOOL CDlgUnionList::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        switch (LOWORD(wParam)) {
        case kAddItem: AddItem(); return TRUE;
        case kModifyItem: ModifyItem(); return TRUE;
        case kDeleteItem: DeleteNode(); return TRUE;
        case kJoinAll: SetJoin(true); return TRUE;
        case kJoinAny: SetJoin(false); return TRUE;
        case kSave: SaveCondition(); return TRUE;
        case kLoad: LoadCondition(); return TRUE;
        default: break;
        }
    }
    // A child: Enter and Esc do not end it.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) return TRUE;
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgUnionList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == kTree && header->code == NM_DBLCLK) {
        ModifyItem();
        if (pResult != nullptr) *pResult = 1;
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgUnionList::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && pMsg->hwnd == m_tree.GetSafeHwnd()) {
        DeleteNode();
        return TRUE;
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

bool CDlgUnionList::IsRepeated(const UnionItem& item) const {
    const HTREEITEM selected = m_tree.GetSelectedItem();
    const HTREEITEM group = GroupNodeOf(m_tree, selected);
    HTREEITEM from = selected != group ? selected : m_tree.GetChildItem(group);
    for (HTREEITEM node = from; node != NULL; node = m_tree.GetNextSiblingItem(node)) {
        const auto* other = reinterpret_cast<const UnionItem*>(m_tree.GetItemData(node));
        if (other != nullptr && other->m_formulaName.CompareNoCase(item.m_formulaName) == 0 &&
            other->m_formulaKind == item.m_formulaKind && other->m_lineName.CompareNoCase(item.m_lineName) == 0)
            return true;
    }
    return false;
}

void CDlgUnionList::AddItem() {
    if (CWnd* owner = GetParent()) AfxSendInProcess(owner->m_hWnd, kOwnerMessage, kRefreshItem, reinterpret_cast<LPARAM>(m_hWnd));
    HTREEITEM node = NULL;
    UnionGroup* group = SelectedGroup(&node);
    if (group == nullptr || m_itemSource == nullptr || m_condition == nullptr) return;
    if (ItemCount(m_condition) > 0) {
        const int kind = m_itemSource->m_formulaKind & 0xFF;
        if ((kind == 2 || kind == 8) && !m_itemSource->m_lineName.IsEmpty()) m_itemSource->m_lineName.Empty();
        if (IsRepeated(*m_itemSource)) {
            ::MessageBoxA(m_hWnd, kRepeated, "提示", MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    auto* item = new UnionItem;
    item->CopyFrom(m_itemSource);
    group->AddItem(item);
    InsertUnionItem(m_tree, node, item);
    m_tree.Expand(node, TVE_EXPAND);
}

void CDlgUnionList::ModifyItem() {
    ChangeSelectedUnionItem(this, m_manager, m_tree);
}

void CDlgUnionList::DeleteNode() {
    DeleteSelectedUnionItem(m_tree);
}

void CDlgUnionList::SetJoin(bool all) {
    HTREEITEM node = NULL;
    UnionGroup* group = SelectedGroup(&node);
    if (group == nullptr) return;
    // Here the name is the base group's, whatever the group's days.
    group->m_allFlag = all ? 1 : 0;
    group->m_title = MakeUnionGroupName(0, 0, all);
    ShowUnionGroupJoin(m_tree, node, *group);
}

void CDlgUnionList::SaveCondition() {
    if (ItemCount(m_condition) == 0) {
        ::MessageBoxA(m_hWnd, kNothingToSave, "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CDlgSaveCombination ask(this);
    for (int g = 0; g < m_condition->GetGroupCount(); ++g) {
        const UnionGroup* group = m_condition->GetGroup(g);
        for (int i = 0; i < group->GetItemCount(); ++i) {
            if (!ask.m_name.IsEmpty()) ask.m_name += "_";
            ask.m_name += group->GetItem(i)->m_formulaName;
        }
    }
    if (ask.DoModal() != IDOK) return;
    for (INT_PTR i = 0; i < m_saved.GetSize(); ++i) {
        auto* old = static_cast<UnionCondition*>(m_saved.GetAt(i));
        if (old->m_name.CompareNoCase(ask.m_name) != 0) continue;
        if (::MessageBoxA(m_hWnd, kSameName, "提示：", MB_YESNO | MB_ICONQUESTION) == IDNO) return;
        m_saved.RemoveAt(i);
        delete old;
        break;
    }
    auto* copy = new UnionCondition;
    copy->CopyFrom(m_condition);
    copy->m_name = ask.m_name;
    m_saved.Add(copy);
}

void CDlgUnionList::LoadCondition() {
    CSelUnionDlg pick(this, &m_saved);
    if (pick.DoModal() != IDOK || pick.GetChosen() == nullptr) return;
    SetCondition(pick.GetChosen());
}

LRESULT CDlgUnionList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY && !m_ended) {
        // The saved list goes to Union.exp before the editor's conditions are freed.
        m_ended = true;
        SaveUnionFile(m_saved, m_fileName.IsEmpty() ? nullptr : m_fileName.GetString());
        LRESULT result = CVelBaseDialog::WindowProc(message, wParam, lParam);
        FreeAll();
        return result;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
