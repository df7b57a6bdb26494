// The requester value a request carries at +4: an id of a live object, looked up in one table
// of the program's requesters (report tables, page frames). An address cut to 32 bits could
// name two objects, or a freed one.
#pragma once
#include <cstdint>

class CObject;

// A new id for the object, never 0 and never one still in use.
uint32_t AddLiveRequester(CObject* object);
// Nothing for an id not in the table.
void RemoveLiveRequester(uint32_t id);
// The live object of an id, or null.
CObject* FindLiveRequester(uint32_t id);
