#include "tickdesk/settings/TransferRelayState.h"
#include <windows.h>
#include <cstring>

namespace {

void CopyField(char* target, size_t size, const char* text)
{
    std::memset(target, 0, size);
    if (text != nullptr)
        std::strncpy(target, text, size - 1);
}

}  // namespace

TransferRelayState::~TransferRelayState() { WipeLogin(); }

bool TransferRelayState::Queue(const void* data, int length, uint16_t option)
{
    if (data == nullptr || length <= 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::lock_guard<std::mutex> hold(m_lock);
    m_queue.emplace_back(bytes, bytes + length);
    m_option = option;
    return true;
}

uint16_t TransferRelayState::Option() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_option;
}

size_t TransferRelayState::QueuedCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_queue.size();
}

void TransferRelayState::FlushOnLogin(const std::function<void(const uint8_t*, int)>& send)
{
    std::vector<std::vector<uint8_t>> taken;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        taken.swap(m_queue);
    }
    m_watchdogArmed = false;
    m_loggedIn = true;
    for (const auto& packet : taken) {
        if (!packet.empty())
            send(packet.data(), static_cast<int>(packet.size()));
    }
    const uint8_t mark[kRelayMarkLength] = {kRelayMarkType & 0xFF, kRelayMarkType >> 8, 0, 0};
    send(mark, kRelayMarkLength);
}

bool TransferRelayState::IsRelayMark(const uint8_t* packet, int length)
{
    return packet != nullptr && length == kRelayMarkLength &&
           (packet[0] | (packet[1] << 8)) == kRelayMarkType;
}

void TransferRelayState::OnData(int64_t now, const uint8_t* packet, int length, bool complete)
{
    m_lastData = now;
    m_loggedIn = true;
    if (complete && IsRelayMark(packet, length))
        m_watchdogArmed = true;
}

bool TransferRelayState::WatchdogCuts(int64_t now)
{
    if (!m_watchdogArmed || now - m_lastData < kRelaySilenceLimit)
        return false;
    m_watchdogArmed = false;
    m_loggedIn = false;
    return true;
}

void TransferRelayState::SetLogin(const char* host, uint16_t port, const char* user, const char* password)
{
    std::lock_guard<std::mutex> hold(m_lock);
    WipeLoginLocked();
    CopyField(m_login.host, sizeof(m_login.host), host);
    CopyField(m_login.userId, sizeof(m_login.userId), user);
    CopyField(m_login.password, sizeof(m_login.password), password);
    m_login.port = port;
}

LoginRecord TransferRelayState::Login() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_login;
}

std::string TransferRelayState::Caption() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return CaptionLocked();
}

std::string TransferRelayState::CaptionLocked() const
{
    std::string host(m_login.host, strnlen(m_login.host, sizeof(m_login.host)));
    const size_t first = host.find_first_not_of(" \t");
    host = first == std::string::npos ? std::string() : host.substr(first, host.find_last_not_of(" \t") - first + 1);
    return host + ":" + std::to_string(m_login.port);
}

bool TransferRelayState::CanConnect() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_login.host[0] != '\0' && CaptionLocked().front() != ':' && m_login.port > 0;
}

void TransferRelayState::WipeLogin()
{
    std::lock_guard<std::mutex> hold(m_lock);
    WipeLoginLocked();
}

void TransferRelayState::WipeLoginLocked()
{
    SecureZeroMemory(m_login.password, sizeof(m_login.password));
    std::memset(&m_login, 0, sizeof(m_login));
}
