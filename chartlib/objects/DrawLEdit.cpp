#include "chartlib/objects/DrawLEdit.h"
#include "chartlib/objects/DrawTextBox.h"

IMPLEMENT_DYNCREATE(CDrawLEdit, CEdit)

namespace {
bool Held(int key) { return ::GetKeyState(key) < 0; }
}  // namespace

BOOL CDrawLEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr || pMsg->message != WM_KEYDOWN)
        return CEdit::PreTranslateMessage(pMsg);
    const WPARAM key = pMsg->wParam;
    const bool own = key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE || Held(VK_CONTROL) ||
                     Held(VK_SHIFT) || Held(VK_TAB);
    if (!own)
        return CEdit::PreTranslateMessage(pMsg);
    if (key == VK_ESCAPE && (GetStyle() & ES_MULTILINE) != 0)
        return TRUE;
    ::TranslateMessage(pMsg);
    ::DispatchMessageA(pMsg);
    return TRUE;
}

void CDrawLEdit::HandBack()
{
    CString text;
    GetWindowText(text);
    if (owner != nullptr)
        owner->EndEdit(text, GetParent());
    ShowWindow(SW_HIDE);
}

LRESULT CDrawLEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        // Esc does not cancel: what was typed goes to the box.
        HandBack();
        return CEdit::WindowProc(message, wParam, lParam);
    }
    if (message == WM_KILLFOCUS) {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        HandBack();
        return result;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
