// A DLL with its own application object and a window of its own copy of the class
// library, loaded by the class library's tests.
#include "platform/classlib/AsyncSocket.h"  // first: winsock2.h before windows.h
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"

namespace {

// Registered when the DLL is loaded, as the libraries of the system do.
const UINT g_uCommMsg = AfxRegisterWindowMessage("VEL Comm Data");
constexpr UINT kSendToTarget = WM_APP + 5;

int g_nInitCount = 0;
int g_nExitCount = 0;
UINT g_uReceivedId = 0;
LPARAM g_lReceived = 0;

class CTestDllApp : public CWinApp {
public:
    CTestDllApp() : CWinApp("ClasslibTestDll") {}
    BOOL InitInstance() override
    {
        ++g_nInitCount;
        return TRUE;
    }
    int ExitInstance() override
    {
        ++g_nExitCount;
        // Seen by the program after the DLL is gone.
        ::SetEnvironmentVariableA("CLASSLIB_TESTDLL_EXITED", "1");
        return CWinApp::ExitInstance();
    }
};

CTestDllApp theApp;

// The DLL's window: on request it sends the registered message to another window, and it
// answers the registered message itself.
class CDllWnd : public CWnd {
public:
    HWND m_hTarget = NULL;

protected:
    afx_msg LRESULT OnSendToTarget(WPARAM wParam, LPARAM lParam)
    {
        return ::SendMessageA(reinterpret_cast<HWND>(wParam), g_uCommMsg, reinterpret_cast<WPARAM>(m_hWnd), lParam);
    }
    afx_msg LRESULT OnComm(WPARAM, LPARAM lParam)
    {
        g_uReceivedId = GetCurrentMessage()->message;
        g_lReceived = lParam;
        return 77;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDllWnd, CWnd)
    ON_MESSAGE(kSendToTarget, OnSendToTarget)
    ON_REGISTERED_MESSAGE(g_uCommMsg, OnComm)
END_MESSAGE_MAP()

CDllWnd* g_pWnd = nullptr;
CAsyncSocket* g_pSocket = nullptr;

}  // namespace

extern "C" {

// The id of "VEL Comm Data" as this DLL registered it.
__declspec(dllexport) UINT DllCommMessageId() { return g_uCommMsg; }

// Creates the DLL's window; its handle, or null.
__declspec(dllexport) HWND DllCreateWindow()
{
    if (g_pWnd == nullptr) {
        g_pWnd = new CDllWnd;
        if (!g_pWnd->CreateMessageOnly("dll window")) {
            delete g_pWnd;
            g_pWnd = nullptr;
            return NULL;
        }
    }
    return g_pWnd->m_hWnd;
}

__declspec(dllexport) void DllDestroyWindow()
{
    delete g_pWnd;
    g_pWnd = nullptr;
}

// Opens a listening socket of the DLL on 127.0.0.1 (its notices come through the DLL's own
// socket window); TRUE when it listens.
__declspec(dllexport) BOOL DllOpenSocket()
{
    if (g_pSocket == nullptr) {
        g_pSocket = new CAsyncSocket;
        if (!g_pSocket->Create(0, SOCK_STREAM, FD_ACCEPT, "127.0.0.1") || !g_pSocket->Listen()) {
            delete g_pSocket;
            g_pSocket = nullptr;
            return FALSE;
        }
    }
    return TRUE;
}

__declspec(dllexport) void DllCloseSocket()
{
    delete g_pSocket;
    g_pSocket = nullptr;
}

// Makes the DLL's window send "VEL Comm Data" (wParam its own handle) to hTarget;
// returns the target's answer.
__declspec(dllexport) LRESULT DllSendFromWindow(HWND hTarget, LPARAM lParam)
{
    if (g_pWnd == nullptr)
        return -1;
    return g_pWnd->SendMessage(kSendToTarget, reinterpret_cast<WPARAM>(hTarget), lParam);
}

// What the DLL's window last received as "VEL Comm Data".
__declspec(dllexport) UINT DllLastReceivedId() { return g_uReceivedId; }
__declspec(dllexport) LPARAM DllLastReceivedParam() { return g_lReceived; }

// The DLL's application object as the DLL's code sees it.
__declspec(dllexport) CWinApp* DllGetApp() { return AfxGetApp(); }
__declspec(dllexport) int DllInitCount() { return g_nInitCount; }
__declspec(dllexport) int DllExitCount() { return g_nExitCount; }
__declspec(dllexport) const char* DllAppName() { return AfxGetAppName(); }

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved)
{
    return AfxDllMain(hInstance, dwReason, lpReserved);
}

}  // extern "C"
