#include "platform/classlib/MapStringToPtr.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
