// CDlgWaitProgress: the modeless progress window of long waits (connecting, initialising):
// a caption line, a progress bar and a multi-line text box of what happened so far.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CDlgWaitProgress : public CWnd {
public:
    // The owner's pointer to the window is cleared when the window goes away; the object
    // deletes itself then.
    explicit CDlgWaitProgress(CDlgWaitProgress** ppOwnerPointer);
    ~CDlgWaitProgress() override;

    // The visible pop-up window, owned by pOwner (may be null). FALSE when it cannot be made.
    BOOL CreateWindowFor(CWnd* pOwner);
    // Moves the bar to the fraction (0 to 1, clamped) when the window exists.
    void SetProgress(float fraction);
    // Shows the text in the caption line and appends it with CR LF to the text box.
    void AppendLine(const char* text);
    void SetCaptionLine(const char* text);

    int GetProgressPermille() const;
    CString GetCaptionLine() const;
    CString GetLog() const;

protected:
    void PostNcDestroy() override;

private:
    CDlgWaitProgress** m_ppOwnerPointer;
    HWND m_hCaption = NULL;
    HWND m_hBar = NULL;
    HWND m_hLog = NULL;
};
