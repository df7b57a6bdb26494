#include "platform/classlib/UIntArray.h"

IMPLEMENT_SERIAL(CUIntArray, CObject, 0)
