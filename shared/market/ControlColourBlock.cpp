/*
 * Writes the control colour pairs into the fixed-offset block and reads them back on the receiving
 * side. The writer indexes typed fields; the readers take a raw pointer, work out a group's offset
 * and check it against the size stated in the block's first four bytes. Setting a pair leaves that
 * size field alone, so the sender has to fill it separately.
 */
#include "shared/market/ControlColourBlock.h"
#include "shared/market/PacketBytes.h"

namespace {

// Where group k (1 ... 9) starts and how many bytes a reader takes of it.
size_t GroupOffset(int group)
{
    // Group 1 has its own 16-byte layout, so the 20-byte groups count from group 2: group 7 starts
    // at 64 + 20 * 5 = 164.
    return group == 1 ? offsetof(ControlColourBlock, head)
                      : offsetof(ControlColourBlock, groups) + sizeof(ControlColourBlockGroup) * (group - 2);
}
// Group 1 has no further value, so 8 bytes cover its two colours; 12 add the value. The brush
// handle is not read.
size_t GroupReadSize(int group) { return group == 1 ? 8 : 12; }

// The bytes a reader may take: what the block says it holds, at most the record.
size_t ReadableSize(const void* block)
{
    if (block == nullptr)
        return 0;
    // The size itself is read unchecked, so a non-null block must have at least four readable
    // bytes.
    const uint32_t stated = ValueAt<uint32_t>(block, 0);
    return stated < sizeof(ControlColourBlock) ? stated : sizeof(ControlColourBlock);
}

}  // namespace

void SetControlColourPair(ControlColourBlock& block, int pair, uint32_t colour, uint32_t text, uint32_t brush)
{
    if (pair == kPairDialog) {
        block.head = {colour, text, brush, 0};
    } else if (pair > kPairDialog && pair < kControlColourPairs) {
        // Pair 1 goes to groups[0], which readers call group 2. The last pair, 7, fills groups[6],
        // so groups[7] is not written here.
        block.groups[pair - 1] = {colour, text, 0, brush, 0};
    }
}

uint32_t ControlColourPairBrush(const ControlColourBlock& block, int pair)
{
    if (pair == kPairDialog)
        return block.head.brush;
    return pair > kPairDialog && pair < kControlColourPairs ? block.groups[pair - 1].brush : 0;
}

int ReadControlColourGroups(const void* block, ControlColourValues (&out)[kControlColourGroups])
{
    const size_t size = ReadableSize(block);
    int read = 0;
    for (int group = 1; group <= kControlColourGroups; ++group) {
        const size_t offset = GroupOffset(group);
        // Offsets rise with the group, so the first misfit ends the reading. With a stated size of
        // 100, group 3 ends at 96 and group 4 would start at 104: three are read and the later
        // entries of out stay as they were.
        if (!LiesInside(size, offset, GroupReadSize(group)))
            break;
        ControlColourValues& g = out[group - 1];
        g.colour = ValueAt<uint32_t>(block, offset);
        g.text = ValueAt<uint32_t>(block, offset + 4);
        g.value = group == 1 ? 0 : ValueAt<uint32_t>(block, offset + 8);
        ++read;
    }
    return read;
}

bool ReadControlColourGroupColour(const void* block, int group, uint32_t* colour)
{
    if (group < 1 || group > kControlColourGroups || colour == nullptr)
        return false;
    const size_t offset = GroupOffset(group);
    // Four bytes are enough here, so a size of 170 still yields group 7's colour (164 to 168),
    // although the full read of that group needs 176.
    if (!LiesInside(ReadableSize(block), offset, 4))
        return false;
    *colour = ValueAt<uint32_t>(block, offset);
    return true;
}
