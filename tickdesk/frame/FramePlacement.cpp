#include "tickdesk/frame/FramePlacement.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/Archive.h"

namespace {

void CorrectSpan(LONG& low, LONG& high, LONG limit, LONG margin)
{
    // The extent is compared in 64 bits: stored values may be anything.
    const long long extent = static_cast<long long>(high) - low;
    if (low < 0 || low > limit || extent <= 0 || extent > limit) {
        low = 0;
        high = limit - margin;
    }
}

}  // namespace

void CorrectStoredPlacement(WINDOWPLACEMENT& placement, bool bLowResolution)
{
    const LONG width = bLowResolution ? 800 : 1024;
    const LONG height = bLowResolution ? 600 : 768;
    placement.length = sizeof(WINDOWPLACEMENT);
    // Only the two flags a saved placement can carry; an asynchronous one would return before
    // the page is placed.
    placement.flags &= WPF_SETMINPOSITION | WPF_RESTORETOMAXIMIZED;
    // A stored hidden or odd show command would leave a page nobody can see.
    if (placement.showCmd != SW_SHOWNORMAL && placement.showCmd != SW_SHOWMINIMIZED &&
        placement.showCmd != SW_SHOWMAXIMIZED)
        placement.showCmd = SW_SHOWNORMAL;
    CorrectSpan(placement.rcNormalPosition.left, placement.rcNormalPosition.right, width, 40);
    CorrectSpan(placement.rcNormalPosition.top, placement.rcNormalPosition.bottom, height, 130);
}

void WritePlacement(CArchive& ar, const WINDOWPLACEMENT& placement)
{
    ar << static_cast<LONG>(placement.length) << static_cast<LONG>(placement.flags)
       << static_cast<LONG>(placement.showCmd) << placement.ptMinPosition.x << placement.ptMinPosition.y
       << placement.ptMaxPosition.x << placement.ptMaxPosition.y << placement.rcNormalPosition.left
       << placement.rcNormalPosition.top << placement.rcNormalPosition.right << placement.rcNormalPosition.bottom;
}

bool ReadPlacement(CArchive& ar, WINDOWPLACEMENT* pOut)
{
    LONG values[kPlacementValueCount] = {};
    const UINT got = ar.Read(values, sizeof(values));
    if (got == 0)
        return false;  // a page file written before frames stored their placement
    if (got != sizeof(values))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    WINDOWPLACEMENT placement{};
    placement.length = static_cast<UINT>(values[0]);
    placement.flags = static_cast<UINT>(values[1]);
    placement.showCmd = static_cast<UINT>(values[2]);
    placement.ptMinPosition = {values[3], values[4]};
    placement.ptMaxPosition = {values[5], values[6]};
    placement.rcNormalPosition = {values[7], values[8], values[9], values[10]};
    *pOut = placement;
    return true;
}
