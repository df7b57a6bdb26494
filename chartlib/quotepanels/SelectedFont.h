// A font selected into a device context for one scope; nothing for a missing font.
#pragma once
#include <windows.h>
#include "platform/classlib/Font.h"

class SelectedFont {
public:
    SelectedFont(HDC dc, CFont* font) : m_dc(dc)
    {
        if (font != nullptr && font->GetSafeHandle() != NULL)
            m_old = ::SelectObject(dc, font->GetSafeHandle());
    }
    ~SelectedFont()
    {
        if (m_old != NULL)
            ::SelectObject(m_dc, m_old);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old = NULL;
};
