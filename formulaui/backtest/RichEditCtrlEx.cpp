/*
 * Fills a read-only rich edit piece by piece, each piece in its own colour.
 */
#include "formulaui/backtest/RichEditCtrlEx.h"

IMPLEMENT_DYNAMIC(CRichEditCtrlEx, CRichEditCtrl)

BOOL CRichEditCtrlEx::CreateCtrl(CWnd* pParent, UINT nID) {
    constexpr DWORD style =
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY;
    const BOOL made = Create(style, CRect(0, 0, 0, 0), pParent, nID);
    if (made)
        ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return made;
}

void CRichEditCtrlEx::ClearAll() {
    ::SendMessageA(m_hWnd, EM_SETREADONLY, FALSE, 0);
    // A read-only control ignores WM_CLEAR, so the flag is lifted before and set again after. The
    // range 0 to -1 selects the whole text.
    SetSel(0, -1);
    ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0);
    ::SendMessageA(m_hWnd, EM_SETREADONLY, TRUE, 0);
}

void CRichEditCtrlEx::AppendText(const char* text, COLORREF colour) {
    const long end = GetTextLength();
    SetSel(end, end);
    CHARFORMATA format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    GetSelectionCharFormat(format);
    CHARFORMATA coloured = format;
    // With CFE_AUTOCOLOR set, the control would use the system text colour and ignore crTextColor.
    coloured.dwEffects &= ~CFE_AUTOCOLOR;
    coloured.crTextColor = colour;
    // Only the colour is marked as valid, so font, size and style at the insertion point stay as
    // they are.
    coloured.dwMask = CFM_COLOR;
    SetSelectionCharFormat(coloured);
    ReplaceSel(text != nullptr ? text : "", FALSE);
}

void CRichEditCtrlEx::AppendLine(const char* text, COLORREF colour) {
    CString line = text != nullptr ? text : "";
    line += "\r\n";
    AppendText(line, colour);
}
