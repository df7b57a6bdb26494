/*
 * Builds the big-order request and decodes its answer and the pushed trades. Fields are copied
 * bytewise at fixed offsets, so a packet needs no particular alignment. Both readers clear the
 * output, check length and type before they read the count, then share one helper that limits the
 * copy to the bytes received.
 */
#include "tickdesk/reports/MassDataPackets.h"
#include <algorithm>
#include <cstring>

namespace {
template <class T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value)
{
    // The caller must have sized bytes to hold the value at this offset; nothing here grows the
    // vector.
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

template <class T>
T Get(const uint8_t* packet, size_t at)
{
    T value;
    std::memcpy(&value, packet + at, sizeof value);
    return value;
}

// count records of size from first, cut to those that fit whole.
template <class R>
void TakeWhole(const uint8_t* packet, size_t length, size_t first, int64_t count, std::vector<R>* out)
{
    out->clear();
    if (count <= 0 || length <= first)
        return;
    // The division drops a partial record at the end: with 24-byte records and 60 bytes after
    // first, fit is 2, so a count of 5 yields 2 records.
    const int64_t fit = static_cast<int64_t>((length - first) / sizeof(R));
    out->resize(static_cast<size_t>(std::min(count, fit)));
    if (!out->empty())
        std::memcpy(out->data(), packet + first, out->size() * sizeof(R));
}
}  // namespace

uint16_t MassRequestMarketWord(uint16_t word)
{
    const uint16_t category = word & 0xF;
    // The mask clears bits 1 to 3 and the OR sets bit 0, keeping the upper twelve bits: 0x1204
    // becomes 0x1201, while 0x1202 passes unchanged.
    if (category == 0 || category == 3 || category == 4)
        return static_cast<uint16_t>((word & 0xFFF1) | 1);
    return word;
}

bool IsInMassClasses(int64_t lots, int16_t classBegin, int16_t classEnd)
{
    // Classes 5 to 10 accept 500 to 999 lots; 1000 falls into the class that begins at 10.
    return lots >= static_cast<int64_t>(classBegin) * 100 && lots < static_cast<int64_t>(classEnd) * 100;
}

std::vector<uint8_t> BuildMassDataRequest(uint8_t sequence, uint32_t owner, const StockKey& key, int16_t classBegin,
                                          int16_t classEnd)
{
    // Starting from zeros means that bytes not written below, such as byte 3, go out as zero.
    std::vector<uint8_t> bytes(kMassRequestSize, 0);
    Put<uint16_t>(bytes, 0, kMassDataType);
    bytes[2] = sequence;
    Put<uint32_t>(bytes, 4, owner);
    std::memcpy(bytes.data() + 8, &key, sizeof key);
    Put<uint16_t>(bytes, 16, 18);
    Put<int16_t>(bytes, 20, classBegin);
    Put<int16_t>(bytes, 22, classEnd);
    // 24-151: the state, zero in every request.
    Put<int32_t>(bytes, 152, 1);
    Put<uint16_t>(bytes, 156, MassRequestMarketWord(key.type));
    return bytes;
}

bool ReadMassDataAnswer(const uint8_t* packet, size_t length, uint8_t state[kMassStateSize],
                        std::vector<MassTradeRecord>* records)
{
    records->clear();
    if (packet == nullptr || length < kMassAnswerRecordsAt || Get<uint16_t>(packet, 0) != kMassDataType)
        return false;
    const int32_t count = Get<int32_t>(packet, kMassAnswerCountAt);
    if (count < 1)
        return false;
    // Copied only after the count has passed, so a failed read leaves the caller's state
    // untouched.
    std::memcpy(state, packet + kMassAnswerStateAt, kMassStateSize);
    TakeWhole(packet, length, kMassAnswerRecordsAt, count, records);
    return true;
}

bool ReadMassPush(const uint8_t* packet, size_t length, std::vector<MassPushRecord>* records)
{
    records->clear();
    if (packet == nullptr || length < kMassPushRecordsAt || Get<uint16_t>(packet, 0) != kMassPushType ||
        Get<int32_t>(packet, 4) != kMassPushType)
        return false;
    const uint16_t count = Get<uint16_t>(packet, kMassPushCountAt);
    if (count < 1)
        return false;
    // The result can be true with no records, when the packet ends before the first whole one.
    TakeWhole(packet, length, kMassPushRecordsAt, count, records);
    return true;
}
