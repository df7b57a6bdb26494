// The start of a GBK stock name that the block dialogs show in a narrow column or caption.
#pragma once
#include "platform/classlib/String.h"

// At most the first n bytes of the name, never half a character.
CString StockNameStart(const char* name, int n);
