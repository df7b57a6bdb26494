// Saved passwords and password-carrying records at rest. They are written protected with the
// platform's per-user protection of stored secrets, as letter pairs behind a marker; values
// without the marker are of the older forms (plain letter pairs for records, the salted XOR
// chain applied twice for the per-key passwords) and are still read.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

// Starts every protected value; no letter-pair text of the older forms contains '$'.
constexpr char kProtectedValueMarker[] = "$DP1$";

CString ScramblePassword(const char* password);
CString UnscramblePassword(const char* text);
CString EncodeSavedPassword(const char* password);
CString DecodeSavedPassword(const char* text);

// Overwrites the text's bytes with zeros and makes it empty; its buffer stays allocated (and
// zero) until the string itself goes, so a pointer taken to it before reads zeros from then on.
void WipeText(CString& text);

bool IsProtectedValue(const char* text);
// The protected form of any bytes (marker + letter pairs); empty when protection failed.
CString ProtectBytes(const uint8_t* bytes, int length);
// The bytes of a protected value; false when it is not one or cannot be unprotected.
bool UnprotectValue(const char* text, std::vector<uint8_t>& bytes);
