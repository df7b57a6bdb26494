// CTickdeskDoc: the document class of every page template; it decides which pages may be
// written at all.
#pragma once
#include "tickdesk/pages/ZqDoc.h"

class CTickdeskDoc : public CZqDoc {
    DECLARE_DYNCREATE(CTickdeskDoc)
public:
    CTickdeskDoc();
    // The first page view in a page frame decides: type 30268 never; a page with a page id;
    // otherwise only a page whose content is of category 4 or 5. Without such a view, saved.
    BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE) override;
    // Whether DoSave would write the page.
    BOOL MaySave();
};
