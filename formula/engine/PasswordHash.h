// Formula passwords are kept as salted PBKDF2-SHA256 hashes. The stored text carries a marker so
// that a hash can be told apart from a plain password read from an older file.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"

// True when the stored text is a hash made by HashFormulaPassword.
bool IsHashedFormulaPassword(const CString& stored);
// A new salted hash of the password; an empty password stays empty (not protected).
CString HashFormulaPassword(const CString& password);
// Whether the typed text matches the stored hash or, for an older file, the stored plain text.
// Both compare in constant time.
bool VerifyFormulaPassword(const CString& stored, const CString& typed);
// Equal length and bytes, in time that depends only on the lengths.
bool ConstantTimeEquals(const void* a, size_t aLength, const void* b, size_t bLength);
// The first 32 bytes of PBKDF2-HMAC-SHA256.
void Pbkdf2Sha256(const CString& password, const uint8_t* salt, size_t saltLength, int iterations, uint8_t out[32]);
// SHA-256 of the bytes.
void Sha256(const void* data, size_t length, uint8_t digest[32]);
