// CZqDataTip: the one hint window of the process, a small pop-up with a title band and
// text. Dialogs show their context help in it. This is its plain form: it shows the text
// at once where asked, in the style the display settings set, and stays until it is
// closed or shown again.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

// Request flags of ShowDataTip.
constexpr DWORD kTipKeyedText = 0x40000;    // text from DialogTip.cfg for the control given
constexpr DWORD kTipShowPinned = 0x1000000; // show at once and pinned

class CZqDataTip : public CWnd {
public:
    CZqDataTip();
    ~CZqDataTip() override;

    BOOL Create(CWnd* pArea, DWORD flags);
    // Shows title and text with the top-left corner at the screen point, kept inside the
    // area window (the desktop for none).
    void ShowAt(int x, int y, const CString& title, const CString& text, CWnd* pArea, DWORD flags);
    void Hide();

    const CString& GetTitle() const { return m_title; }
    const CString& GetText() const { return m_text; }
    BOOL IsPinned() const { return m_bPinned; }

protected:
    afx_msg void OnPaint();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CString m_title;
    CString m_text;
    BOOL m_bPinned = FALSE;
};

// TRUE while the keyboard hook that hides the tip on a key is installed: whenever a tip lives.
BOOL IsDataTipKeyboardHooked();
// The tip, made on first use (null when its window cannot be made).
CZqDataTip* GetDataTip();
// close TRUE hides the tip and gives null; otherwise shows title and text at (x, y) and
// returns the tip. A keyed request (kTipKeyedText) with no text takes the text of the window
// given (a control) from DialogTip.cfg under its parent's "Open DataTip" key; a control not
// listed there is added with its caption and shows nothing (null), as does one whose text is
// its caption.
CZqDataTip* ShowDataTip(int x, int y, const CString& title, const CString& text, DWORD flags, CWnd* window,
                        BOOL close);
CZqDataTip* ShowKeyedDataTip(int x, int y, const CString& title, const CString& text, DWORD flags, CWnd* window);
// The DialogTip.cfg text of a control (empty for none); an empty title becomes its caption.
CString ReadControlTipText(CWnd* pControl, CString& title);
