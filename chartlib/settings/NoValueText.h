// The placeholder of a missing quote value: a blank and the full-width minus sign.
#pragma once
#include "platform/classlib/String.h"

CString GetNoValueText();
