// The HTML view the report windows and the chart pages embed: a CZqHtmlView child that opens
// its one page on its initial update. The pages folder declares the makers; this sets them.
#pragma once
#include <windows.h>

class CWnd;

// A CZqHtmlView child (WS_CHILD | WS_VISIBLE, an empty rectangle) owned by the parent, on the
// page given, that deletes itself with its window; null when the window cannot be made. The
// report windows' views are deleted by their window instead.
CWnd* MakeEmbeddedHtmlView(CWnd* pParent, UINT nId, LPCSTR lpszPage);

// The report windows' HTML tabs and side page, and the chart pages' small HTML view.
void InstallEmbeddedHtmlViews();
