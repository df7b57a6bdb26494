// The information side's HTTP download against a server thread of the test on 127.0.0.1:
// what is written and kept for each answer, the request's header bytes, and the progress
// records told to a window.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/infoservice/InfoHttpTransfer.h"
#include "tickdesk/infoservice/OrnReplaceText.h"

namespace {

// Answers one connection with the canned bytes and keeps the request's head.
class OneShotHttpServer {
public:
    explicit OneShotHttpServer(std::string answer) : m_answer(std::move(answer))
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        m_listen = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        int size = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &size);
        m_port = ntohs(addr.sin_port);
        ::listen(m_listen, 1);
        m_thread = std::thread([this] { Serve(); });
    }
    ~OneShotHttpServer()
    {
        ::closesocket(m_listen);  // ends an accept that never came
        if (m_thread.joinable())
            m_thread.join();
        ::WSACleanup();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // The request's head, once the connection ended.
    std::string Request()
    {
        ::closesocket(m_listen);
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

private:
    void Serve()
    {
        SOCKET s = ::accept(m_listen, nullptr, nullptr);
        if (s == INVALID_SOCKET)
            return;
        char buf[4096];
        while (m_request.find("\r\n\r\n") == std::string::npos) {
            const int n = ::recv(s, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            m_request.append(buf, n);
        }
        ::send(s, m_answer.data(), static_cast<int>(m_answer.size()), 0);
        ::shutdown(s, SD_SEND);
        while (::recv(s, buf, sizeof buf, 0) > 0) {
        }
        ::closesocket(s);
    }
    std::string m_answer;
    SOCKET m_listen = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::thread m_thread;
    std::string m_request;
};

std::string TempFile(const char* name)
{
    char base[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, base);
    return std::string(base) + "ornreplace" + std::to_string(::GetCurrentProcessId()) + name;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(OrnReplaceTextGetFromWeb, WritesTheBodyAndKeepsTheTextUpToItsLength)
{
    const std::string file = TempFile("a.txt");
    ::DeleteFileA(file.c_str());
    OneShotHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n0123456789");
    const CString text = COrnReplaceText::GetFromWeb(server.Url("/d?x=1").c_str(), file.c_str(), FALSE, NULL, TRUE);
    EXPECT_STREQ(text, "0123456789");
    EXPECT_EQ(ReadAll(file), "0123456789");
    EXPECT_FALSE(Exists(file + ".part"));
    const std::string request = server.Request();
    // The 40-character header goes as one Accept line (the transfer trims the blanks after its
    // colon); the agent of the session is HttpClient too.
    const std::string port = server.Url("").substr(std::strlen("http://127.0.0.1:"));
    EXPECT_EQ(request, "GET /d?x=1 HTTP/1.1\r\nAccept: */*   User-Agent:HttpClient\r\nHost: 127.0.0.1:" + port +
                           "\r\nUser-Agent: HttpClient\r\n\r\n");
    ::DeleteFileA(file.c_str());
}

TEST(OrnReplaceTextGetFromWeb, ABodyLongerThanItsLengthIsKeptOnlyToTheLength)
{
    const std::string file = TempFile("b.txt");
    OneShotHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n0123456789ABCDE");
    const CString text = COrnReplaceText::GetFromWeb(server.Url("/b").c_str(), file.c_str(), FALSE, NULL, TRUE);
    EXPECT_STREQ(text, "0123456789");
    const std::string written = ReadAll(file);
    // What the transfer hands over is written whole; the kept text stops at the length.
    EXPECT_EQ(written, "0123456789ABCDE");
    ::DeleteFileA(file.c_str());
}

TEST(OrnReplaceTextGetFromWeb, RefusedOrUnmeasuredAnswersGiveNothing)
{
    const struct {
        const char* answer;
        const char* why;
    } cases[] = {
        {"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 2\r\nConnection: close\r\n\r\nxx", "302"},
        {"HTTP/1.1 301 Moved\r\nLocation: /x\r\nContent-Length: 2\r\nConnection: close\r\n\r\nxx", "301"},
        {"HTTP/1.1 401 No\r\nContent-Length: 2\r\nConnection: close\r\n\r\nxx", "401"},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nno length here", "no Content-Length"},
    };
    for (const auto& c : cases) {
        const std::string file = TempFile("c.txt");
        ::DeleteFileA(file.c_str());
        OneShotHttpServer server(c.answer);
        EXPECT_STREQ(COrnReplaceText::GetFromWeb(server.Url("/c").c_str(), file.c_str(), FALSE, NULL, TRUE), "")
            << c.why;
        EXPECT_FALSE(Exists(file)) << c.why;
    }
}

TEST(OrnReplaceTextGetFromWeb, AHugeAnnouncedLengthKeepsOnlyWhatCame)
{
    OneShotHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 4000000000\r\nConnection: close\r\n\r\n"
                             "twenty bytes of body");
    InfoHttpRequest request;
    request.url = server.Url("/huge");
    InfoHttpResult result;
    RunInfoHttpTransfer(request, result);
    EXPECT_EQ(result.contentLength, 4000000000u);
    EXPECT_EQ(result.text, "twenty bytes of body");
    EXPECT_LE(result.text.capacity(), 1u << 16) << "the header's size was allocated";
}

TEST(OrnReplaceTextGetFromWeb, BadAddressesAndFilesGiveNothing)
{
    EXPECT_STREQ(COrnReplaceText::GetFromWeb("h:/x", nullptr, FALSE, NULL, TRUE), "");
    EXPECT_STREQ(COrnReplaceText::GetFromWeb("ftp://127.0.0.1/x", nullptr, FALSE, NULL, TRUE), "");
    EXPECT_STREQ(COrnReplaceText::GetFromWeb("https://127.0.0.1/x", nullptr, FALSE, NULL, TRUE), "");
    OneShotHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    const std::string noFolder = TempFile("\\no\\such\\folder\\x.txt");
    EXPECT_STREQ(COrnReplaceText::GetFromWeb(server.Url("/f").c_str(), noFolder.c_str(), FALSE, NULL, TRUE), "");
}

TEST(OrnReplaceTextGetFromWeb, WithoutTheTextTheResultIsOneAndUrlPrefixIsDropped)
{
    OneShotHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    EXPECT_STREQ(COrnReplaceText::GetFromWeb(("URL: " + server.Url("/u")).c_str(), nullptr, FALSE, NULL, FALSE), "1");
}

// Records the progress records a window is told of.
LRESULT CALLBACK ProgressProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    static std::vector<HttpProgressRecord>* s_records = nullptr;
    if (message == WM_USER)
        s_records = reinterpret_cast<std::vector<HttpProgressRecord>*>(lParam);
    else if (message == GetRegisteredMessageId(kMsgCommData) && wParam == kHttpProgressCode && s_records != nullptr &&
             AcceptRegisteredMessage(hWnd, message, wParam, lParam))
        s_records->push_back(*reinterpret_cast<const HttpProgressRecord*>(lParam));
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST(OrnReplaceTextGetFromWeb, TheProgressWindowHearsTheTotalAndEachBlock)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProgressProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrnProgressTest";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowA("OrnProgressTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    std::vector<HttpProgressRecord> records;
    ::SendMessageA(window, WM_USER, 0, reinterpret_cast<LPARAM>(&records));
    const std::string body(2500, 'z');
    OneShotHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 2500\r\nConnection: close\r\n\r\n" + body);
    const CString text = COrnReplaceText::GetFromWeb(server.Url("/p").c_str(), nullptr, FALSE, window, TRUE);
    EXPECT_EQ(text.GetLength(), 2500);
    ASSERT_GE(records.size(), 4u);  // the total first, then blocks of at most 1023 bytes
    EXPECT_EQ(records.front().total, 2500u);
    EXPECT_EQ(records.front().received, 0u);
    EXPECT_EQ(records.back().received, 2500u);
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_LE(records[i].received - records[i - 1].received, 1023u);
    ::SendMessageA(window, WM_USER, 0, 0);
    ::DestroyWindow(window);
}

}  // namespace
