// CFktHeaderCtrl: the flat header of the cell-colour list, painted by the program: items in
// blue text on the face colour, and by default of fixed width (no divider drag).
#pragma once
#include "platform/classlib/HeaderCtrl.h"

class CFktHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CFktHeaderCtrl)
public:
    CFktHeaderCtrl();
    ~CFktHeaderCtrl() override;

    BOOL IsFixedWidth() const { return m_bFixedWidth; }
    void SetFixedWidth(BOOL bFixed) { m_bFixedWidth = bFixed; }
    void SetStaticBorder(BOOL bStatic) { m_bStaticBorder = bStatic; }
    int GetSpacing() const { return m_nSpacing; }
    CSize GetImageSize() const { return m_imageSize; }

    // An owner-drawn item; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Paints the items into the DC as the header shows them.
    void PaintItems(HDC hdc, const RECT& clip);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadColours();
    void PaintItem(HDC hdc, int nIndex, RECT rc);

    BOOL m_bFixedWidth = TRUE;
    BOOL m_bStaticBorder = FALSE;
    int m_nSpacing = 2;
    CSize m_imageSize;
    COLORREF m_crHighlight = 0;
    COLORREF m_crShadow = 0;
    COLORREF m_crFace = 0;
    COLORREF m_crText = 0;
};
