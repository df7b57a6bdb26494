// CInfoScrollBtn: the title bar's information strip, a skin picture on whose text area the
// texts of Info.cfg scroll from right to left, one after another, 20 pixels apart. A click
// opens the video page of the video server (a setting) in a CDlgHtmlShow.
#pragma once
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Button.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

class CDC;

class CInfoScrollBtn : public CButton {
    DECLARE_DYNAMIC(CInfoScrollBtn)
public:
    CInfoScrollBtn();
    ~CInfoScrollBtn() override;

    void DrawItem(LPDRAWITEMSTRUCT) override {}
    // Layout: the picture centred in rect (the window moved there) and blitted; scroll mode
    // (rect empty): the text area only.
    virtual void DrawScroller(CDC* pDC, const CRect& rect, BOOL bLayout);
    // The picture, text area and point size from the first key of the section of the Setting
    // folder's file, the texts of Info.cfg, and the 10 ms timer; nothing without the file.
    virtual void LoadSkin(const char* section, const char* fileName);
    virtual void OnSkinChanged() {}

    // The texts drawn this step at their x positions (text area coordinates).
    struct DrawnText {
        int index;
        int x;
        int width;
    };
    std::vector<DrawnText> DrawTexts(HDC hdc, BOOL bLayout);

    CSize GetPictureSize() const;
    const CRect& GetTextArea() const { return m_textArea; }
    int GetPointSize() const { return m_nPoints; }
    int GetScrollPos() const { return m_nScrollPos; }
    int GetFirstVisible() const { return m_nFirst; }
    int GetVisibleCount() const { return m_nVisible; }
    const CStringArray& GetTexts() const { return m_texts; }
    bool HasTimer() const { return m_bTimer; }
    bool IsHovering() const { return m_bHover != 0; }
    // The video page's address for the login's user ("usr=" and the user name's digest);
    // empty without a video server of http: or https: or without a user.
    static CString VideoAddress(const CString& server, const CString& user);

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void LoadTexts();
    HFONT TextFont(HDC hdc);

    CBitmap m_skin;
    CRect m_textArea;
    int m_nPoints = 9;
    int m_nScrollPos = 150;
    CRect m_rcButton;
    int m_nStep = 1;
    CStringArray m_texts;
    int m_nFirst = 0;
    int m_nVisible = 1;
    int m_bHover = 0;
    bool m_bTimer = false;
    HFONT m_hFont = NULL;
};
