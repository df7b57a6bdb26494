// Small operations of the server dialogue that other parts use: a size-limited diagnostic
// append, the push-answer lookup of the status bar and the information requests' field names.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

constexpr int64_t kAppendFileLimit = 3145728;

// Appends the bytes to the file (created when missing; emptied first when above 3 MB); with
// stamped the "时间:..." line comes before and CR-LF after. Nothing for a null path or data
// or a length below 1; a file that cannot be opened is skipped.
void AppendToFile(const char* path, const void* data, int length, bool stamped);

// The status bar's quote record fields a push entry fills.
struct PushQuoteFields {
    uint32_t values[3];
    uint16_t pairs[2];
    uint16_t triple[3];
    uint16_t last;
};
// The first entry of the 0x0A02 answer (length bytes) for the stock: the whole key when its
// market word is set, else the code alone (trimmed, any case). 1 and the fields filled, or 0.
int FindPushEntry(const StockKey& key, PushQuoteFields* fields, const uint8_t* answer, int length);

// Exactly 16 characters of the packet from byte 16 (information requests: from byte 23).
CString GetPacketFieldName(const uint8_t* packet);
CString GetInfoPacketFieldName(const uint8_t* packet);
