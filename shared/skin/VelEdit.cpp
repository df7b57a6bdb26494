#include "shared/skin/VelEdit.h"

IMPLEMENT_DYNAMIC(CVelEdit, CEdit)

BEGIN_MESSAGE_MAP(CVelEdit, CEdit)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CVelEdit::OnCreate(LPCREATESTRUCT) { return Default() == -1 ? -1 : 0; }
