// CPageSettings: the page definitions of 页面设置.cfg (one section per page, named after it),
// the table of system page names, the page view classes by name and the keyboard-wizard
// entries of the pages. Nothing is cached: every operation reads the file again.
#pragma once
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/PageDefinition.h"

class CStringArray;
struct CRuntimeClass;
struct StockKey;

class CPageSettings {
public:
    // An empty path means SelfDir\页面设置.cfg.
    explicit CPageSettings(LPCSTR lpszPath = "");

    const CString& GetPath() const { return m_path; }
    // Fills the definition; 1 for a valid user page, -1 for a system page name (nothing is
    // read then), 0 for a page that is not valid: a name that is no plain page name, a page
    // id of 0, or a user page (26043) without its page file. A read never deletes anything.
    int ReadPageDefinition(LPCSTR name, PageDefinition& definition) const;
    // Writes 快键, 描述, 页面ID, 不可覆盖, 固定分类页签名称 and 不允许改变窗口大小; nothing (0)
    // for an empty or unsafe name, or for a protected page unless bForce.
    BOOL WritePageDefinition(const PageDefinition& definition, int bForce) const;
    // -1 for a system page name, 1 when the file holds the section, else 0.
    int PageExists(const PageDefinition* pDefinition) const;
    // Removes the page: its page file in SelfDir and its section ("删除页面:%s" logged).
    // Pages of the groups 1..20 are never deleted; 0 then and for an unsafe name.
    BOOL DeletePage(const PageDefinition* pDefinition) const;
    BOOL DeletePageByName(LPCSTR name) const;
    // Gives a stored page a new name: the page file moves (never over an existing file), the
    // six written keys go to the new section and the old section goes. 1 on success; 0 with
    // both files and both sections as they were otherwise.
    BOOL RenamePage(LPCSTR oldName, LPCSTR newName) const;
    // The first page of the searched group (the current page's, else 1; 2 counts as 1) for
    // the stock, by open code, else by market word.
    BOOL FindPageForStock(const StockKey* pStock, PageDefinition& definition, const PageDefinition* pCurrent) const;
    // A string key of the definition's section, or of the active page frame's page.
    BOOL WritePageString(LPCSTR key, LPCSTR value, const PageDefinition* pDefinition) const;
    // The ","-separated values of a key of the definition's (or the active frame's) page.
    int ReadPageList(LPCSTR key, CStringArray& values, const PageDefinition* pDefinition) const;
    // The units linked to a unit of a page: the values under the unit's key ("%i" of its
    // number) of the definition's (or the active frame's) page; their number.
    int GetLinkedViews(LPCSTR key, CStringArray& values, const PageDefinition* pDefinition = nullptr) const
    {
        return ReadPageList(key, values, pDefinition);
    }
    // The value ("%i," per linked unit) under the unit's key; the write's result.
    BOOL SetLinkedViews(LPCSTR key, LPCSTR value, const PageDefinition* pDefinition = nullptr) const
    {
        return WritePageString(key, value, pDefinition);
    }
    // The section names of the file, in file order.
    std::vector<CString> ListPages() const;

private:
    bool HasSection(LPCSTR name) const;

    CString m_path;
};

// The record handed to the formula library's keyboard wizard.
struct PageWizardEntry {
    CString code;
    CString name;
    int reserved = 0;
    void* pointer = nullptr;
};

// With a definition, registers that page's wizard entry; with null, the entry of every valid
// page of the file. 0 when the file has no sections.
int LoadPageDefinitions(const PageDefinition* pDefinition);
// Adds (bRemove 0) or removes the pair of code and page name in the keyboard wizard; 0 for a
// null entry, an empty code or when the formula library is not there.
int UpdateKeyboardWizardEntry(const PageWizardEntry* pEntry, int bRemove);

// The 20 system pages, by name and id.
BOOL IsSystemPageName(LPCSTR name, CString* pListText = nullptr);
BOOL IsSystemPageDefinition(const PageDefinition* pDefinition, CString* pListText = nullptr);
int GetSystemPageId(LPCSTR name);
CString GetSystemPageName(int id);
// The run-time class of a page view by its class name; null for an unknown name or a class
// not built into this program.
CRuntimeClass* FindPageViewClass(LPCSTR className);
// 1 when the page may be deleted (not open, or saved and closed now), 0 when its frame may
// not close; 0 for an unsafe name.
int ClosePageBeforeDelete(LPCSTR pageName);

// What the page settings need of the page frames, which the frames put in place.
class PageFrameDirectory {
public:
    virtual ~PageFrameDirectory() = default;
    // The definition of the active page frame's page, null without one.
    virtual const PageDefinition* GetActivePageDefinition() = 0;
    // Whether a frame shows the page of that name.
    virtual BOOL IsPageOpen(LPCSTR pageName) = 0;
    // Saves (unless protected) and closes the frame showing the page: 1 when none or closed,
    // 0 when it may not close.
    virtual int SaveAndClosePage(LPCSTR pageName) = 0;
};
void SetPageFrameDirectory(PageFrameDirectory* pDirectory);
PageFrameDirectory* GetPageFrameDirectory();
