#include "platform/classlib/ObArray.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
