/*
 * Joins a document model, its editing object and the inner window. ExecCommand sends paste to the
 * window and other commands to the editing object. Commands from the document's command target
 * arrive through OnExecCommand, and the window's change notices end in OnUpdateUI.
 */
#include "platform/html/HtmlEditView.h"

IMPLEMENT_DYNAMIC(CHtmlEditView, CHtmlView)

CHtmlEditView::CHtmlEditView() : m_pDocument(CHtmlDomDocument::Create())
{
    m_editing = std::make_unique<CHtmlDomEditing>(m_pDocument);
    m_pDocument->SetLoadHook(&CHtmlEditView::OnDocumentLoaded, this);
    m_pDocument->SetCommandTarget(&m_target);
}

CHtmlEditView::~CHtmlEditView()
{
    // A caller of GetHtmlDocument may keep the document alive longer than this view, so the hook
    // and target pointing into the view go first. The editing uses the document and is destroyed
    // before the reference is released.
    m_pDocument->SetLoadHook(nullptr, nullptr);
    m_pDocument->SetCommandTarget(nullptr);
    m_editing.reset();
    m_pDocument->Release();
}

CHtmlCtrl* CHtmlEditView::CreateControl()
{
    CHtmlEditCtrl* control = new CHtmlEditCtrl;
    control->SetModel(m_pDocument, m_editing.get());
    return control;
}

CHtmlDomDocument* CHtmlEditView::GetHtmlDocument() const
{
    m_pDocument->AddRef();
    return m_pDocument;
}

CHtmlEditCtrl* CHtmlEditView::GetServerWindow() const { return static_cast<CHtmlEditCtrl*>(GetHtmlControl()); }

void CHtmlEditView::OnDocumentLoaded(void* self)
{
    auto* view = static_cast<CHtmlEditView*>(self);
    view->m_editing->ResetHistory();
    // A load can come before WM_CREATE has made the window; the undo history is reset even then.
    if (CHtmlEditCtrl* control = view->GetServerWindow())
        if (control->GetSafeHwnd() != NULL) {
            control->DocumentLoaded();
            control->Invalidate(FALSE);
        }
}

BOOL CHtmlEditView::ExecCommand(DWORD commandId) { return ExecCommand(commandId, std::wstring()); }

BOOL CHtmlEditView::ExecCommand(DWORD commandId, const std::wstring& argument)
{
    CHtmlEditCtrl* control = GetServerWindow();
    if (commandId == kHtmlCmdPaste)
        return control != nullptr && control->Paste();
    const BOOL done = m_editing->Exec(commandId, argument);
    if (control != nullptr && control->GetSafeHwnd() != NULL)
        control->Invalidate(FALSE);
    // Runs for failed commands too.
    OnUpdateUI();
    return done;
}

BOOL CHtmlEditView::OnExecCommand(DWORD commandId, const std::wstring& argument, bool)
{
    return ExecCommand(commandId, argument);
}

DWORD CHtmlEditView::QueryStatus(DWORD commandId) const
{
    if (commandId == kHtmlCmdPaste)
        return kHtmlCmdfSupported | kHtmlCmdfEnabled;
    return m_editing->QueryStatus(commandId);
}

LRESULT CHtmlEditView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        CHtmlCtrl* control = GetHtmlControl();
        // IsSendingNotice comes before hdr->code is read, since the pointer is only known to be
        // good for the control's own notice.
        if (control != nullptr && control->IsSendingNotice(hdr) && hdr->code == HTMLN_EDITUPDATE) {
            OnUpdateUI();
            return 0;
        }
    }
    return CHtmlView::WindowProc(message, wParam, lParam);
}
