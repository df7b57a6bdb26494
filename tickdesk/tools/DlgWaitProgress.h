// CDlgWaitProgress: "请等待...", the modeless window beside a long job: a status line, a
// progress bar, a stop button and, on request, a log of detail lines. Its owner keeps the only
// pointer to it; the window clears that pointer and deletes itself when it is destroyed. What
// the stop button does depends on the job (the stop mode).
#pragma once
#include <atomic>
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/skin/GradientProgressBar.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelStatic.h"
#include "tickdesk/tools/WaitProgressSink.h"

constexpr UINT kWaitProgressDialog = 102;
constexpr UINT kWaitProgressStatus = 1003;
constexpr UINT kWaitProgressBar = 1000;
constexpr UINT kWaitProgressCancelId = IDCANCEL;  // "停止(&S)", shown as "关闭"
constexpr UINT kWaitProgressDetails = 10321;
constexpr UINT kWaitProgressLog = 10320;

// Stop modes.
constexpr int kWaitProgressConnectMode = 1;   // the frame's connection: stop connects again (30256)
constexpr int kWaitProgressInitMode = 2;      // the initialisation transfer, as 1
constexpr int kWaitProgressCalcMode = 3;      // a library calculation: its stop is acknowledged
constexpr int kWaitProgressDownloadMode = 4;  // a job under JobContinueFlag: asks, then clears it
constexpr int kWaitProgressCarefulCalcMode = 6;  // as 3 after a warning, unless finished
constexpr UINT kReconnectAfterStop = 30256;

class CDlgWaitProgress : public CVelBaseDialog, public CWaitProgressSink {
public:
    // The questions of modes 4 and 6 (owner window, text, caption, type) -> the button; tests.
    using StopQuestion = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
    static StopQuestion SetStopQuestion(StopQuestion question);  // null: the message box
    // The calculation's stop acknowledgement of modes 3 and 6; tests record it.
    using CalcStopper = void (*)();
    static CalcStopper SetCalcStopper(CalcStopper stopper);  // null: RequestCalcStop

    // Creates the window at once, visible; a null parent makes the main window the parent.
    // *ppOwner holds the dialog until its window is destroyed.
    CDlgWaitProgress(CDlgWaitProgress** ppOwner, CWnd* pParent, BYTE bShowDetails = 0);
    // The object alone: its caller makes the window (a bare child of a host in checks that
    // make hundreds of them).
    explicit CDlgWaitProgress(CDlgWaitProgress** ppOwner);
    ~CDlgWaitProgress() override;

    // The bar's fraction (0 to 1). From another thread the fraction is posted to the window and
    // applied there, so the caller never waits; 0 without a window.
    int SetProgress(float fraction);
    void ShowStopButton(BOOL bShow);
    // The status line becomes the text, and the text with CR LF joins the log, scrolled to it.
    void AddDetailText(CString text);
    // The owner's own status line.
    void SetCaptionLine(const char* text);
    BOOL OnProgress(unsigned done, unsigned total, BOOL reset, CString message) override;
    // The window goes once this thread is idle, without the stop action.
    void CloseLater();
    // Shows a hidden window (a job that starts again).
    void ShowAnimated();

    int m_nStopMode = kWaitProgressConnectMode;
    int m_bFinished = 0;
    int m_bShowDetails = 0;
    int m_bCanStop = 1;
    int m_bClosed = 0;

    // What the window shows (tests and owners).
    int GetProgressPermille() const;
    CString GetCaptionLine() const;
    CString GetLog() const;
    bool IsCollapsed() const;

    void OnDetails();
    void OnStop();

    DECLARE_MESSAGE_MAP()

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;
    afx_msg LRESULT OnPostedProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseLater(WPARAM wParam, LPARAM lParam);

private:
    bool OnWindowThread() const;
    void DestroyIfWindow();
    void SetBottom(int bottom);

    CVelStatic m_status;
    CGradientProgressBar m_bar;
    // A worker's newest fraction (its bits) and whether a post to apply it is on its way.
    std::atomic<uint32_t> m_postedFraction{0};
    std::atomic<bool> m_postPending{false};
};
