// CPageSettings: the page definitions of 页面设置.cfg and the table of system page names.
#pragma once
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/PageDefinition.h"

class CPageSettings {
public:
    // An empty path means SelfDir\页面设置.cfg.
    explicit CPageSettings(LPCSTR lpszPath = "");

    const CString& GetPath() const { return m_path; }
    // 1 for a user page found in the file, -1 for a system page name, 0 when not found.
    int ReadPageDefinition(LPCSTR name, PageDefinition& definition) const;
    // Writes the editable keys of the definition into its section; FALSE for an empty name.
    BOOL WritePageDefinition(const PageDefinition& definition, int mode) const;
    // Removes a damaged page: its page file and its section ("删除页面:%s" logged). Pages of
    // the groups 1..20 are never deleted; FALSE then and for an empty name.
    BOOL DeletePageDefinition(const PageDefinition& definition) const;
    // Gives the page a new name: its section and its page file move to the new name. FALSE,
    // with nothing changed, when the new name is no plain page name, holds "=", "[" or "]",
    // or is taken already.
    BOOL RenamePageDefinition(PageDefinition& definition, LPCSTR lpszNewName) const;
    // Re-reads the definition's keys from the file (nothing when its section is missing).
    void LoadPageDefinitions(PageDefinition& definition) const;

private:
    CString m_path;
};

// The 20 system pages, by name and id.
BOOL IsSystemPageName(LPCSTR name, CString* pListText = nullptr);
int GetSystemPageId(LPCSTR name);
CString GetSystemPageName(int id);
