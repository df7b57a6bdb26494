#include "tools/quoteserver/QuoteSession.h"

#include <cstring>
#include <set>

namespace {
constexpr int kReadSize = 65536;
constexpr size_t kCompactAt = 1 << 20;
}

void QuoteSession::CloseSocket()
{
    if (socket_ != INVALID_SOCKET) {
        closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }
}

bool QuoteSession::Receive()
{
    char buffer[kReadSize];
    for (;;) {
        const int n = recv(socket_, buffer, sizeof buffer, 0);
        if (n > 0) {
            framer_.Feed(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(n));
            if (n < kReadSize)
                return true;
            continue;
        }
        if (n == 0)
            return false;
        return WSAGetLastError() == WSAEWOULDBLOCK;
    }
}

bool QuoteSession::Flush()
{
    while (sent_ < out_.size()) {
        const size_t left = out_.size() - sent_;
        const int n = send(socket_, reinterpret_cast<const char*>(out_.data() + sent_),
                           static_cast<int>(left > 1 << 20 ? 1 << 20 : left), 0);
        if (n > 0) {
            sent_ += static_cast<size_t>(n);
            continue;
        }
        if (WSAGetLastError() == WSAEWOULDBLOCK)
            break;
        return false;
    }
    if (sent_ == out_.size()) {
        out_.clear();
        sent_ = 0;
    } else if (sent_ >= kCompactAt) {
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(sent_));
        sent_ = 0;
    }
    return true;
}

void QuoteSession::SendPacket(const std::vector<uint8_t>& packet, bool compress)
{
    const std::vector<uint8_t> framed = FrameOutgoingPacket(packet.data(), packet.size(), compress);
    out_.insert(out_.end(), framed.begin(), framed.end());
}

void QuoteSession::SendRaw(const void* bytes, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    out_.insert(out_.end(), p, p + length);
}

std::vector<std::vector<uint8_t>> QuoteSession::TakeFrames()
{
    std::vector<std::vector<uint8_t>> taken;
    taken.swap(frames_);
    return taken;
}

bool QuoteSession::OnFrame(const uint8_t* packet, size_t length)
{
    frames_.emplace_back(packet, packet + length);
    return true;
}

std::vector<StockKey> QuoteSession::PushStocks() const
{
    std::vector<StockKey> all;
    std::set<std::string> seen;
    // The index registration (0x0A02) has answers of its own.
    for (const auto* list : {&listKeys, &reportKeys, &screenKeys, &futuresKeys})
        for (const StockKey& key : *list)
            if (seen.insert(std::string(reinterpret_cast<const char*>(&key), sizeof key)).second)
                all.push_back(key);
    return all;
}

std::vector<StockKey> QuoteSession::WatchStocks() const
{
    std::vector<StockKey> all;
    std::set<std::string> seen;
    for (const auto& [kind, keys] : watchKeys)
        for (const StockKey& key : keys)
            if (seen.insert(std::string(reinterpret_cast<const char*>(&key), sizeof key)).second)
                all.push_back(key);
    return all;
}
