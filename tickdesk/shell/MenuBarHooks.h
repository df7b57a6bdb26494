// The menu bar as the main window's caption: skin pictures, the client title with the
// active page's sub-title, a strip of self-drawn buttons ([Top] of TopTitleButton.cfg), and
// dragging and maximising by the bar.
#pragma once
#include <windows.h>
#include "platform/bars/MenuBar.h"

class TitleButtonStrip;

// With title text and sub-title given they are used; a sub-title alone is used as such;
// with neither, the client title and "[page]" of the active page frame. 1 when painted, 0
// when title_Mid.bmp or title_LeftRight.bmp is missing (only menu_back.bmp drawn then).
BOOL MenuBarPaintHook(CMenuBar* pBar, HDC hdc, CRect rc, LPCSTR lpszTitle, LPCSTR lpszSubTitle);
// Press: drag by the caption when not maximised; double click: maximise or restore.
BOOL MenuBarMouseHook(CMenuBar* pBar, UINT message, CPoint point);
// Paints the [Top] strip (loaded on the first call) into the area from its right edge; the
// extent painted.
int MenuBarButtonPaintHook(HDC hdc, const CRect& area);
BOOL MenuBarButtonMouseHook(CMenuBar* pBar, UINT message, CPoint point);
// The menu's items: the skin-2 picture named by the text up to "(" plus ".bmp" (plain) or
// "2.bmp" (hot or pressed), else the text, red when active and always on the seventh
// ("特色资讯"), light grey otherwise.
constexpr int kMenuBarAccentButton = 6;
constexpr COLORREF kMenuBarHotText = 0x0000FF;
constexpr COLORREF kMenuBarPlainText = 0xD0D1D1;
CString MenuBarItemPictureName(const CString& text, bool bActive);
BOOL PaintMenuBarItem(HDC hdc, const CRect& rc, const CString& text, int index, UINT state);
// The hooks for CMenuBar::SetHooks.
CMenuBar::Hooks MakeMenuBarHooks();
// The client title: profile "CLIENT_TITLE" / "POSTFIX_TITLE", else string 26113.
CString GetClientTitleText();
// Forgets the pictures, the switch and the [Top] strip (loaded again on next use).
void ResetMenuBarHooks();
TitleButtonStrip* GetMenuBarStrip();
