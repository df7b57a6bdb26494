#include "platform/classlib/MapStringToOb.h"

IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
