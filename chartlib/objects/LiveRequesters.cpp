/*
 * Hands out 32-bit ids for live objects from a single table, built on first use, that all three
 * functions share.
 */
#include "chartlib/objects/LiveRequesters.h"
#include <unordered_map>

namespace {
std::unordered_map<uint32_t, CObject*>& Requesters()
{
    static std::unordered_map<uint32_t, CObject*> requesters;
    return requesters;
}
}  // namespace

uint32_t AddLiveRequester(CObject* object)
{
    static uint32_t next = 0x00010000;
    // The counter can wrap past 0xFFFFFFFF, so 0 and ids still in the table are skipped.
    do {
        ++next;
    } while (next == 0 || Requesters().count(next) != 0);
    Requesters()[next] = object;
    return next;
}

void RemoveLiveRequester(uint32_t id) { Requesters().erase(id); }

CObject* FindLiveRequester(uint32_t id)
{
    auto it = Requesters().find(id);
    return it != Requesters().end() ? it->second : nullptr;
}
