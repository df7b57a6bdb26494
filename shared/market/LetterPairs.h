// Binary values of ini files as letter pairs: two characters a byte, decoded as
// (c0 + 16 * c1 - 81) mod 256. The signed form (records, scrambled passwords) and the unsigned
// form (the ini base's byte values) differ only for bytes of 0x80 and above.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

CString EncodeLetterPairs(const uint8_t* bytes, int length);
CString EncodeLetterPairsUnsigned(const uint8_t* bytes, int length);
// Decodes whole pairs until the text ends, a pair begins with a zero character or the buffer is
// full; a zero byte follows the last decoded byte when there is room. Returns the bytes decoded.
int DecodeLetterPairs(const char* text, int textLength, uint8_t* buffer, int bufferLength);
// The same over a zero-terminated text.
int DecodeLetterText(const char* text, uint8_t* buffer, int bufferLength);

// Zeroes the buffer, reads the value (at most 4095 characters) and decodes at most
// bufferLength bytes of it; returns the number of characters read (0 for an empty value).
int ReadLetterEncodedProfileString(const char* section, const char* key, uint8_t* buffer, int bufferLength,
                                   const char* file);
BOOL WriteLetterEncodedProfileString(const char* section, const char* key, const uint8_t* bytes, int length,
                                     const char* file);
