// The texts of an information record: bounded field texts (the server's fields need not be
// terminated), the favourites' date and time, the display text that is also a read-mark key.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/Dates.h"  // FormatInfoDateTime
#include "shared/market/InfoIndexRecord.h"
#include "tickdesk/infoservice/InfoIndexTexts.h"  // FormatInfoTitle

// The field up to its first NUL or its end, a lone lead byte at the end dropped.
CString BoundedFieldText(const char* field, int size);
// At most maxBytes bytes of text, never half a double-byte character.
CString CutText(const CString& text, int maxBytes);
