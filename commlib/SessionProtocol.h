// The stream protocol of one session: the login exchange (first packet, login request, cookie
// login, anonymous query, judging the first answer), the frame reader over the received bytes,
// inflation of compressed answers and the packet log.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commlib/LoginSettings.h"
#include "commlib/PacketLog.h"
#include "commlib/StreamFramer.h"

class CExSession;

class SessionProtocol : public FrameSink
{
public:
    explicit SessionProtocol(CExSession& session);

    // A new connection: no frame, no cookie login in progress.
    void Reset();
    // Flag 0x0001: the first packet 0x0A00 with user and password.
    void SendFirstPacket();
    // After the TCP connection when no raw or test flag decides otherwise: the anonymous
    // query (flag 0x0200) or the login.
    void StartLoginExchange();
    // The login request, or first the cookie login when the library's switch is on.
    void StartLogin();
    // A block read from the socket (no proxy hand-shake pending).
    void OnBytes(const uint8_t* block, size_t length);
    // The first answer of the session; 0 when the session is closing.
    int CheckLoginAnswer(const uint8_t* data, size_t length);
    void OnCookieAnswerBody(const uint8_t* body, size_t length);

    int CookieLoginState() const { return cookieState_; }

    // FrameSink
    void OnFrameStart(uint32_t length) override;
    void OnFrameBytes() override;
    bool OnFrame(const uint8_t* packet, size_t length) override;
    void OnFrameProgress(uint32_t total, uint32_t received) override;
    bool OnBadLength(uint32_t length) override;
    bool CookieAnswerExpected() override { return cookieState_ == 1; }
    bool OnCookieAnswer(const uint8_t* body, size_t length) override;
    void OnBadCookieAnswer(uint32_t length) override;

private:
    bool DeliverLoggedIn(const uint8_t* packet, size_t length);
    // A 0x8001 packet that does not inflate to its stated length: one run-log line.
    void LogBadCompressed(size_t length);
    // Sends the failure notice and closes the session.
    void Fail(const char* text);
    bool Closed() const;

    CExSession& s_;
    StreamFramer framer_;
    PacketLog log_;
    std::string logFile_;  // the configured packet log, read at the first packet logged
    bool logFileRead_ = false;
    LoginSettings settings_;
    int cookieState_ = 0;
};
