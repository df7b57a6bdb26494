// The editor's error messages: a message box with the caption "Error" and the error icon,
// owned by the given window or, without one, by the current thread's main window. A test
// answers them through the hook instead of a shown box.
#pragma once
#include <windows.h>

class CWnd;

using HtmlErrorBoxHook = void (*)(HWND owner, LPCSTR text);
void ShowHtmlError(CWnd* pOwner, LPCSTR lpszText);
// nullptr puts the real message box back.
void SetHtmlErrorBoxHook(HtmlErrorBoxHook hook);

// The editor's other boxes (the removed tags): owned by the window given or by none.
using HtmlMessageBoxHook = void (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void ShowHtmlMessage(HWND owner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType);
void SetHtmlMessageBoxHook(HtmlMessageBoxHook hook);
