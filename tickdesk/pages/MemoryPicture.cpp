#include "tickdesk/pages/MemoryPicture.h"

void MemoryPicture::Reset()
{
    if (m_dc != NULL) {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    if (m_bitmap != NULL)
        ::DeleteObject(m_bitmap);
    m_dc = NULL;
    m_bitmap = NULL;
    m_old = NULL;
    m_width = m_height = 0;
}

void MemoryPicture::Take(HBITMAP bitmap)
{
    Reset();
    if (bitmap == NULL)
        return;
    BITMAP info = {};
    ::GetObjectA(bitmap, sizeof info, &info);
    m_dc = ::CreateCompatibleDC(NULL);
    m_bitmap = bitmap;
    m_old = ::SelectObject(m_dc, bitmap);
    m_width = info.bmWidth;
    m_height = info.bmHeight;
}

bool MemoryPicture::EnsureSize(int width, int height)
{
    if (m_dc != NULL && width == m_width && height == m_height)
        return true;
    Reset();
    if (width <= 0 || height <= 0)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (bitmap == NULL)
        return false;
    Take(bitmap);
    return true;
}
