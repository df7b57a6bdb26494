// An extent in logical units: the SIZE structure with arithmetic.
#pragma once
#include <windows.h>

class CPoint;
class CRect;

// Adds no data members to SIZE, so a CSize can stand wherever the API takes a SIZE.
class CSize : public tagSIZE {
public:
    // A default CSize is 0 by 0, where a bare local SIZE would be uninitialised.
    CSize() noexcept { cx = 0; cy = 0; }
    CSize(int initCX, int initCY) noexcept { cx = initCX; cy = initCY; }
    CSize(SIZE initSize) noexcept { cx = initSize.cx; cy = initSize.cy; }
    CSize(POINT initPt) noexcept { cx = initPt.x; cy = initPt.y; }
    // Low word is cx, high word cy, both signed.
    explicit CSize(DWORD dwSize) noexcept
    {
        // The cast to short keeps the sign: 0xFFFE0005 gives cx 5 and cy -2, where the plain word
        // would give 65534.
        cx = static_cast<short>(LOWORD(dwSize));
        cy = static_cast<short>(HIWORD(dwSize));
    }

    bool operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const noexcept { return !(*this == size); }
    void operator+=(SIZE size) noexcept { cx += size.cx; cy += size.cy; }
    void operator-=(SIZE size) noexcept { cx -= size.cx; cy -= size.cy; }
    void SetSize(int CX, int CY) noexcept { cx = CX; cy = CY; }

    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    // Only declared here, because CPoint and CRect are still incomplete types at this point.
    CPoint operator+(POINT point) const noexcept;
    CPoint operator-(POINT point) const noexcept;
    CRect operator+(const RECT* lpRect) const noexcept;
    CRect operator-(const RECT* lpRect) const noexcept;
};

#include "platform/classlib/Point.h"
