// The SOCKS and CONNECT hand-shake of a session, run on its receive events with a limit on
// the proxy's silence.
#include "commlib/ExSession.h"

#include <lmcons.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include "commlib/DeferredSessionWork.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/ProxyHandshake.h"

namespace {

constexpr int kDefaultAnswerSeconds = 20;

struct HandshakeTimers
{
    std::mutex lock;
    std::map<UINT_PTR, CExSession*> sessions;
};

HandshakeTimers& Timers()
{
    static HandshakeTimers t;
    return t;
}

void CALLBACK OnHandshakeTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    CExSession* session = nullptr;
    {
        std::lock_guard<std::mutex> guard(Timers().lock);
        auto it = Timers().sessions.find(id);
        if (it != Timers().sessions.end())
            session = it->second;
    }
    if (!session) {
        KillTimer(nullptr, id);
        return;
    }
    session->OnHandshakeTimeout();
}

std::string WindowsUserName()
{
    char name[80] = "";
    DWORD size = sizeof name;
    if (!GetUserNameA(name, &size))
        return std::string();
    return name;
}

// Kind 5: the library resolves the server's name itself.
bool ResolveIpv4(const std::string& host, uint8_t out[4])
{
    if (ParseDottedAddress(host, out))
        return true;
    hostent* h = gethostbyname(host.c_str());
    if (!h || h->h_addrtype != AF_INET || h->h_length != 4 || !h->h_addr_list || !h->h_addr_list[0])
        return false;
    memcpy(out, h->h_addr_list[0], 4);
    return true;
}

} // namespace

void CExSession::StartHandshake()
{
    if (proxy_->user.empty())
        proxy_->user = WindowsUserName();
    std::string serverHost = host_;
    if (proxy_->kind == kProxySocks4Resolved) {
        uint8_t address[4];
        if (ResolveIpv4(host_, address)) {
            char dotted[16];
            snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
            serverHost = dotted;
        }
    }
    handshake_ = std::make_unique<ProxyHandshake>(*proxy_, serverHost, static_cast<uint16_t>(port_),
                                                  proxy_->kind == kProxySocks4Resolved ? std::string() : proxy_->user);
    std::vector<uint8_t> first = handshake_->FirstRequest();
    StartHandshakeTimer();
    SendUnframed(first.data(), static_cast<int>(first.size()));
}

void CExSession::OnHandshakeBytes(const uint8_t* block, int length)
{
    ProxyHandshake::Step step = handshake_->Feed(block, static_cast<size_t>(length));
    if (step == ProxyHandshake::Step::NeedMore)
        return;
    if (step == ProxyHandshake::Step::Send) {
        std::vector<uint8_t> next = handshake_->Outgoing();
        if (handshake_->OutgoingSecret())
            SendSecretUnframed(next.data(), static_cast<int>(next.size()));
        else
            SendUnframed(next.data(), static_cast<int>(next.size()));
        return;
    }
    if (step == ProxyHandshake::Step::Refused) {
        std::string text = handshake_->RefusalText();
        RefuseByProxy(text.c_str());
        return;
    }
    // Granted: from here on an ordinary framed connection.
    std::vector<uint8_t> rest = handshake_->Rest();
    EndHandshake();
    DropProxy();
    StartLoginStep();
    if (closePending_) {
        if (CanClose())
            Close();
        return;
    }
    if (!rest.empty() && socket_ && owner_)
        OnBytesReceived(rest.data(), static_cast<int>(rest.size()));
}

void CExSession::RefuseByProxy(const char* text)
{
    EndHandshake();
    DropProxy();
    if (flags_ & kFlagPullMode)
        AnnouncePullText(text);
    status_ = kStatusIdle;
    NotifyFailed(1, text);
    closePending_ = true;
    if (CanClose())
        Close();
    else
        ScheduleSessionWork(owner_);
}

void CExSession::OnHandshakeTimeout()
{
    if (IsBusy())
        return;  // the next tick tries again
    StopHandshakeTimer();
    if (!handshake_)
        return;
    RefuseByProxy(ProxyHandshake::kSocks5FailedText);
}

void CExSession::EndHandshake()
{
    StopHandshakeTimer();
    handshake_.reset();
}

void CExSession::StartHandshakeTimer()
{
    StopHandshakeTimer();
    int seconds = ReadLibraryProfileInt("行情站点信息", "代理应答超时", kDefaultAnswerSeconds);
    if (seconds <= 0 || seconds > 600)
        seconds = kDefaultAnswerSeconds;
    UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000u, OnHandshakeTimer);
    if (!id)
        return;
    std::lock_guard<std::mutex> guard(Timers().lock);
    Timers().sessions[id] = this;
    handshakeTimer_ = id;
}

void CExSession::StopHandshakeTimer()
{
    if (!handshakeTimer_)
        return;
    KillTimer(nullptr, handshakeTimer_);
    std::lock_guard<std::mutex> guard(Timers().lock);
    Timers().sessions.erase(handshakeTimer_);
    handshakeTimer_ = 0;
}
