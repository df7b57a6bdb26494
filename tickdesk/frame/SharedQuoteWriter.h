// The 0x8000 answers passed on to the other program through the shared quote area: each
// stock record into its slot, the header counter down by one, and the receiving window told.
#pragma once
#include <windows.h>
#include <cstdint>

constexpr int kSharedQuoteRecordsAt = 24;
constexpr int kSharedQuoteRecordHead = 12;
constexpr int kSharedQuoteItemSize = 40;
// A record's items as the answer may carry them, and the most of them a slot holds.
constexpr int32_t kSharedQuoteMaxItems = 151;
// The "Compile Data" notice of a new record.
constexpr WPARAM kSharedQuoteNotice = 50;

// Walks the records of the answer (its record count at 20), each bounded by the answer's
// length; a count above 151 is written back into the answer as 151. false when the area
// cannot be opened: the answer is then not handed on.
bool WriteSharedQuoteAnswer(uint8_t* pPacket, int nLength);
