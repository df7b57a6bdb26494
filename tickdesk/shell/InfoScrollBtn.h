// CInfoScrollBtn: the title bar's information button, a skin picture with an area in which a
// text is drawn (white, 宋体), read from section [Info] of the button file:
// "picture,x,y,width,height,points".
#pragma once
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Button.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

class CInfoScrollBtn : public CButton {
    DECLARE_DYNAMIC(CInfoScrollBtn)
public:
    CInfoScrollBtn() = default;

    // The first key of section in the settings folder's file; FALSE when nothing usable.
    BOOL LoadInfo(const char* section, const char* fileName);
    // The picture's size (0, 0 without one).
    CSize GetPictureSize() const;
    void SetText(const CString& text) { m_strText = text; }
    const CRect& GetTextArea() const { return m_textArea; }
    int GetPointSize() const { return m_nPoints; }
    // Draws into rc of the bar's DC, the picture centred, and moves the window onto it.
    void PaintInto(HDC hdc, const CRect& rc);

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DrawPicture(HDC hdc, int x, int y) const;
    CBitmap m_picture;
    CRect m_textArea;
    int m_nPoints = 9;
    CString m_strText;
};
