// CZqDocManager: the document manager of the program: page files open through the
// split-page template, "new" opens the report page, and pages are found by page type.
#pragma once
#include "platform/classlib/DocManager.h"

class CZqChildFrame;

class CZqDocManager : public CDocManager {
    DECLARE_DYNCREATE(CZqDocManager)
public:
    CZqDocManager();

    // Records [System] "LastOpenDoc", cleans the name (quotes, full path, shortcut target)
    // and opens it with the template of page type 26043; a second open gives a second page.
    CDocument* OpenDocumentFile(LPCSTR lpszFileName) override;
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override;
    void OnFileNew() override;
    void OnFileOpen() override;

    // The page frame of the page type: a frame showing its system page, else a new page
    // (with activate, or when only user pages of that template are open).
    CZqChildFrame* FindPageFrame(int nPageType, BOOL bActivate, int nShowCmd, const void* pShowRecord);
    CZqChildFrame* FindTemplateFrame(CDocTemplate* pTemplate, int nPageType, BOOL bActivate, int nShowCmd,
                                     const void* pShowRecord);
};

// The file a shell shortcut points to, or the name unchanged when it is no shortcut.
CString ResolveShortcut(const CString& path);
// The document manager's name clean-up: one leading quote dropped, cut at the last quote.
CString CleanDocumentName(LPCSTR lpszFileName);
