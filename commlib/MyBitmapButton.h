// CMyBitmapButton: a picture button of the login page: a normal and a hover bitmap read from
// files, the hand cursor over it, nothing drawn while pressed or disabled.
#pragma once
#include "platform/classlib/BitmapButton.h"

class CMyBitmapButton : public CBitmapButton {
public:
    CMyBitmapButton() = default;

    // The hover picture from the path, the normal one from the path + ".bmp"; a file that
    // cannot be read leaves its picture empty. Answers 0.
    int LoadBitmaps(const char* path);

    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    bool IsHover() const { return m_bHover != 0; }
    CBitmap m_hoverImage;
    CBitmap m_normalImage;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_bHover = 0;
};
