// The form a password takes before it goes to a quotes server: printable, with a random
// component, so the same password never travels as the same text twice.
#pragma once
#include "platform/classlib/String.h"

// Two rounds of: a random non-zero lead byte, each byte from the last down to the second
// XOR-ed with the one before, every (signed) byte as 'A' + b % 16, 'A' + b / 16.
// n characters give 4 n + 6.
CString EncodePasswordText(const char* text);

// The length of the encoding of a text of the given length in bytes.
constexpr int EncodedPasswordLength(int length) { return 4 * length + 6; }
