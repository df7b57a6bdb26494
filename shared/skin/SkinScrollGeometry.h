// Where the parts of a skinned scroll bar lie along the bar: arrows, the two track spans and
// the thumb. Products of positions and lengths are taken in 64 bits, so any int range works;
// an empty range (maximum below minimum) or a page larger than the range has no thumb.
#pragma once
#include <cstdint>

// Hit codes, also the scroll codes the parts send.
enum SkinScrollPart : int {
    kSkinPartNone = -1,
    kSkinPartFirstArrow = 0,   // SB_LINEUP
    kSkinPartLastArrow = 1,    // SB_LINEDOWN
    kSkinPartTrackBefore = 2,  // SB_PAGEUP
    kSkinPartTrackAfter = 3,   // SB_PAGEDOWN
    kSkinPartThumb = 5,
};

struct SkinScrollGeometry {
    int length = 0;      // along the bar
    int cell = 0;        // thickness and arrow length
    int freeLength = 0;  // length less both arrows, at least 0
    int arrow = 0;       // each arrow's span
    int64_t range = 0;   // maximum + 1 - minimum - page: the last thumb position
    bool rangeValid = false;  // maximum >= minimum and page within the range
    int thumb = 0;       // drawn thumb length; 0: none
    int hitThumb = 0;    // thumb length of the hit test (at least 6 while the free length is over 5)
    int thumbStart = 0;

    int ThumbEnd() const { return thumbStart + thumb; }
    // The part at a coordinate along the bar.
    int HitTest(int along) const;
    // The span [begin, end) of a part along the bar.
    void PartSpan(int part, int* pBegin, int* pEnd) const;
};

// position: the track position while a drag runs, else the position.
SkinScrollGeometry ComputeSkinScrollGeometry(int length, int cell, int minimum, int maximum, int page, int position);
