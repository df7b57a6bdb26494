// CMenuDropDown: a pop-up menu of the menu bar, drawn and tracked by the bar itself. The
// system's own pop-up menus stay black boxes under the program's usual display (Wine's
// virtual desktop under Xvfb), so the bar shows its menus in a window of its own.
//
// Track opens the menu's items under a point and runs a modal loop until an item is chosen
// or the menu is closed: the mouse (with capture), Up/Down/Home/End, Enter, Escape, the
// items' mnemonics and Left/Right (which ask for the neighbouring menu of the bar).
#pragma once
#include <windows.h>
#include <vector>
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

class CMenuDropDown {
public:
    struct Item {
        UINT id = 0;
        CString text;       // as in the menu, mnemonic marker and tab-separated accelerator included
        HMENU subMenu = NULL;
        bool separator = false;
        bool disabled = false;
        bool checked = false;
        CRect rect;         // in the drop-down's client area
    };
    enum Move { kStay = 0, kPrevious = -1, kNext = 1 };

    CMenuDropDown(HMENU hMenu, HFONT hFont);
    ~CMenuDropDown();
    CMenuDropDown(const CMenuDropDown&) = delete;
    CMenuDropDown& operator=(const CMenuDropDown&) = delete;

    // Shows the menu with its top left corner at the screen point (kept on the screen) and
    // tracks it; the owner gets WM_INITMENUPOPUP first unless bNotify is false. The chosen
    // command (0 when closed without one); *pMove says whether Left or Right closed it.
    UINT Track(HWND hOwner, CPoint topLeft, Move* pMove = nullptr, bool bNotify = true);

    // The open drop-down of this thread (the innermost), or null.
    static CMenuDropDown* Current();
    HWND GetSafeHwnd() const { return m_hWnd; }
    const std::vector<Item>& Items() const { return m_items; }
    int GetHighlight() const { return m_highlight; }

    static LPCSTR ClassName();

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void ReadItems();
    CSize Layout();
    void Paint(HDC hdc);
    bool Selectable(int index) const;
    int ItemAt(CPoint client) const;
    void SetHighlight(int index);
    void Step(int direction);
    // An item was clicked or entered: a command ends the loop, a sub-menu opens beside it.
    void Choose(int index);
    bool OnKey(UINT key);
    bool OnChar(char ch);
    void OnMouse(UINT message, CPoint client);
    void End(UINT command, Move move);

    HMENU m_hMenu;
    HFONT m_hFont;
    HWND m_hWnd;
    HWND m_hOwner;
    bool m_bNotify = true;
    std::vector<Item> m_items;
    int m_highlight;
    bool m_done;
    UINT m_command;
    Move m_move;
    CMenuDropDown* m_pOuter;
};
