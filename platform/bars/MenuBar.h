// CMenuBar: the frame's menu shown as a bar of buttons, one per top-level item of the menu;
// a click (or Alt with the item's mnemonic) opens that item's pop-up under its button (drawn
// by the bar, see CMenuDropDown), and the chosen command goes to the frame. Four hooks let
// the owner paint the bar's background and its button strip and see the mouse first.
#pragma once
#include <functional>
#include <vector>
#include "platform/bars/ControlBar.h"
#include "platform/classlib/Rect.h"

class CMenuBar : public CControlBar {
    DECLARE_DYNAMIC(CMenuBar)
public:
    // TRUE from a paint hook: the bar paints nothing of its own there; from a mouse hook:
    // the message is used up.
    using PaintHook = std::function<BOOL(CMenuBar* pBar, HDC hdc, const CRect& rc)>;
    using MouseHook = std::function<BOOL(CMenuBar* pBar, UINT message, CPoint point)>;
    // One button of the strip, with its state (kItemHot, kItemPressed); TRUE when it painted
    // the button (the bar's font is selected, the background transparent).
    using ItemPaintHook = std::function<BOOL(CMenuBar* pBar, HDC hdc, int index, const CRect& rc, UINT state)>;
    struct Hooks {
        PaintHook paintBackground;
        MouseHook mouse;
        PaintHook paintButtons;
        MouseHook buttonsMouse;
        ItemPaintHook paintItem;
    };
    static constexpr UINT kItemHot = 1;
    static constexpr UINT kItemPressed = 2;

    CMenuBar();
    ~CMenuBar() override;

    void SetHooks(const Hooks& hooks) { m_hooks = hooks; }
    // The size a floating or vertical menu bar starts with.
    void SetInitDesiredSize(CSize size) { m_sizeDesired = size; }
    CSize GetInitDesiredSize() const { return m_sizeDesired; }

    // Makes the bar's window (hidden until docked) on the frame; the frame's own menu, when
    // it has one, moves into the bar.
    BOOL Create(CWnd* pFrame, UINT nID, DWORD dwBarStyle = CBRS_ALIGN_TOP);
    // The menu shown (not owned: the frame keeps it); the frame's window menu stays bare.
    void SetMenu(HMENU hMenu);
    HMENU GetMenu() const { return m_hMenu; }

    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    CString GetButtonText(int index) const;
    CRect GetButtonRect(int index) const;
    // The button under a client point, or -1.
    int HitTest(CPoint point) const;
    // Opens button index's pop-up in the bar's own drop-down (a command item is sent to the
    // frame at once); Left and Right move to the neighbouring menus. The command chosen, sent
    // to the frame, or 0.
    UINT TrackButton(int index);

    // The frame's message translation: Alt with a button's mnemonic opens that button.
    BOOL TranslateMainFrameMessage(MSG* pMsg);
    // The menu the frame is shown: WM_INITMENU lets the bar see it (it keeps it when it has
    // none of its own yet).
    void OnFrameInitMenu(HMENU hMenu);

    CSize CalcFixedLayout(BOOL bHorz) override;

    // The button under the pointer and the one whose menu is open, or -1.
    int GetHotButton() const { return m_nHot; }
    int GetPressedButton() const { return m_nPressed; }
    UINT GetButtonState(int index) const;
    // What WM_PAINT draws, into any DC.
    void Paint(HDC hdc);

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseLeave();

    DECLARE_MESSAGE_MAP()

private:
    struct Button {
        CString text;   // as in the menu, mnemonic marker included
        CRect rect;
        char mnemonic;  // upper-case letter after '&', or 0
    };
    void RebuildButtons();
    // The nearest button in the direction (-1, 1) that opens a menu, wrapping; -1 for none.
    int NeighbourWithMenu(int index, int direction) const;
    int TextHeight() const;
    void SetHot(int index);
    void SetPressed(int index);
    void InvalidateButton(int index);

    Hooks m_hooks;
    HMENU m_hMenu;
    HFONT m_hFont;
    CSize m_sizeDesired;
    std::vector<Button> m_buttons;
    int m_nHot = -1;
    int m_nPressed = -1;
};
