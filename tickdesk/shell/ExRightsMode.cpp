/*
 * Translates the ex-rights mode between its stored number, a pair of flag words and a menu
 * command, and applies it to the shared settings or to a menu. The mode is read back from the data
 * source's flags alone.
 */
#include "tickdesk/shell/ExRightsMode.h"
#include <initializer_list>
#include "chartlib/settings/PublicData.h"

ExRightsBits ExRightsFromStored(int stored)
{
    if (stored == -1)
        return {kOptionExRights, kSourceForward};
    // Backward gives option bits 0xC0000 and source flag 0x40000. That last value is also
    // kOptionExRights, so the two words must not be mixed up.
    if (stored == 1)
        return {kOptionExRights | kOptionExRightsBackward, kSourceBackward};
    return {0, 0};
}

int StoredFromExRights(DWORD sourceFlags)
{
    if (sourceFlags & kSourceForward)
        return -1;
    if (sourceFlags & kSourceBackward)
        return 1;
    return 0;
}

UINT ExRightsCheckedCommand(DWORD sourceFlags)
{
    switch (StoredFromExRights(sourceFlags)) {
    case -1:
        return kCmdForwardAdjust;
    case 1:
        return kCmdBackwardAdjust;
    default:
        return kCmdNoAdjust;
    }
}

void ApplyExRightsChecks(HMENU hMenu, DWORD sourceFlags)
{
    if (hMenu == NULL)
        return;
    const UINT checked = ExRightsCheckedCommand(sourceFlags);
    for (UINT id : {kCmdForwardAdjust, kCmdBackwardAdjust, kCmdNoAdjust})
        ::CheckMenuItem(hMenu, id, MF_BYCOMMAND | (id == checked ? MF_CHECKED : MF_UNCHECKED));
}

void ApplyExRights(const ExRightsBits& bits)
{
    CPublicData* pData = GetPublicData();
    // The old mode's bits are cleared first, else going from backward to forward would leave the
    // backward bit set. All other bits of both words stay.
    pData->m_displayFlags[0] = (pData->m_displayFlags[0] & ~(kOptionExRights | kOptionExRightsBackward)) | bits.optionBits;
    pData->m_dataSource.m_flags = static_cast<int32_t>(
        (static_cast<DWORD>(pData->m_dataSource.m_flags) & ~(kSourceForward | kSourceBackward)) | bits.sourceFlags);
}

DWORD GetExRightsSourceFlags() { return static_cast<DWORD>(GetPublicData()->m_dataSource.m_flags); }
