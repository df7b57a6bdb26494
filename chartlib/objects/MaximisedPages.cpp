/*
 * Keeps a bit per page command, found through a fixed table of byte index and mask that reading
 * and writing share.
 */
#include "chartlib/objects/MaximisedPages.h"
#include "chartlib/objects/ZqView.h"

namespace {
struct PageBit {
    int command;
    int byte;
    uint8_t bit;
};

// The bits do not follow the command numbers, so a mask cannot be computed: 40032 is bit 0x02 of
// byte 1.
constexpr PageBit kPageBits[] = {
    {40001, 0, 0x01}, {40002, 0, 0x02}, {40003, 0, 0x04}, {40004, 0, 0x08}, {40030, 0, 0x10}, {40005, 0, 0x20},
    {40006, 0, 0x40}, {40007, 0, 0x80}, {40008, 1, 0x01}, {40032, 1, 0x02}, {40034, 1, 0x04}, {40031, 1, 0x08},
};

const PageBit* FindPageBit(int command)
{
    for (const PageBit& b : kPageBits)
        if (b.command == command)
            return &b;
    return nullptr;
}
}  // namespace

bool MaximisedPages::IsPageMaximised(int command, CZqView* host) const
{
    // The host's flag wins over the stored bits, even for a command outside the table.
    if (host != nullptr && host->TestPageFlags(kPageFlagAllMaximised) != 0)
        return true;
    const PageBit* b = FindPageBit(command);
    return b != nullptr && (bytes[b->byte] & b->bit) != 0;
}

void MaximisedPages::SetPageMaximised(int command, bool on)
{
    const PageBit* b = FindPageBit(command);
    if (b == nullptr)
        return;
    if (on)
        bytes[b->byte] = static_cast<uint8_t>(bytes[b->byte] | b->bit);
    else
        bytes[b->byte] = static_cast<uint8_t>(bytes[b->byte] & ~b->bit);
}
