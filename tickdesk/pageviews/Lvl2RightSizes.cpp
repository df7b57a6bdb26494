#include "tickdesk/pageviews/Lvl2RightSizes.h"
#include "tickdesk/globals/RightBarSizes.h"

namespace {
constexpr uint16_t kGroupMask = 0xF000;
uint16_t GroupOf(uint16_t group, uint16_t stockGroup) { return group != 0 ? group : stockGroup; }
}  // namespace

int Lvl2RightSizes::StoreSize(uint16_t group, uint16_t stockGroup, CSize size)
{
    const uint16_t g = GroupOf(group, stockGroup);
    if (g == 0)
        return 0;
    m_store.Set(g, size);
    return 1;
}

CSize Lvl2RightSizes::GetSizeForGroup(uint16_t group, uint16_t stockGroup)
{
    const uint16_t g = GroupOf(group, stockGroup);
    if (g == 0)
        return current;
    CSize size;
    if (m_store.Lookup(g, size))
        return size;
    m_store.Set(g, current);
    return current;
}

bool Lvl2RightSizes::OnMarketChange(uint16_t marketWord, uint16_t stockGroup, CSize screen)
{
    const uint16_t g = marketWord != 0 ? static_cast<uint16_t>(marketWord & kGroupMask) : stockGroup;
    if (g == 0 || g == currentGroup)
        return false;
    currentGroup = g;
    const CSize size = GetSizeForGroup(g, stockGroup);
    if (size.cx < 1 || size.cy < 1 || size.cx > screen.cx || size.cy > screen.cy)
        return false;
    if (size == current)
        return false;
    previous = current;
    current = size;
    return true;
}

bool IsLvl2RightCollapsed(uint32_t style, CSize extent)
{
    if (style & (kLvl2DockTop | kLvl2DockBottom))
        return extent.cy <= 1;
    if (style & (kLvl2DockLeft | kLvl2DockRight))
        return extent.cx <= 1;
    return true;
}
