// CPageFrame: the area above and around the pages of the settings sheet: a caption strip with
// the page's icon and title, and a message area shown when no page is visible. The window
// that implements it (CPageFrameWnd) decides the areas and paints the strip.
#pragma once
#include <windows.h>
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

class CDC;
class CWnd;

class CPageFrame {
public:
    CPageFrame() = default;
    virtual ~CPageFrame() = default;
    CPageFrame(const CPageFrame&) = delete;
    CPageFrame& operator=(const CPageFrame&) = delete;

    virtual bool CreateFrame(DWORD style, const RECT& rect, CWnd* parent, UINT id) = 0;
    virtual CWnd* GetFrameWindow() = 0;
    virtual void ShowCaptionStrip(bool show);
    virtual void SetStripHeight(int height);
    virtual void SetCaptionContent(const char* text, HICON icon);
    virtual void SetMessage(const char* text);
    virtual void SetMessageFlags(UINT flags);
    virtual void PaintFrame(CDC* dc);
    virtual CRect GetMessageRect();
    virtual void PaintMessage(CDC* dc, CRect rect, const char* text, UINT flags);
    virtual CRect GetStripRect();
    virtual void PaintStrip(CDC* dc, CRect rect, const char* text, HICON icon);

    bool IsCaptionShown() const { return m_bShowCaption != 0; }
    int GetStripHeight() const { return m_nCaptionHeight; }
    const CString& GetCaptionText() const { return m_strCaption; }
    const CString& GetMessage() const { return m_strMessage; }
    UINT GetMessageFlags() const { return m_nMessageFormat; }

protected:
    CRect FrameClientRect();
    void InvalidateArea(bool caption);

    int m_bShowCaption = 0;
    int m_nCaptionHeight = 0;
    CString m_strCaption;
    HICON m_hCaptionIcon = nullptr;
    CString m_strMessage;
    UINT m_nMessageFormat = DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_SINGLELINE;
};
