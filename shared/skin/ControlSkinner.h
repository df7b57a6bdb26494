// CControlSkinner: gives the plain push buttons of a dialog the shaded look after the
// dialog's initialisation and takes it away when the dialog's window goes. Buttons the
// dialog binds itself (they have a permanent window object) are left alone.
#pragma once
#include <windows.h>
#include "platform/classlib/MapPtrToPtr.h"

class CDataExchange;
class CWnd;

class CControlSkinner {
public:
    CControlSkinner() = default;
    // Frees what UnskinChildWindows did not reach (buttons moved away or already gone).
    virtual ~CControlSkinner();
    CControlSkinner(const CControlSkinner&) = delete;
    CControlSkinner& operator=(const CControlSkinner&) = delete;

    // Skins each direct child window but nested dialogs ("#32770").
    void SkinChildWindows(HWND hDialog);
    // TRUE when the window became a shaded button; a null class name reads the window's.
    BOOL SkinWindow(HWND hWnd, const char* className);
    // Unskins and frees the buttons among the dialog's direct children.
    void UnskinChildWindows(HWND hDialog);

    int GetCount() const { return static_cast<int>(m_map.GetCount()); }
    // The button made for the window, or null.
    CWnd* Lookup(HWND hWnd) const;

private:
    CMapPtrToPtr m_map;  // HWND -> CVelShadeButton*, owned
};

// Binds a dialog item to the control object once (a shaded button through SubclassButton,
// any other control by subclassing); a second call for a bound control does nothing.
void DDX_SkinControl(CDataExchange* pDX, int nIDC, CWnd& rControl);
