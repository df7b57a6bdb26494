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
    // A data notice has the word at +16 set to 4: a completed receive (sub-kind 4, as the
    // sessions and the local store hand answers over) or an answer handed over whole with the
    // login event. Signed: a negative length must not pass as a huge one.
    const bool complete = received->subKind == kCommComplete && received->event != kCommSent;
    if ((!complete && received->event != kCommLoggedIn) || received->data == nullptr ||
        received->total < static_cast<int32_t>(kPacketHeaderSize))
        return false;
    *packet = static_cast<const uint8_t*>(received->data);
    *length = received->total;
    return true;
}
