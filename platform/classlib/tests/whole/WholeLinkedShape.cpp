#include "platform/classlib/tests/whole/WholeLinkedShape.h"
#include "platform/classlib/Archive.h"

IMPLEMENT_SERIAL(CWholeLinkedShape, CObject, 1)
