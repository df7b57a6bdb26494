// The process list from the system's performance data ("Process" object, "ID Process"
// counter): instance name + ".exe".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "tickdesk/shell/ProcessEnumerator.h"

// The performance data read stops growing its buffer here.
constexpr size_t kMaxPerfDataBytes = 16u << 20;

class PerfDataProcessEnumerator : public ProcessEnumerator {
public:
    // Raises ProcessEnumError with the failing step's text.
    BOOL Enumerate() override;

    // The (id, instance name + ".exe") pairs of a performance-data block of one object, the
    // id counter given by its name index; every header, definition, instance and counter
    // block is checked to lie inside the bytes. False for a block that is no "PERF" block.
    static bool ParseBlock(const uint8_t* data, size_t size, DWORD idCounterIndex,
                           std::vector<std::pair<DWORD, std::string>>& processes);
    // The indices of "Process" and "ID Process" in a counter-name list (index, name pairs of
    // zero-terminated texts); 0 when missing.
    static void FindIndices(const char* names, size_t size, DWORD& objectIndex, DWORD& counterIndex);
};
