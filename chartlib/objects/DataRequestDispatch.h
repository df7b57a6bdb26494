// The request dispatcher of chart objects, report tables and pages: a batch of request
// packets is sorted by server kind, each kind's packets travel in one 0x8FFE composite
// with the push registrations of the stocks on screen, and either go at once or wait
// 150 ms as the program's one pending batch, so that a burst (scrolling, switching stocks)
// reaches the servers once.
#pragma once
#include <cstdint>
#include <vector>
#include "chartlib/objects/CompositeRequest.h"
#include "shared/market/StockKey.h"

class StockEntry;

// Dispatch flags; other bits go on to the sender unchanged.
constexpr uint32_t kDispatchUnsorted = 0x1;
constexpr uint32_t kDispatchSorted = 0x2;
constexpr uint32_t kDispatchAfterSortedPage = 0x402;
constexpr uint32_t kDispatchNoPush = 0x0100;         // no registrations in this batch's composites
constexpr uint32_t kDispatchHeaderBitsOne = 0x0200;  // composite byte 3 is 1
constexpr uint32_t kDispatchNoPushHandling = 0x0800; // neither push reset nor registrations
constexpr uint32_t kDispatchAtOnce = 0x1000;
constexpr uint32_t kDispatchKeepPending = 0x2000;    // a pending batch of the same sequence wins
constexpr uint32_t kDispatchOwnFlags =
    kDispatchNoPush | kDispatchHeaderBitsOne | kDispatchNoPushHandling | kDispatchAtOnce | kDispatchKeepPending;

constexpr unsigned kRequestBatchDelayMs = 150;

// What a caller hands to the dispatcher. Packets are new[]-allocated; the dispatcher takes
// them and leaves the arrays null and zero. Stocks are not owned.
struct DispatchArgs {
    DispatchArgs() = default;
    explicit DispatchArgs(int seq, uint32_t batchFlags = 0) : sequence(seq), flags(batchFlags) {}
    ~DispatchArgs();
    DispatchArgs(const DispatchArgs&) = delete;
    DispatchArgs& operator=(const DispatchArgs&) = delete;

    // Appends a packet. Lengths are int16 on the wire: a packet of 32,768 bytes or more is
    // refused (freed, one run-log line) and false returned.
    bool AddPacket(uint8_t* packet, int length);

    int sequence = 0;
    std::vector<uint8_t*> packets;
    std::vector<int16_t> lengths;
    std::vector<StockEntry*> stocks;
    uint32_t flags = 0;
};

// Sends one composite to a server kind (1 to 6); the bytes stay the dispatcher's.
using DataRequestSender = void (*)(const void* composite, int length, uint32_t flags, int kind);
void SetDataRequestSender(DataRequestSender sender);
DataRequestSender GetDataRequestSender();

// Whether packets are spread over the server kinds (1, the default) or all go to kind 1,
// and whether entries of a composite carry the 16-byte timing sub-header (0, the default).
void SetMultiServerSwitch(int on);
int GetMultiServerSwitch();
void SetSubHeaderSwitch(uint8_t on);
uint8_t GetSubHeaderSwitch();

// Always 1.
int DispatchDataRequests(DispatchArgs& args);

// The one composite of a kind that these packets (taken; the arrays left null and zero) make,
// packed as the dispatcher packs a batch but without registrations, handed back in out
// instead of sent; 0 when nothing packs.
int BuildRequestPacket(DispatchArgs& args, int kind, std::vector<uint8_t>& out);

// Packs the entries (emptied) with, when addPush, five copies of the kind's registration
// and one futures registration. With out, the composite is handed back; otherwise it goes
// to the sender. 0 when there is nothing to pack or it cannot be packed.
int PackAndSend(int sequence, std::vector<CompositeEntry>& entries, const std::vector<StockKey>& stocks, int addPush,
                uint32_t flags, int kind, uint8_t headerBits, std::vector<uint8_t>* out = nullptr);
// Empty registrations for kind 1: the servers forget what they pushed.
void SendPushReset();

// The timer procedure of the hidden window: only an armed id sends its batch.
void OnRequestTimer(uintptr_t timerId);
// Sends the pending batch now, if there is one (the frame's close, tests).
void FlushPendingRequests();
// Whether a batch is pending.
bool HasPendingRequests();
// The hidden window that owns the timers; null before the first batch.
void* GetRequestTimerWindow();
