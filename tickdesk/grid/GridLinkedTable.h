// The table a block list opens its chosen block in. The grid lies below the table windows,
// so the page that pairs them sets an object of this kind on the list's grid.
#pragma once
#include "chartlib/objects/ChartOpenRequest.h"

class GridLinkedTable {
public:
    virtual ~GridLinkedTable() = default;
    // Whether the table still exists and can open a request.
    virtual bool IsLinkedTableAlive() = 0;
    // Whether the table shows the request already.
    virtual bool IsShowingRequest(const ChartOpenRequest& request) = 0;
    // The table opens the request: non-zero when it did.
    virtual int OpenLinkedRequest(const ChartOpenRequest& request) = 0;
};

// The sub-type of a request for the members of one block (its code in the name field).
constexpr uint32_t kBlockMembersSubType = 0x200;
