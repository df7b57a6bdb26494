/*
 * Finds windows around a grid by the name of their runtime class, and keeps two function pointers
 * through which other code plugs in its behaviour. The class tests end in IsOfClass, which
 * dereferences its object, so the public functions check for null first. Both handlers start as
 * null; the focus one is handed out as it is, the layout one is called here.
 */
#include "tickdesk/grid/GridOwnerLookup.h"
#include "shared/market/SeamRegistry.h"
#include <cstring>
#include "platform/classlib/Wnd.h"

namespace {
GridFocusViewHandler g_focusViewHandler = nullptr;
GridLayoutPermitHandler g_layoutPermitHandler = nullptr;

bool IsOfClass(const CObject* object, LPCSTR className)
{
    // Comparing names along the base-class chain lets a derived class match without linking to the
    // class itself. The chain ends with a null base.
    for (const CRuntimeClass* c = object->GetRuntimeClass(); c != nullptr; c = c->m_pBaseClass)
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            return true;
    return false;
}
}  // namespace

bool IsWindowOfClass(const CWnd* wnd, LPCSTR className)
{
    return wnd != nullptr && className != nullptr && IsOfClass(wnd, className);
}

CWnd* FindParentOfClass(const CWnd* wnd, LPCSTR className)
{
    if (wnd == nullptr || className == nullptr || wnd->m_hWnd == NULL)
        return nullptr;
    // The walk starts at the parent, so wnd itself is never a result.
    for (HWND parent = ::GetParent(wnd->m_hWnd); parent != NULL; parent = ::GetParent(parent)) {
        // FromHandlePermanent creates no temporary wrapper; a parent without a permanent object is
        // stepped over and the walk goes on above it.
        CWnd* object = CWnd::FromHandlePermanent(parent);
        if (object != nullptr && IsOfClass(object, className))
            return object;
    }
    return nullptr;
}

ZQ_SEAM(GridFocusViewHandler);
void SetGridFocusViewHandler(GridFocusViewHandler handler)
{
    ZQ_SEAM_SET(GridFocusViewHandler, handler);
    g_focusViewHandler = handler;
}

GridFocusViewHandler GetGridFocusViewHandler()
{
    return g_focusViewHandler;
}

ZQ_SEAM(GridLayoutPermitHandler);
void SetGridLayoutPermitHandler(GridLayoutPermitHandler handler)
{
    ZQ_SEAM_SET(GridLayoutPermitHandler, handler);
    g_layoutPermitHandler = handler;
}

BOOL IsGridLayoutPermitted(CWnd* grid)
{
    // With no handler set the answer is TRUE and grid is not looked at.
    return g_layoutPermitHandler == nullptr || g_layoutPermitHandler(grid);
}
