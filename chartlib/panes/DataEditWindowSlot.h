// The one data-maintenance window of the K-line panes, by window handle: the pane that shows
// the bar under its cursor tells it ("Compile Data" with the pane), and a pane that goes away
// tells it with lParam 0, which closes it. The window puts its handle here while it lives.
#pragma once
#include <windows.h>

class CCutBase;

HWND GetDataEditWindow();
void SetDataEditWindow(HWND window);
// "Compile Data" with the pane (null: the pane goes away) to the kept window, when it is a
// live window and, for a pane, visible. The message carries an address: sent in-process.
void NotifyDataEditWindow(CCutBase* pane);
