// What the chart panes' keys reach outside the chart library: the ordered indicator list, the
// page's selected day record, the window that takes the page's commands and the information
// browser of a K-line bar. The program sets them; unset, the keys do nothing there.
#pragma once
#include <windows.h>
#include <vector>
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

class CZqView;
struct StockEntry;
struct InfoMineRecord;

// The name after (forward 1) or before (forward 0) name in the ordered indicator list,
// wrapping at both ends; a name not in the list gives the last (forward) or the first name;
// empty without a list.
void SetIndicatorOrder(const CStringArray& names);
CString GetAdjacentIndicatorName(LPCSTR name, int forward);

// Clears the selected day record of the page (Page Up and Page Down).
using SelectedDayClearer = void (*)(CZqView* host);
void SetSelectedDayClearer(SelectedDayClearer clearer);
SelectedDayClearer GetSelectedDayClearer();

// The window of the page's command object (Shift+Enter's 30085, the ETF menu's 30219); without
// a source, the top-level window of the host's window.
using CommandWindowSource = HWND (*)(CZqView* host);
void SetCommandWindowSource(CommandWindowSource source);
HWND GetCommandWindow(CZqView* host);

// The information browser on an item (null: none) of a K-line pane's information-mine list.
using BarInfoBrowser = int (*)(HWND window, const InfoMineRecord* item, const StockEntry* security,
                               const std::vector<InfoMineRecord>* list, LPCSTR iniFile, LPCSTR pathKey, int mode);
void SetBarInfoBrowser(BarInfoBrowser browser);
BarInfoBrowser GetBarInfoBrowser();

// Where the painter drew the last title strip's buttons (the setter for painters and tests).
POINT PainterTitleButtons();
void SetPainterTitleButtons(POINT origin);
