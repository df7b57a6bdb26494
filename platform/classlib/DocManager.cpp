#include "platform/classlib/DocManager.h"
#include <commdlg.h>
#include <vector>
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"

IMPLEMENT_DYNCREATE(CDocManager, CObject)

CRuntimeClass* CDocManager::pStaticDocManagerClass = nullptr;

CDocManager::CDocManager() {}

CDocManager::~CDocManager()
{
    while (!m_templateList.IsEmpty()) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.RemoveHead());
        if (pTemplate->m_bAutoDelete)
            delete pTemplate;
    }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate == nullptr || m_templateList.Find(pTemplate) != NULL)
        return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR lpszFileName)
{
    if (lpszFileName == nullptr || m_templateList.IsEmpty())
        return nullptr;
    const CString name = lpszFileName;
    CDocTemplate* pBest = nullptr;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL && pBest == nullptr) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CString ext;
        if (pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() && name.GetLength() >= ext.GetLength() &&
            name.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            pBest = pTemplate;
    }
    if (pBest == nullptr)
        pBest = static_cast<CDocTemplate*>(m_templateList.GetHead());
    return pBest->OpenDocumentFile(lpszFileName, TRUE);
}

CString CDocManager::BuildFilter(CDocTemplate* pTemplate) const
{
    CString filter;
    auto add = [&filter](CDocTemplate* p) {
        CString name;
        CString ext;
        if (p->GetDocString(name, CDocTemplate::filterName) && p->GetDocString(ext, CDocTemplate::filterExt)) {
            filter += name;
            filter += "|*";
            filter += ext;
            filter += "|";
        }
    };
    if (pTemplate != nullptr) {
        add(pTemplate);
    } else {
        POSITION pos = GetFirstDocTemplatePosition();
        while (pos != NULL)
            add(GetNextDocTemplate(pos));
    }
    return filter;
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    return RunFileDialog(fileName, nIDSTitle, BuildFilter(pTemplate) + "*.*|*.*|", NULL,
                         lFlags | OFN_EXPLORER | OFN_ENABLESIZING, bOpenFileDialog);
}

BOOL CDocManager::RunFileDialog(CString& fileName, UINT nIDSTitle, const CString& filter, LPCSTR lpszDefExt,
                                DWORD flags, BOOL bOpenFileDialog)
{
    // The filter's '|' separators become the zero bytes the dialog expects.
    std::vector<char> filterBytes(filter.GetLength() + 2, '\0');
    for (int i = 0; i < filter.GetLength(); ++i)
        filterBytes[i] = filter[i] == '|' ? '\0' : filter[i];
    CString title;
    title.LoadString(nIDSTitle);
    char buffer[MAX_PATH] = "";
    lstrcpynA(buffer, fileName, MAX_PATH);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    CWnd* pMain = AfxGetMainWnd();
    ofn.hwndOwner = pMain != nullptr ? pMain->m_hWnd : NULL;
    ofn.lpstrFilter = filterBytes.data();
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = title.IsEmpty() ? nullptr : (LPCSTR)title;
    ofn.lpstrDefExt = lpszDefExt;
    ofn.Flags = flags;
    const BOOL ok = bOpenFileDialog ? ::GetOpenFileNameA(&ofn) : ::GetSaveFileNameA(&ofn);
    if (ok)
        fileName = buffer;
    return ok;
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(nullptr, TRUE);
}

void CDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        pApp->OpenDocumentFile(name);
}

BOOL CDocManager::SaveAllModified()
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL) {
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount()
{
    int count = 0;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        POSITION docPos = pTemplate->GetFirstDocPosition();
        while (docPos != NULL) {
            pTemplate->GetNextDoc(docPos);
            ++count;
        }
    }
    return count;
}
