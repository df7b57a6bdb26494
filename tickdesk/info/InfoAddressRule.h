// The addresses of the information dialog's pages: web addresses with the login's fields, any
// other text a file of skin 1; and the hexadecimal form of the strip's links.
#pragma once
#include <string>
#include "platform/classlib/String.h"

// "http://" or "www." at position 0, case-sensitive.
bool IsWebAddress(const CString& address);
// Every "%username%" becomes the information service's user. "%password%" becomes an empty
// text (one run-log line, without any secret): a password never goes into an address.
CString SubstituteLoginFields(const CString& address);
// A web address with its fields filled, else GetSkinFolder(1) + the text.
CString ResolveInfoAddress(const CString& address);
// Two hexadecimal digits a byte, high digit first; any other character counts as 0, an odd
// last digit is the high half of a last byte.
std::string HexDecodeText(const CString& text);
