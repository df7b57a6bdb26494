#include "platform/classlib/PtrArray.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
