#include "tickdesk/info/HtmlServerWnd.h"
#include "tickdesk/info/HtmlEditor.h"

namespace {
const wchar_t kSelfProperty[] = L"ZqHtmlServerWnd";
}  // namespace

CHtmlServerWnd::~CHtmlServerWnd() { Detach(); }

BOOL CHtmlServerWnd::Attach(HWND hWnd, CHtmlEditor* pEditor)
{
    if (hWnd == NULL || !::IsWindow(hWnd))
        return FALSE;
    m_pEditor = pEditor;
    if (hWnd == m_hWnd)
        return TRUE;  // already in front of it: the previous procedure stays the one kept
    Detach();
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
