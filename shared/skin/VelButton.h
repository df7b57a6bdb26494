// CVelButton: an owner-drawn push button with a bitmap, icon or shared glyph beside (or in
// place of) its text; it lights up under the mouse, can be flat or raised and can carry a
// tooltip. The data tip's pin and close buttons are made from it.
#pragma once
#include "platform/classlib/Button.h"
#include "platform/classlib/ToolTipCtrl.h"

class CDC;
class CFont;

class CVelButton : public CButton {
    DECLARE_DYNAMIC(CVelButton)
public:
    enum FrameStyle { kRaised = 0, kFlat = 1, kHalfFlat = 2, kNoEdge = 3 };

    CVelButton();
    ~CVelButton() override;

    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Binds the button to an existing window and makes it owner-drawn.
    BOOL SubclassButton(HWND hButton);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    virtual void ResetPictures();
    virtual CSize SizeToContent(BOOL noResize);
    virtual void DrawFocus(CDC* pDC, RECT* pRect);
    virtual void DrawContent(CDC* pDC, RECT* pRect, UINT itemState);

    void SetBitmaps(HBITMAP normal, BOOL own, HBITMAP hot);
    void LoadBitmaps(LPCSTR name, LPCSTR hotName);
    void SetIcons(HICON normal, BOOL own, HICON hot);
    void SetGlyph(int index) { m_nGlyph = index; }
    void SetTooltipText(const char* text);
    void SetFaceColorRef(COLORREF* face) { m_pFaceColor = face; }
    void SetFrameStyle(int style) { m_nFrameStyle = style; }
    void SetPictureRight(BOOL right) { m_bPictureRight = right; }
    void SetCursor(HCURSOR cursor) { m_hCursor = cursor; }

    BOOL IsMouseOver() const { return m_bMouseOver; }
    CToolTipCtrl& GetToolTip() { return m_toolTip; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnCancelMode(WPARAM, LPARAM);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    int m_nFrameStyle = kRaised;
    BOOL m_bPictureRight = FALSE;
    CFont* m_pFont;
    BOOL m_bPressed = FALSE;
    BOOL m_bMouseOver = FALSE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bInside = FALSE;
    int m_nPictureWidth = 0;
    int m_nPictureHeight = 0;
    HICON m_hIcon = NULL;
    HBITMAP m_hBitmap = NULL;
    HICON m_hHotIcon = NULL;
    HBITMAP m_hHotBitmap = NULL;
    BOOL m_bOwnsPictures = FALSE;
    int m_nGlyph = -1;
    CToolTipCtrl m_toolTip;
    HCURSOR m_hCursor = NULL;
    int m_nPressOffsetX = 2;
    int m_nPressOffsetY = 2;
    COLORREF* m_pFaceColor;
    COLORREF* m_pTextColor;

private:
    void MakeOwnerDrawn();
    void RepaintNow();
    void DrawPicture(CDC* pDC, const CRect& picture, UINT itemState);
};
