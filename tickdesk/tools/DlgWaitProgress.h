// CDlgWaitProgress: the modeless progress window of long waits (connecting, initialising,
// data jobs): a caption line, a progress bar and a multi-line text box of what happened so
// far. In the download mode a cancel button lets the user stop the running data job.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

// The window's mode of a data job: its cancel button asks to stop, and the job stops
// (JobContinueFlag 0) on a Yes or when the window goes away.
constexpr int kWaitProgressDownloadMode = 4;
// The cancel button of the download mode.
constexpr UINT kWaitProgressCancelId = IDCANCEL;

class CDlgWaitProgress : public CWnd {
public:
    // The stop question of the download mode's cancel button (owner window); true for Yes.
    using StopQuestion = bool (*)(HWND owner);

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

    // Mode 4 is the download mode (a cancel button); other modes have no button.
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    // Shows the window when hidden (an animated show, then a plain one if that did not).
    void ShowAnimated();
    // Tests: replaces the stop question (null restores the message box); the previous one.
    static StopQuestion SetStopQuestion(StopQuestion question);

    int GetProgressPermille() const;
    CString GetCaptionLine() const;
    CString GetLog() const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    CDlgWaitProgress** m_ppOwnerPointer;
    HWND m_hCaption = NULL;
    HWND m_hBar = NULL;
    HWND m_hLog = NULL;
    HWND m_hCancel = NULL;
    int m_nMode = 0;
};
