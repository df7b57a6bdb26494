// The tree's window side: selection and activation reports, keys, the own drag loop, the OLE
// drop target and the check boxes.
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/InProcessMessage.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/DlgPassword.h"
#include "formulaui/manager/FormulaTree.h"

namespace {

// Going through short keeps the sign. On a monitor left of the primary one the low word 0xFFF6
// means -10, not 65526.
int XOf(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int YOf(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// kTreePick goes to the tree's parent window, kTreeChoice to the dialog or owner behind it.
constexpr UINT kTreePick = WM_USER + 103;
constexpr UINT kTreeChoice = WM_USER + 104;
// The wParam of kTreeChoice tells the receiver how to read lParam: a CExpression pointer for
// kChoiceFormula and kChoiceModify, the item's data for kChoiceCondition and kChoiceOther.
constexpr WPARAM kChoiceFormula = 0x800000;
constexpr WPARAM kChoiceCondition = 0x8000000;
constexpr WPARAM kChoiceOther = 7;
constexpr WPARAM kChoiceModify = 2;
// These are wParam values of g_msgCompileDragData. With kDragFormula and kDragOutFormula lParam is
// a CExpression pointer, with kDragOutText a character pointer, with kDragOpenBegin 0.
constexpr WPARAM kDragOpenBegin = 4107;
constexpr WPARAM kDragFormula = 4098;
constexpr WPARAM kDragOutFormula = 4100;
constexpr WPARAM kDragOutText = 4102;
// A formula with this flag is dropped outside as its label text instead of as a pointer.
constexpr uint32_t kFlagHandsText = 0x20000000;
constexpr UINT kDragOutsideCursor = 28548;
constexpr int kScrollMargin = 10;
constexpr char kUnionRoot[] = "组合条件";

// One hook serves all trees; while it is null, the system beep sounds.
CFormulaTree::BeepFn g_beep = nullptr;
// Not owned. OnDrop calls into this tree, so the object must stay alive for as long as it is set
// here.
CFormulaTree* g_sourceTree = nullptr;

void Beep() {
    if (g_beep != nullptr) g_beep();
    else ::MessageBeep(MB_OK);
}

// The remembered handle can outlast its window, hence the IsWindow test. Callers must expect NULL.
HWND MainWindow() {
    HWND main = GetFormulaMainWindow();
    return main != NULL && ::IsWindow(main) ? main : NULL;
}

void FocusMainWindow() {
    if (HWND main = MainWindow()) ::SetFocus(main);
}

// Keys the tree control uses for moving about; OnKeyDown keeps them from being forwarded to the
// parent.
bool IsNavigationKey(UINT key) {
    switch (key) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: return true;
    default: return false;
    }
}

CPoint ScreenPointOf(const MSG& msg) {
    // The drag loop receives messages of the whole thread, so the coordinates are relative to
    // msg.hwnd, which need not be the tree.
    POINT at = {XOf(msg.lParam), YOf(msg.lParam)};
    ::ClientToScreen(msg.hwnd, &at);
    return CPoint(at.x, at.y);
}

}  // namespace

void CFormulaTree::SetBeepHook(BeepFn hook) { g_beep = hook; }

// --- messages ---

LRESULT CFormulaTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A case that returns has dealt with the message; one that breaks lets the tree control handle
    // it as well.
    switch (message) {
    case WM_KEYDOWN:
        if (OnKeyDown(static_cast<UINT>(wParam), lParam)) return 0;
        break;
    case WM_COMMAND:
        // lParam is 0 for menu and accelerator commands; a control's notification carries its
        // window handle there and is left to the base class.
        if (lParam == 0 && OnEditCommand(LOWORD(wParam))) return 0;
        break;
    case WM_LBUTTONDOWN:
        // OnLeftButtonDown passes the press to the control itself where that is wanted, so going
        // on to the base class here would handle it twice.
        OnLeftButtonDown(static_cast<UINT>(wParam), CPoint(XOf(lParam), YOf(lParam)));
        return 0;
    case WM_LBUTTONDBLCLK:
        // Other modes leave the double click to the control, whose NM_DBLCLK is acted on in
        // OnChildNotify for ModeManager only.
        if (m_mode == ModeEmbedded || (m_mode >= ModeDropDown && m_mode <= ModeCheckBox)) {
            OnDoubleClick(CPoint(XOf(lParam), YOf(lParam)));
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        // In these two modes the tree is a popup that disappears as soon as the user goes
        // elsewhere.
        if (m_mode == ModeDropDown || m_mode == ModeInsertFormulas) ShowWindow(SW_HIDE);
        break;
    case WM_SETCURSOR:
        if (m_mode == ModeEmbedded && IsWindowVisible()) {
            ::SetCursor(::LoadCursorA(NULL, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // Revoking a drop target needs a window that still exists, so this cannot wait until after
        // the destruction.
        m_dropTarget.Revoke();
        break;
    default:
        if (message == g_msgCompileDragData) {
            // The address is acted on only from this process, and only when a record holds it.
            if (wParam != kDragFormula || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
            if (FormulaTreeItem* record = FindItemOfExpression(reinterpret_cast<CExpression*>(lParam)))
                SelectItem(record->item);
            return 0;
        }
        break;
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

// Receives the tree's own notifications, sent back by its parent. TRUE means handled, with the
// answer for the control in pResult; FALSE leaves the notification to others.
BOOL CFormulaTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_NOTIFY) return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->hwndFrom != m_hWnd) return FALSE;
    switch (header->code) {
    case TVN_SELCHANGEDA: {
        const auto* change = reinterpret_cast<const NMTREEVIEWA*>(lParam);
        // While a method rearranges items or puts a selection back, m_quiet is set and the change
        // is swallowed here.
        if (!m_quiet) OnSelectionChanged(change->itemOld.hItem, change->itemNew.hItem);
        *pResult = 0;
        return TRUE;
    }
    case NM_DBLCLK:
        if (m_mode == ModeManager) {
            // The notification brings no position, so the pointer is asked and tested again.
            // Clicks in the empty space beside a label fail TVHT_ONITEM and activate nothing.
            CPoint at;
            ::GetCursorPos(&at);
            ScreenToClient(&at);
            UINT flags = 0;
            HTREEITEM item = HitTest(at, &flags);
            if (item != NULL && (flags & TVHT_ONITEM)) Activate(item);
        }
        *pResult = 0;
        return TRUE;
    case NM_RCLICK: {
        CPoint at;
        ::GetCursorPos(&at);
        ShowContextMenu(at);
        *pResult = 1;
        return TRUE;
    }
    case TVN_BEGINLABELEDITA: {
        // The control cancels editing on TRUE, so a yes from OnBeginLabelEdit has to be turned
        // into FALSE.
        const auto* info = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
        *pResult = OnBeginLabelEdit(info->item.hItem) ? FALSE : TRUE;
        return TRUE;
    }
    case TVN_ENDLABELEDITA: {
        const auto* info = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
        OnEndLabelEdit(info->item.hItem, info->item.pszText);
        *pResult = FALSE;  // the item took its text already, or keeps the old one
        return TRUE;
    }
    case NM_CLICK:
    case TVN_KEYDOWN:
        *pResult = 0;
        return TRUE;
    default: return FALSE;
    }
}

// A check-box tree asks for the formula's password and then reports to its parent; in the other
// modes SendSelection picks the receiver.
void CFormulaTree::OnSelectionChanged(HTREEITEM oldItem, HTREEITEM newItem) {
    if (newItem != NULL) ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(newItem));
    if (m_mode == ModeCheckBox) {
        // On refusal the old item is selected again under m_quiet. Without that, going back would
        // count as a new selection and could ask for the old item's password. The parent hears
        // nothing of the attempt.
        if (!CheckPassword(newItem)) {
            m_quiet = true;
            SelectItem(oldItem);
            m_quiet = false;
            return;
        }
        if (CWnd* parent = GetParent())
            AfxSendInProcess(parent->GetSafeHwnd(), kTreePick, 0, reinterpret_cast<LPARAM>(GetItemRecord(newItem)));
        return;
    }
    SendSelection(newItem);
}

// On a formula tab the receiving dialog is the parent's parent, as the tab page lies between. In
// other modes m_owner is told.
void CFormulaTree::SendSelection(HTREEITEM item) {
    FormulaTreeItem* record = GetItemRecord(item);
    CExpression* formula = record != nullptr ? record->GetFormula() : nullptr;
    if (m_mode == ModeFormulaTab) {
        CWnd* parent = GetParent();
        CWnd* dialog = parent != nullptr ? parent->GetParent() : nullptr;
        if (dialog == nullptr || item == NULL) return;
        HTREEITEM root = GetRootOf(item);
        // Only items below the combined-conditions root count as conditions; the root itself is
        // reported as kChoiceOther.
        const bool underUnion = root != item && GetItemText(root) == kUnionRoot;
        if (underUnion)
            AfxSendInProcess(dialog->GetSafeHwnd(), kTreeChoice, kChoiceCondition, static_cast<LPARAM>(GetItemData(item)));
        else if (formula != nullptr)
            AfxSendInProcess(dialog->GetSafeHwnd(), kTreeChoice, kChoiceFormula, reinterpret_cast<LPARAM>(formula));
        else
            AfxSendInProcess(dialog->GetSafeHwnd(), kTreeChoice, kChoiceOther, static_cast<LPARAM>(GetItemData(item)));
        return;
    }
    if (m_owner == nullptr || m_owner->GetSafeHwnd() == NULL) return;
    // A group, or a formula outside the standard roots, is still reported, with 0 in place of the
    // formula, so the owner learns that nothing showable is selected.
    const bool shown = formula != nullptr && IsInStandardRoot(item);
    AfxSendInProcess(m_owner->GetSafeHwnd(), kTreeChoice, 0, shown ? reinterpret_cast<LPARAM>(formula) : 0);
}

// Shared by Enter, double click and a drop outside a drop-down tree; what it sends depends on the
// mode. Modes not listed do nothing.
void CFormulaTree::Activate(HTREEITEM item) {
    if (item == NULL) return;
    FormulaTreeItem* record = GetItemRecord(item);
    switch (m_mode) {
    case ModeManager:
        if (record != nullptr && record->GetFormula() != nullptr && IsInStandardRoot(item) && m_owner != nullptr &&
            m_owner->GetSafeHwnd() != NULL)
            AfxSendInProcess(m_owner->GetSafeHwnd(), kTreeChoice, kChoiceModify, reinterpret_cast<LPARAM>(record->GetFormula()));
        break;
    case ModeDropDown: {
        // The text is local to this case, so the receiver must copy it before returning if it
        // wants to keep it.
        const CString text = GetItemText(item);
        if (!text.IsEmpty() && GetParent() != nullptr)
            AfxSendInProcess(GetParent()->GetSafeHwnd(), kTreePick, 4, reinterpret_cast<LPARAM>(text.GetString()));
        break;
    }
    case ModeCheckBox:
        // Items with a record are left out here; OnSelectionChanged reports them when they are
        // selected.
        if (record == nullptr && GetParent() != nullptr) AfxSendInProcess(GetParent()->GetSafeHwnd(), kTreePick, 0, 0);
        break;
    case ModeInsertFormulas:
        // The edit dialog's insert tree holding formulas: the chosen formula's record.
        if (record != nullptr && record->GetFormula() != nullptr && GetParent() != nullptr)
            AfxSendInProcess(GetParent()->GetSafeHwnd(), kTreePick, ModeInsertFormulas, reinterpret_cast<LPARAM>(record));
        break;
    default: break;
    }
}

// A formula of an embedded tree opens on the main window's current page.
static void OpenOnMainWindow(CExpression* formula) {
    // The begin message has to arrive before the one with the formula. Focus moves last, and
    // nothing is sent if there is no main window.
    HWND main = MainWindow();
    if (main == NULL || formula == nullptr) return;
    AfxSendInProcess(main, g_msgCompileDragData, kDragOpenBegin, 0);
    AfxSendInProcess(main, g_msgCompileDragData, kDragFormula, reinterpret_cast<LPARAM>(formula));
    FocusMainWindow();
}

void CFormulaTree::OnDoubleClick(CPoint point) {
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (item == NULL || (flags & TVHT_ONITEM) == 0) return;
    // Selecting first means the receivers see the clicked item as the current one when the message
    // reaches them.
    SelectItem(item);
    if (m_mode == ModeEmbedded) {
        FormulaTreeItem* record = GetItemRecord(item);
        OpenOnMainWindow(record != nullptr ? record->GetFormula() : nullptr);
        return;
    }
    Activate(item);
}

// True means the key is used up. False lets the control process it too, even after it was
// forwarded to the parent.
bool CFormulaTree::OnKeyDown(UINT key, LPARAM lParam) {
    if (key == VK_RETURN) {
        HTREEITEM item = GetSelectedItem();
        // Enter activates the item in most modes. An embedded tree opens a formula on the main
        // window instead, and folds or unfolds anything else, scrolling it into view.
        if (m_mode != ModeEmbedded) {
            Activate(item);
        } else if (FormulaTreeItem* record = GetItemRecord(item); record != nullptr && record->GetFormula() != nullptr) {
            OpenOnMainWindow(record->GetFormula());
        } else if (item != NULL) {
            Expand(item, TVE_TOGGLE);
            ::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        }
        return true;
    }
    if (key == VK_LEFT || key == VK_RIGHT) {
        // With another kind of owner the cast gives null, and the arrows keep their usual meaning
        // of closing and opening branches.
        if (auto* manager = dynamic_cast<CDlgFormulaMan*>(m_owner); manager != nullptr && manager->SwitchTabByKey(key))
            return true;
        return false;
    }
    // Deleting takes Ctrl+Shift+Delete; the high bit of GetKeyState means held down. The test
    // stands before the next one, which leaves a remaining Delete to the control.
    if (key == VK_DELETE && (::GetKeyState(VK_SHIFT) & 0x8000) && (::GetKeyState(VK_CONTROL) & 0x8000) && DeleteSelectionByKey())
        return true;
    if (IsNavigationKey(key) || key == VK_DELETE) return false;
    // Other keys reach the parent as well, so a dialog can react to them while the focus is in the
    // tree.
    if (CWnd* parent = GetParent()) ::SendMessageA(parent->GetSafeHwnd(), WM_KEYDOWN, key, lParam);
    return false;
}

// --- the own drag ---

void CFormulaTree::OnLeftButtonDown(UINT keys, CPoint point) {
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (m_mode == ModeCheckBox) {
        // A click on the box changes ticks without selecting the item; a click elsewhere is an
        // ordinary one. A check-box tree starts no drag.
        if (item != NULL && (flags & TVHT_ONITEMSTATEICON)) ToggleCheck(item);
        else CTreeCtrl::WindowProc(WM_LBUTTONDOWN, keys, MAKELPARAM(point.x, point.y));
        return;
    }
    CTreeCtrl::WindowProc(WM_LBUTTONDOWN, keys, MAKELPARAM(point.x, point.y));
    // The control's own handling may have taken the release already: then there is no drag.
    if (item == NULL || m_hWnd == NULL || (::GetKeyState(VK_LBUTTON) & 0x8000) == 0) return;
    CPoint screen = point;
    ClientToScreen(&screen);
    TrackDrag(screen);
}

// Runs its own message loop from the press to the release and returns how the drag ended. It
// expects screen coordinates with the left button down.
int CFormulaTree::TrackDrag(CPoint screenPoint) {
    if (m_hWnd == NULL) return DragNotStarted;
    CPoint start = screenPoint;
    ScreenToClient(&start);
    UINT flags = 0;
    HTREEITEM dragged = HitTest(start, &flags);
    if (dragged == NULL) return DragNotStarted;
    const bool ownTree = m_mode == ModeManager || m_mode == ModeEmbedded;
    HIMAGELIST image = NULL;
    RECT label = {};
    if (ownTree) {
        FormulaTreeItem* record = GetItemRecord(dragged);
        // Groups stay where they are in these trees. An item without a record passes, and dropped
        // outside it hands over its text.
        if (record != nullptr && record->GetFormula() == nullptr) return DragNotStarted;
        if ((flags & TVHT_ONITEMLABEL) == 0) return DragNotStarted;
        std::memcpy(&label, &dragged, sizeof(dragged));  // the item goes in, its label rectangle comes out
        ::SendMessageA(m_hWnd, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
        image = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(dragged)));
        // The hot spot is the press point inside the label: a press at (52, 30) on a label
        // starting at (40, 24) gives (12, 6), so the image does not jump under the pointer.
        if (image != NULL) ImageList_BeginDrag(image, 0, start.x - label.left, start.y - label.top);
    }

    ::SetCapture(m_hWnd);
    bool moved = false, dropped = false, imageShown = false;
    CPoint last = screenPoint, end = screenPoint;
    HTREEITEM target = NULL;
    MSG msg;
    // Another window taking the capture ends the loop, which then counts as a drag without a drop.
    while (::GetCapture() == m_hWnd) {
        // No window filter: messages for the rest of the thread arrive here too and are dispatched
        // below, so other windows go on painting and working.
        const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        // WM_QUIT has been taken out of the queue; posting it again lets the outer message loop
        // end too.
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1) break;
        // Keys are swallowed during a drag so that they cannot change the tree under it; Escape
        // cancels.
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_ESCAPE) break;
            continue;
        }
        if (msg.message == WM_RBUTTONDOWN || msg.message == WM_LBUTTONDOWN) break;
        if (msg.message == WM_LBUTTONUP) {
            end = ScreenPointOf(msg);
            dropped = true;
            break;
        }
        if (msg.message != WM_MOUSEMOVE) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            continue;
        }
        // Ctrl and Shift are masked out, so left plus Ctrl (0x0009) becomes 0x0001 and the drag
        // goes on. Left plus right (0x0003) is not the left button alone and ends it.
        const UINT buttons = static_cast<UINT>(msg.wParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2);
        if (buttons != MK_LBUTTON) break;
        const CPoint at = ScreenPointOf(msg);
        CPoint client = at;
        ScreenToClient(&client);
        // Until the pointer has left the label, small movements still belong to a click. Once
        // moved is set, returning to the label does not undo it.
        if (ownTree && !moved && ::PtInRect(&label, client)) continue;
        moved = true;
        if (image != NULL) {
            // The image enters the window once and is only moved afterwards; imageShown later
            // decides whether it has to leave.
            if (!imageShown) imageShown = ImageList_DragEnter(m_hWnd, client.x, client.y) != FALSE;
            else ImageList_DragMove(client.x, client.y);
        }
        CRect window;
        GetWindowRect(&window);
        if (!window.PtInRect(at)) {
            HCURSOR outside = ::LoadCursorA(AfxGetModuleInstance(), MAKEINTRESOURCEA(kDragOutsideCursor));
            ::SetCursor(outside != NULL ? outside : ::LoadCursorA(NULL, IDC_ARROW));
        }
        if (ownTree && image != NULL) {
            HTREEITEM hovered = HitTest(client, nullptr);
            FormulaTreeItem* record = GetItemRecord(hovered);
            if (record != nullptr && record->kind == FormulaTreeItem::KindGroup)
                ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(hovered));
            // When the pointer moves down, the item after the hovered one is brought into view, so
            // the tree scrolls along with the drag.
            if (hovered != NULL && at.y > last.y)
                if (HTREEITEM next = GetNextItem(hovered, TVGN_NEXTVISIBLE))
                    ::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(next));
        }
        // Without a drag image the item under the pointer is still the target.
        target = HitTest(client, nullptr);
        last = at;
    }
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ::SetCursor(::LoadCursorA(NULL, IDC_ARROW));
    // The image list made by TVM_CREATEDRAGIMAGE belongs to the caller. It leaves the window and
    // the drag ends before it is destroyed.
    if (image != NULL) {
        if (imageShown) ImageList_DragLeave(m_hWnd);
        ImageList_EndDrag();
        ImageList_Destroy(image);
    }
    ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    // A plain click, Escape, a second button or lost capture all end up here without touching an
    // item.
    if (!moved || !dropped) return DragNothing;

    CRect window;
    GetWindowRect(&window);
    // Dropping outside works in any mode; moving within the tree is kept for the manager and
    // embedded trees.
    if (!window.PtInRect(end)) {
        DropOutside(dragged, end);
        return DragOutside;
    }
    if (!ownTree) return DragNothing;
    CPoint client = end;
    ScreenToClient(&client);
    // The target is taken from the release point, which can differ from the last reported move.
    target = HitTest(client, nullptr);
    FormulaTreeItem* targetRecord = GetItemRecord(target);
    bool below = false;
    // Climbs from the target to its root. Meeting the dragged item on the way means the target is
    // that item or lies below it, and copying a branch into itself must not happen.
    for (HTREEITEM up = target; up != NULL; up = GetParentItem(up)) below = below || up == dragged;
    if (targetRecord == nullptr || targetRecord->kind != FormulaTreeItem::KindGroup || below ||
        GetParentItem(dragged) == target) {
        Beep();
        return DragRefused;
    }
    MoveItem(dragged, target);
    return DragMoved;
}

// A drop-down tree treats the drop as choosing the item. Otherwise the main window gets the
// formula, or the label text for flagged formulas and items without one.
void CFormulaTree::DropOutside(HTREEITEM item, CPoint screenPoint) {
    if (::WindowFromPoint(screenPoint) == NULL) return;
    if (m_mode == ModeDropDown) {
        Activate(item);
        return;
    }
    HWND main = MainWindow();
    if (main == NULL) return;
    FormulaTreeItem* record = GetItemRecord(item);
    CExpression* formula = record != nullptr ? record->GetFormula() : nullptr;
    if (formula != nullptr && formula->TestFlags(kFlagHandsText) == 0) {
        AfxSendInProcess(main, g_msgCompileDragData, kDragOutFormula, reinterpret_cast<LPARAM>(formula));
    } else {
        const CString text = GetItemText(item);
        AfxSendInProcess(main, g_msgCompileDragData, kDragOutText, reinterpret_cast<LPARAM>(text.GetString()));
    }
    FocusMainWindow();
}

// Copies item with its whole branch into this tree, and the old branch stays until the caller
// deletes it. Records are not duplicated: they follow to the new items. The new parent must not
// lie inside the branch being copied.
HTREEITEM CFormulaTree::CopyBranch(CFormulaTree* source, HTREEITEM item, HTREEITEM parent, HTREEITEM after) {
    char text[512] = {};
    TVITEMA fields = {};
    fields.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    fields.hItem = item;
    fields.pszText = text;
    // The buffer counts the terminator, so at most 511 bytes of a label are carried over.
    fields.cchTextMax = sizeof(text);
    fields.stateMask = static_cast<UINT>(-1);
    if (!source->GetItem(&fields)) return NULL;
    auto* record = source->GetItemRecord(item);
    // A record sits in the array of one tree only, so it is taken out of the source before being
    // added here.
    if (record != nullptr && source != this) {
        // The record goes with its item into this tree's array.
        for (INT_PTR i = 0; i < source->m_records.GetSize(); ++i)
            if (source->m_records[i] == record) {
                source->m_records.RemoveAt(i);
                break;
            }
        m_records.Add(record);
    }
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent != NULL ? parent : TVI_ROOT;
    insert.hInsertAfter = after;
    insert.item = fields;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    // Bold, tick and expansion travel with the item. Selection and drop highlight describe the old
    // item and are left behind.
    insert.item.stateMask = TVIS_BOLD | TVIS_STATEIMAGEMASK | TVIS_EXPANDED;
    insert.item.state = fields.state & insert.item.stateMask;
    insert.item.hItem = NULL;
    HTREEITEM copy = InsertItem(&insert);
    // The item's data already points to the record through the copied lParam; this sets the link
    // back, without which the record would name an item about to be deleted.
    if (record != nullptr) record->item = copy;
    // The same insertion rule holds at all depths: TVI_LAST keeps the children's order, TVI_SORT
    // orders them by text.
    for (HTREEITEM child = source->GetChildItem(item); child != NULL; child = source->GetNextSiblingItem(child))
        CopyBranch(source, child, copy, after);
    return copy;
}

// The old handle is dead afterwards, so callers go on with the returned one. The move is silent;
// selecting the new item is reported.
HTREEITEM CFormulaTree::MoveItem(HTREEITEM item, HTREEITEM newParent) {
    m_quiet = true;
    HTREEITEM moved = CopyBranch(this, item, newParent, TVI_SORT);
    DeleteItem(item);
    m_quiet = false;
    if (moved != NULL) SelectItem(moved);
    return moved;
}

// Both trees change, so both are kept quiet until the source branch is gone. Source may be this
// tree. The branch is appended after the target's children, not sorted in.
HTREEITEM CFormulaTree::TakeBranch(CFormulaTree* source, HTREEITEM item, HTREEITEM parent) {
    if (source == nullptr || item == NULL) return NULL;
    m_quiet = true;
    source->m_quiet = true;
    HTREEITEM copy = CopyBranch(source, item, parent, TVI_LAST);
    if (source == this) DeleteItem(item);
    else source->DeleteItem(item);
    source->m_quiet = false;
    m_quiet = false;
    return copy;
}

// Only a manager tree takes drops, and only of formulas. The target may be NULL or an item without
// a record; one that has a record must be a group.
bool CFormulaTree::CanDrop(CFormulaTree* source, HTREEITEM sourceItem, HTREEITEM target) const {
    if (m_mode != ModeManager || source == nullptr || sourceItem == NULL) return false;
    const FormulaTreeItem* record = source->GetItemRecord(sourceItem);
    if (record == nullptr || record->GetFormula() == nullptr) return false;
    if (target != NULL) {
        const FormulaTreeItem* targetRecord = GetItemRecord(target);
        if (targetRecord != nullptr && targetRecord->kind != FormulaTreeItem::KindGroup) return false;
    }
    // Dropping a formula on the group it is already in would change nothing.
    return !(source == this && GetParentItem(sourceItem) == target);
}

// --- the OLE drop target ---

void FormulaTreeDropTarget::SetSourceTree(CFormulaTree* source) { g_sourceTree = source; }
CFormulaTree* FormulaTreeDropTarget::GetSourceTree() { return g_sourceTree; }

DWORD FormulaTreeDropTarget::OnDragEnter(HWND, IDataObject*, DWORD keys, POINT) {
    return (keys & MK_SHIFT) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

// Besides the effect it returns, this leaves the drop highlight on the hovered item, and OnDrop
// reads its target back from there. Over empty space the previous highlight stays.
DWORD FormulaTreeDropTarget::OnDragOver(HWND window, IDataObject*, DWORD keys, POINT at) {
    CFormulaTree* tree = m_pTargetTree;
    POINT client = at;
    ::ScreenToClient(window, &client);
    if (HTREEITEM item = tree->HitTest(CPoint(client.x, client.y), nullptr)) {
        tree->Expand(item, TVE_EXPAND);
        ::SendMessageA(window, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
    }
    RECT area;
    ::GetClientRect(window, &area);
    // Near an edge the tree scrolls one step per call: in a window 200 high, y from 190 on scrolls
    // down and y below 10 scrolls up.
    if (client.y >= area.bottom - kScrollMargin) ::SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    else if (client.y < area.top + kScrollMargin) ::SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
    if (client.x < area.left + kScrollMargin) ::SendMessageA(window, WM_HSCROLL, SB_LINELEFT, 0);
    else if (client.x >= area.right - kScrollMargin) ::SendMessageA(window, WM_HSCROLL, SB_LINERIGHT, 0);
    return (keys & MK_SHIFT) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

void FormulaTreeDropTarget::OnDragLeave(HWND window) { ::SendMessageA(window, TVM_SELECTITEM, TVGN_DROPHILITE, 0); }

// The dragged item is the selected one of the registered source tree; the data object is not
// looked at, so without that registration the drop is refused.
BOOL FormulaTreeDropTarget::OnDrop(HWND window, IDataObject*, DWORD, POINT) {
    CFormulaTree* source = g_sourceTree;
    CFormulaTree* tree = m_pTargetTree;
    if (source == nullptr || source->GetSafeHwnd() == NULL) return FALSE;
    HTREEITEM item = source->GetSelectedItem();
    // The target has to be read before the highlight is cleared below.
    auto target = reinterpret_cast<HTREEITEM>(::SendMessageA(window, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0));
    if (!tree->CanDrop(source, item, target)) return FALSE;
    m_lastDrop = tree->TakeBranch(source, item, target);
    ::SendMessageA(window, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    return m_lastDrop != NULL;
}

// --- check boxes ---

void CFormulaTree::SetCheck(HTREEITEM item, int state) {
    // Values outside CheckNone to CheckPartly are ignored, so no undefined state image can be set.
    if (m_hWnd == NULL || item == NULL || state < CheckNone || state > CheckPartly) return;
    // State image 0 means no image, so the states are stored one higher: CheckOn as image 2, which
    // the macro shifts to 0x2000.
    SetItemState(item, INDEXTOSTATEIMAGEMASK(state + 1), TVIS_STATEIMAGEMASK);
}

int CFormulaTree::GetCheck(HTREEITEM item) const {
    if (m_hWnd == NULL || item == NULL) return CheckNone;
    // The reverse of SetCheck: 0x2000 shifted right by 12 is 2, CheckOn. An item without a state
    // image counts as unticked.
    const int index = static_cast<int>((GetItemState(item, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12);
    return index == 2 ? CheckOn : index == 3 ? CheckPartly : CheckNone;
}

// A partly checked item becomes fully checked; only CheckOn is cleared. The branch is set first
// because the parents are worked out from it.
void CFormulaTree::ToggleCheck(HTREEITEM item) {
    if (item == NULL) return;
    SetCheckBranch(item, GetCheck(item) == CheckOn ? CheckNone : CheckOn);
    UpdateParentChecks(item);
}

void CFormulaTree::SetCheckBranch(HTREEITEM item, int state) {
    // Checking a locked formula asks for its password; a refusal leaves that item as it was. The
    // item takes its state after its branch: a password dialog's focus changes cannot undo it.
    for (HTREEITEM child = GetChildItem(item); child != NULL; child = GetNextSiblingItem(child))
        SetCheckBranch(child, state);
    if (state != CheckOn || CheckPassword(item)) SetCheck(item, state);
}

// Works upwards, so a parent is computed from children that already have their final state.
void CFormulaTree::UpdateParentChecks(HTREEITEM item) {
    for (HTREEITEM parent = GetParentItem(item); parent != NULL; parent = GetParentItem(parent)) {
        int checked = 0, marked = 0, count = 0;
        for (HTREEITEM child = GetChildItem(parent); child != NULL; child = GetNextSiblingItem(child)) {
            const int state = GetCheck(child);
            ++count;
            checked += state == CheckOn ? 1 : 0;
            marked += state != CheckNone ? 1 : 0;
        }
        // Three children that are on, partly and off give checked 1, marked 2, count 3, hence
        // CheckPartly. Only when all three are on does the parent become CheckOn.
        SetCheck(parent, marked == 0 ? CheckNone : checked == count ? CheckOn : CheckPartly);
    }
}

// Items without a formula and formulas without a password pass at once. Otherwise a modal dialog
// asks, and anything but OK is a refusal; callers must reckon with the focus changes it causes.
bool CFormulaTree::CheckPassword(HTREEITEM item) {
    FormulaTreeItem* record = GetItemRecord(item);
    CExpression* formula = record != nullptr ? record->GetFormula() : nullptr;
    if (formula == nullptr || !formula->IsPasswordProtected()) return true;
    CDlgPassword dialog(this, "请输入公式密码", formula->GetName(), 0);
    // The dialog needs its formula before DoModal starts.
    dialog.m_pFormula = formula;
    return dialog.DoModal() == IDOK;
}
