#include "platform/classlib/Palette.h"
#include "platform/classlib/DC.h"

IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette)
{
    return lpLogPalette != nullptr && AttachNew(::CreatePalette(lpLogPalette));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    return pDC != nullptr && AttachNew(::CreateHalftonePalette(pDC->m_hDC));
}

int CPalette::GetEntryCount() const
{
    WORD count = 0;
    return GetObject(sizeof(count), &count) != 0 ? count : 0;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const
{
    return m_hObject != nullptr ? ::GetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors) : 0;
}
