/*
 * Turns a bar's length, cell size and scroll values into the spans of its parts, which HitTest and
 * PartSpan then read without changing them.
 */
#include "shared/skin/SkinScrollGeometry.h"
#include <algorithm>

// With length 200, cell 16, values 0 to 99, page 10 and position 45, the free length is 168, the
// range 90, the thumb 10 * 168 / 100 = 16 and its start 16 + 45 * 152 / 90 = 92.
SkinScrollGeometry ComputeSkinScrollGeometry(int length, int cell, int minimum, int maximum, int page, int position)
{
    SkinScrollGeometry g;
    g.length = std::max(length, 0);
    g.cell = std::max(cell, 0);
    g.freeLength = std::max(g.length - 2 * g.cell, 0);
    // A bar too short for both arrows is shared between them: length 20 with cells of 16 gives two
    // arrows of 10.
    g.arrow = g.freeLength > 0 ? g.cell : g.length / 2;
    const int64_t span = int64_t(maximum) - minimum + 1;
    const int64_t pageLength = std::max(page, 0);
    g.range = span - pageLength;
    g.rangeValid = span > 0 && g.range >= 0;
    const int64_t free = g.freeLength;
    if (g.rangeValid && free > 5 && g.range != 0)
        g.thumb = static_cast<int>(std::max<int64_t>(pageLength * free / span, 6));
    if (g.rangeValid && free > 5)
        g.hitThumb = std::max(g.thumb, 6);
    if (g.rangeValid && g.range > 0) {
        // Positions outside the range would put the thumb over the arrows: they draw at the ends.
        const int64_t at = std::clamp<int64_t>(position, 0, g.range);
        g.thumbStart = static_cast<int>(g.arrow + at * (free - g.thumb) / g.range);
    } else {
        g.thumbStart = static_cast<int>(g.arrow + (free - g.thumb) / 2);
    }
    return g;
}

int SkinScrollGeometry::HitTest(int along) const
{
    if (along < 0 || along >= length || cell <= 0)
        return kSkinPartNone;
    if (along < arrow)
        return kSkinPartFirstArrow;
    if (along >= length - arrow)
        return kSkinPartLastArrow;
    if (along < thumbStart)
        return kSkinPartTrackBefore;
    if (along < thumbStart + hitThumb)
        return kSkinPartThumb;
    return kSkinPartTrackAfter;
}

// An unknown part gives the empty span 0 to 0.
void SkinScrollGeometry::PartSpan(int part, int* pBegin, int* pEnd) const
{
    int begin = 0, end = 0;
    switch (part) {
    case kSkinPartFirstArrow: begin = 0; end = arrow; break;
    case kSkinPartLastArrow: begin = length - arrow; end = length; break;
    case kSkinPartTrackBefore: begin = arrow; end = thumbStart; break;
    case kSkinPartThumb: begin = thumbStart; end = thumbStart + thumb; break;
    // Without a thumb both track spans meet at thumbStart and leave no gap.
    case kSkinPartTrackAfter: begin = thumb > 0 ? ThumbEnd() : thumbStart; end = length - arrow; break;
    default: break;
    }
    *pBegin = begin;
    *pEnd = std::max(begin, end);
}
