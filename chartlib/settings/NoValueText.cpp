#include "chartlib/settings/NoValueText.h"

namespace {
// GBK bytes 20 A3 AD.
const char kNoValueText[] = " －";
}  // namespace

CString GetNoValueText()
{
    return CString(kNoValueText);
}
