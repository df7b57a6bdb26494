/*
 * Reduces a received packet to one verdict in stages, testing lengths before the bytes they cover
 * are read. AcceptGradedAnswer checks the notice and the packet head and hands the body to
 * AcceptGradedBody, which drops the prefix and then checks the frame head and the record head. A
 * failed check returns the answer with its default verdict, kIgnored. The message and the record
 * are copies, so the answer does not depend on the packet's memory.
 */
#include "tickdesk/infoservice/GradedAnswer.h"
#include <cstring>
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/TextTableCodec.h"

namespace {

constexpr int kPrefixSize = 8;
constexpr int kFrameHead = 16;
constexpr int kRecordHead = 19;
constexpr int kRecordTextAt = kFrameHead + kRecordHead;  // 35
constexpr int kValidationTextAt = 563;
constexpr int16_t kValidationFunction = -30000;
constexpr size_t kPacketOwnerAt = 4;
constexpr size_t kBodyLengthAt = 16;
constexpr size_t kBodyAt = 20;

// Reverses the byte order of the frame's length word: 0x13000000 becomes 0x13, which is 19, the
// smallest length accepted below.
constexpr uint32_t SwapBytes(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

CString TextOf(const uint8_t* from, int length)
{
    if (length <= 0)
        return CString();
    const char* text = reinterpret_cast<const char*>(from);
    // The text ends at its first zero byte or at length, so an unterminated text is not read past
    // its end.
    return CString(text, static_cast<int>(strnlen(text, static_cast<size_t>(length))));
}

}  // namespace

GradedAnswer AcceptGradedBody(const uint8_t* body, int length)
{
    GradedAnswer answer;
    if (body == nullptr || length < 1)
        return answer;
    if (length >= 4 && std::memcmp(body, "2003", 4) == 0) {
        if (length < kPrefixSize)
            return answer;
        const uint32_t announced = ValueAt<uint32_t>(body, 4);
        body += kPrefixSize;
        length -= kPrefixSize;
        // A wrong announced length only sets the warning and parsing goes on with the real one: of
        // 60 bytes 52 remain after the prefix, so an announced 52 gives no warning.
        answer.warning = announced != static_cast<uint32_t>(length);
    }
    if (length < kFrameHead)
        return answer;
    const uint32_t lengthWord = ValueAt<uint32_t>(body, 4);
    if (ValueAt<uint32_t>(body, 12) != TextTableCheckWord(lengthWord, ValueAt<uint32_t>(body, 8)))
        return answer;
    // The sender's length word only has to cover a record head; the reads below are bounded by
    // length, the bytes at hand.
    if (SwapBytes(lengthWord) < static_cast<uint32_t>(kRecordHead) || length < kRecordTextAt)
        return answer;
    const uint8_t* record = body + kFrameHead;
    const uint32_t textLength = ValueAt<uint32_t>(record, 11);
    if (record[0] != 1 || textLength < 1)
        return answer;
    const int32_t errorFlag = ValueAt<int32_t>(record, 15);
    answer.function = ValueAt<uint16_t>(record, 4);
    // function is unsigned and holds this code as 35536, so without the cast the comparison would
    // never be true.
    if (static_cast<int16_t>(answer.function) == kValidationFunction) {
        if (errorFlag >= 0) {
            answer.verdict = GradedVerdict::kHandled;
        } else if (length > kValidationTextAt) {
            answer.verdict = GradedVerdict::kServerMessage;
            answer.message = TextOf(body + kValidationTextAt, length - kValidationTextAt);
        } else {
            answer.verdict = GradedVerdict::kHandled;
        }
        return answer;
    }
    if (errorFlag < 0) {
        // The server's own words: the record's text, as far as the body holds it.
        const int64_t room = length - kRecordTextAt;
        // With 45 bytes of body and a text length of 100, room is 10 and 10 bytes are shown. The
        // 64-bit comparison keeps a huge textLength from turning negative.
        const int shown = static_cast<int>(textLength < room ? textLength : room);
        answer.verdict = shown > 0 ? GradedVerdict::kServerMessage : GradedVerdict::kHandled;
        answer.message = TextOf(body + kRecordTextAt, shown);
        return answer;
    }
    answer.verdict = GradedVerdict::kRecord;
    answer.record.assign(record, body + length);
    return answer;
}

GradedAnswer AcceptGradedAnswer(const CommNotify* notify, uint32_t receiverId)
{
    if (notify == nullptr || notify->subKind != kCommComplete || notify->data == nullptr || receiverId == 0)
        return GradedAnswer();
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    const int received = notify->done;
    // The fixed 20-byte head must have arrived before the type, the owner and the body length are
    // read from it.
    if (!FitsIn(received, kBodyAt, 0) || ValueAt<uint16_t>(packet, 0) != kInfoTextPacketType ||
        ValueAt<uint32_t>(packet, kPacketOwnerAt) != receiverId)
        return GradedAnswer();
    const uint32_t bodyLength = ValueAt<uint32_t>(packet, kBodyLengthAt);
    // The upper limit keeps the cast to int below from giving a negative length.
    if (!FitsIn(received, kBodyAt, bodyLength) || bodyLength > 0x7FFFFFFFu)
        return GradedAnswer();
    return AcceptGradedBody(packet + kBodyAt, static_cast<int>(bodyLength));
}
