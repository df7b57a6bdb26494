/*
 * Opens page files and finds or makes page frames by page type. A file name passes through
 * CleanDocumentName, GetFullPathNameA and ResolveShortcut, in that order, before a template opens
 * it. A request for a page type goes from FindPageFrame to FindTemplateFrame, which looks for an
 * open system page before it opens a new document. After a template opens a document, these
 * searches take the new frame from GetActiveChildFrame, so they rely on the new page having become
 * the active one. The constructor also hands the page frames the callbacks through which they
 * reach the manager.
 */
#include "tickdesk/pages/ZqDocManager.h"
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>
#include <memory>
#include <vector>
#include "platform/classlib/Document.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/CutPageBox.h"
#include "tickdesk/pages/PageCommandServices.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/ZqMultiDocTemplate.h"
#include "tickdesk/pageviews/PageSettings.h"

IMPLEMENT_DYNCREATE(CZqDocManager, CDocManager)

namespace {

constexpr UINT kIdsFailedToCreateDoc = 61700;
constexpr UINT kIdsOpen = 61440;
constexpr int kReportCommand = 26708;  // the report command of market group 0x1000

}  // namespace

CString CleanDocumentName(LPCSTR lpszFileName)
{
    char work[MAX_PATH] = "";
    // lstrcpynA copies at most MAX_PATH - 1 characters and terminates the result; a null name
    // becomes an empty one.
    lstrcpynA(work, lpszFileName != nullptr ? lpszFileName : "", MAX_PATH);
    CString name = work[0] == '"' ? work + 1 : work;
    // Searches from the end, so "C:\a.qte" /x with the quotes typed gives C:\a.qte. A name without
    // a leading quote is cut at its last quote too.
    for (int i = name.GetLength() - 1; i >= 0; --i) {
        if (name[i] == '"') {
            name = name.Left(i);
            break;
        }
    }
    return name;
}

// Each step that fails leaves target as it was, so a broken shortcut comes back as its own path.
CString ResolveShortcut(const CString& path)
{
    if (path.GetLength() < 4 || path.Right(4).CompareNoCase(".lnk") != 0)
        return path;
    CString target = path;
    // S_FALSE (COM already initialised on this thread) counts as success and must be balanced by
    // CoUninitialize as well. A failed call must not be, hence the SUCCEEDED test at the end.
    const HRESULT init = ::CoInitialize(NULL);
    IShellLinkA* pLink = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                     reinterpret_cast<void**>(&pLink)))) {
        IPersistFile* pFile = nullptr;
        if (SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile)))) {
            wchar_t wide[MAX_PATH] = L"";
            ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
            char resolved[MAX_PATH] = "";
            // GetPath can succeed with an empty string when the shortcut's target is not a file;
            // the shortcut's own path is kept then.
            if (SUCCEEDED(pFile->Load(wide, STGM_READ)) &&
                SUCCEEDED(pLink->GetPath(resolved, MAX_PATH, nullptr, 0)) && resolved[0] != '\0')
                target = resolved;
            pFile->Release();
        }
        pLink->Release();
    }
    if (SUCCEEDED(init))
        ::CoUninitialize();
    return target;
}

CZqDocManager::CZqDocManager()
{
    // The page frame's chart command opens pages by type through the manager.
    SetPageFrameOpener([](int nPageType) { return ::FindPageFrame(nPageType, TRUE); });
    // The box belongs to the unique_ptr until CreateBox succeeds; only then does release hand it
    // to the caller. On failure it is deleted here and the caller gets null.
    SetPageBoxMaker([](CZqChildFrame* pFrame) -> CWnd* {
        auto box = std::make_unique<CCutPageBox>(pFrame, FALSE);
        return box->CreateBox(pFrame, pFrame, "CCutPageBox") ? box.release() : nullptr;
    });
    // The frame's page commands save, open and name pages through the pages.
    InstallPageCommandServices();
}

CDocument* CZqDocManager::OpenDocumentFile(LPCSTR lpszFileName)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        pApp->WriteProfileString("System", "LastOpenDoc", lpszFileName != nullptr ? lpszFileName : "");
    CString name = CleanDocumentName(lpszFileName);
    char full[MAX_PATH] = "";
    const DWORD n = ::GetFullPathNameA(name, MAX_PATH, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small; in
    // both cases the cleaned name stays in use.
    if (n > 0 && n < MAX_PATH)
        name = full;
    name = ResolveShortcut(name);
    CDocTemplate* pTemplate = FindPageTemplate(26043);
    return pTemplate != nullptr ? pTemplate->OpenDocumentFile(name, TRUE) : nullptr;
}

BOOL CZqDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                     CDocTemplate* pTemplate)
{
    return RunFileDialog(fileName, nIDSTitle, BuildFilter(pTemplate) + "页面文件 (*.qte)|*.qte|所有文件 (*.*)|*.*|",
                         "qte", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags | OFN_EXPLORER, bOpenFileDialog);
}

void CZqDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(kIdsFailedToCreateDoc);
        return;
    }
    CZqChildFrame* pFrame = ::FindPageFrame(26201, TRUE, 0, nullptr, 0);
    if (pFrame != nullptr) {
        // SendMessage returns after the command has been handled, so the one-time startup runs on
        // a frame that has already processed it.
        pFrame->SendMessage(WM_COMMAND, kReportCommand, 0);
        pFrame->RunOneTimeStartup();
    }
}

void CZqDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, kIdsOpen, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        pApp->OpenDocumentFile(name);
}

CZqChildFrame* CZqDocManager::FindPageFrame(int nPageType, BOOL bActivate, int nShowCmd, const void* pShowRecord)
{
    CDocTemplate* pTemplate = FindPageTemplate(nPageType);
    if (pTemplate != nullptr) {
        CZqChildFrame* pFrame = FindTemplateFrame(pTemplate, nPageType, bActivate, nShowCmd, pShowRecord);
        // FindTemplateFrame opens a page itself when activating, so null here means no active
        // child frame was found after that; one more page is opened and looked up.
        if (pFrame == nullptr && bActivate) {
            pTemplate->OpenDocumentFile(nullptr, TRUE);
            pFrame = GetActiveChildFrame();
        }
        return pFrame;
    }
    if (m_templateList.IsEmpty())
        return nullptr;
    return FindTemplateFrame(static_cast<CDocTemplate*>(m_templateList.GetHead()), nPageType, bActivate, nShowCmd,
                             pShowRecord);
}

CZqChildFrame* CZqDocManager::FindTemplateFrame(CDocTemplate* pTemplate, int nPageType, BOOL bActivate, int nShowCmd,
                                                const void* pShowRecord)
{
    if (pTemplate == nullptr)
        return nullptr;
    POSITION pos = pTemplate->GetFirstDocPosition();
    // Noted before the loop, because the loop ends with pos at NULL whether or not there were
    // documents.
    const bool bHasDocuments = pos != NULL;
    while (pos != NULL) {
        CDocument* pDoc = pTemplate->GetNextDoc(pos);
        POSITION viewPos = pDoc->GetFirstViewPosition();
        if (viewPos == NULL)
            continue;
        CZqChildFrame* pFrame = AsPageFrame(pDoc->GetNextView(viewPos)->GetParentFrame());
        if (pFrame == nullptr || !IsSystemPageName(pFrame->GetPageDefinition().name))
            continue;
        if (bActivate) {
            CMDIFrameWnd* pMain = pFrame->GetMDIFrame();
            if (pMain == nullptr || pMain->MDIGetActive() != pFrame)
                pFrame->ActivateFrame(-1);
        }
        return pFrame;
    }
    // The template has documents, but none is a system page: a new page is opened even when
    // bActivate is FALSE, and the ShowPage step below is skipped.
    if (bHasDocuments) {
        pTemplate->OpenDocumentFile(nullptr, TRUE);
        return GetActiveChildFrame();
    }
    if (!bActivate)
        return nullptr;
    pTemplate->OpenDocumentFile(nullptr, TRUE);
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame != nullptr) {
        // For type -1 a given record wins over kShowQuote, and kShowQuote is used only with a
        // nonzero nShowCmd; with neither, the page stays as it opened.
        if (nPageType == -1) {
            static const int kShowQuote = 30223;
            if (pShowRecord != nullptr)
                pFrame->ShowPage(static_cast<const int*>(pShowRecord), nShowCmd);
            else if (nShowCmd != 0)
                pFrame->ShowPage(&kShowQuote, nShowCmd);
        }
        pFrame->ActivateFrame(-1);
        pFrame->LayoutAfterActivate();
    }
    return pFrame;
}
