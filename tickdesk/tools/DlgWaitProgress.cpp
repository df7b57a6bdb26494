#include "tickdesk/tools/DlgWaitProgress.h"
#include <cmath>
#include <cstring>
#include "chartlib/indicators/FormulaCalc.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/WinApp.h"
#include "shared/skin/ControlSkinner.h"
#include "tickdesk/tools/JobContinueFlag.h"
#include "tickdesk/tools/ToolFrameServices.h"

BEGIN_MESSAGE_MAP(CDlgWaitProgress, CVelBaseDialog)
    ON_COMMAND(kWaitProgressDetails, OnDetails)
    ON_MESSAGE(WM_APP + 0x146, OnPostedProgress)
    ON_MESSAGE(WM_APP + 0x147, OnCloseLater)
END_MESSAGE_MAP()

namespace {

constexpr UINT kPostedProgress = WM_APP + 0x146;
constexpr UINT kCloseLater = WM_APP + 0x147;

int AskInBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) { return ::MessageBoxA(owner, text, caption, type); }
CDlgWaitProgress::StopQuestion g_question = &AskInBox;
CDlgWaitProgress::CalcStopper g_calcStopper = &RequestCalcStop;

CString WindowText(HWND hWnd)
{
    CString text;
    const int length = hWnd != NULL ? ::GetWindowTextLengthA(hWnd) : 0;
    if (length > 0) {
        ::GetWindowTextA(hWnd, text.GetBuffer(length + 1), length + 1);
        text.ReleaseBuffer();
    }
    return text;
}

CRect ScreenRect(HWND hWnd)
{
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    return rect;
}

}  // namespace

CDlgWaitProgress::StopQuestion CDlgWaitProgress::SetStopQuestion(StopQuestion question)
{
    const StopQuestion previous = g_question;
    g_question = question != nullptr ? question : &AskInBox;
    return previous;
}

CDlgWaitProgress::CalcStopper CDlgWaitProgress::SetCalcStopper(CalcStopper stopper)
{
    const CalcStopper previous = g_calcStopper;
    g_calcStopper = stopper != nullptr ? stopper : &RequestCalcStop;
    return previous;
}

CDlgWaitProgress::CDlgWaitProgress(CDlgWaitProgress** ppOwner, CWnd* pParent, BYTE bShowDetails)
    : CVelBaseDialog(kWaitProgressDialog, pParent != nullptr ? pParent : AfxGetMainWnd(), ppOwner),
      m_bShowDetails(static_cast<signed char>(bShowDetails))
{
    if (ppOwner != nullptr)
        *ppOwner = this;  // the base class clears it when the window goes
    Create(kWaitProgressDialog, m_pParentWnd);
}

CDlgWaitProgress::CDlgWaitProgress(CDlgWaitProgress** ppOwner) : CVelBaseDialog(kWaitProgressDialog, nullptr, ppOwner)
{
    if (ppOwner != nullptr)
        *ppOwner = this;
}

CDlgWaitProgress::~CDlgWaitProgress()
{
    // Whatever the mode: no job runs on for a window that is gone.
    JobContinueFlag = 0;
    if (m_ppOwnerRef != nullptr && *m_ppOwnerRef == this)
        *m_ppOwnerRef = nullptr;
}

void CDlgWaitProgress::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_SkinControl(pDX, kWaitProgressStatus, m_status);
    DDX_SkinControl(pDX, kWaitProgressBar, m_bar);
}

BOOL CDlgWaitProgress::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND details = ::GetDlgItem(m_hWnd, kWaitProgressDetails);
    if (details != NULL)
        ::ShowWindow(details, m_bShowDetails != 0 ? SW_SHOW : SW_HIDE);
    SetDlgItemText(kWaitProgressCancelId, "关闭");
    if (details != NULL)
        SetBottom(ScreenRect(details).bottom + 10);  // the log stays below, hidden
    return TRUE;
}

void CDlgWaitProgress::SetBottom(int bottom)
{
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CDlgWaitProgress::IsCollapsed() const
{
    const HWND log = ::GetDlgItem(m_hWnd, kWaitProgressLog);
    return log != NULL && ScreenRect(m_hWnd).bottom < ScreenRect(log).bottom;
}

void CDlgWaitProgress::OnDetails()
{
    const HWND log = ::GetDlgItem(m_hWnd, kWaitProgressLog);
    if (log == NULL)
        return;
    const CRect edit = ScreenRect(log);
    SetBottom(IsCollapsed() ? edit.bottom + 5 : edit.top - 5);
}

bool CDlgWaitProgress::OnWindowThread() const
{
    return m_hWnd != NULL && ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId();
}

int CDlgWaitProgress::SetProgress(float fraction)
{
    if (m_bar.GetSafeHwnd() == NULL || !::IsWindow(m_bar.GetSafeHwnd()))
        return 0;
    if (!OnWindowThread()) {
        // A worker never waits for the application thread, which may be waiting for it: the
        // newest fraction is kept and one post at a time carries it over.
        uint32_t bits = 0;
        std::memcpy(&bits, &fraction, sizeof bits);
        m_postedFraction.store(bits);
        if (m_postPending.exchange(true))
            return 1;
        if (::PostMessageA(m_hWnd, kPostedProgress, 0, 0))
            return 1;
        m_postPending.store(false);
        return 0;
    }
    const float clamped = std::isnan(fraction) ? 0.0f : fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
    return m_bar.SetPosition(clamped);
}

LRESULT CDlgWaitProgress::OnPostedProgress(WPARAM, LPARAM)
{
    m_postPending.store(false);
    const uint32_t bits = m_postedFraction.load();
    float fraction = 0.0f;
    std::memcpy(&fraction, &bits, sizeof fraction);
    return SetProgress(fraction);
}

void CDlgWaitProgress::ShowStopButton(BOOL bShow)
{
    m_bCanStop = bShow;
    if (const HWND button = ::GetDlgItem(m_hWnd, kWaitProgressCancelId))
        ::ShowWindow(button, bShow ? SW_SHOW : SW_HIDE);
}

void CDlgWaitProgress::SetCaptionLine(const char* text)
{
    if (m_status.GetSafeHwnd() != NULL)
        m_status.SetWindowText(text != nullptr ? text : "");
}

void CDlgWaitProgress::AddDetailText(CString text)
{
    SetCaptionLine(text);
    const HWND log = m_hWnd != NULL ? ::GetDlgItem(m_hWnd, kWaitProgressLog) : NULL;
    if (log == NULL || !::IsWindow(log))
        return;
    text += "\r\n";
    const int end = ::GetWindowTextLengthA(log);
    ::SendMessageA(log, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
    ::SendMessageA(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.GetString()));
    const LRESULT lines = ::SendMessageA(log, EM_GETLINECOUNT, 0, 0);
    ::SendMessageA(log, EM_LINESCROLL, 0, lines - 1);
}

BOOL CDlgWaitProgress::OnProgress(unsigned done, unsigned total, BOOL reset, CString message)
{
    if (!message.IsEmpty())
        AddDetailText(message);
    if (reset)
        SetProgress(0.0f);
    else if (total > 0)
        SetProgress(static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
    return m_bClosed == 0 ? TRUE : FALSE;
}

void CDlgWaitProgress::DestroyIfWindow()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CDlgWaitProgress::OnCancel() { OnStop(); }

void CDlgWaitProgress::OnStop()
{
    if (m_bCanStop == 0)
        return;
    switch (m_nStopMode) {
    case kWaitProgressDownloadMode:
        if (JobContinueFlag.load() != 0) {
            CWnd* pMain = AfxGetMainWnd();
            if (g_question(pMain != nullptr ? pMain->GetSafeHwnd() : NULL, "当前正在处理，是否终止？", "提示：",
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
                return;
            JobContinueFlag = 0;
        }
        DestroyIfWindow();
        return;
    case kWaitProgressCarefulCalcMode:
        if (m_bFinished == 0 &&
            g_question(m_hWnd, "这将导致计算结果不完整甚至错误!\n确实要停止吗?", "提示", MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        [[fallthrough]];
    case kWaitProgressCalcMode:
        g_calcStopper();
        DestroyIfWindow();
        return;
    default:
        DestroyIfWindow();
        GetToolFrameServices().RunFrameCommand(kReconnectAfterStop);
        return;
    }
}

void CDlgWaitProgress::CloseLater()
{
    if (m_hWnd == NULL || !::PostMessageA(m_hWnd, kCloseLater, 0, 0))
        DestroyIfWindow();
}

LRESULT CDlgWaitProgress::OnCloseLater(WPARAM, LPARAM)
{
    DestroyIfWindow();
    return 0;
}

void CDlgWaitProgress::ShowAnimated()
{
    if (m_hWnd != NULL && !::IsWindowVisible(m_hWnd))
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
}

void CDlgWaitProgress::PostNcDestroy()
{
    m_bClosed = 1;
    if (m_nStopMode == kWaitProgressDownloadMode && JobContinueFlag.load() != 0)
        JobContinueFlag = 0;
    if (m_ppOwnerRef != nullptr && *m_ppOwnerRef == this) {
        CVelBaseDialog::PostNcDestroy();  // clears the owner's variable, deletes this
        return;
    }
    OnDestroyed();
    delete this;
}

int CDlgWaitProgress::GetProgressPermille() const
{
    return m_bar.GetSafeHwnd() != NULL ? static_cast<int>(std::lround(m_bar.GetPosition() * 1000.0f)) : 0;
}

CString CDlgWaitProgress::GetCaptionLine() const { return WindowText(m_status.GetSafeHwnd()); }

CString CDlgWaitProgress::GetLog() const { return WindowText(m_hWnd != NULL ? ::GetDlgItem(m_hWnd, kWaitProgressLog) : NULL); }
