/*
 * Passes creation and background erasing of a static control to the default handling, reporting
 * only -1 as failed creation.
 */
#include "shared/skin/VelStatic.h"
#include "platform/classlib/DC.h"

IMPLEMENT_DYNAMIC(CVelStatic, CStatic)

BEGIN_MESSAGE_MAP(CVelStatic, CStatic)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

int CVelStatic::OnCreate(LPCREATESTRUCT) { return Default() == -1 ? -1 : 0; }
BOOL CVelStatic::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
