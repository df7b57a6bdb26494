// CToolbarMoveButton: a bitmap push button that moves another window's scroll position one
// step per click (the title bar scrolls its button row with a pair of them).
#pragma once
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Button.h"
#include "platform/classlib/Rect.h"

class CToolbarMoveButton : public CButton {
    DECLARE_DYNAMIC(CToolbarMoveButton)
public:
    CToolbarMoveButton() = default;

    // Only the first call takes effect.
    virtual void SetTag(int nTag);
    // The pictures named by the first key of section in file (of the settings folder): its
    // value's first ","-piece in skin 3's images, and that name + ".bmp" for the hover form.
    virtual void LoadPictures(const char* section, const char* fileName);
    virtual void SetButtonRect(const CRect& rect);

    int GetTag() const { return m_nTag; }
    // bTowardsStart: a click lowers the position (the default), else raises it.
    void SetMoveTarget(int* pPosition, int* pVisibleCount, int nTotal, CWnd* pTarget, BOOL bTowardsStart)
    {
        m_pPosition = pPosition;
        m_pVisibleCount = pVisibleCount;
        m_nTotal = nTotal;
        m_pTarget = pTarget;
        m_nDirection = bTowardsStart ? 1 : 0;
    }
    void SetTotalCount(int nTotal) { m_nTotal = nTotal; }
    BOOL HasPictures() const { return m_normal.GetSafeHandle() != NULL && m_hover.GetSafeHandle() != NULL; }
    BOOL IsHover() const { return m_bHover; }
    // The normal picture's width, 0 without pictures.
    int GetPictureWidth() const
    {
        BITMAP bm = {};
        return m_normal.GetSafeHandle() != NULL && m_normal.GetBitmap(&bm) ? bm.bmWidth : 0;
    }
    const CRect& GetButtonRect() const { return m_rect; }
    // One click's move.
    void Step();

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_normal;
    CBitmap m_hover;
    int m_nTag = 0;
    BOOL m_bTagSet = FALSE;
    int m_nDirection = 1;
    int* m_pPosition = nullptr;
    int* m_pVisibleCount = nullptr;
    int m_nTotal = 0;
    CWnd* m_pTarget = nullptr;
    BOOL m_bHover = FALSE;
    CRect m_rect;
};
