// CColorStatic: a label with its own text colour, background and font that can blink (its
// text or its background, on a timer its owner starts) and open a web or mail link when
// clicked.
#pragma once
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelStatic.h"

class CColorStatic : public CVelStatic {
public:
    enum BlinkMode { kNoBlink = 0, kTextBlink = 1, kColorBlink = 2 };

    CColorStatic();

    CColorStatic& SetLabelColorAndRedraw(COLORREF crText);
    void SetBackColor(COLORREF crBack);
    void SetBlinkBackColor(COLORREF crBlink);
    void SetLink(BOOL bEnable);
    void SetLinkCursor(HCURSOR hCursor) { m_hLinkCursor = hCursor; }
    // Empty: the label's own text.
    void SetLinkTarget(LPCSTR lpszTarget) { m_target = lpszTarget != nullptr ? lpszTarget : ""; }
    void SetBlinkMode(int nMode) { m_nBlinkMode = nMode; }
    void SetBlinkText(LPCSTR lpszText) { m_blinkText = lpszText != nullptr ? lpszText : ""; }
    COLORREF GetLabelColor() const { return m_crText; }
    BOOL GetBlinkPhase() const { return m_bBlinkOn; }

    // What a click opens; the default runs the shell's "open" verb.
    using LinkOpener = void (*)(const char* text);
    static LinkOpener SetLinkOpener(LinkOpener opener);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crText;
    CBrush m_brBack;
    CBrush m_brBlink;
    LOGFONTA m_logFont{};
    CFont m_font;
    CString m_blinkText;
    BOOL m_bBlinkOn = FALSE;
    BOOL m_bLink = TRUE;
    int m_nBlinkMode = kNoBlink;
    HCURSOR m_hLinkCursor = NULL;
    CString m_target;
};
