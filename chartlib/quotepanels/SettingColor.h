// The address of a listed colour of the display settings, so a changed colour shows at the
// next repaint; null when the id is not listed.
#pragma once
#include <windows.h>
#include <cstdint>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"

inline const COLORREF* SettingColorPointer(int16_t id)
{
    const ColorItem* item = GetPublicData()->FindColorItem(id);
    return item != nullptr ? &item->color : nullptr;
}
