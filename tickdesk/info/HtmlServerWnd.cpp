/*
 * Subclasses a window for an HTML editor and adds the editor's keyboard shortcuts. Attach stores
 * the object as a window property and swaps the procedure; ServerProc then finds the object by
 * that property and hands each message to WindowProc. WindowProc lets the previous procedure work
 * first and afterwards informs the editor. Detach undoes the swap, and is run by the destructor,
 * by an attach to another window and by WM_NCDESTROY. PreTranslateMessage is separate from this
 * path: it has to be called with messages before they are dispatched.
 */
#include "tickdesk/info/HtmlServerWnd.h"
#include "tickdesk/info/HtmlEditor.h"

namespace {
const wchar_t kSelfProperty[] = L"ZqHtmlServerWnd";
}  // namespace

CHtmlServerWnd::~CHtmlServerWnd() { Detach(); }

BOOL CHtmlServerWnd::PreTranslateMessage(MSG* pMsg)
{
    CHtmlEditor* editor = m_pEditor;
    if (pMsg == nullptr || pMsg->message != WM_KEYDOWN || editor == nullptr || editor->IsSourceMode() ||
        !editor->GetDocument().IsDesignMode())
        return FALSE;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    CHtmlDocumentRef& doc = editor->GetDocument();
    auto run = [editor](DWORD command) {
        VARIANT zero;
        ::VariantInit(&zero);
        zero.vt = VT_I4;
        zero.lVal = 0;
        editor->ExecCommand(command, &zero, TRUE);
    };
    bool taken = false;
    if (ctrl && !shift && !alt) {
        taken = true;
        // For letter keys wParam is the virtual key code, equal to the capital letter, so Caps
        // Lock makes no difference. A letter not listed resets taken and goes on to normal
        // handling.
        switch (pMsg->wParam) {
        case 'H': run(kHtmlCmdRule); break;
        case 'N': break;  // taken: the surface never opens a window of its own
        case 'O': doc.InsertTableColumn(TRUE); break;
        case 'R': doc.InsertTableRow(TRUE); break;
        case 'S': editor->Save(); break;
        case 'T': doc.InsertTable(2, 2); break;
        case 'X': run(kHtmlCmdCut); break;
        case 'Y': run(kHtmlCmdRedo); break;
        case 'Z': run(kHtmlCmdUndo); break;
        default: taken = false; break;
        }
    }
    if (!taken && pMsg->wParam == VK_SPACE) {
        // Every typed space is a non-breaking one, as one undoable step.
        editor->GetEditing()->PasteHTML(L"&nbsp;");
        taken = true;
    }
    if (taken) {
        if (m_hWnd != NULL)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        editor->OnUpdateUI();
    }
    return taken ? TRUE : FALSE;
}

BOOL CHtmlServerWnd::Attach(HWND hWnd, CHtmlEditor* pEditor)
{
    if (hWnd == NULL || !::IsWindow(hWnd))
        return FALSE;
    // Set ahead of the same-window check, so attaching again to the same window can still change
    // the editor.
    m_pEditor = pEditor;
    if (hWnd == m_hWnd)
        return TRUE;  // already in front of it: the previous procedure stays the one kept
    Detach();
    // Handle and property are in place before the procedure is swapped, because ServerProc needs
    // both to recognise its object.
    m_hWnd = hWnd;
    ::SetPropW(hWnd, kSelfProperty, this);
    m_pfnPrevious = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CHtmlServerWnd::ServerProc)));
    return TRUE;
}

void CHtmlServerWnd::Detach()
{
    if (m_hWnd == NULL)
        return;
    // For a window that no longer exists only the fields are cleared. Otherwise the procedure is
    // restored before the property goes, so ServerProc is not left in front without its object.
    if (::IsWindow(m_hWnd)) {
        if (m_pfnPrevious != nullptr)
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPrevious));
        ::RemovePropW(m_hWnd, kSelfProperty);
    }
    m_hWnd = NULL;
    m_pfnPrevious = nullptr;
}

LRESULT CALLBACK CHtmlServerWnd::ServerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CHtmlServerWnd*>(::GetPropW(hWnd, kSelfProperty));
    if (self == nullptr || self->m_hWnd != hWnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Put back before the window is gone.
        WNDPROC previous = self->m_pfnPrevious;
        // Detach clears m_pfnPrevious, hence the copy taken above: the last message must still
        // reach the previous procedure.
        self->Detach();
        return previous != nullptr ? ::CallWindowProcW(previous, hWnd, message, wParam, lParam)
                                   : ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
    return self->WindowProc(message, wParam, lParam);
}

LRESULT CHtmlServerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CHtmlEditor* editor = m_pEditor;
    if (message == WM_CONTEXTMENU && editor != nullptr && !editor->IsSourceMode() &&
        editor->GetDocument().IsDesignMode())
        return 0;
    const HWND self = m_hWnd;
    // The A or W form has to suit the previous procedure, or text carried by messages would be
    // converted wrongly. Without an editor the W form is used.
    const LRESULT result = editor != nullptr && !editor->IsUnicodeWndProc()
                               ? ::CallWindowProcA(m_pfnPrevious, self, message, wParam, lParam)
                               : ::CallWindowProcW(m_pfnPrevious, self, message, wParam, lParam);
    if (editor == nullptr)
        return result;
    switch (message) {
    case WM_KILLFOCUS: editor->NotifyOwner(kHtmlEditorLostFocus, true); break;
    case WM_COMMAND:
        if (LOWORD(wParam) == 26)
            editor->StartReadyTimer();
        break;
    case WM_KEYUP: editor->RemoveEmptyFonts(); break;
    default: break;
    }
    return result;
}
