// The colours of the skinned dialogs and controls that the main program hands the formula
// library (SetControlColor): one block, filled by the program from the public data's eight
// control colour pairs and read by the library at fixed offsets.
// The block starts with the number of bytes the sender filled; a reader takes nothing beyond.
#pragma once
#include <cstddef>
#include <cstdint>

// The control colour pairs in the order of the public data (its colours 57 to 72).
enum ControlColourPair : int {
    kPairDialog = 0,
    kPairStaticText,
    kPairEdit,
    kPairListBox,
    kPairScrollBar,
    kPairButton,
    kPairTree,
    kPairListControl,
    kControlColourPairs
};
// The public data's colour id of a pair's background; its foreground follows.
inline constexpr int kFirstControlColourId = 57;

#pragma pack(push, 1)
// The first pair's group: background, foreground and the sender's brush of the background.
struct ControlColourBlockHead {
    uint32_t colour;      // +0 COLORREF
    uint32_t text;        // +4 COLORREF
    uint32_t brush;       // +8 the sender's solid brush (a GDI handle), owned by the sender
    uint32_t reserved;    // +12
};
// The groups of the other pairs: background, foreground, one further value, the brush.
struct ControlColourBlockGroup {
    uint32_t colour;      // +0 COLORREF
    uint32_t text;        // +4 COLORREF
    uint32_t value;       // +8 0 from this program
    uint32_t brush;       // +12 the sender's solid brush (a GDI handle), owned by the sender
    uint32_t reserved;    // +16
};

struct ControlColourBlock {
    uint32_t size;                      // +0 bytes the sender filled: sizeof(ControlColourBlock)
    uint8_t reserved4[44];              // +4
    ControlColourBlockHead head;        // +48 group 1: the dialog pair
    ControlColourBlockGroup groups[8];  // +64 groups 2 to 9: the other pairs, then one left empty
};
#pragma pack(pop)

static_assert(sizeof(ControlColourBlockHead) == 16);
static_assert(sizeof(ControlColourBlockGroup) == 20);
static_assert(offsetof(ControlColourBlock, head) == 48);
static_assert(offsetof(ControlColourBlock, head) + offsetof(ControlColourBlockHead, text) == 52);
static_assert(offsetof(ControlColourBlockGroup, text) == 4 && offsetof(ControlColourBlockGroup, value) == 8);
static_assert(offsetof(ControlColourBlock, groups) == 64);
static_assert(offsetof(ControlColourBlock, groups) + 5 * sizeof(ControlColourBlockGroup) == 164,
              "the trees' background (group 7)");
static_assert(sizeof(ControlColourBlock) == 224);

// Group 1 ... 9 as the library numbers them.
inline constexpr int kControlColourGroups = 9;

// A group as a reader holds it.
struct ControlColourValues {
    uint32_t colour = 0;
    uint32_t text = 0;
    uint32_t value = 0;
};

// Fills the pair's group of the block (group pair + 1).
void SetControlColourPair(ControlColourBlock& block, int pair, uint32_t colour, uint32_t text, uint32_t brush);
// The brush handle the block holds for the pair; 0 outside.
uint32_t ControlColourPairBrush(const ControlColourBlock& block, int pair);

// Reads the groups of a block that lie wholly inside the size it states (never more than the
// record holds); out[k - 1] receives group k. Returns how many groups were read from group 1
// on: 0 for a null block or one too short for its first group.
int ReadControlColourGroups(const void* block, ControlColourValues (&out)[kControlColourGroups]);
// Group k's colour from a block when the block's size covers it.
bool ReadControlColourGroupColour(const void* block, int group, uint32_t* colour);
