#include "shared/skin/ControlSkinner.h"
#include <cstring>
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/NotSupportedException.h"
#include "shared/skin/VelShadeButton.h"

namespace {

// Button types and looks that keep the system drawing, tested in this order.
bool KeepsSystemLook(DWORD s)
{
    return (s & 0xB) == 0xB || (s & 7) == 7 || (s & 0x8000) || (s & 3) == 3 || (s & 2) || (s & 5) == 5 ||
           (s & 9) == 9 || (s & 4);
}

}  // namespace

CControlSkinner::~CControlSkinner()
{
    POSITION pos = m_map.GetStartPosition();
    while (pos != NULL) {
        void* key = nullptr;
        void* value = nullptr;
        m_map.GetNextAssoc(pos, key, value);
        CVelShadeButton* pButton = static_cast<CVelShadeButton*>(value);
        pButton->UnsubclassButton();
        delete pButton;
    }
    m_map.RemoveAll();
}

CWnd* CControlSkinner::Lookup(HWND hWnd) const
{
    void* value = nullptr;
    return m_map.Lookup(hWnd, value) ? static_cast<CWnd*>(value) : nullptr;
}

void CControlSkinner::SkinChildWindows(HWND hDialog)
{
    if (hDialog == NULL)
        return;
    for (HWND hChild = ::GetTopWindow(hDialog); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if ((::GetWindowLongPtrA(hChild, GWL_STYLE) & WS_CHILD) == 0)
            continue;
        char name[65] = {};
        ::GetClassNameA(hChild, name, 64);
        if (_stricmp(name, "#32770") != 0)
            SkinWindow(hChild, name);
    }
}

BOOL CControlSkinner::SkinWindow(HWND hWnd, const char* className)
{
    if (CWnd::FromHandlePermanent(hWnd) != nullptr)
        return FALSE;
    if (hWnd == NULL || Lookup(hWnd) != nullptr)
        return FALSE;
    char name[65] = {};
    if (className == nullptr) {
        ::GetClassNameA(hWnd, name, 64);
        className = name;
    }
    if (_stricmp(className, "Button") != 0)
        return FALSE;
    if (KeepsSystemLook(static_cast<DWORD>(::GetWindowLongPtrA(hWnd, GWL_STYLE))))
        return FALSE;
    CVelShadeButton* pButton = new CVelShadeButton;
    if (!pButton->SubclassButton(hWnd)) {
        delete pButton;
        return FALSE;
    }
    m_map.SetAt(hWnd, pButton);
    return TRUE;
}

void CControlSkinner::UnskinChildWindows(HWND hDialog)
{
    if (m_map.GetCount() == 0 || hDialog == NULL)
        return;
    for (HWND hChild = ::GetTopWindow(hDialog); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if ((::GetWindowLongPtrA(hChild, GWL_STYLE) & WS_CHILD) == 0)
            continue;
        void* value = nullptr;
        if (!m_map.Lookup(hChild, value))
            continue;
        CVelShadeButton* pButton = static_cast<CVelShadeButton*>(value);
        pButton->UnsubclassButton();
        m_map.RemoveKey(hChild);
        delete pButton;
    }
}

void DDX_SkinControl(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    BOOL bound = FALSE;
    if (CVelShadeButton* pButton = dynamic_cast<CVelShadeButton*>(&rControl))
        bound = pButton->SubclassButton(hWnd);
    else
        bound = rControl.SubclassWindow(hWnd);
    if (!bound)
        AfxThrowNotSupportedException();
}
