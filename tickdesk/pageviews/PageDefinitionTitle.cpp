/*
 * Finds a title for a page id and hands it to the split view that owns the page. System page names
 * are tried first, then the settings file's definitions, and an empty title is never passed on.
 */
#include "tickdesk/pageviews/PageDefinitionTitle.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {
SplitViewTitleSink g_titleSink = nullptr;
}  // namespace

CString PageDefinitionTitle(int nPageId, LPCSTR lpszSettingsPath)
{
    if (nPageId <= 0)
        return CString();
    const CString system = GetSystemPageName(nPageId);
    if (!system.IsEmpty())
        return system;
    const CPageSettings settings(lpszSettingsPath);
    for (const CString& name : settings.ListPages()) {
        // Made afresh for each name, so no field carries over from the entry before. Unreadable
        // entries are skipped, and the first one listed with the id wins.
        PageDefinition definition;
        if (settings.ReadPageDefinition(name, definition) != 1 || definition.pageId != nPageId)
            continue;
        return definition.description.IsEmpty() ? definition.name : definition.description;
    }
    return CString();
}

ZQ_SEAM(SplitViewTitleSink);
void SetSplitViewTitleSink(SplitViewTitleSink sink) { ZQ_SEAM_SET(SplitViewTitleSink, sink); g_titleSink = sink; }

void PassDefinitionTitle(CViewCutPage* pPage, int nPageId)
{
    if (g_titleSink == nullptr || pPage == nullptr)
        return;
    CViewCutPage* pSplitView = CViewCutPage::GetOwnerSplitView(pPage);
    if (pSplitView == nullptr)
        return;
    const CString title = PageDefinitionTitle(nPageId);
    if (!title.IsEmpty())
        g_titleSink(pSplitView, pPage, title);
}
