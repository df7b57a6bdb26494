/*
 * Wraps ShowDataTip: null texts become empty strings, and the last argument is FALSE to show the
 * tip, TRUE to close it.
 */
#include "chartlib/settings/MainWndTip.h"
#include "platform/classlib/WinApp.h"
#include "shared/skin/ZqDataTip.h"

void ShowMessageForMainWnd(int x, int y, const char* title, const char* text, const RECT*, DWORD flags)
{
    CWinApp* app = AfxGetApp();
    CWnd* mainWnd = app != nullptr ? app->m_pMainWnd : nullptr;
    ShowDataTip(x, y, title != nullptr ? title : "", text != nullptr ? text : "", flags, mainWnd, FALSE);
}

void CloseDataTip()
{
    ShowDataTip(0, 0, "", "", 0, nullptr, TRUE);
}
