#include "tickdesk/pages/ZqMultiDocTemplate.h"
#include <io.h>
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WaitCursor.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/PageDefinition.h"
#include "tickdesk/pageviews/PageFile.h"

IMPLEMENT_DYNAMIC(CZqMultiDocTemplate, CMultiDocTemplate)

namespace {

constexpr UINT kIdsFailedToCreateDoc = 61700;  // "建立空文档失败。"

// Closes a half-opened page: its frame and then its document, whatever the document's
// close rules say.
void DiscardPage(CFrameWnd* pFrame, CDocument* pDocument)
{
    pDocument->m_bAutoDelete = FALSE;
    if (pFrame != nullptr) {
        pFrame->SetActiveView(nullptr, FALSE);
        pFrame->DestroyWindow();
    }
    delete pDocument;
}

}  // namespace

CZqMultiDocTemplate::CZqMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                         CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_nPageType(0)
{
}

void CZqMultiDocTemplate::LoadTemplate() { CMultiDocTemplate::LoadTemplate(); }

void CZqMultiDocTemplate::AddDocument(CDocument* pDoc) { CMultiDocTemplate::AddDocument(pDoc); }

void CZqMultiDocTemplate::RemoveDocument(CDocument* pDoc) { CMultiDocTemplate::RemoveDocument(pDoc); }

void CZqMultiDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    CMultiDocTemplate::InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
}

void CZqMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) { CMultiDocTemplate::SetDefaultTitle(pDocument); }

CDocument* CZqMultiDocTemplate::OpenPageFile(LPCSTR lpszPathName, BOOL bMakeVisible, const PageDefinition* pDefinition)
{
    CDocument* pDocument = CreateNewDocument();
    if (pDocument == nullptr) {
        AfxMessageBox(kIdsFailedToCreateDoc);
        return nullptr;
    }
    const BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = nullptr;
    CObject* pObject = m_pFrameClass != nullptr ? m_pFrameClass->CreateObject() : nullptr;
    if (pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        pFrame = static_cast<CFrameWnd*>(pObject);
        if (pDefinition != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CZqChildFrame)))
            static_cast<CZqChildFrame*>(pFrame)->SetPageDefinition(*pDefinition);
        CCreateContext context;
        context.m_pCurrentDoc = pDocument;
        context.m_pNewViewClass = m_pViewClass;
        context.m_pNewDocTemplate = this;
        if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, NULL, &context))
            pFrame = nullptr;  // freed by its failed creation
    } else {
        delete pObject;
    }
    pDocument->m_bAutoDelete = bAutoDelete;

    if (lpszPathName != nullptr) {
        if (_access(lpszPathName, 4) != 0 || pFrame == nullptr) {
            DiscardPage(pFrame, pDocument);
            return nullptr;
        }
        BOOL opened = FALSE;
        {
            CWaitCursor wait;
            opened = pDocument->OnOpenDocument(lpszPathName);
        }
        if (!opened) {
            DiscardPage(pFrame, pDocument);
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    } else {
        if (pFrame == nullptr) {
            AfxMessageBox(kIdsFailedToCreateDoc);
            DiscardPage(nullptr, pDocument);
            return nullptr;
        }
        SetDefaultTitle(pDocument);
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            DiscardPage(pFrame, pDocument);
            return nullptr;
        }
        ++m_nUntitledCount;
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    if (pFrame->IsKindOf(RUNTIME_CLASS(CZqChildFrame)))
        static_cast<CZqChildFrame*>(pFrame)->RunOneTimeStartup();
    return pDocument;
}

CZqChildFrame* CZqMultiDocTemplate::OpenPage(const PageDefinition* pDefinition)
{
    if (pDefinition == nullptr)
        return nullptr;
    if (CZqChildFrame* pShown = FindPageFrameByName(pDefinition->name)) {
        CZqChildFrame* pActive = GetActiveChildFrame();
        if (pActive != nullptr)
            pActive->m_dwPageState |= kPageStateSwitching;
        PageOpenMode = 0;
        pShown->ActivateFrame(-1);
        if (pActive != nullptr && pActive->IsWindow())
            pActive->m_dwPageState &= ~kPageStateSwitching;
        PageOpenMode = 1;
        return pShown;
    }
    const CString path = pDefinition->GetFilePath(".qte");
    if (path.IsEmpty())
        return nullptr;  // not a plain page name: no file is read
    return OpenPageFile(path, TRUE, pDefinition) != nullptr ? GetActiveChildFrame() : nullptr;
}

CZqChildFrame* CZqMultiDocTemplate::OpenNewPage(CDocument** ppDocument)
{
    CDocument* pDocument = OpenPageFile(nullptr, TRUE, nullptr);
    if (ppDocument != nullptr)
        *ppDocument = pDocument;
    return GetActiveChildFrame();
}
