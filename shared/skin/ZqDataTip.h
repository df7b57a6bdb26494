// CZqDataTip: the one hint window of the process, a small borderless pop-up with a title
// band, a pin and a close button and a multi-line text. A request waits for the mouse to rest
// (or shows at once and pinned), the tip follows the cursor and stays inside its area, and
// any key, a click or a move away hides it unless it is pinned.
#pragma once
#include <memory>
#include "platform/classlib/Font.h"
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CDC;
class CVelButton;
class CZqDataTipEdit;

// Request flags of ShowDataTip and ShowAt.
constexpr DWORD kTipPinned = 0x10000;       // kept from the previous state by every request
constexpr DWORD kTipKeyedText = 0x40000;    // text from DialogTip.cfg for the control given
constexpr DWORD kTipShowPinned = 0x1000000; // show at once and pinned; the mouse leaves it alone
constexpr DWORD kTipAnchored = 0x2000000;   // at the given point, placed by the bits below
constexpr DWORD kTipStartAtX = 0x4000000;
constexpr DWORD kTipEndAtX = 0x8000000;
constexpr DWORD kTipCentreOnX = 0x10000000;
constexpr DWORD kTipStartAtY = 0x20000000;
constexpr DWORD kTipEndAtY = 0x40000000;
constexpr DWORD kTipCentreOnY = 0x80000000;

constexpr UINT_PTR kDataTipShowTimer = 1;  // one tip per process: a fixed id
constexpr UINT kTipPinButton = 4097;
constexpr UINT kTipCloseButton = 4098;
constexpr UINT kTipTextId = 10001;
constexpr int kTipTitleHeight = 15;
constexpr int kTipMinWidth = 130;

class CZqDataTip : public CWnd {
public:
    CZqDataTip();
    ~CZqDataTip() override;

    virtual BOOL Create(CWnd* pParent, DWORD flags);
    // Each non-null colour replaces the one in use; a font is copied.
    virtual void SetStyle(CFont* textFont, CFont* titleFont, const COLORREF* textBackColor, const COLORREF* textColor,
                          const COLORREF* titleBackColor, const COLORREF* titleColor);
    // Sizes and places the window for the laid-out text; (0, 0) means the stored point.
    virtual void Reposition(CPoint point);
    virtual const COLORREF* GetTextBkColor();
    virtual const COLORREF* GetTextColor();
    virtual const COLORREF* GetTitleBkColor();
    virtual const COLORREF* GetTitleColor();
    virtual CVelButton* CreateCaptionButton(UINT id);
    virtual void DestroyCaptionButtons();
    virtual BOOL OnCaptionButton(UINT id);

    void ShowAt(int x, int y, const CString& title, const CString& text, CWnd* pArea, DWORD flags);
    void LayoutText(CString text);
    void Show();
    void Hide();

    const CString& GetTitle() const { return m_title; }
    const CString& GetText() const { return m_text; }
    BOOL IsPinned() const { return m_bPinned; }
    DWORD GetFlags() const { return m_dwFlags; }
    int GetTextWidth() const { return m_nWidth; }
    int GetTextHeight() const { return m_nHeight; }
    CPoint GetOffset() const { return CPoint(m_nOffsetX, m_nOffsetY); }
    CWnd* GetTextWindow() const;
    CVelButton* GetCaptionButton(UINT id) const;
    CFont* GetTextFont() const { return m_pTextFont.get(); }
    CFont* GetTitleFont() const { return m_pTitleFont.get(); }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    bool IsAnchored() const { return (m_dwFlags & kTipAnchored) != 0; }
    void SetPinned(BOOL pinned);
    void StopShowTimer();
    CPoint PlaceAgainstMainWindow();
    void KeepFlipsInside(CWnd* pArea);
    CRect CloseButtonRect() const;

    int m_nOffsetX = 14;
    int m_nOffsetY = 14;
    CPoint m_point;
    BOOL m_bCreated = FALSE;
    UINT_PTR m_nTimer = 0;
    BOOL m_bPinned = FALSE;
    CString m_title;
    CString m_text;
    CRect m_textArea;
    int m_nWidth = kTipMinWidth;
    int m_nHeight = 0;
    std::unique_ptr<CFont> m_pTitleFont;
    std::unique_ptr<CFont> m_pTextFont;
    std::unique_ptr<CZqDataTipEdit> m_pText;
    DWORD m_dwFlags = 0;
    CMapWordToPtr m_buttons{10};
};

// The tip, made on first use; one whose window is gone is made again (null when no window
// can be made).
CZqDataTip* GetDataTip();
// The tip on the screen now, or null.
CZqDataTip* GetShownDataTip();
// close TRUE hides the tip and gives null; otherwise a request to the tip (see the flags),
// kept inside the window given (the desktop for none). A keyed request (kTipKeyedText) with
// no text takes the text of the window given (a control) from DialogTip.cfg under its
// parent's "Open DataTip" key; a control not listed there is added with its caption and shows
// nothing, as does one whose text is its caption; null when the parent gives no key.
CZqDataTip* ShowDataTip(int x, int y, const CString& title, const CString& text, DWORD flags, CWnd* window,
                        BOOL close);
CZqDataTip* ShowKeyedDataTip(int x, int y, const CString& title, const CString& text, DWORD flags, CWnd* window);
// The DialogTip.cfg text of a control (empty for none); an empty title becomes its caption.
CString ReadControlTipText(CWnd* pControl, CString& title);
// The look of the tip; any argument may be null and keeps the current value. The colours
// are kept as addresses, so a later change of a pointed-to colour shows at the next paint.
void SetDataTipStyle(CFont* textFont, CFont* titleFont, const COLORREF* textBackColor, const COLORREF* textColor,
                     const COLORREF* titleBackColor, const COLORREF* titleColor);
// Most text lines shown before a scroll bar (default 8); the rest-before-show delay in ms
// (default 800; 0 keeps the current delay).
void SetDataTipMaxLines(int lines);
void SetDataTipDelay(int milliseconds);
int GetDataTipMaxLines();
int GetDataTipDelay();
// TRUE while the tip's keyboard and mouse hooks are installed: whenever a tip lives.
BOOL IsDataTipHooked();
