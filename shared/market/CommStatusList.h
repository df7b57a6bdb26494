// The pointer list of VelSetCommOptions code 5 (open the communication status window): entry 0
// the session handle, entry 1 the opener's test-packet flag (may be null), entry 2 optionally a
// parent window. It crosses the library boundary only inside this process, for the one call.
#pragma once
#include <cstdint>

struct CommStatusList {
    int32_t count;
    void* entries[3];
};
