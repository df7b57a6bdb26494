// The process-wide 8-bit request sequence that every request head carries in byte 2.
#pragma once
#include <atomic>
#include <cstdint>

// Envelope type of several requests packed into one packet.
constexpr uint16_t kCompositeRequestType = 0x8FFE;

// Adds step to the sequence and returns the new value; a step of 0 reads it.
inline uint8_t AdvanceRequestSequence(int step)
{
    static std::atomic<unsigned> sequence{0};
    const unsigned added = sequence.fetch_add(static_cast<unsigned>(step)) + static_cast<unsigned>(step);
    return static_cast<uint8_t>(added & 0xFF);
}
