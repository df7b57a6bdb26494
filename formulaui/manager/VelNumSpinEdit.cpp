/*
 * Combines a bounded number edit and an up-down button in one window that behaves as a single
 * field. The parts are created during WM_CREATE, so the setters do nothing before that. The value
 * lives in the edit; the button and the Page Up and Page Down keys change it through
 * CVelSpin::Step. Size, focus and text colour messages are passed on to the parts, and text
 * changes end in the virtual OnEditUpdate.
 */
#include "formulaui/manager/VelNumSpinEdit.h"
#include <cstdio>
#include "formula/engine/Expression.h"
#include "platform/classlib/Font.h"

IMPLEMENT_DYNAMIC(CVelNumSpinEdit, CWnd)

namespace {

const UINT kEditUpdateMessage = ::RegisterWindowMessageA("VEL NumEdit EditUpdate");

int Truncated(double x) {
    // Converting a double outside the int range is undefined, so it is limited first; the negated
    // test catches NaN as well. The limits also leave room for the 1 that SetParams subtracts or
    // adds.
    if (!(x > -2147483000.0 && x < 2147483000.0)) return x < 0 ? -2147483000 : 2147483000;
    return static_cast<int>(x);
}

}  // namespace

CVelNumSpinEdit::~CVelNumSpinEdit() {
    // The windows go before their objects, so no window is left sending messages to a deleted
    // object.
    if (m_pEdit != nullptr && m_pEdit->m_hWnd != NULL) m_pEdit->DestroyWindow();
    if (m_pSpin != nullptr && m_pSpin->m_hWnd != NULL) m_pSpin->DestroyWindow();
    delete m_pEdit;
    delete m_pSpin;
}

void CVelNumSpinEdit::SetParams(double lower, double upper, double value, BOOL wrap) {
    // Testing the edit is enough for both parts, because OnCreateParts allocates the two together.
    if (m_pEdit == nullptr) return;
    char text[400];
    std::snprintf(text, sizeof text, "%.3f", value);
    m_pEdit->SetRange(lower, upper);
    m_pEdit->SetWrap(wrap);
    m_pEdit->SetWindowText(TrimNumberText(CString(text)));
    // The button's range is one unit wider on each side than the truncated bounds: 0 to 10 becomes
    // -1 to 11. The edit applies the real bounds.
    m_pSpin->SetRange32(Truncated(lower) - 1, Truncated(upper) + 1);
}

void CVelNumSpinEdit::SetStep(double step) {
    if (m_pSpin != nullptr) m_pSpin->SetStep(step);
}

void CVelNumSpinEdit::SetDecimals() {
    if (m_pEdit != nullptr) m_pEdit->SetDecimals(3);
}

double CVelNumSpinEdit::GetValue() { return m_pEdit != nullptr ? m_pEdit->GetValue() : 0.0; }

void CVelNumSpinEdit::SetEditFont(CFont* font, BOOL redraw) {
    if (m_pEdit != nullptr && font != nullptr)
        m_pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*font)), redraw);
}

void CVelNumSpinEdit::LayOut(int width, int height, int threshold, BOOL repaint) {
    if (m_pEdit == nullptr) return;
    // Below the threshold the edit takes the full width and the button gets none. With a threshold
    // of 60, a width of 100 gives 85 and 15, and a width of 50 gives 50 and 0.
    const bool withSpin = width >= threshold;
    ::MoveWindow(m_pEdit->m_hWnd, 0, 0, withSpin ? width - 15 : width, height, repaint);
    ::MoveWindow(m_pSpin->m_hWnd, width - 15, 0, withSpin ? 15 : 0, height, repaint);
}

void CVelNumSpinEdit::MoveTo(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    // The resize above can send WM_SIZE, which lays out with a threshold of 60. This later call
    // decides, so a field 40 wide placed here keeps its button.
    LayOut(width, height, 20, repaint);
}

void CVelNumSpinEdit::ShowAt(int x, int y) {
    CRect rect;
    GetWindowRect(&rect);
    MoveTo(x, y, rect.Width(), rect.Height(), TRUE);
    if (!::IsWindowVisible(m_hWnd)) ShowWindow(SW_SHOW);
}

LRESULT CVelNumSpinEdit::OnEditUpdate(WPARAM, LPARAM) { return 0; }

BOOL CVelNumSpinEdit::PreTranslateMessage(MSG* pMsg) {
    const bool ours = pMsg->hwnd == m_hWnd || (m_pEdit != nullptr && pMsg->hwnd == m_pEdit->m_hWnd);
    // Page keys are taken before they reach the edit and move the value by ten steps, whichever of
    // the two windows has the focus.
    if (ours && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
        if (m_pSpin != nullptr) m_pSpin->Step(pMsg->wParam == VK_PRIOR ? 10 : -10);
        return TRUE;
    }
    return FALSE;
}

int CVelNumSpinEdit::OnCreateParts() {
    // Both objects exist before either window is created. If a creation fails they stay assigned,
    // and the destructor frees them.
    m_pEdit = new CVelNumRangeEdit;
    m_pSpin = new CVelSpin;
    const CRect none(0, 0, 0, 0);
    if (!m_pEdit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_AUTOHSCROLL | ES_RIGHT, none, this, kEditId))
        return -1;
    if (!m_pSpin->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | UDS_ALIGNRIGHT | UDS_ARROWKEYS, none, this, kSpinId))
        return -1;
    // Step finds the edit through this link; without it the button would change nothing.
    m_pSpin->SetBuddy(m_pEdit->m_hWnd);
    return 0;
}

LRESULT CVelNumSpinEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kEditUpdateMessage) return OnEditUpdate(wParam, lParam);
    switch (message) {
    case WM_CREATE:
        if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
        // Returning -1 from here makes the creation of the whole field fail.
        return OnCreateParts();
    case WM_SIZE:
        LayOut(LOWORD(lParam), HIWORD(lParam), 60, TRUE);
        return 0;
    case WM_SETFOCUS:
        if (m_pEdit != nullptr && m_pEdit->m_hWnd != NULL) ::SetFocus(m_pEdit->m_hWnd);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_UPDATE && m_pEdit != nullptr &&
            reinterpret_cast<HWND>(lParam) == m_pEdit->m_hWnd) {
            OnEditUpdate(0, 0);
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT: {
        // The base handler runs first, so the colour set afterwards is the one the edit is drawn
        // with.
        const LRESULT brush = CWnd::WindowProc(message, wParam, lParam);
        if (m_pEdit != nullptr && reinterpret_cast<HWND>(lParam) == m_pEdit->m_hWnd)
            ::SetTextColor(reinterpret_cast<HDC>(wParam), m_textColor);
        return brush;
    }
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
