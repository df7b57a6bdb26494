#include "chartlib/objects/DataRequestDispatch.h"
#include "shared/market/SeamRegistry.h"
#include <windows.h>
#include <map>
#include <memory>
#include "chartlib/objects/RequestTimerWindow.h"
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/String.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kPushServerKinds[] = {1, 2, 4, 5, 6};  // kind 3 gets no registrations
constexpr int kPushCopies = 5;
constexpr size_t kRequesterAt = 4;

struct RequestGroup {
    int sequence = 0;
    std::vector<CompositeEntry> packets;
    int addPush = 0;
    uint32_t flags = 0;
    int serverKind = 1;
};

struct RequestEvent {
    std::map<uint16_t, RequestGroup> groups;
    uint32_t flags = 0;
    int flagBits = 0;
    // Keys, not the caller's entries: a pending batch may outlive the stocks it was given.
    std::vector<StockKey> stocks;
};

DataRequestSender g_sender = nullptr;
int g_multiServer = 1;
uint8_t g_subHeaders = 0;
RequestTimerWindow g_timerWindow;
std::map<uintptr_t, std::unique_ptr<RequestEvent>> g_armed;
uintptr_t g_pendingId = 0;
uintptr_t g_lastId = 0;

// The settings layer's market-list requests go by the same road.
void SendMarketList(const uint8_t* packet, int length, uint8_t requester)
{
    DispatchArgs args(requester, kDispatchUnsorted);
    if (packet != nullptr && length > 0) {
        auto* copy = new uint8_t[length];
        std::copy(packet, packet + length, copy);
        args.AddPacket(copy, length);
    }
    DispatchDataRequests(args);
}

void WriteDispatchLog(const char* text) { WriteRunLog(CString("DrawBaseLib: ") + text); }

uint8_t HeaderBits(uint32_t flags, int flagBits)
{
    return (flags & kDispatchHeaderBitsOne) != 0 ? 1 : static_cast<uint8_t>(flagBits & 0xFF);
}

// The two-bit flag field of byte 3, sign-extended.
int8_t SignedFlagField(uint8_t byte3)
{
    const int field = byte3 & PacketHeader::kFlagBits;
    return static_cast<int8_t>(field >= 2 ? field - 4 : field);
}

void SendEvent(RequestEvent& event)
{
    const uint8_t bits = HeaderBits(event.flags, event.flagBits);
    for (auto& [kind, group] : event.groups) {
        const int addPush = (event.flags & kDispatchNoPushHandling) != 0 ? 0 : group.addPush;
        PackAndSend(group.sequence, group.packets, event.stocks, addPush, group.flags, group.serverKind, bits);
    }
}

uintptr_t NextTimerId()
{
    do
        g_lastId = (g_lastId + 1) & 0x7FFFFFFF;
    while (g_lastId == 0 || g_armed.count(g_lastId) != 0);
    return g_lastId;
}

// Removes an armed event from the map; null for an id that is not armed.
std::unique_ptr<RequestEvent> Disarm(uintptr_t id)
{
    auto it = g_armed.find(id);
    if (it == g_armed.end())
        return nullptr;
    std::unique_ptr<RequestEvent> event = std::move(it->second);
    g_armed.erase(it);
    g_timerWindow.Disarm(id);
    if (g_pendingId == id)
        g_pendingId = 0;
    return event;
}

bool SameTypeAndRequester(const CompositeEntry& a, const CompositeEntry& b)
{
    if (a.size() < 2 || b.size() < 2 || ReadU16(a.data()) != ReadU16(b.data()))
        return false;
    const uint32_t ra = a.size() >= kRequesterAt + 4 ? ValueAt<uint32_t>(a.data(), kRequesterAt) : 0;
    const uint32_t rb = b.size() >= kRequesterAt + 4 ? ValueAt<uint32_t>(b.data(), kRequesterAt) : 0;
    return ra == rb;
}

// A newer batch may stand in for the pending one only when it asks again for everything
// the pending one asked, requester by requester; else the pending requester would never
// get its answers.
bool Supersedes(const RequestEvent& newer, const RequestEvent& pending)
{
    for (const auto& [kind, group] : pending.groups)
        for (const CompositeEntry& old : group.packets) {
            bool found = false;
            for (const auto& [k2, g2] : newer.groups)
                for (const CompositeEntry& packet : g2.packets)
                    found = found || SameTypeAndRequester(packet, old);
            if (!found)
                return false;
        }
    return true;
}

}  // namespace

DispatchArgs::~DispatchArgs()
{
    for (uint8_t* packet : packets)
        delete[] packet;
}

bool DispatchArgs::AddPacket(uint8_t* packet, int length)
{
    if (packet == nullptr)
        return false;
    if (length > kMaxEntryLength || length <= 0) {
        CString line;
        line.Format("request packet of %d bytes refused", length);
        WriteDispatchLog(line);
        delete[] packet;
        return false;
    }
    packets.push_back(packet);
    lengths.push_back(static_cast<int16_t>(length));
    return true;
}

ZQ_SEAM(DataRequestSender);
void SetDataRequestSender(DataRequestSender sender)
{
    ZQ_SEAM_SET(DataRequestSender, sender);
    g_sender = sender;
    SetMarketListSender(sender != nullptr ? SendMarketList : nullptr);
}
DataRequestSender GetDataRequestSender() { return g_sender; }

void SetMultiServerSwitch(int on) { g_multiServer = on; }
int GetMultiServerSwitch() { return g_multiServer; }
void SetSubHeaderSwitch(uint8_t on) { g_subHeaders = on; }
uint8_t GetSubHeaderSwitch() { return g_subHeaders; }

int PackAndSend(int sequence, std::vector<CompositeEntry>& entries, const std::vector<StockKey>& stocks, int addPush,
                uint32_t flags, int kind, uint8_t headerBits, std::vector<uint8_t>* out)
{
    if (addPush != 0) {
        const uint8_t seq = static_cast<uint8_t>(sequence);
        CompositeEntry push = BuildPushRequest(stocks, seq, kind);
        for (int i = 0; i < kPushCopies && !push.empty(); ++i)
            entries.push_back(push);
        CompositeEntry futures = BuildFuturesPushRequest(stocks, seq, kind, g_multiServer != 0);
        if (!futures.empty())
            entries.push_back(std::move(futures));
    }
    if (entries.empty())
        return 0;
    std::vector<uint8_t> composite;
    const bool packed = BuildCompositeRequest(entries, g_subHeaders != 0, headerBits, ::GetTickCount(), composite);
    entries.clear();
    if (!packed) {
        WriteDispatchLog("request composite too long, not sent");
        return 0;
    }
    if (out != nullptr) {
        *out = std::move(composite);
        return 1;
    }
    if (g_sender != nullptr)
        g_sender(composite.data(), static_cast<int>(composite.size()), flags & ~kDispatchOwnFlags, kind);
    return 1;
}

void SendPushReset()
{
    std::vector<CompositeEntry> none;
    PackAndSend(0, none, {}, 1, 0, 1, 0);
}

int BuildRequestPacket(DispatchArgs& args, int kind, std::vector<uint8_t>& out)
{
    out.clear();
    std::vector<CompositeEntry> entries;
    int flagBits = 0;
    for (size_t i = 0; i < args.packets.size(); ++i) {
        std::unique_ptr<uint8_t[]> owned(args.packets[i]);
        const int length = i < args.lengths.size() ? args.lengths[i] : 0;
        args.packets[i] = nullptr;
        if (owned == nullptr || length <= 0)
            continue;
        if (length > 3) {
            const int8_t field = SignedFlagField(owned[3]);
            owned[3] = static_cast<uint8_t>(field);
            flagBits |= field;
        }
        entries.emplace_back(owned.get(), owned.get() + length);
    }
    args.lengths.assign(args.packets.size(), 0);
    if (entries.empty())
        return 0;
    return PackAndSend(args.sequence, entries, {}, 0, args.flags, kind, HeaderBits(args.flags, flagBits), &out);
}

int DispatchDataRequests(DispatchArgs& args)
{
    auto event = std::make_unique<RequestEvent>();
    event->flags = args.flags;
    for (const StockEntry* stock : args.stocks)
        if (stock != nullptr)
            event->stocks.push_back(stock->key);
    const bool timerWindow = g_timerWindow.Ensure(&OnRequestTimer);

    const size_t count = args.packets.size();
    for (size_t i = 0; i < count; ++i) {
        uint8_t* packet = args.packets[i];
        const int length = i < args.lengths.size() ? args.lengths[i] : 0;
        args.packets[i] = nullptr;
        if (i < args.lengths.size())
            args.lengths[i] = 0;
        std::unique_ptr<uint8_t[]> owned(packet);
        if (packet == nullptr || length <= 0)
            continue;
        int kind = 1;
        if (g_multiServer != 0) {
            kind = GetPacketChannel(packet, static_cast<uint32_t>(length));
            if (kind == -1)
                continue;  // no server can be told: dropped
        }
        const int8_t field = length > 3 ? SignedFlagField(packet[3]) : 0;
        if (length > 3)
            packet[3] = static_cast<uint8_t>(field);
        event->flagBits |= field;
        if (kind < 2 || kind > 6)
            kind = 1;
        RequestGroup& group = event->groups[static_cast<uint16_t>(kind)];
        group.packets.emplace_back(packet, packet + length);
        group.addPush = (args.flags & kDispatchNoPush) != 0 ? 0 : 1;
        group.flags = args.flags;
        group.serverKind = kind;
        group.sequence = args.sequence;
    }
    args.lengths.assign(args.packets.size(), 0);

    const uint8_t bits = HeaderBits(args.flags, event->flagBits);
    if ((args.flags & kDispatchNoPushHandling) == 0) {
        if (event->groups.empty() && !event->stocks.empty()) {
            // Only the stocks changed: every server kind gets its registrations.
            std::vector<CompositeEntry> empties(count);
            for (int kind : kPushServerKinds)
                PackAndSend(args.sequence, empties, event->stocks, 1, args.flags, kind, bits);
            return 1;
        }
        SendPushReset();
    }
    if ((args.flags & kDispatchAtOnce) != 0) {
        SendEvent(*event);
        return 1;
    }
    if (!timerWindow || event->groups.empty()) {
        if (!event->groups.empty())
            WriteDispatchLog("request timer window missing, batch not sent");
        return 1;
    }
    if (g_pendingId != 0) {
        RequestEvent& pending = *g_armed[g_pendingId];
        if ((args.flags & kDispatchKeepPending) != 0) {
            for (const auto& [kind, group] : pending.groups)
                if (group.sequence == args.sequence)
                    return 1;  // the pending batch of this sequence stands
        }
        const bool replace = Supersedes(*event, pending);
        std::unique_ptr<RequestEvent> old = Disarm(g_pendingId);
        if (!replace && old != nullptr)
            SendEvent(*old);
    }
    const uintptr_t id = NextTimerId();
    if (!g_timerWindow.Arm(id, kRequestBatchDelayMs)) {
        WriteDispatchLog("request timer not set, batch sent at once");
        SendEvent(*event);
        return 1;
    }
    g_armed[id] = std::move(event);
    g_pendingId = id;
    return 1;
}

void OnRequestTimer(uintptr_t timerId)
{
    std::unique_ptr<RequestEvent> event = Disarm(timerId);
    if (event != nullptr)
        SendEvent(*event);
}

void FlushPendingRequests()
{
    if (g_pendingId != 0)
        OnRequestTimer(g_pendingId);
}

bool HasPendingRequests() { return g_pendingId != 0; }

void* GetRequestTimerWindow() { return g_timerWindow.Handle(); }
