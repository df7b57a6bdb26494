// The requests of a composite the dispatcher sends, the push registrations aside.
#pragma once
#include <cstddef>
#include <cstdint>
#include "chartlib/objects/CompositeRequest.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"

// Calls fn with the start and size of each part. The layout is a type at 0, a count n at 16, n
// two-byte lengths from 18, then the parts: with n = 2 the first part starts at 22.
template <class Fn>
void ForEachRequestOfComposite(const void* composite, int length, Fn fn)
{
    const auto* p = static_cast<const uint8_t*>(composite);
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    if (size < 18 || ValueAt<uint16_t>(p, 0) != kCompositeRequestType)
        return;
    const size_t n = ValueAt<uint16_t>(p, 16);
    size_t at = 18 + 2 * n;
    for (size_t i = 0; i < n && 18 + 2 * i + 2 <= size; ++i) {
        const int part = ValueAt<int16_t>(p, 18 + 2 * i);
        // A part that is empty or overruns the buffer is skipped without moving at.
        if (part <= 0 || at + static_cast<size_t>(part) > size)
            continue;
        const uint16_t type = ValueAt<uint16_t>(p, at);
        if (type != kPushRegistrationRequest && type != kFuturesPushRequest)
            fn(p + at, static_cast<size_t>(part));
        at += static_cast<size_t>(part);
    }
}
