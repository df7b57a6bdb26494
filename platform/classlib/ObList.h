// CObList: a list of object pointers; stored as the count and each object. It does not
// delete them.
#pragma once
#include "platform/classlib/List.h"

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};
