/*
 * Decides between one section and the configured count from the frame's facts alone.
 */
#include "tickdesk/reports/DetailSections.h"

int ChooseDetailSectionCount(int configured, const DetailFrameFacts& frame)
{
    if (configured == 1 || !frame.hasFrame)
        return 1;
    // Any one of these conditions is enough to keep the configured count.
    const bool keep = (frame.pageType != kDetailPageType && !frame.splitFrame) ||
                      frame.pageType == kDetailKeepPageType || frame.pageType == -1 ||
                      (frame.pageType == kDetailPageType && frame.layoutInRange) ||
                      (frame.displayStyle & kDetailSectionStyleBits) != 0;
    return keep ? configured : 1;
}
