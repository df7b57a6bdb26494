/*
 * Stores a page of several views in one file, reads it back, and saves and closes the page's
 * frames. Serialize fixes the file layout: view count, version, the views in list order, then the
 * frame. Loading fills views that already exist, so the count in the file must equal the
 * document's. OnOpenDocument runs the load and decides what becomes of an unreadable file, while
 * OnCloseDocument may write the page through SavePage before it destroys the frames. The open mode
 * and file version are shared globals that have to be set before the views are read.
 */
#include "tickdesk/pages/ZqDoc.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/File.h"
#include "platform/classlib/FileException.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WaitCursor.h"
#include "platform/classlib/WinApp.h"
#include "chartlib/panes/CutStockTrend.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pages/PageSettingsAccess.h"
#include "tickdesk/pageviews/PageDefinition.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"

IMPLEMENT_DYNCREATE(CZqDoc, CDocument)

BEGIN_MESSAGE_MAP(CZqDoc, CDocument)
    ON_COMMAND(ID_FILE_CLOSE, OnPageClose)
    ON_COMMAND(ID_FILE_SAVE, OnPageSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnPageSaveAs)
END_MESSAGE_MAP()

namespace {

// The minute pane reads its saved fields by the version of the file being read or written.
void SetPageFileVersion(WORD version)
{
    // Serialize calls this before the first view is read or written, because a view may choose its
    // fields by the version.
    PageFileVersion = version;
    SetStockTrendPageVersion(version);
}

// Restores PageOpenMode however the load ends.
class OpenModeScope {
public:
    OpenModeScope() : m_saved(PageOpenMode) { PageOpenMode = 0; }
    ~OpenModeScope() { PageOpenMode = m_saved; }
    // A copy would restore the saved mode a second time, perhaps over a newer value.
    OpenModeScope(const OpenModeScope&) = delete;
    OpenModeScope& operator=(const OpenModeScope&) = delete;

private:
    int m_saved;
};

CView* FirstViewOf(const CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != NULL ? pDoc->GetNextView(pos) : nullptr;
}

void WriteLastOpenDoc(const CString& path)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        pApp->WriteProfileString("System", "LastOpenDoc", path);
}

}  // namespace

// Renames the file to the first free name among ".bad", ".bad1" and so on up to ".bad99". If
// "a.qte.bad" exists, "a.qte" becomes "a.qte.bad1". Returns the new path, or an empty string when
// the rename fails or all hundred names are taken.
CString KeepUnreadableFile(const CString& path)
{
    for (int i = 0; i < 100; ++i) {
        CString aside = path + ".bad";
        if (i > 0) {
            CString n;
            n.Format("%d", i);
            aside += n;
        }
        if (::GetFileAttributesA(aside) != INVALID_FILE_ATTRIBUTES)
            continue;
        // MoveFile does not replace an existing target, so an earlier kept file is not
        // overwritten. A failed rename ends the search instead of trying the next name.
        if (::MoveFileA(path, aside))
            return aside;
        return CString();
    }
    return CString();
}

// The page counts as valid until Serialize finds a view count that does not match; OnOpenDocument
// returns this value.
CZqDoc::CZqDoc() : m_nPageValid(1), m_bNewerVersion(FALSE) {}

void CZqDoc::SetOpenMode(int nMode) { PageOpenMode = nMode; }

int CZqDoc::GetOpenMode() { return PageOpenMode; }

// The text is ignored, so a title set through the document goes no further.
void CZqDoc::SetTitle(LPCSTR) {}

BOOL CZqDoc::IsModified() { return CDocument::IsModified(); }

void CZqDoc::SetModifiedFlag(BOOL bModified) { CDocument::SetModifiedFlag(bModified); }

void CZqDoc::OnChangedViewList() { CDocument::OnChangedViewList(); }

BOOL CZqDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CZqDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Reading takes the fields back in exactly this order, so a change on one side needs the
        // same change on the other.
        ar << static_cast<WORD>(GetViewCount() & 0xFFFF);
        SetPageFileVersion(kPageFileVersion);
        ar << static_cast<WORD>(kPageFileVersion);
        CFrameWnd* pFirstFrame = nullptr;
        POSITION pos = GetFirstViewPosition();
        while (pos != NULL) {
            CView* pView = GetNextView(pos);
            if (pFirstFrame == nullptr)
                pFirstFrame = pView->GetParentFrame();
            pView->Serialize(ar);
        }
        // The frame is taken from the first view and written once, after all the views.
        if (CZqChildFrame* pFrame = AsPageFrame(pFirstFrame))
            pFrame->Serialize(ar);
        return;
    }
    short count = 0;
    WORD version = 0;
    ar >> count >> version;
    if (version > kPageFileVersion) {
        // The flag is set before the throw because OnOpenDocument's handler uses it to leave the
        // file where it is.
        m_bNewerVersion = TRUE;
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
    SetPageFileVersion(version);
    if (count != GetViewCount()) {
        // No exception is thrown here, so the file is not moved aside; OnOpenDocument just returns
        // 0. The views have not been touched yet.
        m_nPageValid = 0;
        return;
    }
    CZqChildFrame* pFrame = nullptr;
    POSITION pos = GetFirstViewPosition();
    bool first = true;
    while (pos != NULL) {
        CView* pView = GetNextView(pos);
        if (first) {
            first = false;
            pFrame = AsPageFrame(pView->GetParentFrame());
            if (pFrame != nullptr) {
                // The frame is reset once, before any view is loaded, so the reset cannot undo
                // what the views restore.
                pFrame->ResetPageState();
                pFrame->SetActiveView(pView, FALSE);
            }
        }
        // The initial update comes before reading, so the saved values are applied last.
        pView->OnInitialUpdate();
        pView->Serialize(ar);
        if (pView->IsKindOf(RUNTIME_CLASS(CViewCutPage)))
            static_cast<CViewCutPage*>(pView)->RelinkFramePages();
        if (pFrame != nullptr)
            pFrame->RefreshPageData();
    }
    if (pFrame != nullptr)
        pFrame->Serialize(ar);
}

BOOL CZqDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    m_strKeptPath.Empty();
    m_bNewerVersion = FALSE;
    {
        OpenModeScope openMode;
        CFile file;
        CFileException fe;
        if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe))
            return FALSE;
        DeleteContents();
        // The document counts as modified while loading; the flag is cleared only once the whole
        // file has been read.
        SetModifiedFlag();
        try {
            CWaitCursor wait;
            // Without bNoFlushOnDelete the archive's destructor could raise a second exception
            // while the first is unwinding the stack.
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            ar.m_pDocument = this;
            // An empty file is accepted as a page without saved contents; reading the header from
            // it would throw.
            if (file.GetLength() != 0)
                Serialize(ar);
            ar.Close();
            file.Close();
        } catch (...) {
            AfxLogCurrentException(__FILE__, __LINE__, "CZqDoc::OnOpenDocument");
            // Abort closes the file without throwing. It must come before KeepUnreadableFile,
            // since the open handle would block the rename.
            file.Abort();
            DeleteContents();
            // A later version's file is someone's page: leave it. Anything else unreadable
            // is kept aside, so the user's page is never lost to a failed read.
            if (!m_bNewerVersion)
                m_strKeptPath = KeepUnreadableFile(lpszPathName);
            return FALSE;
        }
        SetModifiedFlag(FALSE);
        CWinApp* pApp = AfxGetApp();
        CZqChildFrame* pCurrent = GetCurrentPageFrame();
        if (pApp != nullptr && pApp->m_pMainWnd != nullptr && pCurrent != nullptr && pCurrent->IsWindow()) {
            CMDIFrameWnd* pMain = pCurrent->GetMDIFrame();
            if (pMain != nullptr)
                pMain->MDIActivate(pCurrent);
        }
    }
    // This refresh lies outside the block above, so it runs with the previous PageOpenMode
    // restored, whereas loading and activation ran with 0.
    CZqChildFrame* pCurrent = GetCurrentPageFrame();
    if (pCurrent != nullptr && pCurrent->IsWindow()) {
        pCurrent->RefreshPageData();
        pCurrent->RefreshActiveView();
    }
    return m_nPageValid;
}

void CZqDoc::OnCloseDocument()
{
    // Unless the program is closing, there must be an active child frame and it must agree to
    // close.
    if (!IsProgramClosing() && (GetActiveChildFrame() == nullptr || !CanCloseChildFrame()))
        return;
    const BOOL bAutoDelete = m_bAutoDelete;
    // Destroying the last frame takes away the last view, upon which the framework deletes a
    // document with this flag set. Clearing it keeps the object alive until the loop and
    // DeleteContents are done.
    m_bAutoDelete = FALSE;
    while (GetViewCount() > 0) {
        CView* pView = FirstViewOf(this);
        CFrameWnd* pFrameWnd = pView->GetParentFrame();
        if (pFrameWnd == nullptr)
            break;
        CZqChildFrame* pFrame = AsPageFrame(pFrameWnd);
        if (pFrame != nullptr && !pFrame->IsNeverSavedOnClose()) {
            PageDefinition definition = pFrame->GetPageDefinition();
            // Only a named page that may be overwritten is saved. The same local definition goes
            // through all three calls, so SavePage sees it as LoadPageDefinitions leaves it.
            if (!definition.name.IsEmpty() && !definition.notOverwritable) {
                CPageSettings& settings = GetPageSettings();
                settings.WritePageDefinition(definition, 1);
                LoadPageDefinitions(&definition);
                SavePage(&definition, 1);
            }
        }
        // The frame must not keep an active view that is about to be destroyed with it.
        pFrameWnd->SetActiveView(nullptr, FALSE);
        if (pFrame != nullptr)
            pFrame->ForgetCurrentFrame();
        PreCloseFrame(pFrameWnd);
        pFrameWnd->DestroyWindow();
        // If the same view is still first, it is removed by hand, or the loop would meet it again
        // without end. The pointer is only compared here, as the view may already be gone.
        if (GetViewCount() > 0 && FirstViewOf(this) == pView)
            RemoveView(pView);  // a view its frame did not take with it
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

// Mode 1 saves unless the page is marked as not overwritable, mode 2 saves regardless of that
// mark, and mode 4 saves where allowed and then closes. Other modes do nothing and return FALSE.
BOOL CZqDoc::SavePage(const PageDefinition* pDefinition, int nMode)
{
    if (pDefinition == nullptr)
        return FALSE;
    const CString path = pDefinition->GetFilePath(".qte");
    if (path.IsEmpty())
        return FALSE;  // not a plain page name: nothing is written anywhere
    switch (nMode) {
    case 1:
        return !pDefinition->notOverwritable && DoSave(path, TRUE);
    case 2:
        return DoSave(path, TRUE);
    case 4:
        if (!pDefinition->notOverwritable)
            DoSave(path, TRUE);
        // After a successful save there is nothing left to ask; otherwise the user may cancel and
        // the page stays open. TRUE is returned either way. Closing may delete this document, so a
        // caller must not use it after mode 4.
        if (SaveModified())
            OnCloseDocument();
        return TRUE;
    default:
        return FALSE;
    }
}

void CZqDoc::OnPageClose()
{
    // SaveModified returns FALSE when the user cancels, and the page then stays open.
    if (SaveModified())
        OnCloseDocument();
}

void CZqDoc::OnPageSave()
{
    DoFileSave();
    // The path is read after saving, because a document without a file gets its name during the
    // save.
    WriteLastOpenDoc(GetPathName());
}

void CZqDoc::OnPageSaveAs()
{
    // A null path makes the framework ask for a name, and TRUE makes the document adopt it, so the
    // path recorded next is the new one.
    DoSave(NULL, TRUE);
    WriteLastOpenDoc(GetPathName());
}
