/*
 * Runs the formula manager window, a tab control with one tree per tab, whose trees load their
 * formulas into a shared map that charts and searches read. OnInitDialog builds tabs and trees
 * once; after that user input arrives through PreTranslateMessage, OnCommand and OnNotify, and
 * requests from other windows through WindowProc. PlaceFormula and OnDeletionRequest both stop the
 * map's readers before they change it. A deleted formula's holder is only set aside by Retire and
 * freed in DestroyOwnedWindows, which runs on WM_DESTROY in a fixed order. Trees embedded in other
 * windows are filled from the manager's trees and refilled on request, and two free functions at
 * the end search the shared map by name.
 */
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaMapReaders.h"
#include "formulaui/manager/CompileEditView.h"
#include <commctrl.h>
#include <iterator>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/OpenExpressRequest.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/RunLog.h"
#include "formulaui/manager/DlgPassword.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaToolOpeners.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/FormulaTreeNode.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ManagerImages.h"
#include "formulaui/manager/KeyboardListBox.h"
#include "formulaui/manager/WndKeyboard.h"
#include "platform/classlib/ImageList.h"

namespace {

// The formula kinds a name may be stored under, the bare name last.
constexpr int kLookupKinds[] = {1, 2, 4, 8, 16, 17, 0};

// The text of the calling thread's last system error.
CString LastSystemErrorText() {
    char text[512] = {};
    // Read first, because a later system call could replace the thread's error code.
    const DWORD code = ::GetLastError();
    // When the system has no text for the code, the decimal number stands in, so the result is
    // still of use in a log.
    if (::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof(text), nullptr) == 0)
        ::wsprintfA(text, "%lu", code);
    CString result = text;
    // System messages end in a line break, which would split a log line.
    result.Trim();
    return result;
}

// The rows of tools the requests open, as the tools' own code enters them.
struct ToolRow {
    // Both ends belong to the range; a tool with a single code has first equal to last.
    int first;
    int last;
    const char* name;
};
constexpr ToolRow kToolRows[] = {
    {0x700, 0x8FF, "参数与公式选择"}, {0x900, 0x900, "综合选股"}, {0x910, 0x910, "引入公式"},
    {0x920, 0x920, "指标选股"},     {0x930, 0x930, "智能选股"}, {0x950, 0x950, "系统测试平台"},
    {0x960, 0x960, "交易优选"},     {0xA00, 0xAFF, "指标排序"}, {0xB00, 0xBFF, "板块分析"},
    {0xC00, 0xCFF, "联动分析"},     {0xE00, 0xEFF, "公式预警"}, {0x1000, 0x1FFF, "加入预警"},
};

// The right-hand column from top to bottom and the bottom row from left to right.
constexpr UINT kColumnButtons[] = {kManagerFind, kManagerNew, kManagerModify, kManagerDelete, kManagerNotes, kManagerParams};
constexpr UINT kRowButtons[] = {kManagerExport, kManagerImport, kManagerTempImport, kManagerClose};
// Pixels kept free between the window's edge, the tab and the buttons; kGap separates neighbouring
// buttons.
constexpr int kMargin = 10;
constexpr int kGap = 5;

// The index serves both kManagerTabs and m_trees; -1 means no tab has the type, and callers must
// test for it before indexing.
int TabOfType(int type) {
    for (int i = 0; i < kManagerTabCount; ++i)
        if (kManagerTabs[i].type == type) return i;
    return -1;
}

using QuickListCallback = int (*)(CObject* object, int flag, void* argument, char command);

// A missing control counts as 0 by 0, so the layout arithmetic still works and the tab takes up
// the space.
CSize WindowSize(const CWnd* control) {
    if (control == nullptr) return CSize(0, 0);
    CRect rect;
    control->GetWindowRect(&rect);
    return CSize(rect.Width(), rect.Height());
}

}  // namespace

namespace {
// The retire hook is a plain function without a context argument, so it reaches the manager
// through this pointer.
CDlgFormulaMan* g_retiringManager = nullptr;
void RetireIntoManager(CValue* holder) {
    // With no manager to keep the holder until shutdown, it is deleted at once.
    if (g_retiringManager != nullptr) g_retiringManager->Retire(holder);
    else delete holder;
}
}  // namespace

// The manager constructed last receives the holders to retire; its destructor withdraws the hook
// again.
CDlgFormulaMan::CDlgFormulaMan(CDlgFormulaMan** managerCell)
    : CVelBaseDialog(kFormulaManagerTemplate, nullptr, managerCell) {
    g_retiringManager = this;
    SetRetireHolder(&RetireIntoManager);
}

// Takes ownership of a holder that has left the map but may still be in use. The list is deleted
// entry by entry later, so a holder handed over twice must be listed only once or it would be
// freed twice.
void CDlgFormulaMan::Retire(CValue* holder) {
    if (holder == nullptr) return;
    for (INT_PTR i = 0; i < m_retired.GetSize(); ++i)
        if (m_retired[i] == holder) return;
    m_retired.Add(holder);
}

CDlgFormulaMan::~CDlgFormulaMan() {
    // A manager constructed later may have taken the hook over; in that case it stays in place.
    if (g_retiringManager == this) {
        g_retiringManager = nullptr;
        SetRetireHolder(nullptr);
    }
    // Finds work only for trees that DestroyOwnedWindows did not reach, since that method sets
    // each slot it frees to null.
    for (CFormulaTree*& tree : m_trees) {
        delete tree;
        tree = nullptr;
    }
}

// Creates the window hidden, whatever the style says; Show makes it visible. A parent that is no
// window is dropped, and a child style without a parent becomes a popup, because a child window
// cannot exist without one.
BOOL CDlgFormulaMan::Create(UINT templateId, HWND parent, DWORD style) {
    if (parent != NULL && !::IsWindow(parent)) parent = NULL;
    if ((style & WS_CHILD) && parent == NULL) style = (style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP;
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (!CVelBaseDialog::Create(templateId, parent != NULL ? CWnd::FromHandle(parent) : nullptr)) return FALSE;
    // The template's frame gives way to the style of the mode.
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(style | WS_CLIPCHILDREN));
    // Setting WS_CHILD in the style does not change the parent, so the window is attached
    // explicitly.
    if (style & WS_CHILD) ::SetParent(m_hWnd, parent);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The new frame changes the size of the client area, so positions computed under the
    // template's style no longer fit.
    LayoutControls();
    return TRUE;
}

// On showing, the current tab's tree is made visible as well and the other trees are hidden.
void CDlgFormulaMan::Show(int show) {
    if (m_hWnd == NULL) return;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) ShowTree();
}

BOOL CDlgFormulaMan::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    SetWindowText("公式管理");
    m_tab.SubclassDlgItem(kManagerTab, this);
    // The first slot decides between the two cases: empty means the tabs and trees have yet to be
    // built.
    if (m_trees[0] == nullptr) {
        InitSharedObjects();
        CreateTabsAndTrees();
    } else {
        // A window made again for trees that already exist: they move into it.
        for (CFormulaTree* tree : m_trees)
            if (tree != nullptr && tree->GetSafeHwnd() != NULL) ::SetParent(tree->GetSafeHwnd(), m_tab.GetSafeHwnd());
    }
    if (GetTreeAt() == nullptr) ::SetFocus(NULL);
    LayoutControls();
    return TRUE;
}

// Tab i, kManagerTabs[i], m_trees[i] and control id kManagerFirstTree + i belong together, and
// much of the class relies on that. If a tree's window cannot be created, the tab stays and its
// slot remains null, which is why users of m_trees test for null.
void CDlgFormulaMan::CreateTabsAndTrees() {
    if (CImageList* images = GetManagerTabImages()) m_tab.SetImageList(images->GetSafeHandle());
    for (int i = 0; i < kManagerTabCount; ++i) {
        m_tab.InsertItem(i, kManagerTabs[i].name, kManagerTabs[i].image);
        auto* tree = new CFormulaTree(kManagerTabs[i].name, CFormulaTree::ModeManager, this, GetFormulaTreeImages());
        if (!tree->CreateTree(&m_tab, kManagerFirstTree + i)) {
            delete tree;
            continue;
        }
        m_trees[i] = tree;
        // The tree file's formulas enter the shared map here, where the charts look them up.
        tree->LoadOrBuild(GetManagerFormulaMap(), kManagerTabs[i].name, kManagerTabs[i].type, 0);
    }
    m_tab.SetCurSel(0);
}

// An index of -1 asks for the selected tab. If no tab is selected GetCurSel also gives -1, and the
// range check turns that into null.
CFormulaTree* CDlgFormulaMan::GetTreeAt(int index) const {
    if (index == -1 && m_tab.GetSafeHwnd() != NULL) index = m_tab.GetCurSel();
    if (index < 0 || index >= kManagerTabCount) return nullptr;
    return m_trees[index];
}

// Can return null even for a known type, when that tab's tree could not be created.
CFormulaTree* CDlgFormulaMan::GetTreeByType(int type) const {
    for (int i = 0; i < kManagerTabCount; ++i)
        if (kManagerTabs[i].type == type) return m_trees[i];
    return nullptr;
}

CFormulaTree* CDlgFormulaMan::FindTreeByName(const char* name) const {
    if (name == nullptr) return nullptr;
    for (CFormulaTree* tree : m_trees)
        if (tree != nullptr && tree->GetTreeName() == name) return tree;
    return nullptr;
}

// Without an argument the current tab's tree is shown. The others are hidden first, since all
// trees are children of the tab and cover the same area.
void CDlgFormulaMan::ShowTree(CFormulaTree* shown) {
    if (shown == nullptr) shown = GetTreeAt();
    for (CFormulaTree* tree : m_trees)
        if (tree != nullptr && tree->GetSafeHwnd() != NULL && tree != shown) tree->ShowWindow(SW_HIDE);
    if (shown != nullptr && shown->GetSafeHwnd() != NULL) shown->ShowWindow(SW_SHOW);
}

// Sizes the tab from what the button column on the right and the button row below leave free, then
// aligns both to the tab's lower right corner. For a 600 by 400 client area and buttons of 80 by
// 24, the tab spans 10,10 to 500,356; the column starts at x 510, y 187, and the row at x 165, y
// 366.
void CDlgFormulaMan::LayoutControls() {
    if (m_hWnd == NULL || m_tab.GetSafeHwnd() == NULL) return;
    CRect client;
    GetClientRect(&client);
    const CSize e = WindowSize(GetDlgItem(kManagerExport));
    const CSize f = WindowSize(GetDlgItem(kManagerFind));
    const CRect tab(kMargin, kMargin, client.Width() - f.cx - 2 * kMargin, client.Height() - e.cy - 2 * kMargin);
    m_tab.MoveWindow(&tab);

    constexpr int columnCount = static_cast<int>(std::size(kColumnButtons));
    // Counted back from the tab's bottom so that the last button ends level with it: six buttons
    // of 24 and five gaps of 5 make 169, and 356 - 169 is 187.
    int y = tab.bottom - (columnCount * f.cy + (columnCount - 1) * kGap);
    for (UINT id : kColumnButtons) {
        if (CWnd* button = GetDlgItem(id)) button->MoveWindow(tab.right + kMargin, y, f.cx, f.cy);
        // Advances for a missing button too, so the others keep their places.
        y += f.cy + kGap;
    }
    constexpr int rowCount = static_cast<int>(std::size(kRowButtons));
    // Same reckoning to the left: four buttons of 80 and three gaps of 5 make 335, and 500 - 335
    // is 165, so the last button ends at the tab's right edge.
    int x = tab.right - (rowCount * e.cx + (rowCount - 1) * kGap);
    for (UINT id : kRowButtons) {
        if (CWnd* button = GetDlgItem(id)) button->MoveWindow(x, tab.bottom + kMargin, e.cx, e.cy);
        x += e.cx + kGap;
    }

    // Only the current tab's tree is fitted; the others get their size when OnTabChanged brings
    // them up.
    if (CFormulaTree* tree = GetTreeAt(); tree != nullptr && tree->GetSafeHwnd() != NULL) {
        CRect area;
        m_tab.GetClientRect(&area);
        CRect item;
        // The tree starts just below the tab labels, which it would otherwise cover.
        if (m_tab.GetItemCount() > 0 && m_tab.GetItemRect(0, &item)) area.top = item.bottom + 1;
        tree->MoveWindow(&area, FALSE);
        ShowTree(tree);
    }
    Invalidate();
}

// Returns 0 when Ctrl is not down or there is no tab control, which leaves the key to its normal
// use, and 1 when the key counts as handled.
int CDlgFormulaMan::SwitchTabByKey(UINT key) {
    if ((::GetKeyState(VK_CONTROL) & 0x8000) == 0 || m_tab.GetSafeHwnd() == NULL) return 0;
    if (key != VK_LEFT && key != VK_RIGHT) return 1;
    const int count = m_tab.GetItemCount();
    if (count <= 0) return 1;
    const int current = m_tab.GetCurSel();
    // Wraps at both ends: with four tabs, Right leads from 3 to 0 and Left from 0 to 3. No
    // selection (-1) goes to the last tab on Left and to tab 0 on Right.
    const int next = key == VK_LEFT ? (current <= 0 ? count - 1 : current - 1) : (current + 1 >= count ? 0 : current + 1);
    m_tab.SetCurSel(next);
    // SetCurSel sends no TCN_SELCHANGE, so the change is followed up by hand.
    OnTabChanged();
    return 1;
}

// Common path for a tab change by mouse, by key or from EnableControls. The layout comes first,
// because the new tree may still have the size of an earlier window.
void CDlgFormulaMan::OnTabChanged() {
    bool anyTree = false;
    for (CFormulaTree* tree : m_trees) anyTree = anyTree || tree != nullptr;
    CFormulaTree* tree = GetTreeAt();
    if (!anyTree || tree == nullptr) return;
    LayoutControls();
    ShowTree(tree);
    // An empty tree gets another load when its tab is opened, for instance after its first load
    // brought nothing.
    if (tree->GetSafeHwnd() != NULL && tree->GetCount() == 0) {
        const int tab = m_tab.GetCurSel();
        tree->LoadOrBuild(GetManagerFormulaMap(), kManagerTabs[tab].name, kManagerTabs[tab].type, 0);
        tree->ExpandBranch(NULL, TVE_EXPAND);
    }
}

void CDlgFormulaMan::ActivateOwnerWindow() {
    HWND main = GetFormulaMainWindow();
    if (main == NULL || !::IsWindow(main)) return;
    // The main window may itself be a child, while activation applies to top-level windows; the
    // focus then goes to the main window itself.
    HWND top = ::GetAncestor(main, GA_ROOT);
    ::SetActiveWindow(top);
    ::SetFocus(main);
}

BOOL CDlgFormulaMan::PreTranslateMessage(MSG* pMsg) {
    CFormulaTree* tree = GetTreeAt();
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        const HWND focus = ::GetFocus();
        const bool keyDown = pMsg->message == WM_KEYDOWN;
        if (keyDown && pMsg->wParam == VK_RETURN && tree != nullptr) {
            // Enter goes straight to the tree and stops here, so the dialog cannot take it for its
            // default button.
            if (focus == tree->GetSafeHwnd()) {
                tree->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
                return TRUE;
            }
            if (focus != NULL && ::IsChild(tree->GetSafeHwnd(), focus)) ::ShowWindow(focus, SW_HIDE);  // the label editor
        } else if (keyDown && pMsg->wParam == VK_ESCAPE) {
            // Escape hides the window and hands the focus back, and the message still travels on
            // to the tree and the base class below.
            Show(0);
            ActivateOwnerWindow();
        } else if (keyDown && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT) && SwitchTabByKey(static_cast<UINT>(pMsg->wParam))) {
            return TRUE;
        }
    }
    if (tree != nullptr) tree->PreTranslateMessage(pMsg);
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

// The base class is not called, so confirming leaves the manager open and only moves the focus to
// the main window.
void CDlgFormulaMan::OnOK() {
    HWND main = GetFormulaMainWindow();
    if (main != NULL && ::IsWindow(main)) ::SetFocus(main);
}

// In creation mode 0 closing merely hides the window, and the trees are saved at that point
// because no WM_DESTROY follows.
void CDlgFormulaMan::OnCancel() {
    Show(0);
    if (GetManagerCreationMode() == 0) {
        SaveAllTrees();
        ActivateOwnerWindow();
        return;
    }
    // Stand-alone: the window goes; the loop it runs in is not the library's to end.
    DestroyWindow();
}

BOOL CDlgFormulaMan::OnCommand(WPARAM wParam, LPARAM lParam) {
    // An lParam of 0 marks a command from a menu or accelerator rather than from a control; it is
    // treated like a click.
    if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        // The shared button handler goes first; only ids it declines reach the switch.
        if (RunDialogButton(LOWORD(wParam))) return TRUE;
        switch (LOWORD(wParam)) {
        case IDOK: OnOK(); return TRUE;
        case IDCANCEL: OnCancel(); return TRUE;
        case kManagerDelete:
            // The tree carries out the deletion as a command of its own. The click counts as
            // handled even if the tab has no tree.
            if (CFormulaTree* tree = GetTreeAt()) tree->SendMessage(WM_COMMAND, 0x800C, 0);
            return TRUE;
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgFormulaMan::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kManagerTab && header->code == TCN_SELCHANGE) {
        OnTabChanged();
        if (pResult != nullptr) *pResult = 0;
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CDlgFormulaMan::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kManagerUpdateFormula: return OnFormulaSelected(wParam, lParam);
    case CFormulaTree::kDeletionRequestMessage: {
        // lParam points to a request structure, and such an address means nothing when it comes
        // from another process. OnDeletionRequest gives the same answer, 2, when the password
        // dialog is not confirmed.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 2;
        // The edit dialog's source view answers it once there is one.
        const FormulaEditWindow* edit = ExistingEditWindow();
        const HWND view = edit != nullptr ? edit->GetSourceView() : NULL;
        if (view != NULL && ::IsWindow(view)) return AfxSendInProcess(view, message, wParam, lParam);
        return OnDeletionRequest(wParam, lParam);
    }
    case WM_SIZE:
        // A minimised window reports a size of 0 by 0, for which no layout is computed.
        if (LOWORD(lParam) + HIWORD(lParam) != 0) LayoutControls();
        break;
    // The break lets the base class see the message too, after the owned windows and objects are
    // gone.
    case WM_DESTROY: DestroyOwnedWindows(); break;
    // These two message numbers are variables, so they cannot be case labels.
    default:
        // Both carry addresses: only a sender of this process is heard.
        if (message == g_msgCompileDragData)
            return AfxCameFromThisProcess(m_hWnd, message, wParam, lParam) ? OnDragData(wParam, lParam) : 0;
        if (message == g_msgCompileData)
            return AfxCameFromThisProcess(m_hWnd, message, wParam, lParam) ? OnCompileData(wParam, lParam) : 0;
        break;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

// An lParam of 0 means that no formula is selected: the four buttons that act on a formula are
// disabled and nothing is forwarded. Updates are counted only for a tree update that carries a
// formula.
LRESULT CDlgFormulaMan::OnFormulaSelected(WPARAM wParam, LPARAM lParam) {
    if (wParam == kUpdateFormulaInTree && lParam != 0) ++m_updates;
    const BOOL enable = lParam != 0;
    for (UINT id : {kManagerModify, kManagerDelete, kManagerNotes, kManagerParams})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
    if (lParam != 0) ForwardFormulaSelection(wParam, lParam);
    return 0;
}

// Turns an address received in a message into a formula, or into null if the map holds none there.
// Callers go on with the returned pointer and not with the raw address, which may belong to a
// formula long deleted. The walk covers the whole map in the worst case.
CExpression* CDlgFormulaMan::HeldFormula(LPARAM address) {
    CExpressionMap* map = GetManagerFormulaMap();
    if (address == 0 || map == nullptr) return nullptr;
    // Compared by address alone: nothing is read through an address the map does not hold.
    for (POSITION pos = map->GetStartPosition(); pos != nullptr;) {
        CString key;
        CObject* object = nullptr;
        map->GetNextAssoc(pos, key, object);
        auto* value = static_cast<CValue*>(object);
        if (value != nullptr && reinterpret_cast<LPARAM>(value->GetExpression()) == address) return value->GetExpression();
    }
    return nullptr;
}

// Only moves the selection; no notification results, so callers do the layout and tree switch
// themselves.
void CDlgFormulaMan::SelectTab(int index) {
    if (m_tab.GetSafeHwnd() != NULL && m_tab.GetCurSel() != index) m_tab.SetCurSel(index);
}

// The low four bits of the kind select the tree: kind 17 (0x11) gives type 1. Null comes back for
// a null formula, so callers need only one test.
CFormulaTree* CDlgFormulaMan::GetTreeOfFormula(const CExpression* formula) const {
    return formula != nullptr ? GetTreeByType(formula->m_kind & 0xF) : nullptr;
}

// For kDragShowFormula the answer is 1 only if the formula was found and selected; for
// kDragQuickListState it is 1 even if nothing matched.
LRESULT CDlgFormulaMan::OnDragData(WPARAM wParam, LPARAM lParam) {
    if (wParam == kDragShowFormula) {
        CExpression* formula = HeldFormula(lParam);
        const int tab = formula != nullptr ? TabOfType(formula->m_kind & 0xF) : -1;
        if (tab < 0) return 0;
        // Selected before the layout, because LayoutControls fits and shows the tree of the
        // current tab.
        SelectTab(tab);
        LayoutControls();
        CFormulaTree* tree = GetTreeAt(tab);
        if (tree == nullptr) return 0;
        ShowTree(tree);
        HTREEITEM item = tree->FindFormulaItem(formula);
        if (item == NULL) return 0;
        tree->SelectItem(item);
        return 1;
    }
    if (wParam == kDragQuickListState) {
        CExpression* formula = HeldFormula(lParam);
        if (CFormulaTree* tree = GetTreeOfFormula(formula)) {
            // The state mask includes the bold bit, so an item whose flag is no longer set loses
            // its bold type again.
            if (HTREEITEM item = tree->FindFormulaItem(formula))
                tree->SetItemState(item, formula->TestFlags(1) ? TVIS_BOLD : 0, 0x18);
        }
        return 1;
    }
    return 0;
}

LRESULT CDlgFormulaMan::OnCompileData(WPARAM, LPARAM) {
    if (!HasFormulaMainWindow()) return 0;
    return SendCompileData(kCompileDataFromManager, reinterpret_cast<LPARAM>(this));
}

// Locks the manager while a formula is edited and unlocks it afterwards. A formula of type 1 is a
// special case: the first tab is brought up and its tree stays enabled even when the rest is
// locked. With a null formula, as NewFormula passes, every tree is locked.
void CDlgFormulaMan::EnableControls(bool enable, const CExpression* formula) {
    const int type = formula != nullptr ? (formula->m_kind & 0xF) : 0;
    const BOOL state = enable ? TRUE : FALSE;
    if (CWnd* button = GetDlgItem(kManagerNew)) button->EnableWindow(state);
    if (enable) {
        if (CFormulaTree* tree = GetTreeAt(); tree != nullptr && tree->GetSafeHwnd() != NULL) {
            tree->SetFocus();
            tree->Invalidate();
        }
    }
    for (UINT id : {kManagerModify, kManagerDelete, kManagerNotes, kManagerParams})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(state);
    if (m_tab.GetSafeHwnd() != NULL) m_tab.EnableWindow(state);
    if (type == 1) {
        SelectTab(0);
        OnTabChanged();
    }
    for (int i = 0; i < kManagerTabCount; ++i) {
        // Looked up by control id in the tab, so a tree that was never created is simply passed
        // over.
        HWND tree = m_tab.GetSafeHwnd() != NULL ? ::GetDlgItem(m_tab.GetSafeHwnd(), kManagerFirstTree + i) : NULL;
        if (tree != NULL) ::EnableWindow(tree, (enable || (type == 1 && i == 0)) ? TRUE : FALSE);
    }
    if (type == 1 && m_tab.GetSafeHwnd() != NULL) m_tab.EnableWindow(TRUE);  // its page stays usable
    for (UINT id : {kManagerImport, kManagerExport, kManagerTempImport})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(state);
    // Close stays available in the locked state as well.
    if (CWnd* close = GetDlgItem(kManagerClose)) close->EnableWindow(TRUE);
    UpdateVisibleNotes();
}

// A null formula sends a command that concerns no single entry. Otherwise the callback receives
// the map's holder and not the formula, so a formula must be in the map before it is announced; if
// it is not found, nothing is sent. The result is 0 only when no callback is set.
int CDlgFormulaMan::NotifyQuickList(CExpression* formula, int command) {
    auto callback = reinterpret_cast<QuickListCallback>(GetSharedServiceCallback());
    if (callback == nullptr) return 0;
    if (formula == nullptr) {
        callback(nullptr, 1, nullptr, static_cast<char>(command));
        return 1;
    }
    CObject* entry = nullptr;
    if (CExpressionMap* map = GetManagerFormulaMap(); map != nullptr && LookupFormula(map, formula->GetName(), formula->m_kind, entry) && entry != nullptr)
        callback(entry, 1, nullptr, static_cast<char>(command));
    return 1;
}

// Stores a copy of the node's formula in the shared map and adds an item for it to the tree that
// fits the node's type. A node without a formula only brings its group: the holder stays null and
// the map is unchanged.
void CDlgFormulaMan::PlaceFormula(FormulaTreeNode* node, int flags) {
    // A root's node names a tree that exists: taken as a group it would be a group of the
    // root's own name.
    if (node == nullptr || (node->kind == FormulaTreeNode::KindRoot && node->holder == nullptr)) return;
    StopFormulaMapReaders();  // no search reads the map while it changes
    CExpressionMap* map = GetManagerFormulaMap();
    CValue* holder = nullptr;
    CExpression* source = node->holder != nullptr ? node->holder->GetExpression() : nullptr;
    if (source != nullptr && map != nullptr) {
        CString name = source->GetName();
        CObject* found = nullptr;
        if (map->Lookup(source->GetKey(), found) && found != nullptr) {
            auto* existing = static_cast<CExpValue*>(found);
            if (flags & kPlaceOverwrite) {
                // The holder object is kept and only its formula is replaced, because tree items
                // refer to the holder.
                existing->Reset();
                auto* copy = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
                copy->CopyFrom(source);
                copy->SetName(name);
                existing->SetFormula(copy);
                NotifyQuickList(copy, '+');
                return;  // the tree already holds that holder
            }
            // Without the overwrite flag both formulas remain, and the new one gets a name not yet
            // taken.
            name = MakeUniqueName(source->GetKey(), name, map);
        }
        auto* entry = new CExpValue();
        auto* copy = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
        copy->CopyFrom(source);
        // The name is set after CopyFrom so that it wins over the source's name, and before
        // GetKey, which must yield the key of the final name.
        copy->SetName(name);
        entry->SetFormula(copy);
        map->SetAt(copy->GetKey(), entry);
        NotifyQuickList(copy, '+');
        holder = entry;
    }
    // A formula whose node has no text lands in a default group instead of a nameless one.
    const CString group = node->text.IsEmpty() ? CString("其它") : node->text;
    const char* treeName = "其它";
    int type = 1;
    // Types outside the four cases keep type 1 and the default tree name. If no tree has that
    // name, the item goes to the tree tried second.
    switch (node->type) {
    case 1: treeName = "技术指标"; break;
    case 2: treeName = "条件选股"; type = 2; break;
    case 4: treeName = "交易系统"; type = 4; break;
    case 8: treeName = "五彩Ｋ线"; type = 8; break;
    default: break;
    }
    CFormulaTree* tree = FindTreeByName(treeName);
    if (tree == nullptr) tree = FindTreeByName("技术指标");
    if (tree != nullptr) tree->AddFormulaItem(group, type, holder);
}

// Frees what the manager owns, in an order that matters: windows that show formulas go before the
// formulas themselves, and the quick list is emptied while the objects it refers to still exist.
void CDlgFormulaMan::DestroyOwnedWindows() {
    try {
        DestroyEditWindow();
        for (CFormulaTree*& tree : m_trees) {
            if (tree == nullptr) continue;
            if (tree->GetSafeHwnd() != NULL) {
                ::SetParent(tree->GetSafeHwnd(), NULL);
                tree->DestroyWindow();
            }
            delete tree;
            // Cleared at once, so that neither a later message nor the destructor touches the
            // deleted tree.
            tree = nullptr;
        }
        DestroyNoteWindows();
        // Every formula object the library made goes by the library's own code, before the
        // library can be unloaded; the main program's map objects stay its own.
        // The main program's quick list holds formulas of these maps: it is emptied first.
        NotifyQuickList(nullptr, 'd');
        // No page draws any more: the formulas deleted for good go now.
        for (INT_PTR i = 0; i < m_retired.GetSize(); ++i) delete static_cast<CValue*>(m_retired[i]);
        // The entries now point to freed holders.
        m_retired.RemoveAll();
        DestroyKeyboardWizard();
        // The pointer would otherwise outlive the wizard just destroyed.
        m_pKeyboardWizard = nullptr;
        EmptySharedMaps();
        for (POSITION pos = m_embeddedTrees.GetStartPosition(); pos != nullptr;) {
            void* key = nullptr;
            void* value = nullptr;
            m_embeddedTrees.GetNextAssoc(pos, key, value);
            // The map owns both halves of the entry, record and tree. Freeing them during the walk
            // does not disturb it, since the map handles its keys as plain pointer values.
            delete static_cast<EmbeddedTreeRecord*>(value);
            if (auto* tree = static_cast<CFormulaTree*>(key)) {
                if (tree->GetSafeHwnd() != NULL) tree->DestroyWindow();
                delete tree;
            }
        }
        m_embeddedTrees.RemoveAll();
    } catch (...) {
        // The exception ends here and does not cross the window procedure; the steps after the
        // failing one are skipped.
        WriteErrorLog("FormulaManDll", "DlgFormulaMan", __LINE__, "Delete 异常退出!");
    }
}

// Answers 2 when the password dialog is not confirmed and 1 in all other cases, including a
// request without a formula.
LRESULT CDlgFormulaMan::OnDeletionRequest(WPARAM wParam, LPARAM lParam) {
    const auto* request = reinterpret_cast<const CFormulaTree::DeletionRequest*>(lParam);
    FormulaTreeItem* record = request != nullptr ? request->record : nullptr;
    CExpression* formula = record != nullptr ? record->GetFormula() : nullptr;
    if (formula == nullptr) return 1;
    if (formula->IsPasswordProtected()) {
        CDlgPassword dialog(this, "请输入公式密码", formula->GetName(), 0);
        dialog.m_pFormula = formula;
        if (dialog.DoModal() != IDOK) return 2;
    }
    // Only a wParam of 1 also takes the formula out of the map; other values just ask whether the
    // deletion may go on.
    if (wParam != 1) return 1;
    CExpressionMap* map = GetManagerFormulaMap();
    CObject* stored = nullptr;
    // The holder is compared as well as name and kind, because the map may hold a different object
    // under the same name, which must stay.
    if (map != nullptr && LookupFormula(map, formula->GetName(), formula->m_kind, stored) && stored == record->holder) {
        StopFormulaMapReaders();  // no search reads the map while it changes
        RemoveFormula(map, formula->GetName(), formula->m_kind);
        // Removed from the map but not yet deleted, since a page may still draw the formula.
        Retire(static_cast<CValue*>(stored));
    }
    return 1;
}

// Counts the trees asked to save, not the saves that succeeded.
int CDlgFormulaMan::SaveAllTrees() {
    int count = 0;
    for (CFormulaTree* tree : m_trees) {
        if (tree == nullptr) continue;
        tree->SaveToDefaultFile();
        ++count;
    }
    return count;
}

void CDlgFormulaMan::CopyTreesInto(CFormulaTree* target, int flags) {
    if (target == nullptr) return;
    bool first = true;
    for (CFormulaTree* tree : m_trees) {
        if (tree == nullptr) continue;
        int copyFlags = flags;
        // A full copy clears the target with the first tree and appends the rest: with three trees
        // the flags are kCopyClearFirst, then kCopyFromManager twice. Clearing each time would
        // leave only the last tree. Other flags are passed on unchanged.
        if (flags == CFormulaTree::kCopyFromManager) copyFlags = first ? CFormulaTree::kCopyClearFirst : CFormulaTree::kCopyFromManager;
        target->CopyFrom(tree, copyFlags, 0);
        first = false;
    }
}

// Remembers how the tree was filled, so that RefreshEmbeddedTrees can repeat the fill, and fills
// it at once. From here on the manager owns the tree.
void CDlgFormulaMan::RegisterEmbeddedTree(CFormulaTree* tree, int type, int extra) {
    if (tree == nullptr) return;
    auto* record = new EmbeddedTreeRecord;
    // Both conditions must hold: type 0x112 gets 0x90008, while 0x102 gets kCopyFromManager, as
    // its bits 0xF0 are empty.
    record->copyFlags = (type & 0x700) != 0 && (type & 0xF0) == 0x10 ? 0x90008 : CFormulaTree::kCopyFromManager;
    // The cast makes negative values count as large ones. Starting from 0x90008, the flags become
    // 0x230008.
    if (static_cast<unsigned>(extra) > 0xFFFFFF) record->copyFlags = (record->copyFlags & ~0x80000) | 0x220000;
    // Without type bits whole trees are copied and no extra value is used, so none is kept.
    record->extra = (type & 0xF) != 0 ? extra : 0;
    record->typeMask = type;
    void* old = nullptr;
    // SetAt would overwrite the pointer to an earlier record and leak it.
    if (m_embeddedTrees.Lookup(tree, old)) delete static_cast<EmbeddedTreeRecord*>(old);
    m_embeddedTrees.SetAt(tree, record);
    FillEmbeddedTree(tree, *record);
}

void CDlgFormulaMan::FillEmbeddedTree(CFormulaTree* tree, const EmbeddedTreeRecord& record) {
    // No type bits means all trees. Otherwise each set bit adds the tree of that type: a mask
    // ending in 5 copies types 1 and 4.
    if ((record.typeMask & 0xF) == 0) {
        CopyTreesInto(tree, CFormulaTree::kCopyFromManager);
    } else {
        for (int bit : {1, 2, 4, 8})
            if ((record.typeMask & bit) != 0)
                if (CFormulaTree* source = GetTreeByType(bit)) tree->CopyFrom(source, record.copyFlags, record.extra);
    }
    // A filtered fill leaves groups none of whose formulas passed.
    if (record.copyFlags & kPruneEmptyGroups) tree->PruneEmpty(NULL);
}

// The key is only compared, never written through, so dropping const is sound. The record belongs
// to the map and is gone once the tree is registered again.
const EmbeddedTreeRecord* CDlgFormulaMan::FindEmbeddedRecord(const CFormulaTree* tree) const {
    void* value = nullptr;
    return m_embeddedTrees.Lookup(const_cast<CFormulaTree*>(tree), value) ? static_cast<const EmbeddedTreeRecord*>(value) : nullptr;
}

void CDlgFormulaMan::RefreshEmbeddedTrees(int) {
    for (POSITION pos = m_embeddedTrees.GetStartPosition(); pos != nullptr;) {
        void* key = nullptr;
        void* value = nullptr;
        m_embeddedTrees.GetNextAssoc(pos, key, value);
        auto* tree = static_cast<CFormulaTree*>(key);
        // A tree whose window has been destroyed is skipped but keeps its entry, and is freed with
        // the others in DestroyOwnedWindows.
        if (tree == nullptr || value == nullptr || tree->GetSafeHwnd() == NULL) continue;
        // A refill replaces what the last fill made (an embedded tree keeps roots of its own).
        tree->Clear();
        FillEmbeddedTree(tree, *static_cast<EmbeddedTreeRecord*>(value));
    }
}

LRESULT CDlgFormulaMan::ShowUsageNotes(OpenExpressRequest* request) {
    // The request's argument is only trusted as a formula after HeldFormula has found it in the
    // map.
    CExpression* formula = request != nullptr ? HeldFormula(reinterpret_cast<LPARAM>(request->argument)) : nullptr;
    return formula != nullptr && ShowNotesOf(formula) ? 1 : 0;
}
LRESULT CDlgFormulaMan::ShowParamNotes(OpenExpressRequest* request) {
    CExpression* formula = request != nullptr ? HeldFormula(reinterpret_cast<LPARAM>(request->argument)) : nullptr;
    return formula != nullptr && ShowParamsOf(formula) ? 1 : 0;
}
// Returns the new tree's window handle, or 0 on failure. The parent must be a live window of this
// process. The tree fills the parent's client area as it is now; this method does not follow later
// size changes.
LRESULT CDlgFormulaMan::CreateFormulaTree(HWND parent, int type, int extra) {
    DWORD process = 0;
    // The comma operator fetches the process id before comparing it, and the checks to its left
    // keep that call from running on an invalid handle.
    if (parent == NULL || !::IsWindow(parent) || (::GetWindowThreadProcessId(parent, &process), process != ::GetCurrentProcessId()))
        return 0;
    auto* tree = new CFormulaTree("", CFormulaTree::ModeEmbedded, this, GetFormulaTreeImages());
    if (!tree->CreateTree(CWnd::FromHandle(parent), kManagerFirstTree)) {
        delete tree;
        return 0;
    }
    RECT area;
    ::GetClientRect(parent, &area);
    tree->MoveWindow(&area);
    RegisterEmbeddedTree(tree, type, extra);
    return reinterpret_cast<LRESULT>(tree->GetSafeHwnd());
}
LRESULT CDlgFormulaMan::ShowKeyboardWizard(int mode, const char* text, const void* placement)
{
    // Only a wizard made by a list request is shown.
    CWndKeyboard* wizard = GetKeyboardWizard();
    if (wizard == nullptr)
        return 0;
    return reinterpret_cast<LRESULT>(wizard->ShowForRequest(mode, text, placement));
}
// Opens the editor for an empty formula of the given kind and locks the manager meanwhile. The
// tree of that kind is shown after the locking, and the result is the edit dialog's window handle,
// or 0 without an editor.
LRESULT CDlgFormulaMan::NewFormula(int kind, int option) {
    FormulaEditWindow* edit = GetEditDialog();
    if (edit == nullptr) return 0;
    edit->SetCaptionType(kind, "新建");
    edit->SetFormulaType(kind);
    edit->ShowEditor(1);
    edit->SetNewFormulaWord(option);
    EnableControls(false, nullptr);
    ShowTree(GetTreeByType(kind));
    FillGroupCombo(edit, nullptr);
    return reinterpret_cast<LRESULT>(edit->GetDialogWindow());
}
LRESULT CDlgFormulaMan::ShowPopupList(int selector, OpenExpressRequest* request)
{
    // Creates the wizard if needed, unlike ShowKeyboardWizard, which works only with an existing
    // one.
    CWndKeyboard* wizard = CreateKeyboardWizard();
    if (wizard != nullptr && wizard->GetListBox() != nullptr)
        wizard->GetListBox()->UpdateFromRequest(selector, request);
    return 0;
}
// Maps a request type to a tool and runs it. Type 0x1950 becomes key 0x950, while 0x1050 has no
// bits in 0xF00 and stays as it is.
LRESULT CDlgFormulaMan::OpenFormulaTool(int, int type, OpenExpressRequest* request) {
    // A 0x1xxx type whose bits 0xF00 name a tool opens that tool.
    const int key = (type & 0xF000) == 0x1000 && (type & 0xF00) != 0 ? (type & 0xFFF) : type;
    // The find dialog has no entry among the openers, so its range is handled before the lookup.
    if (key >= 0xD00 && key <= 0xDFF) {
        CreateFindDialog(0xFFFF, GetFormulaMainWindow());
        return 0;
    }
    const FormulaToolOpener opener = FindFormulaToolOpener(key);
    if (opener == nullptr) {
        ReportToolMissing(key);
        return 0;
    }
    // The back-testing wizard's failures stay inside its request.
    const bool tradingTest = key == 0x950;
    // An exception from a tool is logged and the request answers 0, so it does not reach the
    // caller.
    try {
        return opener(this, request);
    } catch (...) {
        if (tradingTest) {
            CString text;
            text.Format("交易系统 other Exception: %s", LastSystemErrorText().GetString());
            WriteErrorLog("FormulaManDll", "DlgFormulaMan", __LINE__, text);
        } else {
            WriteErrorLog("FormulaManDll", "DlgFormulaMan", __LINE__, "OpenFormulaTool 异常退出!");
        }
    }
    return 0;
}
void CDlgFormulaMan::ReportToolMissing(int type) {
    // Lives as long as the program, so each row is logged once, not each code: after 0xA01 has
    // been reported, 0xA02 stays silent. A code outside all rows is not logged.
    static bool reported[std::size(kToolRows)] = {};
    for (size_t i = 0; i < std::size(kToolRows); ++i) {
        if (type < kToolRows[i].first || type > kToolRows[i].last || reported[i]) continue;
        reported[i] = true;
        CString text;
        text.Format("%s 尚未提供 (请求 0x%X)", kToolRows[i].name, type);
        WriteErrorLog("FormulaManDll", "DlgFormulaMan", __LINE__, text);
    }
}
void CDlgFormulaMan::ShowFormula(CExpression* formula) {
    CFormulaTree* tree = GetTreeOfFormula(formula);
    if (tree == nullptr || tree->GetSafeHwnd() == NULL) return;
    tree->SelectExpression(formula);
    ShowTree(tree);
}

// Returns the first formula whose name Find accepts for the text. The map has no defined order, so
// if several match, which one comes back is not fixed.
CExpression* FindFormulaContaining(LPCSTR name) {
    CExpressionMap* map = GetSharedFormulaMap();
    if (name == nullptr || *name == '\0' || map == nullptr) return nullptr;
    CString wanted = name;
    wanted.MakeUpper();
    for (POSITION pos = map->GetStartPosition(); pos != NULL;) {
        CString key;
        CObject* object = nullptr;
        map->GetNextAssoc(pos, key, object);
        auto* holder = dynamic_cast<CValue*>(object);
        // Entries that are no CValue, carry no formula reference or have no formula yet are passed
        // over.
        if (holder == nullptr || !holder->TestFlags(kValueFormulaRef) || holder->GetExpression() == nullptr) continue;
        CString text;
        if (holder->Find(wanted, text, kFindName)) return holder->GetExpression();
    }
    return nullptr;
}

// Looks the exact name up under one kind after another, and the first hit wins: a name stored
// under kinds 1 and 2 gives the formula of kind 1.
CExpression* FindFormulaByName(LPCSTR name) {
    CExpressionMap* map = GetSharedFormulaMap();
    if (name == nullptr || *name == '\0' || map == nullptr) return nullptr;
    for (int kind : kLookupKinds) {
        CObject* object = nullptr;
        if (!LookupFormula(map, name, kind, object) || object == nullptr) continue;
        CExpression* formula = static_cast<CValue*>(object)->GetExpression();
        // A holder without a formula does not end the search; the next kind is tried.
        if (formula != nullptr) return formula;
    }
    return nullptr;
}
