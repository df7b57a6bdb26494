// The placeholder of a missing quote value: a blank and the full-width minus sign.
#pragma once
#include "platform/classlib/String.h"

// GBK bytes 20 A3 AD.
inline constexpr char kNoValueText[] = " －";

CString GetNoValueText();
