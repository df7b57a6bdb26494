/*
 * Fills one tree inside a tab control with formulas copied from the manager's trees, filtered by
 * the selected tab. The tree is built once, from PreSubclassWindow for a dialog's control or from
 * OnCreate for one made by Create. A tab change reaches OnChildNotify, which calls Refill; that
 * notes the roots and conditions shown, clears the tree and builds it again, and does nothing
 * until a manager is set. Items under the union root carry UnionCondition pointers instead of tree
 * records, so item data must not be read before checking where the item stands.
 */
#include "formulaui/manager/FormulaTab.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formula/engine/UnionCondition.h"
#include <vector>
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ManagerImages.h"

namespace {

constexpr char kFinanceRootText[] = "当前<基本面/行情>选股";
constexpr char kUnionRootText[] = "组合条件";
constexpr int kFinanceRootImage = 3;
constexpr int kUnionRootImage = 27;
// The request the notes windows are opened with.
constexpr uint16_t kNotesRequest = 0x200;
constexpr int kUnionConditionImage = 9;

}  // namespace

CFormulaTab::CFormulaTab() : m_tree("", CFormulaTree::ModeFormulaTab) {
    // Both special roots carry a small code in the holder pointer. It is a marker, not an address,
    // and must not be followed or deleted.
    m_financeRecord.kind = FormulaTreeItem::kNoFormula;
    m_financeRecord.holder = reinterpret_cast<CValue*>(kFinanceRootCode);
    m_unionRecord.kind = FormulaTreeItem::kNoFormula;
    m_unionRecord.holder = reinterpret_cast<CValue*>(kUnionRootCode);
}

CFormulaTab::~CFormulaTab() {
    // Members are destroyed in reverse order, the two records before the tree. The tree's items
    // may point to those records, so its window has to go first.
    if (m_tree.GetSafeHwnd() != NULL) m_tree.DestroyWindow();
}

CFormulaTree* CFormulaTab::GetTree() { return m_tree.GetSafeHwnd() != NULL ? &m_tree : nullptr; }

void CFormulaTab::PreSubclassWindow() {
    CVelTabCtrl::PreSubclassWindow();
    // A tab control of a dialog template: the tree goes under the first tab. A window this
    // object creates itself is still being made here; OnCreate builds it then.
    if (m_creatingSelf || m_tree.GetSafeHwnd() != NULL) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    MakeTabsAndTree(client);
    // The first tab must exist before its rectangle can be asked for, hence after MakeTabsAndTree.
    // The tree starts one pixel inside the tab's lower edge: a bottom of 21 gives a top of 20.
    RECT first = {};
    GetItemRect(0, &first);
    RECT area = client;
    area.top = first.bottom - 1;
    m_tree.MoveWindow(&area);
}

BOOL CFormulaTab::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // The flag is up only during the base call, in which PreSubclassWindow runs, and is lowered
    // whether or not the window was made.
    m_creatingSelf = true;
    const BOOL made = CVelTabCtrl::Create(style, rect, parent, id);
    m_creatingSelf = false;
    return made;
}

int CFormulaTab::OnCreate(LPCREATESTRUCT create) {
    if (CVelTabCtrl::OnCreate(create) == -1) return -1;
    // The empty rectangle is a start value; OnSize gives the tree its extent.
    if (m_tree.GetSafeHwnd() == NULL) MakeTabsAndTree(CRect(0, 0, 0, 0));
    return 0;
}

void CFormulaTab::MakeTabsAndTree(const RECT& area) {
    // Tabs already present are kept.
    if (GetItemCount() == 0)
        for (int i = 0; i < kTabCount; ++i) InsertItem(i, kTabTexts[i]);
    m_tree.SetMode(CFormulaTree::ModeFormulaTab);
    // On failure the tree has no window; the other methods test for that, and GetTree then returns
    // null.
    if (!m_tree.CreateTree(this, kTreeId)) return;
    ::SetWindowLongPtrA(m_tree.m_hWnd, GWL_STYLE, m_tree.GetStyle() | TVS_SHOWSELALWAYS | TVS_HASBUTTONS | TVS_HASLINES);
    // The tree reads ANSI notices; a tab control asked for the form may have said Unicode.
    ::SendMessageA(m_tree.m_hWnd, TVM_SETUNICODEFORMAT, FALSE, 0);
    m_tree.MoveWindow(&area);
}

void CFormulaTab::OnSize(UINT type, int cx, int cy) {
    CVelTabCtrl::OnSize(type, cx, cy);
    // A size of 0 by 0 leaves the tree's rectangle alone.
    if ((cx != 0 || cy != 0) && m_tree.GetSafeHwnd() != NULL) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        m_tree.MoveWindow(&client);
    }
}

BOOL CFormulaTab::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_NOTIFY) return CVelTabCtrl::OnChildNotify(message, wParam, lParam, pResult);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    switch (header->code) {
    // This notice comes after the change, so Refill already reads the new tab from GetCurSel.
    case TCN_SELCHANGE: Refill(); break;
    case NM_CLICK:
    case NM_RCLICK:
    case TCN_KEYDOWN:
    case TCN_SELCHANGING:
    case NM_SETFOCUS:
    case NM_KILLFOCUS: break;
    default: return CVelTabCtrl::OnChildNotify(message, wParam, lParam, pResult);
    }
    // For TCN_SELCHANGING a result of 0 lets the change of tab go ahead.
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
}

LRESULT CFormulaTab::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The tree asks its parent in which form to notify: the ANSI one that it reads.
    if (message == WM_NOTIFYFORMAT && wParam != reinterpret_cast<WPARAM>(m_hWnd) && lParam == NF_QUERY) return NFR_ANSI;
    // The tree's records go before the tab's own handling of its end.
    if (message == WM_DESTROY && m_tree.GetSafeHwnd() != NULL) m_tree.Clear();
    return CVelTabCtrl::WindowProc(message, wParam, lParam);
}

// The item keeps the record's address, so the record must outlive the item; both callers pass
// members of this object.
HTREEITEM CFormulaTab::InsertSpecialRoot(const char* text, int image, FormulaTreeItem* record) {
    if (m_tree.GetSafeHwnd() == NULL) return NULL;
    TVINSERTSTRUCTA insert = {};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = insert.item.iSelectedImage = image;
    insert.item.lParam = reinterpret_cast<LPARAM>(record);
    return m_tree.InsertItem(&insert);
}

HTREEITEM CFormulaTab::InsertFinanceRoot() { return InsertSpecialRoot(kFinanceRootText, kFinanceRootImage, &m_financeRecord); }
HTREEITEM CFormulaTab::InsertUnionRoot() { return InsertSpecialRoot(kUnionRootText, kUnionRootImage, &m_unionRecord); }

// The root is recognised by its text alone, so an owner that inserts it itself must use exactly
// this text.
HTREEITEM CFormulaTab::FindUnionRoot() {
    CFormulaTree* tree = GetTree();
    if (tree == nullptr) return NULL;
    for (HTREEITEM root = tree->GetRootItem(); root != NULL; root = tree->GetNextSiblingItem(root))
        if (tree->GetItemText(root) == kUnionRootText) return root;
    return NULL;
}

bool CFormulaTab::IsUnionCondition(HTREEITEM item) {
    CFormulaTree* tree = GetTree();
    const HTREEITEM root = FindUnionRoot();
    // Only direct children of the root count as conditions, not the root itself.
    return tree != nullptr && item != NULL && root != NULL && tree->GetParentItem(item) == root;
}

CExpression* CFormulaTab::SelectedFormula() {
    CFormulaTree* tree = GetTree();
    if (tree == nullptr) return nullptr;
    const HTREEITEM item = tree->GetSelectedItem();
    // This test must come before GetItemRecord: a condition's item data is a UnionCondition and
    // would be misread as a tree record.
    if (item == NULL || IsUnionCondition(item)) return nullptr;
    const FormulaTreeItem* record = tree->GetItemRecord(item);
    return record != nullptr ? record->GetFormula() : nullptr;
}

void CFormulaTab::ShowSelectedNotes(bool usage) {
    CExpression* formula = SelectedFormula();
    if (formula == nullptr || m_manager == nullptr) return;
    // The request lives on the stack and is gone once the notes call returns.
    OpenExpressRequest request(kNotesRequest);
    request.argument = formula;
    if (usage) m_manager->ShowUsageNotes(&request);
    else m_manager->ShowParamNotes(&request);
}

void CFormulaTab::FollowUsageNotes(CExpression* formula) {
    if (m_manager == nullptr) return;
    FormulaNoteWindow* notes = m_manager->GetUsageNoteDialog();
    // A notes window that is missing or hidden is not opened from here.
    if (notes == nullptr || !::IsWindowVisible(notes->GetDialogWindow())) return;
    OpenExpressRequest request(kNotesRequest);
    request.argument = formula;
    m_manager->ShowUsageNotes(&request);
}

void CFormulaTab::DeleteUnionConditions() {
    CFormulaTree* tree = GetTree();
    const HTREEITEM root = FindUnionRoot();
    if (tree == nullptr || root == NULL) return;
    for (HTREEITEM item = tree->GetChildItem(root); item != NULL; item = tree->GetNextSiblingItem(item)) {
        delete reinterpret_cast<UnionCondition*>(tree->GetItemData(item));
        // The items stay in the tree with data 0, so a second call deletes null, which does
        // nothing, and no item keeps a dangling pointer.
        tree->SetItemData(item, 0);
    }
}

void CFormulaTab::Refill() {
    if (m_tree.GetSafeHwnd() == NULL || m_manager == nullptr) return;
    const int tab = GetCurSel();
    // Without a selected tab GetCurSel gives -1, and the flags are then 0, as for the first tab.
    const int flags = tab >= 0 && tab < kTabCount ? kTabCopyFlags[tab] : 0;
    int financeRoot = 0;
    int unionRoot = 0;
    // The roots shown are the only record of what the owner wanted, so they must be read before
    // Clear.
    const int kinds = m_tree.ListRootKinds(&financeRoot, &unionRoot);
    // The conditions under "组合条件" belong to the tab's owner: they are carried over to the
    // new root as they are, so that none is lost or left behind.
    std::vector<std::pair<CString, LPARAM>> conditions;
    if (unionRoot != 0) {
        for (HTREEITEM root = m_tree.GetRootItem(); root != NULL; root = m_tree.GetNextSiblingItem(root)) {
            if (m_tree.GetItemText(root) != kUnionRootText) continue;
            for (HTREEITEM item = m_tree.GetChildItem(root); item != NULL; item = m_tree.GetNextSiblingItem(item))
                conditions.emplace_back(m_tree.GetItemText(item), static_cast<LPARAM>(m_tree.GetItemData(item)));
        }
    }
    // The frame-changed flag makes the window recompute its frame; a new edge style would not take
    // effect without it.
    m_tree.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    if (HIMAGELIST images = GetFormulaTreeImages()) m_tree.SetImageList(images, TVSIL_NORMAL);
    m_tree.SetOwnerWindow(m_manager);
    m_tree.Clear();
    if (financeRoot != 0) InsertFinanceRoot();
    if (unionRoot != 0) {
        const HTREEITEM root = InsertUnionRoot();
        for (const auto& [text, data] : conditions) {
            TVINSERTSTRUCTA insert = {};
            insert.hParent = root;
            // Appending at the end keeps the conditions in the order they were collected in.
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
            insert.item.pszText = const_cast<LPSTR>(text.GetString());
            insert.item.iImage = insert.item.iSelectedImage = kUnionConditionImage;
            insert.item.lParam = data;
            m_tree.InsertItem(&insert);
        }
    }
    // The kinds are bits: 5 copies from the trees of type 1 and 4, in that order. A type for which
    // the manager has no tree is passed over.
    for (int kind : {1, 2, 4, 8})
        if ((kinds & kind) != 0)
            if (CFormulaTree* source = m_manager->GetTreeByType(kind)) m_tree.CopyFrom(source, flags, 0);
    // An empty tree has no first root, and then nothing is selected.
    if (HTREEITEM first = m_tree.GetRootItem()) {
        m_tree.Expand(first, TVE_EXPAND);
        m_tree.SelectItem(first);
    }
}
