#include "platform/classlib/MapWordToPtr.h"

IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
