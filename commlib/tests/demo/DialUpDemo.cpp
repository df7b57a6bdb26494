// The dial-up dialogs side by side for a person to look at: the dial prompt and a dialling
// dialog whose (pretend) dial-up library reports progress now and then. Nothing is dialled.
#include <winsock2.h>
#include <windows.h>
#include "commlib/DialLoginDlg.h"
#include "commlib/DialProgressDlg.h"

namespace {

RASDIALFUNC g_notify = nullptr;

DWORD WINAPI PretendDial(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID notifier, LPHRASCONN link)
{
    g_notify = reinterpret_cast<RASDIALFUNC>(notifier);
    *link = reinterpret_cast<HRASCONN>(1);
    return 0;
}

DWORD WINAPI PretendHangUp(HRASCONN) { return 0; }

void CALLBACK Progress(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(NULL, id);
    if (g_notify != nullptr)
        g_notify(WM_RASDIALEVENT, RASCS_PortOpened, 0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    RASDIALPARAMSA params = {};
    params.dwSize = sizeof params;
    lstrcpyA(params.szEntryName, "宽带连接");
    lstrcpyA(params.szUserName, "user01");
    lstrcpyA(params.szPassword, "********");
    CDialLoginDlg prompt(&params, nullptr);
    prompt.m_nSavePassword = 1;
    prompt.Create(IDD_DIAL_LOGIN);
    prompt.SetWindowPos(NULL, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    prompt.ShowWindow(SW_SHOWNA);

    DialUpApi api = {};
    api.dial = PretendDial;
    api.hangUp = PretendHangUp;
    HRASCONN link = nullptr;
    CDialProgressDlg dialling(&link, params, nullptr, api);
    dialling.Create(IDD_DIAL_PROGRESS);
    dialling.SetWindowPos(NULL, 400, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialling.ShowWindow(SW_SHOWNA);
    ::SetTimer(NULL, 0, 1500, Progress);

    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
