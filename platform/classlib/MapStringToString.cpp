#include "platform/classlib/MapStringToString.h"

IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
