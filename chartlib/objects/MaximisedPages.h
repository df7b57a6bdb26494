// Which pages of the right-hand bottom pane are shown maximised: one bit per page command
// in a two-byte word.
#pragma once
#include <cstdint>

class CZqView;

// A page flag of the host that makes every page maximised.
constexpr uint32_t kPageFlagAllMaximised = 0x800000;

struct MaximisedPages {
    uint8_t bytes[2] = {};

    bool IsPageMaximised(int command, CZqView* host) const;
    // Commands outside the table change nothing.
    void SetPageMaximised(int command, bool on);
};
