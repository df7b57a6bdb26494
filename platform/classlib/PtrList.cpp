#include "platform/classlib/PtrList.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
