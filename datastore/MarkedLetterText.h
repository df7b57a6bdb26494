// Parameter blocks carried as plain letters inside the text of an information request: the
// block gets a four-byte marker first, so the receiver knows the text for an encoded block.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

constexpr uint32_t kMarkedLetterMarker = 0xFEFEFEFE;

// (length + 4) x 2 letters: the marker, then the data, in the signed letter-pair form.
// A negative length counts as none.
CString EncodeMarkedLetterPairs(const void* data, int length);
