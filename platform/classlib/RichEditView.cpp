#include "platform/classlib/RichEditView.h"
#include <cstring>
#include "platform/classlib/RichEditDoc.h"

IMPLEMENT_DYNAMIC(CRichEditView, CView)

namespace {

const UINT g_findMessage = ::RegisterWindowMessageA(FINDMSGSTRINGA);

void LoadRichEdit() {
    static const HMODULE module = ::LoadLibraryA("RICHED20.DLL");
    (void)module;
}

}  // namespace

CRichEditView::CRichEditView() : m_pRichDoc(new CRichEditDoc(this)) {}

CRichEditView::~CRichEditView() {
    m_ctrl.m_hWnd = NULL;
    delete m_pRichDoc;
}

BOOL CRichEditView::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    LoadRichEdit();
    if (!CWnd::Create("RichEdit20A", "", style | WS_CHILD, rect, parent, id))
        return FALSE;
    SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(&m_callback)));
    return TRUE;
}

BOOL CRichEditView::PreCreateWindow(CREATESTRUCTA& cs) {
    LoadRichEdit();
    cs.lpszClass = "RichEdit20A";
    return CView::PreCreateWindow(cs);
}

void CRichEditView::OnEditCut() { SendMessage(WM_CUT, 0, 0); }
void CRichEditView::OnEditCopy() { SendMessage(WM_COPY, 0, 0); }
void CRichEditView::OnEditPaste() { SendMessage(WM_PASTE, 0, 0); }
void CRichEditView::OnEditSelectAll() { GetRichEditCtrl().SetSel(0, -1); }
void CRichEditView::OnEditFind() { OpenFindDialog(false); }
void CRichEditView::OnEditReplace() { OpenFindDialog(true); }

void CRichEditView::OpenFindDialog(bool replace) {
    if (m_findDialog != NULL && ::IsWindow(m_findDialog)) ::DestroyWindow(m_findDialog);
    CString selected = GetRichEditCtrl().GetSelText();
    if (!selected.IsEmpty() && selected.Find('\r') < 0 && selected.GetLength() < static_cast<int>(sizeof(m_findText)))
        std::strcpy(m_findText, selected.GetString());
    m_find = {};
    m_find.lStructSize = sizeof(m_find);
    m_find.hwndOwner = m_hWnd;
    m_find.Flags = FR_DOWN;
    m_find.lpstrFindWhat = m_findText;
    m_find.wFindWhatLen = sizeof(m_findText);
    m_find.lpstrReplaceWith = m_replaceText;
    m_find.wReplaceWithLen = sizeof(m_replaceText);
    m_findDialog = replace ? ::ReplaceTextA(&m_find) : ::FindTextA(&m_find);
}

BOOL CRichEditView::FindAndSelect(LPCSTR text, BOOL matchCase, BOOL wholeWord, BOOL down) {
    if (text == nullptr || *text == '\0') return FALSE;
    CHARRANGE selection = {};
    GetRichEditCtrl().GetSel(selection);
    FINDTEXTEXA find = {};
    find.chrg.cpMin = down ? selection.cpMax : selection.cpMin;
    find.chrg.cpMax = down ? -1 : 0;
    find.lpstrText = text;
    const WPARAM flags = (down ? FR_DOWN : 0) | (matchCase ? FR_MATCHCASE : 0) | (wholeWord ? FR_WHOLEWORD : 0);
    if (SendMessage(EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(&find)) < 0) return FALSE;
    GetRichEditCtrl().SetSel(find.chrgText);
    return TRUE;
}

int CRichEditView::ReplaceAll(LPCSTR text, LPCSTR with, BOOL matchCase, BOOL wholeWord) {
    int count = 0;
    GetRichEditCtrl().SetSel(0, 0);
    while (FindAndSelect(text, matchCase, wholeWord, TRUE)) {
        GetRichEditCtrl().ReplaceSel(with != nullptr ? with : "", TRUE);
        ++count;
    }
    return count;
}

void CRichEditView::OnFindReplace(FINDREPLACEA* request) {
    if (request == nullptr) return;
    const BOOL matchCase = (request->Flags & FR_MATCHCASE) != 0;
    const BOOL whole = (request->Flags & FR_WHOLEWORD) != 0;
    if (request->Flags & FR_DIALOGTERM) {
        m_findDialog = NULL;
        return;
    }
    if (request->Flags & FR_REPLACEALL) {
        ReplaceAll(request->lpstrFindWhat, request->lpstrReplaceWith, matchCase, whole);
        return;
    }
    if (request->Flags & FR_REPLACE) {
        // The current selection is replaced when it is the searched text, then the next is found.
        CString selected = GetRichEditCtrl().GetSelText();
        const bool same = matchCase ? selected == request->lpstrFindWhat
                                    : selected.CompareNoCase(request->lpstrFindWhat) == 0;
        if (same) GetRichEditCtrl().ReplaceSel(request->lpstrReplaceWith, TRUE);
        FindAndSelect(request->lpstrFindWhat, matchCase, whole, TRUE);
        return;
    }
    if (request->Flags & FR_FINDNEXT) {
        if (!FindAndSelect(request->lpstrFindWhat, matchCase, whole, (request->Flags & FR_DOWN) != 0))
            ::MessageBeep(MB_ICONEXCLAMATION);
    }
}

BOOL CRichEditView::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) {
        switch (LOWORD(wParam)) {
        case kEditCut: OnEditCut(); return TRUE;
        case kEditCopy: OnEditCopy(); return TRUE;
        case kEditPaste: OnEditPaste(); return TRUE;
        case kEditSelectAll: OnEditSelectAll(); return TRUE;
        case kEditFind: OnEditFind(); return TRUE;
        case kEditReplace: OnEditReplace(); return TRUE;
        default: break;
        }
    }
    return CView::OnCommand(wParam, lParam);
}

LRESULT CRichEditView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The control paints itself.
    case WM_PAINT:
    case WM_ERASEBKGND: return DefWindowProc(message, wParam, lParam);
    default:
        // Only the dialog this view opened reports to it.
        if (message == g_findMessage && lParam != 0 && reinterpret_cast<FINDREPLACEA*>(lParam) == &m_find) {
            OnFindReplace(&m_find);
            return 0;
        }
        break;
    }
    return CView::WindowProc(message, wParam, lParam);
}

void CRichEditView::PostNcDestroy() {
    if (m_findDialog != NULL && ::IsWindow(m_findDialog)) ::DestroyWindow(m_findDialog);
    m_findDialog = NULL;
    m_ctrl.m_hWnd = NULL;
    CView::PostNcDestroy();
}
