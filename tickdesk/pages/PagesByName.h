// Opening named pages: a stored page by its name, or a system page by its name with a
// security shown in it. Each frame holds one named page (the page-name map).
#pragma once
#include <windows.h>

#include "platform/classlib/String.h"

class CZqChildFrame;
struct PageDefinition;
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

// Lets the user choose a stored page (an empty name) and opens it without deleting one that
// does not open; a tab is added for it. Null when cancelled or nothing opens.
CZqChildFrame* OpenPageWithDialog(LPCSTR lpszPageName, BOOL bActivate);
// Lets the user define a new named page and opens it in a new frame; an existing or system
// name is overwritten only when the user says yes. The chosen name goes to *pNameOut.
CZqChildFrame* SavePageFile(LPCSTR lpszDefaultName, CString* pNameOut);

// The new-page dialog: mode 0 defines a page with the default name filled in, mode 2 chooses
// one. IDOK with the chosen definition; the page settings' dialogs put theirs in place (none:
// the user cancelled).
constexpr int kNewPageDefine = 0;
constexpr int kNewPageChoose = 2;
constexpr int kNewPageProperties = 3;  // edits the properties of *pChosen as given
using NewPageDialog = int (*)(int nMode, LPCSTR lpszTitle, LPCSTR lpszDefaultName, PageDefinition* pChosen);
void SetNewPageDialog(NewPageDialog dialog);
// Runs the dialog put in place; the page dialog without one.
int RunNewPageDialog(int nMode, LPCSTR lpszTitle, LPCSTR lpszDefaultName, PageDefinition* pChosen);
