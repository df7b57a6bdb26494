/*
 * Lets a right click on a list header choose a column and open a menu for it at the cursor. The
 * click arrives in WindowProc, is turned into screen coordinates, and goes to one of two menu
 * routines according to the mode fixed at construction. Both routines send the column index to the
 * list's parent before tracking the menu, so that window already knows the column when a command
 * arrives. The menu comes either from a resource or from the field-name map.
 */
#include "formulaui/manager/AnalysisHeaderCtrl.h"
#include <windowsx.h>
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"

namespace {

constexpr char kLinkedGroup[] = "联动分析";

struct LinkedRange {
    UINT first, last;
    const char* title;
};
// The four ranges run on without gaps, 14 + 14 + 14 + 6 = 48 ids, covering kLinkedFirstField to
// kLinkedLastField. Keep them in step with those constants when an id is added.
constexpr LinkedRange kLinkedRanges[] = {
    {11223, 11236, "A股"}, {11237, 11250, "B股"}, {11251, 11264, "H股"}, {11265, 11270, "其他"}};

// The list's parent: the dialog that owns the list whose header this is.
CWnd* OwnerOf(const CWnd* header) {
    CWnd* list = header->GetParent();
    return list != nullptr ? list->GetParent() : nullptr;
}

}  // namespace

int CAnalysisHeaderCtrl::ColumnAtScreenPoint(POINT screen) const {
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        RECT item;
        if (!GetItemRect(i, &item)) continue;
        ::MapWindowPoints(m_hWnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&item), 2);
        // PtInRect leaves out the right and bottom edges, so a point on the border of two columns
        // belongs to the right-hand one.
        if (::PtInRect(&item, screen)) return i;
    }
    return count;
}

bool CAnalysisHeaderCtrl::BuildLinkedFieldMenu(const FieldNameMap* names, HMENU menu) {
    const FieldNameGroup* group = names != nullptr ? names->FindGroup(kLinkedGroup) : nullptr;
    if (group == nullptr || group->GetCount() == 0 || menu == NULL) return false;
    bool any = false;
    const CString top = group->GetText(static_cast<uint16_t>(kLinkedTopField));
    if (!top.IsEmpty()) {
        ::AppendMenuA(menu, MF_STRING, kLinkedTopField, top);
        any = true;
    }
    for (const LinkedRange& range : kLinkedRanges) {
        // The submenu is made at the first id that has a text, so a range without texts leaves no
        // empty popup behind. Once appended it belongs to the parent menu and is destroyed with
        // it.
        HMENU sub = NULL;
        for (UINT id = range.first; id <= range.last; ++id) {
            const CString text = group->GetText(static_cast<uint16_t>(id));
            if (text.IsEmpty()) continue;
            if (sub == NULL) {
                sub = ::CreatePopupMenu();
                ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), range.title);
            }
            ::AppendMenuA(sub, MF_STRING, id, text);
            any = true;
        }
    }
    return any;
}

LRESULT CAnalysisHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_RBUTTONDOWN) return CHeaderCtrl::WindowProc(message, wParam, lParam);
    // The base class handles the click first, because showing the menu holds up this call until
    // the menu closes.
    const LRESULT result = CHeaderCtrl::WindowProc(message, wParam, lParam);
    OnRightButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return result;
}

void CAnalysisHeaderCtrl::OnRightButtonDown(POINT client) {
    CWnd* owner = OwnerOf(this);
    if (owner == nullptr || owner->GetSafeHwnd() == NULL) return;
    POINT screen = client;
    ::ClientToScreen(m_hWnd, &screen);
    if (m_mode == kColumnMenu)
        ShowColumnMenu(screen, owner);
    else if (m_mode == kLinkedFieldMenu)
        ShowLinkedFieldMenu(screen, owner);
}

void CAnalysisHeaderCtrl::ShowColumnMenu(POINT screen, CWnd* owner) {
    CVelMenu menu;
    if (!menu.LoadMenu(MAKEINTRESOURCEA(kColumnMenuResource))) return;
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    const int column = ColumnAtScreenPoint(screen);
    // With five columns, 0 and 1 show nothing, 2 to 4 show the menu, and the blank space behind
    // the last column gives 5, which passes too.
    if (popup == NULL || column < kFirstMenuColumn) return;
    ::SendMessageA(owner->m_hWnd, g_msgCompileData, kColumnHit, column);
    // The send above returns after the owner has handled it, and that handling may have closed the
    // window, so the handle is tested again.
    if (::IsWindow(owner->m_hWnd)) TrackVelMenuPopup(owner, popup, screen.x, screen.y, TPM_RIGHTBUTTON);
}

void CAnalysisHeaderCtrl::ShowLinkedFieldMenu(POINT screen, CWnd* owner) {
    CVelMenu menu;
    // Without any field text no menu appears and the owner is not told of the click. Unlike the
    // other mode, this one has no lowest column.
    if (!AttachNewMenu(menu) || !BuildLinkedFieldMenu(GetSharedFieldNameMap(), menu.GetSafeHmenu())) return;
    ::SendMessageA(owner->m_hWnd, g_msgCompileData, kColumnHit, ColumnAtScreenPoint(screen));
    if (::IsWindow(owner->m_hWnd)) TrackVelMenuPopup(owner, menu.GetSafeHmenu(), screen.x, screen.y, TPM_RIGHTBUTTON);
}
