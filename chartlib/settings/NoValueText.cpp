/*
 * Builds a fresh CString from the shared placeholder constant for each caller.
 */
#include "chartlib/settings/NoValueText.h"

CString GetNoValueText()
{
    return CString(kNoValueText);
}
