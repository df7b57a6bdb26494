#include "chartlib/objects/RequestChecks.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr uint16_t kPushAnswerFirst = 0x0A00;
constexpr uint16_t kPushAnswerLast = 0x0AFF;
constexpr uint16_t kPushRegistrationType = 0x0A01;
}  // namespace

int IsAnswerSequenceChecked() { return 1; }

int IsAnswerForCurrentRequest(const void* answer)
{
    if (answer == nullptr)
        return 0;
    const uint16_t type = ReadU16(answer);
    if (type >= kPushAnswerFirst && type <= kPushAnswerLast)
        return 1;
    return static_cast<const uint8_t*>(answer)[2] == AdvanceRequestSequence(0) ? 1 : 0;
}

int IsAnswerOfType(const void* answer, uint16_t type)
{
    if (answer == nullptr)
        return 0;
    return ReadU16(answer) == (type != 0 ? type : kPushRegistrationType) ? 1 : 0;
}

int IsAnswerType0A06(const void* answer) { return IsAnswerOfType(answer, 0x0A06); }

int ContainsStock(const std::vector<StockEntry*>& list, const StockEntry* entry)
{
    if (entry == nullptr)
        return 0;
    for (const StockEntry* item : list)
        if (item != nullptr && IsSameStock(&item->key, &entry->key))
            return 1;
    return 0;
}

bool ReadDataNotice(const void* notice, const uint8_t** packet, int* length)
{
    if (notice == nullptr || packet == nullptr || length == nullptr)
        return false;
    const auto* received = static_cast<const CommNotify*>(notice);
    // Signed: a negative length must not pass as a huge one.
    // The answer of event 4, or a received answer once it is whole (what the page frame and
    // the local store hand the views).
    const bool whole = received->event == kCommReceived && received->subKind == kCommComplete &&
                       received->done == received->total;
    if ((received->event != kCommLoggedIn && !whole) || received->data == nullptr ||
        received->total < static_cast<int32_t>(kPacketHeaderSize))
        return false;
    *packet = static_cast<const uint8_t*>(received->data);
    *length = received->total;
    return true;
}
