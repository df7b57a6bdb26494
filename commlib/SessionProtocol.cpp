#include "commlib/SessionProtocol.h"

#include "commlib/ExSession.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/LoginProof.h"
#include "commlib/PacketCompression.h"
#include "commlib/PacketForms.h"
#include "shared/market/RunLog.h"

#include <cstdio>
#include <string>

namespace {

const char kBadLoginAnswer[] = "发现错误的登录应答信息";
const char kBadFrameLength[] = "收到的数据包长度错误";
const char kBadCompressed[] = "收到的压缩数据包无法解压";
const char kBadCookieAnswer[] = "收到的验证应答长度错误";

std::string PacketLogFileName()
{
    std::string profile = GetLibraryProfile();
    if (profile.empty())
        return std::string();
    char name[MAX_PATH] = "";
    GetPrivateProfileStringA("行情站点信息", "写通信文件", "", name, sizeof name, profile.c_str());
    return name;
}

} // namespace

SessionProtocol::SessionProtocol(CExSession& session)
    : s_(session), framer_(*this), settings_(LoadLoginSettings(GetLibraryProfile().c_str()))
{
}

void SessionProtocol::Reset()
{
    framer_.Reset();
    cookieState_ = 0;
}

bool SessionProtocol::Closed() const
{
    return s_.DataSocket() == nullptr;
}

void SessionProtocol::Fail(const char* text)
{
    s_.NotifyFailed(1, text);
    s_.CloseConnection();
}

void SessionProtocol::SendFirstPacket()
{
    std::vector<uint8_t> p = BuildFirstPacket(s_.User(), s_.Password());
    s_.SendOwn(p.data(), static_cast<int>(p.size()));
}

void SessionProtocol::StartLoginExchange()
{
    if (s_.SessionFlags() & kFlagAnonymous) {
        std::vector<uint8_t> q = BuildAnonymousQuery(settings_.anonymousSn, settings_.anonymousPw);
        s_.SendUnframed(q.data(), static_cast<int>(q.size()));
        return;
    }
    StartLogin();
}

void SessionProtocol::StartLogin()
{
    if (GetExternalConnectSwitch() && cookieState_ == 0) {
        // The connection's extra data: that of its ConnectInfo, else that given to the connect.
        const void* extra = s_.Info().extraData;
        int extraLength = s_.Info().extraLength;
        CSession* owner = s_.Owner();
        if ((!extra || extraLength <= 0) && owner) {
            extra = owner->ExtraData();
            extraLength = owner->ExtraLength();
        }
        if (!extra || extraLength <= 0) {
            s_.OnClose();
            return;
        }
        std::vector<uint8_t> c = BuildCookieLoginRequest(settings_.cookieAccount, static_cast<const uint8_t*>(extra),
                                                         static_cast<size_t>(extraLength));
        s_.SendUnframed(c.data(), static_cast<int>(c.size()));
        cookieState_ = 1;
        return;
    }
    cookieState_ = 0;
    int kind = s_.Owner() ? s_.Owner()->ServerKind() : 0;
    std::vector<uint8_t> r =
        BuildLoginRequest(kind, s_.SessionFlags(), s_.User(), MakeLoginProof(s_.Password(), settings_.proofText));
    s_.SendOwn(r.data(), static_cast<int>(r.size()));
}

void SessionProtocol::OnBytes(const uint8_t* block, size_t length)
{
    if (!block || length == 0)
        return;
    if (s_.SessionFlags() & kFlagAnonymous) {
        s_.ReceiveBuffer().Assign(block, length);
        CheckLoginAnswer(block, length);
        return;
    }
    framer_.Feed(block, length);
}

int SessionProtocol::CheckLoginAnswer(const uint8_t* data, size_t length)
{
    if (s_.SessionFlags() & kFlagAnonymous) {
        s_.SetStatus(kStatusLoggedIn);
        s_.NotifyLoggedIn(data, static_cast<int>(length));
        return 1;
    }
    std::vector<uint8_t> answer(data, data + length);
    if (InflatePacket(data, length, answer) == InflateResult::Bad)
        LogBadCompressed(length);  // judged as it came
    LoginAnswerVerdict v = JudgeLoginAnswer(answer.data(), answer.size());
    if (v.kind == LoginAnswerVerdict::Ignored)
        return 1;
    if (v.kind == LoginAnswerVerdict::Refused) {
        Fail(v.hasText ? v.text.c_str() : nullptr);
        return 0;
    }
    if (v.pollMode)
        s_.SetPollFlag(true);
    s_.SetStatus(kStatusLoggedIn);
    s_.ReceiveBuffer().Assign(answer.data(), answer.size());
    if (s_.NotifyLoggedIn(answer.data(), static_cast<int>(answer.size())) == -1) {
        Fail(kBadLoginAnswer);
        return 0;
    }
    return 1;
}

void SessionProtocol::OnFrameStart(uint32_t length)
{
    s_.NotifyTransfer(kCommReceived, kCommBegun, 0, static_cast<int>(length), 0, nullptr);
}

void SessionProtocol::OnFrameBytes()
{
    s_.TouchPollTime();
}

bool SessionProtocol::OnFrame(const uint8_t* packet, size_t length)
{
    if (s_.Status() != kStatusLoggedIn) {
        s_.NotifyTransfer(kCommReceived, kCommComplete, 0, static_cast<int>(length), static_cast<int>(length), packet);
        return CheckLoginAnswer(packet, length) != 0 && !Closed();
    }
    return DeliverLoggedIn(packet, length);
}

bool SessionProtocol::DeliverLoggedIn(const uint8_t* packet, size_t length)
{
    if (s_.CommDataOption() != 0) {
        if (!logFileRead_) {
            logFile_ = PacketLogFileName();
            logFileRead_ = true;
        }
        log_.Write(logFile_, s_.CommDataOption(), false, packet, static_cast<int>(length));
    }
    std::vector<uint8_t> inflated;
    if (s_.SessionFlags() & kFlagInflate) {
        InflateResult r = InflatePacket(packet, length, inflated);
        if (r == InflateResult::Bad)
            LogBadCompressed(length);  // handed on as it came
        if (r == InflateResult::Inflated) {
            packet = inflated.data();
            length = inflated.size();
        }
    }
    if (length == 4 && ReadU16(packet) == kPollType)
        s_.TouchPollTime();
    s_.ReceiveBuffer().Assign(packet, length);
    s_.NotifyTransfer(kCommReceived, kCommComplete, 0, static_cast<int>(length), static_cast<int>(length), packet);
    return !Closed();
}

void SessionProtocol::OnFrameProgress(uint32_t total, uint32_t received)
{
    if (s_.Status() == kStatusLoggedIn)
        s_.NotifyTransfer(kCommReceived, kCommProgressing, 0, static_cast<int>(total), static_cast<int>(received),
                          nullptr);
}

bool SessionProtocol::OnBadLength(uint32_t length)
{
    // The marker counts as data of no frame; the framer scans on for the next one.
    char text[256];
    snprintf(text, sizeof text, "%s: %s %lu", kBadFrameLength, s_.Host().c_str(), static_cast<unsigned long>(length));
    WriteRunLog(text);
    return true;
}

void SessionProtocol::LogBadCompressed(size_t length)
{
    char text[256];
    snprintf(text, sizeof text, "%s: %s %lu", kBadCompressed, s_.Host().c_str(), static_cast<unsigned long>(length));
    WriteRunLog(text);
}

bool SessionProtocol::OnCookieAnswer(const uint8_t* body, size_t length)
{
    OnCookieAnswerBody(body, length);
    return !Closed();
}

void SessionProtocol::OnCookieAnswerBody(const uint8_t* body, size_t length)
{
    if (CookieAnswerAccepted(ParseCookieAnswerBody(body, length))) {
        StartLogin();  // state 1: the normal login request follows
    } else {
        cookieState_ = 0;
    }
}

void SessionProtocol::OnBadCookieAnswer(uint32_t)
{
    cookieState_ = 0;
    Fail(kBadCookieAnswer);
}
