// A report web server of the test on 127.0.0.1: answers each connection with the answer
// whose path prefix matches the request line, and keeps every request line. An answer can
// hold back its last bytes until released (for transfers stopped midway) or close early.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace report_test {

struct CannedAnswer {
    std::string head;             // status line and headers, without the blank line
    std::string body;
    size_t holdAfter = std::string::npos;  // bytes of the body sent before waiting for Release
    bool closeAfterHold = false;           // close instead of sending the rest
};

inline CannedAnswer Ok(const std::string& body)
{
    return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close", body};
}

class LoopbackReportServer {
public:
    LoopbackReportServer()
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
        ::listen(m_listen, 8);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackReportServer()
    {
        Release();
        m_stopping = true;
        ::closesocket(m_listen);
        if (m_thread.joinable())
            m_thread.join();
        ::WSACleanup();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    void Answer(const std::string& prefix, const CannedAnswer& answer)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answers[prefix] = answer;
    }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }
    // Lets a held answer go on.
    void Release()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_released = true;
        m_wake.notify_all();
    }
    bool IsHolding() const { return m_holding; }

private:
    void Serve()
    {
        while (!m_stopping) {
            SOCKET s = ::accept(m_listen, nullptr, nullptr);
            if (s == INVALID_SOCKET)
                return;
            // Connections are served one at a time: a peer that connects and says nothing (another
            // program on this machine trying a port it had known) must not keep the tests' out.
            const DWORD quiet = 10000;
            ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&quiet), sizeof quiet);
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const int n = ::recv(s, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, static_cast<size_t>(n));
            }
            if (request.empty()) {
                ::closesocket(s);
                continue;
            }
            const std::string line = request.substr(0, request.find("\r\n"));
            CannedAnswer answer{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close", ""};
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_requests.push_back(line);
                size_t best = 0;
                for (const auto& [prefix, canned] : m_answers) {
                    const size_t space = line.find(' ');
                    const std::string path = space == std::string::npos ? line : line.substr(space + 1);
                    if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= best) {
                        best = prefix.size();
                        answer = canned;
                    }
                }
            }
            const std::string head = answer.head + "\r\n\r\n";
            ::send(s, head.data(), static_cast<int>(head.size()), 0);
            if (answer.holdAfter < answer.body.size()) {
                ::send(s, answer.body.data(), static_cast<int>(answer.holdAfter), 0);
                m_holding = true;
                std::unique_lock<std::mutex> guard(m_lock);
                m_wake.wait(guard, [this] { return m_released; });
                m_holding = false;
                if (!answer.closeAfterHold)
                    ::send(s, answer.body.data() + answer.holdAfter,
                           static_cast<int>(answer.body.size() - answer.holdAfter), 0);
            } else {
                ::send(s, answer.body.data(), static_cast<int>(answer.body.size()), 0);
            }
            ::shutdown(s, SD_SEND);
            ::closesocket(s);
        }
    }
    SOCKET m_listen = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::map<std::string, CannedAnswer> m_answers;
    std::vector<std::string> m_requests;
    bool m_released = false;
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_stopping{false};
};

}  // namespace report_test
