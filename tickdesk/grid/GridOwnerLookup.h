// The grid's narrow view of the windows around it. The grid knows the page frame and the
// page only by class name, so that it builds without them; the page frame hands in how a
// view becomes its focus view.
#pragma once
#include <windows.h>

class CWnd;

// The nearest window among wnd's parents whose object is of the named class (or derives
// from it); null when none is.
CWnd* FindParentOfClass(const CWnd* wnd, LPCSTR className);

// Whether the window's object is of the named class (or derives from it).
bool IsWindowOfClass(const CWnd* wnd, LPCSTR className);

// Makes view the focus view of frame; set by the page frame.
using GridFocusViewHandler = void (*)(CWnd* frame, CWnd* view);
void SetGridFocusViewHandler(GridFocusViewHandler handler);
GridFocusViewHandler GetGridFocusViewHandler();

// Whether a paged grid may rebuild its pages after a resize now: the page frame answers that
// its frame is the active one and the split view holding the page allows a layout. Without
// a handler (a grid outside any page frame) it may.
using GridLayoutPermitHandler = BOOL (*)(CWnd* grid);
void SetGridLayoutPermitHandler(GridLayoutPermitHandler handler);
BOOL IsGridLayoutPermitted(CWnd* grid);
