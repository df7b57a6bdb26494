// A DLL with its own copy of the class library: its registered messages have the program's
// values, its windows talk to the program's windows, and its application object is its own.
#include <gtest/gtest.h>
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"

namespace {

class CCommWnd : public CWnd {
public:
    UINT uReceivedId = 0;
    WPARAM wSender = 0;
    LPARAM lReceived = 0;

protected:
    afx_msg LRESULT OnComm(WPARAM wParam, LPARAM lParam)
    {
        uReceivedId = GetCurrentMessage()->message;
        wSender = wParam;
        lReceived = lParam;
        return 55;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommWnd, CWnd)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnComm)
END_MESSAGE_MAP()

template <typename F>
F Export(HMODULE hModule, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(hModule, name)));
}

TEST(DllModule, RegisteredMessageCrossesBetweenTheModulesWindows)
{
    HMODULE hDll = ::LoadLibraryA("classlib_testdll.dll");
    ASSERT_NE(nullptr, hDll) << "error " << ::GetLastError();
    auto commId = Export<UINT (*)()>(hDll, "DllCommMessageId");
    auto createWindow = Export<HWND (*)()>(hDll, "DllCreateWindow");
    auto destroyWindow = Export<void (*)()>(hDll, "DllDestroyWindow");
    auto sendFromWindow = Export<LRESULT (*)(HWND, LPARAM)>(hDll, "DllSendFromWindow");
    auto lastId = Export<UINT (*)()>(hDll, "DllLastReceivedId");
    auto lastParam = Export<LPARAM (*)()>(hDll, "DllLastReceivedParam");
    auto getApp = Export<CWinApp* (*)()>(hDll, "DllGetApp");
    auto initCount = Export<int (*)()>(hDll, "DllInitCount");
    auto appName = Export<const char* (*)()>(hDll, "DllAppName");
    ASSERT_TRUE(commId && createWindow && destroyWindow && sendFromWindow && lastId && lastParam && getApp &&
                initCount && appName);

    const UINT uProgramId = AfxRegisterWindowMessage("VEL Comm Data");
    ASSERT_NE(0u, uProgramId);
    EXPECT_EQ(uProgramId, commId());

    CCommWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    HWND hDllWnd = createWindow();
    ASSERT_NE(nullptr, hDllWnd);
    // The DLL's window belongs to the DLL's handle map, not to the program's.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hDllWnd));

    EXPECT_EQ(55, sendFromWindow(wnd.m_hWnd, 0x5A5A));
    EXPECT_EQ(uProgramId, wnd.uReceivedId);
    EXPECT_EQ(reinterpret_cast<WPARAM>(hDllWnd), wnd.wSender);
    EXPECT_EQ(0x5A5A, wnd.lReceived);

    EXPECT_EQ(77, ::SendMessageA(hDllWnd, uProgramId, reinterpret_cast<WPARAM>(wnd.m_hWnd), 0x1234));
    EXPECT_EQ(uProgramId, lastId());
    EXPECT_EQ(0x1234, lastParam());

    // Two application objects that do not collide.
    ASSERT_NE(nullptr, getApp());
    EXPECT_NE(static_cast<CWinApp*>(getApp()), AfxGetApp());
    EXPECT_STREQ("ClasslibTestDll", appName());
    EXPECT_EQ(1, initCount());
    EXPECT_STREQ("ClasslibTests", AfxGetAppName());

    destroyWindow();
    EXPECT_FALSE(::IsWindow(hDllWnd));
    ::SetEnvironmentVariableA("CLASSLIB_TESTDLL_EXITED", NULL);
    ASSERT_TRUE(::FreeLibrary(hDll));
    char exited[8] = "";
    ::GetEnvironmentVariableA("CLASSLIB_TESTDLL_EXITED", exited, sizeof(exited));
    EXPECT_STREQ("1", exited);  // the DLL's ExitInstance ran at unload
    wnd.DestroyWindow();
}

}  // namespace

namespace {

// Message-only windows of a class that were made by the given module.
int CountModuleWindows(const char* pszClass, HMODULE hModule)
{
    int n = 0;
    for (HWND h = ::FindWindowExA(HWND_MESSAGE, NULL, pszClass, NULL); h != NULL;
         h = ::FindWindowExA(HWND_MESSAGE, h, pszClass, NULL)) {
        if (reinterpret_cast<HMODULE>(::GetWindowLongPtrA(h, GWLP_HINSTANCE)) == hModule)
            ++n;
    }
    return n;
}

TEST(DllModule, UnloadsAfterItsWindowsAndSocketsAndLeavesNothingOfItsCodeBehind)
{
    HMODULE hDll = ::LoadLibraryA("classlib_testdll.dll");
    ASSERT_NE(nullptr, hDll) << "error " << ::GetLastError();
    auto createWindow = Export<HWND (*)()>(hDll, "DllCreateWindow");
    auto destroyWindow = Export<void (*)()>(hDll, "DllDestroyWindow");
    auto openSocket = Export<BOOL (*)()>(hDll, "DllOpenSocket");
    auto closeSocket = Export<void (*)()>(hDll, "DllCloseSocket");
    ASSERT_TRUE(createWindow && destroyWindow && openSocket && closeSocket);

    ASSERT_NE(nullptr, createWindow());
    ASSERT_TRUE(openSocket());
    EXPECT_EQ(1, CountModuleWindows("ZqSocketNotify", hDll));
    destroyWindow();
    closeSocket();

    ASSERT_TRUE(::FreeLibrary(hDll));
    // Nothing pins the module: it is really gone.
    EXPECT_EQ(nullptr, ::GetModuleHandleA("classlib_testdll.dll"));
    // No window or class is left whose procedure was in the unloaded code.
    EXPECT_EQ(0, CountModuleWindows("ZqSocketNotify", hDll));
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    EXPECT_FALSE(::GetClassInfoExA(hDll, "ZqSocketNotify", &wc));
}

}  // namespace
