// One client connection of the quote server: its socket, the frames cut from what it sent,
// what waits to be sent, the login state and the stocks its pushes carry.
#pragma once
#include <winsock2.h>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "commlib/StreamFramer.h"
#include "shared/market/StockKey.h"

class QuoteSession : public FrameSink {
public:
    QuoteSession(SOCKET socket, int id) : socket_(socket), id_(id), framer_(*this) {}
    ~QuoteSession() override { CloseSocket(); }
    QuoteSession(const QuoteSession&) = delete;
    QuoteSession& operator=(const QuoteSession&) = delete;

    SOCKET Socket() const { return socket_; }
    int Id() const { return id_; }
    bool IsOpen() const { return socket_ != INVALID_SOCKET; }
    void CloseSocket();

    // Reads what arrived; false when the peer closed or the read failed.
    bool Receive();
    // Sends what it can of the queue; false on a send error.
    bool Flush();
    bool HasOutput() const { return sent_ < out_.size(); }
    size_t Pending() const { return out_.size() - sent_; }
    // Queues a packet framed (compressed when that makes it shorter and compress is set).
    void SendPacket(const std::vector<uint8_t>& packet, bool compress = true);
    // Queues raw bytes (a control command's broken frame).
    void SendRaw(const void* bytes, size_t length);
    // The frames received since the last call.
    std::vector<std::vector<uint8_t>> TakeFrames();

    bool loggedIn = false;
    bool pollMode = false;
    bool closeWhenFlushed = false;  // after a refusal
    std::string user;
    uint8_t sequence = 0;           // of the newest request that named stocks
    uint8_t indexSequence = 0;      // of the newest index registration (0x0A02), for its answers
    std::vector<StockKey> listKeys, reportKeys, pushKeys;
    std::vector<StockKey> screenKeys, futuresKeys;  // 0x0A01 and 0x0A0A registrations
    std::vector<uint16_t> requestTypes;  // in arrival order (the first ones)
    std::vector<std::string> gradedTexts;  // the graded requests' tables (tests; never logged)
    // The watch registrations (0x0A03), one set per server kind; an empty one ends its kind's
    // (one of no kind ends them all).
    std::map<int, std::vector<StockKey>> watchKeys;
    uint8_t watchSequence = 0;
    // The formula alerts' stocks of the newest 0x8000 request, answered again after each move.
    std::vector<StockKey> sharedKeys;
    int sharedBatch = 0;
    uint8_t sharedSequence = 0;
    uint32_t sharedRequester = 0;

    // The stocks of every kind's watch, each once.
    std::vector<StockKey> WatchStocks() const;

    // The stocks its pushes carry: newest 0x0201, 0x0203, 0x0A01 and 0x0A0A, each once (the
    // 0x0A02 registration's indices get the index answer).
    std::vector<StockKey> PushStocks() const;

private:
    bool OnFrame(const uint8_t* packet, size_t length) override;

    SOCKET socket_;
    int id_;
    StreamFramer framer_;
    std::vector<std::vector<uint8_t>> frames_;
    std::vector<uint8_t> out_;
    size_t sent_ = 0;
};
