#include "shared/skin/PercentBar.h"
#include <algorithm>
#include <cstring>
#include "platform/classlib/BufferDC.h"
#include "platform/classlib/PaintDC.h"

BEGIN_MESSAGE_MAP(CPercentBar, CProgressCtrl)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPercentBar::CPercentBar()
    : m_crBar(::GetSysColor(COLOR_HIGHLIGHT)), m_crBack(::GetSysColor(COLOR_WINDOW)),
      m_crTextBack(::GetSysColor(COLOR_HIGHLIGHT)), m_crTextBar(::GetSysColor(COLOR_WINDOW))
{
}

void CPercentBar::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

double CPercentBar::Fraction() const
{
    if (m_nUpper <= m_nLower)
        return 0.0;
    const double f = (static_cast<double>(m_nPos) - m_nLower) / (static_cast<double>(m_nUpper) - m_nLower);
    return std::clamp(f, 0.0, 1.0);
}

int CPercentBar::SetPos(int nPos)
{
    if (m_hWnd == NULL)
        return -1;
    const int old = m_nPos;
    m_nPos = nPos;
    CRect client;
    GetClientRect(&client);
    const int width = static_cast<int>(Fraction() * client.Width());
    if (width != m_nDrawnWidth) {
        m_nDrawnWidth = width;
        Invalidate(FALSE);
        UpdateWindow();
    }
    return old;
}

void CPercentBar::ShowText(BOOL bShow)
{
    const BOOL changed = !bShow != !m_bShowText;
    m_bShowText = bShow;
    if (m_hWnd != NULL && changed)
        Invalidate(TRUE);
}

LRESULT CPercentBar::OnSetText(WPARAM, LPARAM lParam)
{
    const LRESULT result = Default();
    const char* text = reinterpret_cast<const char*>(lParam);
    if (text == nullptr)
        text = "";
    if (m_text != text) {
        m_text = text;
        Invalidate(TRUE);
    }
    return result;
}

LRESULT CPercentBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    // At most the buffer less its terminator, so the caller always gets a terminated text.
    char* buffer = reinterpret_cast<char*>(lParam);
    const int size = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF));
    if (buffer == nullptr || size <= 0)
        return 0;
    const int length = std::min(size - 1, m_text.GetLength());
    std::memcpy(buffer, static_cast<LPCSTR>(m_text), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

void CPercentBar::OnSize(UINT, int, int)
{
    Default();
    m_nDrawnWidth = -1;
}

BOOL CPercentBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CPercentBar::OnPaint()
{
    CPaintDC paint(this);
    if (m_nUpper <= m_nLower)
        return;
    CRect client;
    GetClientRect(&client);
    CBufferDC dc(&paint);
    DrawBar(&dc, client);
}

void CPercentBar::DrawBar(CDC* pDC, const CRect& client) const
{
    if (m_nUpper <= m_nLower)
        return;
    const double f = Fraction();
    CRect bar = client;
    bar.right = client.left + static_cast<int>(client.Width() * f);
    CRect rest = client;
    rest.left = bar.right;
    pDC->FillSolidRect(&bar, m_crBar);
    pDC->FillSolidRect(&rest, m_crBack);
    if (!m_bShowText)
        return;
    CString text = m_text;
    if (text.IsEmpty())
        text.Format("%d%%", static_cast<int>(f * 100));
    pDC->SetBkMode(TRANSPARENT);
    const struct { const CRect& clip; COLORREF color; } parts[2] = {{bar, m_crTextBar}, {rest, m_crTextBack}};
    for (const auto& part : parts) {
        if (part.clip.IsRectEmpty())
            continue;
        const int saved = pDC->SaveDC();
        pDC->IntersectClipRect(&part.clip);
        pDC->SetTextColor(part.color);
        CRect area = client;
        pDC->DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->RestoreDC(saved);
    }
}
