// CPalette: a GDI logical palette.
#pragma once
#include "platform/classlib/GdiObject.h"

// Holds a GDI palette handle in the base class's m_hObject, which the HPALETTE conversion casts
// back so the object can go straight into GDI calls.
class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    CPalette() = default;

    BOOL CreatePalette(const LOGPALETTE* lpLogPalette);
    BOOL CreateHalftonePalette(class CDC* pDC);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const;

    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
};
