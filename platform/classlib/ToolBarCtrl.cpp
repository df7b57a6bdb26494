#include "platform/classlib/ToolBarCtrl.h"
#include "platform/classlib/Bitmap.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    if (!CWnd::Create(TOOLBARCLASSNAMEA, "", dwStyle, rect, pParentWnd, nID))
        return FALSE;
    Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return TRUE;
}

int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap)
{
    TBADDBITMAP add = {};
    add.hInst = NULL;
    add.nID = reinterpret_cast<UINT_PTR>(pBitmap != nullptr ? pBitmap->GetSafeHandle() : nullptr);
    return static_cast<int>(Send(TB_ADDBITMAP, nNumButtons, reinterpret_cast<LPARAM>(&add)));
}

void CToolBarCtrl::State(BOOL save, HKEY hKeyRoot, LPCSTR lpszSubKey, LPCSTR lpszValueName)
{
    TBSAVEPARAMSA params = {hKeyRoot, lpszSubKey, lpszValueName};
    Send(TB_SAVERESTOREA, save, reinterpret_cast<LPARAM>(&params));
}

void CToolBarCtrl::SaveState(HKEY hKeyRoot, LPCSTR lpszSubKey, LPCSTR lpszValueName)
{
    State(TRUE, hKeyRoot, lpszSubKey, lpszValueName);
}

void CToolBarCtrl::RestoreState(HKEY hKeyRoot, LPCSTR lpszSubKey, LPCSTR lpszValueName)
{
    State(FALSE, hKeyRoot, lpszSubKey, lpszValueName);
}
