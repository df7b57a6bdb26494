// Small drawing helpers of the flat menus, tool bars and buttons. Each restores what it
// selected into the DC when it goes.
#pragma once
#include <windows.h>
#include <commctrl.h>

// Draws into a compatible bitmap over rect (the target's clip box when rect is empty) in the
// target's coordinates, and copies that rectangle to the target in one step when it goes.
class CXPMemDC {
public:
    CXPMemDC(HDC hTarget, const RECT& rect);
    ~CXPMemDC();
    CXPMemDC(const CXPMemDC&) = delete;
    CXPMemDC& operator=(const CXPMemDC&) = delete;
    HDC GetDC() const { return m_hDC != NULL ? m_hDC : m_hTarget; }
    const RECT& GetRect() const { return m_rect; }

private:
    HDC m_hTarget;
    HDC m_hDC = NULL;
    HBITMAP m_hBitmap = NULL;
    HGDIOBJ m_hOldBitmap = NULL;
    RECT m_rect;
};

// A solid pen of width 1; colour -1 selects a 1-pixel pen of that value.
class CXPPen {
public:
    CXPPen(HDC hDC, COLORREF colour);
    ~CXPPen();
    CXPPen(const CXPPen&) = delete;
    CXPPen& operator=(const CXPPen&) = delete;
    void SetColor(COLORREF colour);

private:
    HDC m_hDC;
    HPEN m_hPen = NULL;
    HGDIOBJ m_hOld = NULL;
};

// A solid brush; colour -1 selects the stock null brush.
class CXPBrush {
public:
    CXPBrush(HDC hDC, COLORREF colour);
    ~CXPBrush();
    CXPBrush(const CXPBrush&) = delete;
    CXPBrush& operator=(const CXPBrush&) = delete;
    void SetColor(COLORREF colour);

private:
    HDC m_hDC;
    HBRUSH m_hBrush = NULL;
    HGDIOBJ m_hOld = NULL;
};

// A stock font, and a text colour unless it is CLR_NONE; both restored.
class CXPStockFont {
public:
    CXPStockFont(HDC hDC, int stockFont, COLORREF textColour = CLR_NONE);
    ~CXPStockFont();
    CXPStockFont(const CXPStockFont&) = delete;
    CXPStockFont& operator=(const CXPStockFont&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
    COLORREF m_oldColour = CLR_INVALID;
};

// Makes the DC's current font bold (700) or normal (400), only when its weight differs.
class CXPBoldFont {
public:
    CXPBoldFont(HDC hDC, bool bold);
    ~CXPBoldFont();
    CXPBoldFont(const CXPBoldFont&) = delete;
    CXPBoldFont& operator=(const CXPBoldFont&) = delete;

private:
    HDC m_hDC;
    HFONT m_hFont = NULL;
    HGDIOBJ m_hOld = NULL;
};

// The image's silhouette (every pixel that is not transparent) brushed in colour at (x, y).
void DrawImageSilhouette(HDC hDC, HIMAGELIST hImages, int index, int x, int y, COLORREF colour);
// A monochrome state bitmap drawn with the current text colour over the background.
void DrawStateBitmap(HDC hDC, HBITMAP hBitmap, int x, int y);
void DrawEllipse(HDC hDC, const RECT& rect, COLORREF colour);
