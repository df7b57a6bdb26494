// The application object: the run loop with idle calls, the PreTranslateMessage chain and
// the catch-all, and the profile calls on a profile file.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"

namespace {

// The message numbers all lie between WM_APP and WM_APP + 99, the range that
// CMainWnd::PreTranslateMessage records. A message missing from its list therefore did not pass
// the filter, rather than being left out by number.
constexpr UINT WM_SWALLOWED = WM_APP + 40;
constexpr UINT WM_THROWS = WM_APP + 41;
constexpr UINT WM_APP_THREAD_MSG = WM_APP + 42;
constexpr UINT WM_FINISH = WM_APP + 43;
constexpr UINT WM_REACHES_CHILD = WM_APP + 44;
constexpr UINT_PTR kSafetyTimer = 99;

// One object of this class, theApp, serves every test here. Its counters and settings carry over
// from test to test, so a test resets them, compares with an earlier value, or puts back what it
// changed.
class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("ClasslibTests") {}
    LONG nIdleCalls = 0;
    int nInitCalls = 0;
    BOOL bInitResult = TRUE;
    HWND hFinishOnIdle = NULL;  // told to end when the queue first runs dry
    std::vector<WPARAM> threadMessages;
    BOOL OnIdle(LONG lCount) override
    {
        ++nIdleCalls;
        if (hFinishOnIdle != NULL) {
            ::PostMessageA(hFinishOnIdle, WM_APP + 43, 0, 0);
            // Cleared after the post, so that later idle calls do not send a second finish message
            // to a window that may be gone.
            hFinishOnIdle = NULL;
        }
        return CWinApp::OnIdle(lCount);
    }
    BOOL InitInstance() override
    {
        ++nInitCalls;
        return bInitResult;
    }
    int ExitInstance() override
    {
        // The base does its own clean-up, but its result is dropped. 23 is returned instead, so a
        // test can tell that the exit code of Run and AfxWinMain really came from here.
        CWinApp::ExitInstance();
        return 23;
    }

protected:
    // A thread message carries no window handle, so no window procedure can receive it. It gets
    // here through the ON_THREAD_MESSAGE entry in the application's own map.
    afx_msg void OnAppThreadMessage(WPARAM wParam, LPARAM) { threadMessages.push_back(wParam); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_THREAD_MESSAGE(WM_APP_THREAD_MSG, OnAppThreadMessage)
END_MESSAGE_MAP()

CTestApp theApp;

// The child notes the messages that were really dispatched to it. Compared with
// CMainWnd::filtered, this shows which ones the parent stopped on the way.
class CChildWnd : public CWnd {
public:
    std::vector<UINT> seen;

protected:
    afx_msg LRESULT OnSwallowed(WPARAM, LPARAM)
    {
        seen.push_back(WM_SWALLOWED);
        return 0;
    }
    afx_msg LRESULT OnReaches(WPARAM, LPARAM)
    {
        seen.push_back(WM_REACHES_CHILD);
        return 0;
    }
    // Nothing in the child catches this. The framework has to log it and keep the loop running for
    // the messages behind it.
    afx_msg LRESULT OnThrows(WPARAM, LPARAM) { throw std::runtime_error("child handler failed"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CChildWnd, CWnd)
    ON_MESSAGE(WM_SWALLOWED, OnSwallowed)
    ON_MESSAGE(WM_REACHES_CHILD, OnReaches)
    ON_MESSAGE(WM_THROWS, OnThrows)
END_MESSAGE_MAP()

// The main window filters its children's messages before they are dispatched.
class CMainWnd : public CWnd {
public:
    std::vector<UINT> filtered;
    bool bSafetyFired = false;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // The range test keeps timer, paint and other system messages out, whose number and order
        // would vary from run to run.
        if (pMsg->message >= WM_APP && pMsg->message < WM_APP + 100)
            filtered.push_back(pMsg->message);
        // TRUE means the message is dealt with and is not dispatched, so CChildWnd::OnSwallowed is
        // not called for a posted WM_SWALLOWED.
        return pMsg->message == WM_SWALLOWED;
    }

protected:
    afx_msg LRESULT OnFinish(WPARAM, LPARAM)
    {
        // Ending the main window is what ends the loop; no quit message is posted by hand.
        DestroyWindow();
        return 0;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        bSafetyFired = true;  // the loop did not end as it should: end it anyway
        DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainWnd, CWnd)
    ON_MESSAGE(WM_FINISH, OnFinish)
    ON_WM_TIMER()
END_MESSAGE_MAP()

std::vector<std::string> g_logLines;
// The hook is a plain function without a context argument, so the lines go to a global. The text
// is copied, because the pointer need not outlive the call.
void RecordLogLine(LPCSTR, int, LPCSTR lpszDescription) { g_logLines.push_back(lpszDescription); }

TEST(WinApp, ApplicationObjectOfTheModule)
{
    EXPECT_EQ(&theApp, AfxGetApp());
    EXPECT_STREQ("ClasslibTests", AfxGetAppName());
    EXPECT_EQ(&theApp, AfxGetThread());  // on the application's thread
    EXPECT_EQ(AfxGetModuleInstance(), AfxGetInstanceHandle());
    EXPECT_EQ(&theApp, AfxGetModuleState()->m_pCurrentWinApp);
}

TEST(WinApp, WinMainRunsInitInstanceThenTheLoop)
{
    char cmdLine[] = "-debug";
    theApp.nInitCalls = 0;
    // No main window: the loop ends at once with ExitInstance's code.
    EXPECT_EQ(23, AfxWinMain(::GetModuleHandleA(NULL), NULL, cmdLine, SW_HIDE));
    EXPECT_EQ(1, theApp.nInitCalls);
    EXPECT_STREQ("classlib_tests", theApp.m_pszExeName);
    // Addresses are compared, not text: the application must hold the very pointer that it was
    // given.
    EXPECT_EQ(cmdLine, theApp.m_lpCmdLine);
    EXPECT_EQ(::GetModuleHandleA(NULL), theApp.m_hInstance);
    ASSERT_NE(nullptr, theApp.m_pszProfileName);
    EXPECT_STREQ("ClasslibTests", theApp.m_pszAppName);  // the name given to the constructor stays

    // InitInstance is still called, so the count goes to 2, and the result still comes from
    // ExitInstance.
    theApp.bInitResult = FALSE;  // a failed start skips the loop
    EXPECT_EQ(23, AfxWinMain(::GetModuleHandleA(NULL), NULL, cmdLine, SW_HIDE));
    EXPECT_EQ(2, theApp.nInitCalls);
    // Put back for the later tests, which share theApp.
    theApp.bInitResult = TRUE;
}

TEST(WinApp, RunLoopFiltersDispatchesSurvivesAndEnds)
{
    CMainWnd main;
    ASSERT_TRUE(main.CreateEx(0, NULL, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL));
    CChildWnd child;
    // Having main as parent is what puts main into the filter chain for the child's messages.
    ASSERT_TRUE(child.Create(NULL, "child", WS_VISIBLE, CRect(0, 0, 50, 50), &main, 1));
    theApp.m_pMainWnd = &main;
    // Should the loop fail to end, OnTimer destroys the window after 10 seconds, so the test fails
    // through bSafetyFired instead of hanging.
    main.SetTimer(kSafetyTimer, 10000);
    g_logLines.clear();
    AFX_EXCEPTION_LOG_HOOK old = AfxSetExceptionLogHook(RecordLogLine);

    // These must be posted. A sent message goes straight to the window procedure and would bypass
    // the loop and with it PreTranslateMessage.
    child.PostMessage(WM_SWALLOWED);
    child.PostMessage(WM_THROWS);
    // Queued behind the throwing message, so its arrival proves that the loop went on after the
    // exception.
    child.PostMessage(WM_REACHES_CHILD);
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP_THREAD_MSG, 5, 0);
    // The finish message is posted only once the queue has run dry, so the messages above are
    // handled before the window goes.
    theApp.hFinishOnIdle = main.m_hWnd;  // WM_FINISH comes from the idle call
    const LONG nIdleBefore = theApp.nIdleCalls;
    const int nResult = theApp.Run();
    // Put back before the checks, since a failed ASSERT leaves the function at once.
    AfxSetExceptionLogHook(old);

    EXPECT_EQ(23, nResult);
    EXPECT_FALSE(main.bSafetyFired);
    EXPECT_EQ(nullptr, theApp.m_pMainWnd);  // cleared when the main window ended
    EXPECT_EQ(nullptr, main.m_hWnd);
    EXPECT_GT(theApp.nIdleCalls, nIdleBefore);
    ASSERT_EQ(1u, theApp.threadMessages.size());
    EXPECT_EQ(5u, theApp.threadMessages[0]);
    // The chain: the child's messages passed the main window first; the swallowed one
    // never reached the child.
    ASSERT_EQ(1u, child.seen.size());
    EXPECT_EQ(WM_REACHES_CHILD, child.seen[0]);
    // WM_FINISH is listed because the main window's own messages pass its filter as well.
    // WM_APP_THREAD_MSG is in the recorded range but absent, as it belongs to no window.
    const std::vector<UINT> expected = {WM_SWALLOWED, WM_THROWS, WM_REACHES_CHILD, WM_FINISH};
    EXPECT_EQ(expected, main.filtered);
    ASSERT_EQ(1u, g_logLines.size());
    EXPECT_NE(std::string::npos, g_logLines[0].find("child handler failed"));
}

// The profile calls on a file of their own.
class WinAppProfile : public ::testing::Test {
protected:
    // The process id in the folder name keeps test programs that run at the same time off each
    // other's file.
    void SetUp() override
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        char name[64];
        std::snprintf(name, sizeof(name), "classlib-profile-%lu", ::GetCurrentProcessId());
        folder = std::string(temp) + name;
        ::CreateDirectoryA(folder.c_str(), NULL);
        // A full path is needed: the Windows profile functions look for a bare file name in the
        // Windows directory.
        path = folder + "\\Pelto.UIstate";
        savedName = theApp.m_pszProfileName;
        // The copy comes from the C heap because TearDown releases it with free.
        theApp.m_pszProfileName = _strdup(path.c_str());
    }
    void TearDown() override
    {
        // This frees whatever name is set now, which need not be the one from SetUp:
        // ProfileNameIsSetOnlyOnce replaces it. The file is deleted before the folder, since only
        // an empty folder can be removed.
        std::free(const_cast<char*>(theApp.m_pszProfileName));
        theApp.m_pszProfileName = savedName;
        ::DeleteFileA(path.c_str());
        ::RemoveDirectoryA(folder.c_str());
    }
    // Read in binary mode, so the tests see the bytes exactly as stored. A file that cannot be
    // opened gives an empty string.
    std::string FileText() const
    {
        std::string text;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            return text;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
            text.append(buf, n);
        std::fclose(f);
        return text;
    }
    std::string folder;
    std::string path;
    LPCSTR savedName = nullptr;
};

TEST_F(WinAppProfile, ValuesRoundTripThroughTheFile)
{
    // Nothing has been written yet, so the caller's default must come back even though there is no
    // file.
    EXPECT_EQ(17u, theApp.GetProfileInt("设置", "缺少", 17));
    EXPECT_STREQ("缺省", theApp.GetProfileString("设置", "缺少", "缺省"));
    EXPECT_STREQ("", theApp.GetProfileString("设置", "缺少"));

    ASSERT_TRUE(theApp.WriteProfileInt("设置", "数目", -42));
    ASSERT_TRUE(theApp.WriteProfileString("设置", "名称", "行情"));
    // The zero byte in the middle shows that the length counts, not a terminator.
    BYTE bytes[] = {0x01, 0xFF, 0x00, 0xF4};
    ASSERT_TRUE(theApp.WriteProfileBinary("设置", "数据", bytes, sizeof(bytes)));

    // The read returns UINT, so -42 comes back as the same 32 bits, 4294967254.
    EXPECT_EQ(static_cast<UINT>(-42), theApp.GetProfileInt("设置", "数目", 0));
    EXPECT_STREQ("行情", theApp.GetProfileString("设置", "名称"));
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(theApp.GetProfileBinary("设置", "数据", &pData, &nBytes));
    ASSERT_EQ(4u, nBytes);
    EXPECT_EQ(0, std::memcmp(pData, bytes, 4));
    // The buffer was allocated for the caller, who must release it with delete[].
    delete[] pData;

    // The bytes of the file: GBK text, two letters per byte (low nibble first).
    const std::string text = FileText();
    EXPECT_NE(std::string::npos, text.find("[设置]")) << text;
    EXPECT_NE(std::string::npos, text.find("数目=-42"));
    EXPECT_NE(std::string::npos, text.find("名称=行情"));
    // 0x01 has low nibble 1 (B) and high nibble 0 (A), giving BA. 0xFF gives PP, 0x00 gives AA,
    // and 0xF4 gives E for 4 and then P for 15.
    EXPECT_NE(std::string::npos, text.find("数据=BAPPAAEP"));

    ASSERT_TRUE(theApp.WriteProfileString("设置", "名称", NULL));  // deletes the entry
    EXPECT_STREQ("无", theApp.GetProfileString("设置", "名称", "无"));
    ASSERT_TRUE(theApp.WriteProfileString("设置", NULL, NULL));  // deletes the section
    EXPECT_EQ(0u, theApp.GetProfileInt("设置", "数目", 0));
}

TEST_F(WinAppProfile, LongValuesAreReadWhole)
{
    std::string value(5000, 'x');
    // A different letter at every seventh place makes a lost or repeated block show up, which a
    // run of equal letters could hide.
    for (size_t i = 0; i < value.size(); i += 7)
        value[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(theApp.WriteProfileString("s", "long", value.c_str()));
    EXPECT_STREQ(value.c_str(), theApp.GetProfileString("s", "long"));

    // 3000 bytes become 6000 letters in the file. As 7 is odd, i * 7 runs through all 256 byte
    // values.
    std::vector<BYTE> bytes(3000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7);
    ASSERT_TRUE(theApp.WriteProfileBinary("s", "blob", bytes.data(), static_cast<UINT>(bytes.size())));
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(theApp.GetProfileBinary("s", "blob", &pData, &nBytes));
    ASSERT_EQ(bytes.size(), nBytes);
    EXPECT_EQ(0, std::memcmp(pData, bytes.data(), nBytes));
    delete[] pData;
}

TEST_F(WinAppProfile, MalformedBinaryValuesAreRefused)
{
    // In turn: empty, two odd lengths, lower case, Q just past the last letter P, a space, @ just
    // before A, and a long text whose only bad letter is the last.
    const char* cases[] = {"", "A", "BAP", "ba", "BAQA", "BA PP", "@A", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAZ"};
    for (const char* value : cases) {
        // Written past the application object, as WriteProfileBinary would not produce such texts.
        ASSERT_TRUE(::WritePrivateProfileStringA("b", "v", value, path.c_str()));
        // Start values that no refusal should leave behind: both outputs must be reset, or a
        // caller might free a stray pointer.
        LPBYTE pData = reinterpret_cast<LPBYTE>(1);
        UINT nBytes = 99;
        EXPECT_FALSE(theApp.GetProfileBinary("b", "v", &pData, &nBytes)) << value;
        EXPECT_EQ(nullptr, pData);
        EXPECT_EQ(0u, nBytes);
    }
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    EXPECT_FALSE(theApp.GetProfileBinary("b", "missing", &pData, &nBytes));
    EXPECT_FALSE(theApp.GetProfileBinary("b", "v", nullptr, &nBytes));
}

// Random and mutated letter texts: the decoder never reads past its text, and what it
// accepts encodes back to the same letters.
TEST(WinAppProfileFuzz, RandomBinaryTextsNeverCrashTheDecoder)
{
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(20261216);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop@[`{ 0123456789=;\x81\xfe";
    for (int round = 0; round < 5000; ++round) {
        // 0 is among the lengths, and odd lengths are too.
        const int n = static_cast<int>(rng() % 48);
        // Exactly n bytes on the heap, so that a read past the end is caught.
        std::vector<char> text(static_cast<size_t>(n));
        for (char& c : text) {
            // Three in four characters are valid, so that short texts of even length are often
            // accepted and both branches get exercised.
            c = rng() % 4 != 0 ? static_cast<char>('A' + rng() % 16)  // mostly valid letters
                               : alphabet[rng() % (sizeof(alphabet) - 1)];
        }
        LPBYTE pData = nullptr;
        UINT nBytes = 0;
        if (CWinApp::DecodeProfileBinary(text.data(), n, &pData, &nBytes)) {
            ASSERT_NE(nullptr, pData);
            // Two letters make one byte. For an odd n the text built below would be one letter
            // short and the comparison would fail.
            ASSERT_EQ(static_cast<UINT>(n / 2), nBytes);
            std::string back;
            for (UINT i = 0; i < nBytes; ++i) {
                back += static_cast<char>('A' + (pData[i] & 0x0F));
                back += static_cast<char>('A' + (pData[i] >> 4));
            }
            EXPECT_EQ(std::string(text.begin(), text.end()), back);
            delete[] pData;
        } else {
            EXPECT_EQ(nullptr, pData);
            EXPECT_EQ(0u, nBytes);
        }
    }
}

TEST_F(WinAppProfile, ProfileNameIsSetOnlyOnce)
{
    LPCSTR mine = theApp.m_pszProfileName;
    EXPECT_FALSE(theApp.SetProfileNameOnce("Other.ini"));
    EXPECT_EQ(mine, theApp.m_pszProfileName);

    // Brings theApp back to having no name. The fixture's copy is freed here because the pointer
    // to it is about to be lost.
    std::free(const_cast<char*>(theApp.m_pszProfileName));
    theApp.m_pszProfileName = nullptr;
    // An empty name is refused without using up the single chance, so the next call still
    // succeeds.
    EXPECT_FALSE(theApp.SetProfileNameOnce(""));
    // TearDown will pass the stored pointer to free, so SetProfileNameOnce has to store a copy
    // from the C heap, not the caller's pointer.
    EXPECT_TRUE(theApp.SetProfileNameOnce(path.c_str()));
    EXPECT_STREQ(path.c_str(), theApp.m_pszProfileName);
    EXPECT_FALSE(theApp.SetProfileNameOnce("Other.ini"));
    EXPECT_STREQ(path.c_str(), theApp.m_pszProfileName);
}

}  // namespace
