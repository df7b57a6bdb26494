#include "platform/classlib/MapWordToOb.h"

IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
