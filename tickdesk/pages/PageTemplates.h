// The page templates by page type, and finding or opening the page frame of a type.
#pragma once
#include <windows.h>

class CDocTemplate;
class CZqChildFrame;
struct StockKey;

// Stores the template under the page type's low 16 bits (so -1 is 65535); a later one
// replaces an earlier; a null template is ignored. The slot, or null.
void** RegisterPageTemplate(int nPageType, CDocTemplate* pTemplate);
CDocTemplate* FindPageTemplate(int nPageType);
// Forgets every registration (the map does not own the templates).
void ClearPageTemplates();

// Through the application's page document manager; null when there is none, when the
// result is no longer a window, or when anything is thrown on the way.
CZqChildFrame* FindPageFrame(int nPageType, BOOL bActivate, int nShowCmd = 0, const void* pShowRecord = nullptr,
                             int nExtra = 0);
// The page type for a security (Level-2 markets 0x1100 and 0x1200 show on page 30112
// unless the active page keeps the requested kind), then FindPageFrame.
CZqChildFrame* FindPageFrameForStock(const StockKey* pStock, int nCommand, int nPageType, BOOL bActivate,
                                     int nShowCmd = 0, const void* pShowRecord = nullptr, int nExtra = 0);
// The page type FindPageFrameForStock uses.
int ChoosePageTypeForStock(const StockKey* pStock, int nCommand, int nPageType, int nActiveContentKind);
