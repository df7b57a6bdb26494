/*
 * Supplies the runtime class data behind CWordArray's serial declaration, with schema 0.
 */
#include "platform/classlib/WordArray.h"

IMPLEMENT_SERIAL(CWordArray, CObject, 0)
