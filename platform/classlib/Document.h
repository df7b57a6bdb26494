// CDocument: the data of one opened file, shown by one or more views in frames. It is made
// by its template, knows its views and its path, saves and loads itself through an archive
// (Serialize) and closes its frames when it closes.
#pragma once
#include "platform/classlib/CmdTarget.h"
#include "platform/classlib/PtrList.h"
#include "platform/classlib/String.h"

class CDocTemplate;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

// The standard file commands.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_NEW_WINDOW 0xE10D
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
// The framework's own string ids.
#define AFX_IDS_UNTITLED 0xF003
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104
#define AFX_IDS_OPENFILE 0xF000
#define AFX_IDS_SAVEFILE 0xF001

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    // Views, in the order they were added.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& rPosition) const;
    int GetViewCount() const { return static_cast<int>(m_viewList.GetCount()); }
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = NULL);
    // A view was added or removed: with none left and auto-delete on, the document closes.
    virtual void OnChangedViewList();

    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    // Opens the file (read, deny write), reads it through Serialize. FALSE, contents deleted,
    // when it cannot be opened or reading throws.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // Writes the file aside and then replaces the old one, so a failed write loses nothing.
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // Destroys every frame of the document's views, then deletes the document (auto-delete).
    virtual void OnCloseDocument();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asks whether a modified document is to be saved; FALSE cancels the close.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // Saves under the path (a file dialog when none); bReplace makes it the document's path.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();
    virtual CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate;
    CPtrList m_viewList;
    BOOL m_bModified;
    BOOL m_bAutoDelete;  // the document deletes itself when closed (default TRUE)
    BOOL m_bEmbedded;

    DECLARE_MESSAGE_MAP()
};
