#include "shared/skin/Text.h"

IMPLEMENT_DYNCREATE(CText, CVelEdit)

BEGIN_MESSAGE_MAP(CText, CVelEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {
CText::Beeper g_beep = ::MessageBeep;
}  // namespace

CText::Beeper CText::SetBeeper(Beeper pfnBeep)
{
    const Beeper old = g_beep;
    g_beep = pfnBeep != nullptr ? pfnBeep : ::MessageBeep;
    return old;
}

CText::CText() : m_crBack(::GetSysColor(COLOR_WINDOW)), m_crText(::GetSysColor(COLOR_WINDOWTEXT))
{
    m_brBack.CreateSolidBrush(m_crBack);
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_logFont), &m_logFont);
    m_font.CreateFontIndirect(&m_logFont);
}

void CText::RecreateBackBrush()
{
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(m_crBack);
}

void CText::RedrawNow()
{
    if (m_hWnd == NULL)
        return;
    UpdateWindow();
    Invalidate(TRUE);
    UpdateWindow();
}

COLORREF CText::SetCtrlColorAndRedraw(COLORREF crText)
{
    const COLORREF old = m_crText;
    m_crText = crText;
    RedrawNow();
    return old;
}

COLORREF CText::SetBackColor(COLORREF crBack)
{
    const COLORREF old = m_crBack;
    m_crBack = crBack;
    RecreateBackBrush();
    RedrawNow();
    return old;
}

void CText::OnChar(UINT nChar, UINT, UINT)
{
    if (m_pFilter != nullptr && !m_pFilter->Allows(nChar)) {
        g_beep(MB_OK);
        return;
    }
    Default();
}

BOOL CText::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A read-only or disabled edit asks with the static message.
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
        return CVelEdit::OnChildNotify(message, wParam, lParam, pResult);
    HDC hDC = reinterpret_cast<HDC>(wParam);
    ::SetTextColor(hDC, m_crText);
    ::SetBkColor(hDC, m_crBack);
    *pResult = reinterpret_cast<LRESULT>(m_brBack.GetSafeHandle());
    return TRUE;
}
