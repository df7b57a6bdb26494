// A class that lives only in a static library and is reached only by its name.
#pragma once
#include "platform/classlib/Object.h"

class CWholeLinkedShape : public CObject {
    DECLARE_SERIAL(CWholeLinkedShape)
};
