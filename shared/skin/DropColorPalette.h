// The drop-down colour palette: 48 fixed colours in 6 rows of 8 with a button row below
// ("更多颜色..." and, when asked for, "设置线条风格..." in its left half). It drops down beside
// a rectangle of its owner, keeps one current colour and tells the owner by posted messages
// what the user did: 1244 a colour chosen, 1245 cancelled, 1246 more colours, 1248 line style,
// each with the colour in wParam. It draws itself double-buffered in the system's 3-D colours.
#pragma once
#include <windows.h>
#include <memory>
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CDC;

constexpr UINT kPaletteColourChosen = 1244;
constexpr UINT kPaletteCancelled = 1245;
constexpr UINT kPaletteMoreColours = 1246;
constexpr UINT kPaletteLineStyle = 1248;

// One colour cell.
class CFOColorCellObj : public CObject {
    DECLARE_DYNCREATE(CFOColorCellObj)
public:
    CFOColorCellObj() = default;

    virtual BOOL HitTest(CPoint point) const { return m_rect.PtInRect(point); }
    // Saves the DC, transparent background, the colour's brush and the null pen.
    virtual void PrepareDraw(CDC* pDC);
    // The button face around a square of the colour (inset 1) framed in the button shadow.
    virtual void OnDraw(CDC* pDC);
    // Two pixels of white just inside the cell, one of black one pixel outside it.
    virtual void DrawSelection(CDC* pDC);
    virtual void ClearDraw(CDC* pDC);
    // The round shape's layout; the palette keeps its cells rectangles.
    virtual void LayoutShape() { m_round = true; }

    CRect GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);
    bool IsRound() const { return m_round; }
    void SetRound(bool round) { m_round = round; }

private:
    CRect m_rect;
    COLORREF m_color = RGB(255, 255, 255);
    std::unique_ptr<CBrush> m_brush;  // made on first drawing, dropped with a new colour
    int m_inset = 1;
    bool m_round = true;
    int m_savedDC = 0;
};

// The palette's logic and drawing, for the window that owns it.
class CFODropColorPaletteControl : public CObject {
    DECLARE_DYNCREATE(CFODropColorPaletteControl)
public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 8;
    static constexpr int kCells = kRows * kColumns;

    CFODropColorPaletteControl();
    ~CFODropColorPaletteControl() override;

    // The colour of the table at row-major index 0-47.
    static COLORREF TableColour(int index);

    void Initialize(CWnd* pOwner, COLORREF current, const CRect& client, BOOL bPopup);
    void Layout();
    void SetCurrentColor(COLORREF colour);
    COLORREF GetCurrentColor() const { return m_current; }
    // The first cell holding the colour; -1 when none does.
    int FindCell(COLORREF colour) const;
    void ShowLineStyleHalf(bool show) { m_lineStyleShown = show; }
    bool IsLineStyleHalfShown() const { return m_lineStyleShown; }

    // Paints the whole palette into pDC (a memory DC of the client size), then copies.
    void DrawInto(CDC* pDC);
    void Paint(CDC* pDC);

    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnKeyDown(UINT nChar, bool shift);

    const CFOColorCellObj& GetCell(int index) const { return m_cells[index]; }
    CRect GetGridRect() const { return m_grid; }
    CRect GetButtonRect() const { return m_button; }
    CRect GetSeparatorRect() const { return m_separator; }
    CRect GetSampleRect() const;
    bool IsLeftPressed() const { return m_leftPressed; }
    bool IsRightPressed() const { return m_rightPressed; }

private:
    int CellAt(CPoint point) const;
    bool InLeftHalf(CPoint point) const;
    void Post(UINT message, COLORREF colour) const;
    void HideOwner() const;
    void Invalidate(const CRect& rect) const;
    void DrawButtonRow(CDC* pDC);

    CFOColorCellObj m_cells[kCells];
    CRect m_grid, m_client, m_button, m_separator;
    COLORREF m_current = RGB(255, 255, 255);
    HWND m_owner = NULL;
    bool m_popup = false;
    bool m_rightPressed = false, m_leftPressed = false;
    CString m_caption = "更多颜色...";
    int m_rows = kRows, m_columns = kColumns;
    bool m_buttonShown = true;
    int m_margin = 2;
    int m_frameStyle = 2;
    bool m_lineStyleShown = true;
    CFont m_font;
};

// The pop-up window that creates and owns the control and passes its messages to its owner.
class CFODropColorPaletteBaseWnd : public CWnd {
public:
    CFODropColorPaletteBaseWnd();
    ~CFODropColorPaletteBaseWnd() override;

    // Places and creates the window beside the anchor (screen coordinates); 1 when created.
    virtual BOOL DropDown(DWORD dwStyle, const CRect& anchor, CWnd* pParent, COLORREF colour, int width, int height);
    BOOL CreatePalette(DWORD dwStyle, const CRect& rect, CWnd* pParent, UINT nId, COLORREF colour, BOOL bPopup);
    // Where a window of that outer size drops down beside the anchor within the work area:
    // below the anchor with style bit 1, else to its right; moved where it would reach an edge.
    static CRect PlaceDropDown(DWORD dwStyle, const CRect& anchor, CSize size, const CRect& workArea);

    CFODropColorPaletteControl* GetControl() const { return m_control.get(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    std::unique_ptr<CFODropColorPaletteControl> m_control;
    HWND m_owner = NULL;
};

// The palette that chooses its current colour and hides when it loses activation.
class CFODropColorPaletteWnd : public CFODropColorPaletteBaseWnd {
public:
    void ShowLineStyleButton(BOOL bShow, BOOL bRedraw);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
