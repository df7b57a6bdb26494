// The title a page read from a page file takes from its page definition, handed to the split
// view that owns it (the tabbed views above this folder name their tabs with it).
#pragma once
#include "platform/classlib/String.h"

class CViewCutPage;

// The title of the page definition with the page id: its description, else its name (a
// system page's name for a system page id); empty when no definition has that id.
CString PageDefinitionTitle(int nPageId, LPCSTR lpszSettingsPath = "");

// The owning split view's title operation: (split view, page, title). Nothing until set.
using SplitViewTitleSink = void (*)(CViewCutPage* pSplitView, CViewCutPage* pPage, const CString& title);
void SetSplitViewTitleSink(SplitViewTitleSink sink);
// The page's definition title to its owning split view, when it has both.
void PassDefinitionTitle(CViewCutPage* pPage, int nPageId);
