#include "shared/skin/ColorStatic.h"
#include "shared/skin/ShellLink.h"

BEGIN_MESSAGE_MAP(CColorStatic, CVelStatic)
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
CColorStatic::LinkOpener g_opener = ShellOpenLink;
}  // namespace

CColorStatic::LinkOpener CColorStatic::SetLinkOpener(LinkOpener opener)
{
    const LinkOpener old = g_opener;
    g_opener = opener != nullptr ? opener : ShellOpenLink;
    return old;
}

CColorStatic::CColorStatic() : m_crText(::GetSysColor(COLOR_WINDOWTEXT))
{
    m_brBack.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    m_brBlink.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_logFont), &m_logFont);
    m_font.CreateFontIndirect(&m_logFont);
}

CColorStatic& CColorStatic::SetLabelColorAndRedraw(COLORREF crText)
{
    m_crText = crText;
    if (m_hWnd != NULL) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return *this;
}

void CColorStatic::SetBackColor(COLORREF crBack)
{
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(crBack);
}

void CColorStatic::SetBlinkBackColor(COLORREF crBlink)
{
    m_brBlink.DeleteObject();
    m_brBlink.CreateSolidBrush(crBlink);
}

void CColorStatic::SetLink(BOOL bEnable)
{
    m_bLink = bEnable;
    if (m_hWnd != NULL)
        ModifyStyle(bEnable ? 0 : SS_NOTIFY, bEnable ? SS_NOTIFY : 0);
}

BOOL CColorStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_CTLCOLORSTATIC)
        return CVelStatic::OnChildNotify(message, wParam, lParam, pResult);
    HDC hDC = reinterpret_cast<HDC>(wParam);
    ::SelectObject(hDC, m_font.GetSafeHandle());
    ::SetTextColor(hDC, m_crText);
    ::SetBkMode(hDC, TRANSPARENT);
    const CBrush& brush = m_nBlinkMode == kColorBlink && !m_bBlinkOn ? m_brBlink : m_brBack;
    *pResult = reinterpret_cast<LRESULT>(brush.GetSafeHandle());
    return TRUE;
}

void CColorStatic::OnTimer(UINT_PTR)
{
    const BOOL wasOn = m_bBlinkOn;
    m_bBlinkOn = !m_bBlinkOn;
    if (m_nBlinkMode == kTextBlink) {
        SetWindowText(wasOn ? static_cast<LPCSTR>(m_blinkText) : "");
    } else if (m_nBlinkMode == kColorBlink) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

BOOL CColorStatic::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_hLinkCursor != NULL) {
        ::SetCursor(m_hLinkCursor);
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

void CColorStatic::OnLButtonDown(UINT, CPoint)
{
    CString target = m_target;
    if (target.IsEmpty())
        GetWindowText(target);
    // A label's text can name anything; only web and mail links are opened.
    if (m_bLink && IsOpenableLink(target))
        g_opener(target);
    Default();
}
