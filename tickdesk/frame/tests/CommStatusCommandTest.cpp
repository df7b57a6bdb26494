// 30143, the communication status window: through the real Linkwire.dll it opens once and logs
// the quotes channel's connect and login in black; without a library on channel 1 the frame
// says the connection is gone.
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"

#include <richedit.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/tests/ForeignProcess.h"

namespace {

std::vector<HWND> StatusWindows()
{
    std::vector<HWND> found;
    ::EnumWindows([](HWND window, LPARAM data) -> BOOL {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        char caption[32] = {};
        ::GetWindowTextA(window, caption, sizeof caption);
        if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) && lstrcmpA(caption, "通信状态") == 0)
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string LogText(HWND window)
{
    HWND log = ::GetDlgItem(window, 11006);
    std::vector<char> text(200000);
    GETTEXTEX get = {};
    get.cb = static_cast<DWORD>(text.size());
    get.flags = GT_DEFAULT;
    get.codepage = CP_ACP;
    const LRESULT n = ::SendMessageA(log, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    return std::string(text.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

// The colour of the character at a text position of the log.
COLORREF ColourAt(HWND window, LONG at)
{
    HWND log = ::GetDlgItem(window, 11006);
    CHARRANGE range = {at, at + 1};
    ::SendMessageA(log, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    ::SendMessageA(log, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format.crTextColor;
}

class BoxFrame : public CZqChildFrame {
public:
    int FrameMessageBox(LPCSTR text, LPCSTR caption, UINT type) override
    {
        boxes.push_back(std::string(text) + "|" + caption + "|" + std::to_string(type & MB_ICONMASK));
        return IDOK;
    }
    std::vector<std::string> boxes;
};

class CommStatusCommand : public loopback::Fixture {
protected:
    CommStatusCommand() : loopback::Fixture("行情-回环", 0x0001) {}
};

TEST_F(CommStatusCommand, OpensOnceAndLogsTheConnectAndLoginInBlack)
{
    ASSERT_TRUE(StatusWindows().empty());
    ::SendMessageA(frame->GetSafeHwnd(), WM_COMMAND, 30143, 0);
    ASSERT_EQ(StatusWindows().size(), 1u) << "code 5 opened the window";
    ::SendMessageA(frame->GetSafeHwnd(), WM_COMMAND, 30143, 0);
    ASSERT_EQ(StatusWindows().size(), 1u) << "a second request shows the one window";
    HWND window = StatusWindows().front();

    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return LogText(window).find("连接成功") != std::string::npos; }))
        << LogText(window);
    const std::string text = LogText(window);
    const std::string port = std::to_string(server.Port());
    const std::string connecting = "开始连接(股票) 127.0.0.1 : " + port;
    const std::string loggedIn = "连接成功(股票 127.0.0.1 : " + port + ")";
    const size_t at = text.find(connecting);
    ASSERT_NE(at, std::string::npos) << text;
    ASSERT_NE(text.find(loggedIn), std::string::npos) << text;
    EXPECT_LT(at, text.find(loggedIn));
    EXPECT_EQ(text.find("alice"), std::string::npos);
    // Positions of the rich edit count one character for each line break and GBK character.
    const std::wstring wide = [&] {
        std::wstring w(text.size(), L'\0');
        w.resize(static_cast<size_t>(::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                           &w[0], static_cast<int>(w.size()))));
        return w;
    }();
    std::wstring wideConnecting(connecting.size(), L'\0');
    wideConnecting.resize(static_cast<size_t>(::MultiByteToWideChar(
        CP_ACP, 0, connecting.data(), static_cast<int>(connecting.size()), &wideConnecting[0],
        static_cast<int>(wideConnecting.size()))));
    std::wstring flat;
    for (size_t i = 0; i < wide.size(); ++i)
        if (!(wide[i] == L'\n' && i > 0 && wide[i - 1] == L'\r'))
            flat += wide[i];
    const size_t wideAt = flat.find(wideConnecting);
    ASSERT_NE(wideAt, std::wstring::npos);
    EXPECT_EQ(ColourAt(window, static_cast<LONG>(wideAt)), RGB(0, 0, 0));


    // The login batch goes out as composites: a red start line with the breakdown.
    ASSERT_TRUE(WaitForQuotesBatch());
    ASSERT_TRUE(Pump([&] { return LogText(window).find("发送完成") != std::string::npos; })) << LogText(window);
    const std::string traffic = LogText(window);
    const size_t composite = traffic.find("发送开始\t(");
    ASSERT_NE(composite, std::string::npos) << traffic;
    EXPECT_NE(traffic.find("\"组合请求包\" -- 子请求个数:"), std::string::npos) << traffic;
    EXPECT_NE(traffic.find("\t\t\t01.("), std::string::npos) << traffic;
    EXPECT_NE(traffic.find("接收开始"), std::string::npos) << traffic;
    char count[16] = {};
    ::GetDlgItemTextA(window, 11007, count, sizeof count);
    EXPECT_GT(std::atoi(count), 0) << "sent packets counted";

    // Stopped: not even the connection lines.
    ::SendDlgItemMessageA(window, 11016, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(11016, BN_CLICKED), 0);
    const std::string stopped = LogText(window);
    GetCommDataManager().GetCommConnection(kChannelQuotes)->Disconnect();
    Pump([] { return false; }, 300);
    EXPECT_EQ(LogText(window), stopped);

    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(StatusWindows().empty()) << "关闭 closes it";
}

TEST_F(CommStatusCommand, WithoutALibraryOnChannelOneTheFrameSaysTheConnectionIsGone)
{
    GetCommDataManager().CloseAllChannels();
    auto* boxFrame = new BoxFrame;
    ASSERT_TRUE(boxFrame->Create(NULL, "status", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                                 World().main));
    ::SendMessageA(boxFrame->GetSafeHwnd(), WM_COMMAND, 30143, 0);
    EXPECT_EQ(boxFrame->boxes, (std::vector<std::string>{"与服务器的连接已断开|提示|" + std::to_string(MB_ICONWARNING)}));
    EXPECT_TRUE(StatusWindows().empty());
    boxFrame->DestroyWindow();
}

// A notice from another process carries an address of that process: nothing is read.
TEST_F(CommStatusCommand, ANoticeFromAnotherProcessIsNotRead)
{
    ::SendMessageA(frame->GetSafeHwnd(), WM_COMMAND, 30143, 0);
    ASSERT_EQ(StatusWindows().size(), 1u);
    HWND window = StatusWindows().front();
    const std::string before = LogText(window);
    EXPECT_EQ(foreign::Run("CommStatusForeign.*", window, 1), 0);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(LogText(window), before);
    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
}

// The helper process's side (acts only when the parent names the window).
TEST(CommStatusForeign, SendsABogusNotice)
{
    HWND target = foreign::Target();
    if (!target)
        return;
    DWORD_PTR answer = 0;
    EXPECT_NE(::SendMessageTimeoutA(target, ::RegisterWindowMessageA("VEL Comm Data"), 0, 0x12345678,
                                    SMTO_ABORTIFHUNG, 10000, &answer),
              0);
    EXPECT_NE(::SendMessageTimeoutA(target, ::RegisterWindowMessageA("VEL Comm Data"), 0x10, 0x7FFF0000,
                                    SMTO_ABORTIFHUNG, 10000, &answer),
              0);
}

}  // namespace
