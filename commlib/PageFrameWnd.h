// CPageFrameWnd: the page frame as a window. Where visual styles are on it takes the tab
// pane's content area and background; elsewhere the classic client areas and erasing.
#pragma once
#include "commlib/PageFrame.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/Wnd.h"

class CPageFrameWnd : public CWnd, public CPageFrame {
public:
    CPageFrameWnd() = default;
    ~CPageFrameWnd() override;

    bool CreateFrame(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    CWnd* GetFrameWindow() override { return this; }
    void SetCaptionContent(const char* text, HICON icon) override;
    CRect GetMessageRect() override;
    CRect GetStripRect() override;
    void PaintStrip(CDC* dc, CRect rect, const char* text, HICON icon) override;

    // One-pixel columns from left to right inclusive, each in the colour reached by adding
    // the per-column step to the left colour; nothing when right < left.
    static void FillGradientColumns(CDC* dc, const CRect& rect, COLORREF left, COLORREF right);

    const CImageList& GetCaptionIcons() const { return m_captionIcons; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    // The tab pane's content rectangle within the client area; false when the themed path
    // is not taken (*opened tells whether the theme data opened).
    bool ThemedContent(CRect& client, CRect& content, bool& opened);

    CImageList m_captionIcons;
};
