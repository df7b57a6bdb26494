// The workspaces of the page-tab file (WindowTab.ini): one section per workspace, one entry
// per page (key: the title shown, value: the page name). Every change is written at once;
// nothing is kept between calls.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

class CPageSettings;

struct WorkspacePage {
    CString title;
    CString page;
};

// One entry of the add-page menu: command = running number from 1.
struct WorkspaceMenuItem {
    int command = 0;
    CString text;  // "%i、%s\t%s": number, page name, wizard code
    CString page;
    bool newColumn = false;
};

class WorkspaceStore {
public:
    WorkspaceStore(const CString& iniPath, const CPageSettings& pages) : m_path(iniPath), m_pages(pages) {}

    std::vector<CString> Workspaces() const;
    bool Exists(LPCSTR name) const;
    // A name that can be a new section: not empty, no "[", "]", "=" or line break, not in use.
    bool IsNewWorkspaceName(LPCSTR name) const;
    // The new section holds one entry whose key and value are the name.
    bool AddWorkspace(LPCSTR name) const;
    bool DeleteWorkspace(LPCSTR name) const;
    // Every entry keeps its own value under the new name; the new section is written before
    // the old one goes. A name equal but for case changes nothing (true).
    bool RenameWorkspace(LPCSTR oldName, LPCSTR newName) const;

    // The entries with a key and a readable value. Before the first entry whose page can be
    // read, unreadable ones are left out; *selected is that first entry's index (-1: none).
    std::vector<WorkspacePage> Pages(LPCSTR workspace, int* selected) const;
    bool AddPage(LPCSTR workspace, LPCSTR page) const;
    bool RemovePage(LPCSTR workspace, LPCSTR title) const;
    // The page is renamed with the page settings; only then the workspace's entry follows.
    bool RenamePage(LPCSTR workspace, LPCSTR oldTitle, LPCSTR newName) const;

    // The pages of the page settings shown in the main menu; the items of the sections at
    // index 20, 40, ... (or the next shown one) start a new column.
    std::vector<WorkspaceMenuItem> AddPageMenu() const;

private:
    std::vector<CString> Keys(LPCSTR section) const;
    CString Value(LPCSTR section, LPCSTR key, bool* found) const;
    bool Write(LPCSTR section, LPCSTR key, LPCSTR value) const;

    CString m_path;
    const CPageSettings& m_pages;
};
