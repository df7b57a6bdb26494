// CDocManager: the application's list of document templates, and the file commands that
// work across them (new, open, save all, close all, the file dialog).
#pragma once
#include "platform/classlib/CmdTarget.h"
#include "platform/classlib/PtrList.h"
#include "platform/classlib/String.h"

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
    DECLARE_DYNCREATE(CDocManager)
public:
    CDocManager();
    // Deletes every template whose auto-delete flag is set.
    ~CDocManager() override;

    // The class CWinApp::AddDocTemplate creates the manager from; a program sets its own
    // before the first template is added.
    static CRuntimeClass* pStaticDocManagerClass;

    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    virtual POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    virtual CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetDocTemplateCount() const { return static_cast<int>(m_templateList.GetCount()); }

    // The file in the template whose filter extension matches, else the first template.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual int GetOpenDocumentCount();

    // The filter text of the file dialog from the given template or all of them:
    // "name|*.ext|" pairs as the document strings give them.
    CString BuildFilter(CDocTemplate* pTemplate) const;
    // The common open or save dialog with a '|'-separated filter, owned by the main window;
    // on OK fileName is the chosen path.
    static BOOL RunFileDialog(CString& fileName, UINT nIDSTitle, const CString& filter, LPCSTR lpszDefExt,
                              DWORD flags, BOOL bOpenFileDialog);

    CPtrList m_templateList;
};
