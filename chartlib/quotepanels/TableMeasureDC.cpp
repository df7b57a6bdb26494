/*
 * Makes a device context whose kind decides how the destructor ends it: a window's DC is released,
 * a memory DC deleted. The font first displaced is selected back before that.
 */
#include "chartlib/quotepanels/TableMeasureDC.h"
#include "chartlib/objects/ZqView.h"
#include "platform/classlib/Font.h"

TableMeasureDC::TableMeasureDC(CZqView* pHost)
{
    m_window = pHost != nullptr ? pHost->GetHostWindow() : NULL;
    HDC dc = m_window != NULL ? ::GetDC(m_window) : NULL;
    if (dc == NULL) {
        m_window = NULL;
        dc = ::CreateCompatibleDC(NULL);
        m_memory = true;
    }
    m_dc.Attach(dc);
}

TableMeasureDC::~TableMeasureDC()
{
    HDC dc = m_dc.Detach();
    if (dc == NULL)
        return;
    if (m_oldFont != NULL)
        ::SelectObject(dc, m_oldFont);
    if (m_memory)
        ::DeleteDC(dc);
    else
        ::ReleaseDC(m_window, dc);
}

void TableMeasureDC::Use(CFont* font)
{
    if (font == nullptr || font->GetSafeHandle() == NULL || m_dc.GetSafeHdc() == NULL)
        return;
    HGDIOBJ old = ::SelectObject(m_dc.GetSafeHdc(), font->GetSafeHandle());
    // A later font displaces an earlier one of ours, not the DC's own.
    if (m_oldFont == NULL)
        m_oldFont = old;
}
