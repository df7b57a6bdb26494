// The page-name map: which page frame shows which named page, so that a page is shown in
// one frame only. Names are compared exactly; a name stays with the frame that took it first.
#pragma once
#include <windows.h>

class CZqChildFrame;

// The frame registered under the name afterwards: the given frame when the name was free,
// else the frame that holds it. A frame taking a new name loses its old one. Null frame: null.
CZqChildFrame* RegisterPageName(LPCSTR lpszPageName, CZqChildFrame* pFrame);
// Non-zero when the name was registered and has been removed.
int UnregisterPageName(LPCSTR lpszPageName);
// Removes every name the frame holds (a frame that goes).
void UnregisterPageFrame(CZqChildFrame* pFrame);
// The number of registered names.
int GetPageNameMapCount();

// Visits every entry in the map's order (name, frame).
void ForEachNamedPage(void (*visit)(const char* name, CZqChildFrame* pFrame, void* context), void* context);
