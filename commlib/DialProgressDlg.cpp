#include "commlib/DialProgressDlg.h"
#include <atomic>
#include <cstring>
#include <raserror.h>
#include "commlib/DialLoginDlg.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/ResourceHandle.h"

namespace {

constexpr UINT kDialIcon = 104;
constexpr UINT kFirstFrameIcon = 100;
constexpr int kLastFrame = 3;
constexpr UINT_PTR kFrameTimer = 1055;
constexpr int IDC_FRAME_PLACE = 1055;
constexpr int IDC_STATUS = 1053;
constexpr int IDC_HIDDEN_BUTTON = 1000;
constexpr UINT IDS_INITIALISING = 120;
constexpr UINT IDS_DIALLING = 122;
constexpr UINT IDS_CHECKING_ACCOUNT = 123;
constexpr UINT IDS_NETWORK_LOGON = 124;
constexpr UINT IDS_DISCONNECTING = 127;

// The notifier reaches the dialog only through its window, from the dial-up library's thread.
std::atomic<HWND> g_runningDial{NULL};

void WINAPI DialNotifier(UINT message, RASCONNSTATE state, DWORD error)
{
    HWND dialog = g_runningDial.load();
    if (message == WM_RASDIALEVENT && dialog != NULL && ::IsWindow(dialog))
        ::PostMessageA(dialog, WM_DIAL_EVENT, static_cast<WPARAM>(state), static_cast<LPARAM>(error));
}

}  // namespace

HWND GetRunningDialWindow()
{
    return g_runningDial.load();
}

BEGIN_MESSAGE_MAP(CDialProgressDlg, CVelBaseDialog)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_DIAL_EVENT, OnDialEvent)
    ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
END_MESSAGE_MAP()

CDialProgressDlg::CDialProgressDlg(HRASCONN* pLink, const RASDIALPARAMSA& params, CWnd* pParent,
                                   const DialUpApi& api)
    : CVelBaseDialog(IDD_DIAL_PROGRESS, pParent), m_pLink(pLink), m_params(params), m_api(api),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kDialIcon)))
{
    m_strEntry = CString(m_params.szEntryName, static_cast<int>(strnlen(m_params.szEntryName, RAS_MaxEntryName + 1)));
    for (int i = 0; i <= kLastFrame; ++i)
        m_frames[i] = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kFirstFrameIcon + i));
}

CDialProgressDlg::~CDialProgressDlg()
{
    SecureZeroMemory(&m_params, sizeof m_params);
}

BOOL CDialProgressDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    CString caption;
    GetWindowText(caption);
    const int at = caption.Find("%s");
    if (at >= 0)
        caption = caption.Left(at) + m_strEntry.Left(79) + caption.Mid(at + 2);
    SetWindowText(caption);
    if (CWnd* hidden = GetDlgItem(IDC_HIDDEN_BUTTON)) {
        hidden->ShowWindow(SW_HIDE);
        hidden->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    SetTimer(kFrameTimer, 500);
    PostMessage(WM_TIMER, kFrameTimer, 0);  // the first frame at once
    g_runningDial.store(m_hWnd);
    // The call returns at once; the progress comes to the notifier.
    *m_pLink = NULL;
    const DWORD error = m_api.dial != nullptr
                            ? m_api.dial(nullptr, nullptr, &m_params, 0, reinterpret_cast<LPVOID>(&DialNotifier), m_pLink)
                            : ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    if (error != 0)
        PostMessage(WM_DIAL_EVENT, static_cast<WPARAM>(-1), static_cast<LPARAM>(error));
    return TRUE;
}

void CDialProgressDlg::ShowStatus(UINT textId)
{
    CString text;
    text.LoadString(textId);
    SetDlgItemText(IDC_STATUS, text);
}

void CDialProgressDlg::HangUp()
{
    if (*m_pLink != NULL) {
        if (m_api.hangUp != nullptr)
            m_api.hangUp(*m_pLink);
        *m_pLink = NULL;
    }
}

void CDialProgressDlg::ShowDialError(const CString& text)
{
    ::MessageBoxA(m_hWnd, text, "拨号网络", MB_OK | MB_ICONWARNING);
}

LRESULT CDialProgressDlg::OnDialEvent(WPARAM wParam, LPARAM lParam)
{
    const DWORD error = static_cast<DWORD>(lParam);
    if (error != 0) {
        ShowStatus(IDS_DISCONNECTING);
        HangUp();
        char text[256] = "";
        if (m_api.getErrorString == nullptr || m_api.getErrorString(error, text, sizeof text) != 0)
            wsprintfA(text, "%lu", static_cast<unsigned long>(error));
        ShowDialError(text);
        OnCancel();
        return 0;
    }
    switch (static_cast<DWORD>(wParam)) {
    case RASCS_OpenPort:
        ShowStatus(IDS_INITIALISING);
        break;
    case RASCS_PortOpened:
        ShowStatus(IDS_DIALLING);
        break;
    case RASCS_Authenticate:
    case RASCS_StartAuthentication:
        ShowStatus(IDS_CHECKING_ACCOUNT);
        break;
    case RASCS_LogonNetwork:
        ShowStatus(IDS_NETWORK_LOGON);
        break;
    case RASCS_Connected:
        m_bConnected = TRUE;
        OnCancel();
        break;
    case RASCS_Disconnected:
        OnCancel();
        break;
    default:
        break;
    }
    return 0;
}

void CDialProgressDlg::OnCancel()
{
    // A half-made link goes with the dialog.
    if (!m_bConnected)
        HangUp();
    CVelBaseDialog::OnCancel();
}

void CDialProgressDlg::OnDestroy()
{
    KillTimer(kFrameTimer);
    HWND self = m_hWnd;
    g_runningDial.compare_exchange_strong(self, NULL);
    CVelBaseDialog::OnDestroy();
}

void CDialProgressDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kFrameTimer) {
        CVelBaseDialog::OnTimer(nIDEvent);
        return;
    }
    // 0, 1, 2, 3, 2, 1, 0, ...
    m_nFrame += m_nStep;
    if (m_nFrame <= 0) {
        m_nFrame = 0;
        m_nStep = 1;
    } else if (m_nFrame >= kLastFrame) {
        m_nFrame = kLastFrame;
        m_nStep = -1;
    }
    DrawFrame();
}

void CDialProgressDlg::DrawFrame()
{
    CWnd* place = GetDlgItem(IDC_FRAME_PLACE);
    if (place == nullptr || m_nFrame < 0 || IsIconic())
        return;
    CRect at;
    place->GetWindowRect(&at);
    ScreenToClient(&at);
    CClientDC dc(this);
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, 32, 32);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const RECT all = {0, 0, 32, 32};
    HBRUSH grey = ::CreateSolidBrush(0xC0C0C0);
    ::FillRect(memory, &all, grey);
    ::DeleteObject(grey);
    if (m_frames[m_nFrame] != NULL)
        ::DrawIcon(memory, 0, 0, m_frames[m_nFrame]);
    ::BitBlt(dc, at.left, at.top, 32, 32, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

void CDialProgressDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        ::DrawIcon(dc, (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
                   (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2, m_hIcon);
        return;
    }
    CVelBaseDialog::OnPaint();
    DrawFrame();
}

LRESULT CDialProgressDlg::OnQueryDragIcon(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hIcon);
}
