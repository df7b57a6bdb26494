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
