#include "platform/classlib/AsyncSocket.h"  // first: winsock2.h before windows.h
#include "platform/classlib/WinApp.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "platform/classlib/Dialog.h"
#include "platform/classlib/DocManager.h"
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_pApp = nullptr;
AFX_MODULE_STATE g_moduleState = {nullptr, nullptr, nullptr};

// Longest profile value read (the profile functions cut longer ones silently).
constexpr DWORD kMaxProfileValue = 16u * 1024u * 1024u;

LPSTR DupText(LPCSTR text) { return text != nullptr ? ::_strdup(text) : nullptr; }

void FreeText(LPCSTR& text)
{
    std::free(const_cast<LPSTR>(text));
    text = nullptr;
}

}  // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_hInstance(NULL), m_hPrevInstance(NULL), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(DupText(lpszAppName)), m_pszExeName(nullptr), m_pszProfileName(nullptr),
      m_pszRegistryKey(nullptr)
{
    m_bAutoDelete = FALSE;  // a global object
    m_hThread = ::GetCurrentThread();
    m_nThreadID = ::GetCurrentThreadId();
    g_pApp = this;
    g_moduleState.m_pCurrentWinApp = this;
    g_moduleState.m_hCurrentInstanceHandle = AfxGetModuleInstance();
}

CWinApp::~CWinApp()
{
    delete m_pDocManager;
    m_pDocManager = nullptr;
    FreeText(m_pszAppName);
    FreeText(m_pszExeName);
    FreeText(m_pszProfileName);
    FreeText(m_pszRegistryKey);
    if (g_pApp == this)
        g_pApp = nullptr;
    if (g_moduleState.m_pCurrentWinApp == this) {
        g_moduleState.m_pCurrentWinApp = nullptr;
        g_moduleState.m_lpszCurrentAppName = nullptr;
    }
}

void CWinApp::SetCurrentHandles(HINSTANCE hInstance)
{
    m_hInstance = hInstance;
    m_hThread = ::GetCurrentThread();
    m_nThreadID = ::GetCurrentThreadId();
    g_moduleState.m_hCurrentInstanceHandle = hInstance;
    char path[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(hInstance, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        path[0] = '\0';
    char* name = std::strrchr(path, '\\');
    name = name != nullptr ? name + 1 : path;
    char* dot = std::strrchr(name, '.');
    if (dot != nullptr)
        *dot = '\0';
    if (m_pszExeName == nullptr)
        m_pszExeName = DupText(name);
    if (m_pszAppName == nullptr)
        m_pszAppName = DupText(name);
    if (m_pszProfileName == nullptr && name[0] != '\0') {
        std::string ini = std::string(name) + ".INI";
        m_pszProfileName = DupText(ini.c_str());
    }
    g_moduleState.m_lpszCurrentAppName = m_pszAppName;
}

BOOL CWinApp::SetProfileNameOnce(LPCSTR lpszProfileName)
{
    if (lpszProfileName == nullptr || lpszProfileName[0] == '\0')
        return FALSE;
    if (m_pszProfileName != nullptr && m_pszProfileName[0] != '\0') {
        // Only the default "<exe name>.INI" may still be replaced.
        if (m_pszExeName == nullptr)
            return FALSE;
        const std::string def = std::string(m_pszExeName) + ".INI";
        if (_stricmp(def.c_str(), m_pszProfileName) != 0)
            return FALSE;
    }
    FreeText(m_pszProfileName);
    m_pszProfileName = DupText(lpszProfileName);
    return TRUE;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinApp::Run()
{
    if (m_pMainWnd == nullptr)
        ::PostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

LPCSTR CWinApp::ProfileFile()
{
    if (m_pszProfileName == nullptr)
        SetCurrentHandles(m_hInstance != NULL ? m_hInstance : AfxGetModuleInstance());
    return m_pszProfileName != nullptr ? m_pszProfileName : "";
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, ProfileFile());
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, ProfileFile());
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    const LPCSTR file = ProfileFile();
    const LPCSTR def = lpszDefault != nullptr ? lpszDefault : "";
    // The profile functions cut a value to the buffer without saying so: grow until it fits.
    for (DWORD size = 512;; size *= 4) {
        std::vector<char> buffer(size);
        const DWORD n = ::GetPrivateProfileStringA(lpszSection, lpszEntry, def, buffer.data(), size, file);
        if (n < size - 2 || size >= kMaxProfileValue)
            return CString(buffer.data(), static_cast<int>(n < size ? n : size - 1));
    }
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, ProfileFile());
}

BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    if (ppData == nullptr || pBytes == nullptr)
        return FALSE;
    const CString text = GetProfileString(lpszSection, lpszEntry, NULL);
    return DecodeProfileBinary(text, text.GetLength(), ppData, pBytes);
}

BOOL CWinApp::DecodeProfileBinary(LPCSTR pszText, int nChars, LPBYTE* ppData, UINT* pBytes)
{
    if (ppData == nullptr || pBytes == nullptr)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    if (pszText == nullptr || nChars <= 0 || nChars % 2 != 0)
        return FALSE;
    const UINT nBytes = static_cast<UINT>(nChars / 2);
    LPBYTE pData = new BYTE[nBytes];
    for (UINT i = 0; i < nBytes; ++i) {
        const int lo = pszText[2 * i] - 'A';
        const int hi = pszText[2 * i + 1] - 'A';
        if (lo < 0 || lo > 15 || hi < 0 || hi > 15) {
            delete[] pData;
            return FALSE;
        }
        pData[i] = static_cast<BYTE>(lo | (hi << 4));
    }
    *ppData = pData;
    *pBytes = nBytes;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    if (pData == nullptr && nBytes != 0)
        return FALSE;
    std::string text(static_cast<size_t>(nBytes) * 2, 'A');
    for (UINT i = 0; i < nBytes; ++i) {
        text[2 * i] = static_cast<char>('A' + (pData[i] & 0x0F));
        text[2 * i + 1] = static_cast<char>('A' + ((pData[i] >> 4) & 0x0F));
    }
    return WriteProfileString(lpszSection, lpszEntry, text.c_str());
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(m_hInstance ? m_hInstance : AfxGetModuleInstance(), MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(NULL, lpszIconName); }

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorA(m_hInstance ? m_hInstance : AfxGetModuleInstance(), MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(NULL, lpszCursorName); }

CWinApp* AfxGetApp() { return g_pApp; }

HINSTANCE AfxGetInstanceHandle()
{
    if (g_pApp != nullptr && g_pApp->m_hInstance != NULL)
        return g_pApp->m_hInstance;
    return AfxGetModuleInstance();
}

LPCSTR AfxGetAppName() { return g_pApp != nullptr ? g_pApp->m_pszAppName : nullptr; }

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT)
{
    // The box belongs to what the user works in: this thread's active window, or, while
    // another program holds the activation (or it sits on a disabled owner), the modal dialog
    // that runs here, so that the dialog waits behind its box.
    HWND hOwner = ::GetActiveWindow();
    if (hOwner == NULL || !::IsWindowEnabled(hOwner)) {
        if (HWND hModal = AfxGetModalWindow())
            hOwner = hModal;
    }
    if (hOwner == NULL) {
        CWnd* pMain = AfxGetMainWnd();
        hOwner = pMain != nullptr ? pMain->m_hWnd : NULL;
    }
    LPCSTR caption = AfxGetAppName();
    return ::MessageBoxA(hOwner, lpszText != nullptr ? lpszText : "", caption != nullptr ? caption : "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return FALSE;
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    pApp->SetCurrentHandles(hInstance);
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow))
        return -1;
    BOOL bStarted = FALSE;
    try {
        bStarted = pApp->InitApplication() && pApp->InitInstance();
    } catch (...) {
        AfxLogCurrentException(__FILE__, __LINE__, "CWinApp::InitInstance");
        bStarted = FALSE;
    }
    if (bStarted)
        return pApp->Run();
    int nResult = -1;
    try {
        if (pApp->m_pMainWnd != nullptr)
            pApp->m_pMainWnd->DestroyWindow();
        nResult = pApp->ExitInstance();
    } catch (...) {
        AfxLogCurrentException(__FILE__, __LINE__, "CWinApp::ExitInstance");
    }
    return nResult;
}

BOOL AfxDllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved)
{
    CWinApp* pApp = AfxGetApp();
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (pApp == nullptr)
            return TRUE;
        pApp->SetCurrentHandles(hInstance);
        try {
            return pApp->InitInstance();
        } catch (...) {
            AfxLogCurrentException(__FILE__, __LINE__, "CWinApp::InitInstance");
            return FALSE;
        }
    }
    if (dwReason == DLL_PROCESS_DETACH && pApp != nullptr) {
        try {
            pApp->ExitInstance();
        } catch (...) {
            AfxLogCurrentException(__FILE__, __LINE__, "CWinApp::ExitInstance");
        }
    }
    if (dwReason == DLL_PROCESS_DETACH && lpReserved == NULL) {
        // Unloaded by FreeLibrary while the process goes on: windows and classes of this
        // module left behind would call into code that is gone.
        AfxSocketModuleTerm();
        CWnd::FreeThreadTempMap();
        AfxUnregisterModuleClasses();
    }
    return TRUE;
}

AFX_MODULE_STATE* AfxGetModuleState() { return &g_moduleState; }
AFX_MODULE_STATE* AfxGetStaticModuleState() { return &g_moduleState; }
