/*
 * Registers CByteArray for serialization with schema number 0.
 */
#include "platform/classlib/ByteArray.h"

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
