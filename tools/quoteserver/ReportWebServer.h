// The report web service of the loopback server: an HTTP port of its own on 127.0.0.1 that
// answers the "/YCPJ/" paths of the client's defaults: report and announcement lists for the
// demo codes, and the report and attachment bodies, each with its Content-Length. A control
// line can make the next answer a redirect or leave out its length.
#pragma once
#include <winsock2.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ReportWebServer {
public:
    ReportWebServer() = default;
    ~ReportWebServer();
    ReportWebServer(const ReportWebServer&) = delete;
    ReportWebServer& operator=(const ReportWebServer&) = delete;

    bool Start(uint16_t port, std::string& error);
    void Stop();
    uint16_t Port() const { return m_port; }
    // "redirect" or "nolength" for the next answer; the reply of the control line.
    std::string RunControl(const std::string& words);
    std::function<void(const std::string&)> log;

    // The answer to one request line's path (tests read it without a socket).
    static std::string AnswerFor(const std::string& method, const std::string& path, int mode);
    enum Mode { kNormal = 0, kRedirect = 1, kNoLength = 2 };

private:
    void Serve();
    SOCKET m_listen = INVALID_SOCKET;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_nextMode{kNormal};
    bool m_started = false;  // WSAStartup done, WSACleanup owed
};
