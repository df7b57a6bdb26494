// A template written from the rows of a list window: the settings list's colour, font and
// option rows, or a column group's column ids.
#pragma once
#include <windows.h>

class CWnd;

// Writes the template name from the list's rows: colour and option rows into ColorTempl.cfg,
// font rows into FontTempl.cfg (each file's section replaced from its first row of the kind
// on), kind 4 the column group of TableColGroup.cfg. Each file changes in one copy and one
// move; a failed write leaves it whole, writes a run-log line and tells the user. A list with
// rows records the name as the chosen colour or font template.
void SaveTemplateFromList(LPCSTR name, CWnd* pList, int kind);
