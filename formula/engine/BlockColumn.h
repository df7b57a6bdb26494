// One statistic column of a block report or a technical sort: a built-in function with its
// argument nodes, named with a result-column id.
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class CObject;

struct BlockColumn {
    BlockColumn() = default;
    // A column named text, computed by the built-in function called fieldKey.
    BlockColumn(const CString& text, const char* fieldKey);
    ~BlockColumn();
    BlockColumn(const BlockColumn&) = delete;
    BlockColumn& operator=(const BlockColumn&) = delete;

    // Id, name and routine; a new argument list holding the same argument nodes.
    void CopyFrom(const BlockColumn* source);

    int32_t id = -1;                   // -1 until the calculation names it
    CString name;
    CPtrArray* arguments = nullptr;    // argument nodes; the list is owned, the nodes not
    CObject* routine = nullptr;        // the built-in function's entry, or null
};

// The entry of the built-in function named key (upper-cased) in the shared function map.
CObject* LookupFieldRoutine(const char* key);
