// Opening named pages: a stored page by its name, or a system page by its name with a
// security shown in it. Each frame holds one named page (the page-name map).
#pragma once
#include <windows.h>

class CZqChildFrame;
struct StockKey;

// Opens the stored page of that name without a dialog; with bActivate its data is asked
// for. A page whose template cannot open it is deleted from the page settings. Null when
// it is not found or does not open.
CZqChildFrame* OpenPageFile(LPCSTR lpszPageName, BOOL bActivate);
// Opens a system or stored page and shows the security in it; the calling frame itself
// when it already shows that page. Null when nothing opens.
CZqChildFrame* OpenPageByName(CZqChildFrame* pFrame, LPCSTR lpszPageName, const StockKey* pStock);

// The message box of a missing page; tests put a recorder in place (null: the real one).
using PageMessageBox = int (*)(LPCSTR lpszText, UINT nType);
void SetPageMessageBox(PageMessageBox box);
