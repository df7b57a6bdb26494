// The text of a list box row, read at its own length.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// Empty for a row the list does not have.
CString GetListBoxText(HWND list, int row);
// The selected row's text; empty without a selection.
CString GetSelectedListBoxText(HWND list);
void AddListBoxText(HWND list, const CString& text);
