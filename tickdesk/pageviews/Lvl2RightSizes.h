// The sizing rules of the Level-2 right bar: one extent per market group (market word AND
// 0xF000) kept in the program's one store of right-hand bar sizes, the extent applied on a
// market change, and when the bar counts as collapsed.
#pragma once
#include <cstdint>
#include "platform/classlib/Size.h"

class RightBarSizes;

constexpr int kLvl2RightWidth = 226;
constexpr int kLvl2RightHeight = 200;
// Docking sides of the bar's style word.
constexpr uint32_t kLvl2DockTop = 0x2000;
constexpr uint32_t kLvl2DockBottom = 0x8000;
constexpr uint32_t kLvl2DockLeft = 0x1000;
constexpr uint32_t kLvl2DockRight = 0x4000;

class Lvl2RightSizes {
public:
    explicit Lvl2RightSizes(RightBarSizes& store) : m_store(store) {}

    // stockGroup below is the group of the stock the bar's main pane shows (0: none); a group
    // of 0 asks for that one.
    // Stores the size for the group; 0 when there is no group to store it under.
    int StoreSize(uint16_t group, uint16_t stockGroup, CSize size);
    // The group's stored size; a group without one takes (and stores) the current extent.
    CSize GetSizeForGroup(uint16_t group, uint16_t stockGroup);
    // A new market group applies its size (within 1 to the screen's extent): true when the
    // current extent changed, the old one then the previous extent.
    bool OnMarketChange(uint16_t marketWord, uint16_t stockGroup, CSize screen);

    CSize current{kLvl2RightWidth, kLvl2RightHeight};
    CSize previous{kLvl2RightWidth, kLvl2RightHeight};
    uint16_t currentGroup = 0;

private:
    RightBarSizes& m_store;
};

// Collapsed: docked top or bottom at most one pixel high, docked left or right at most one
// pixel wide, or docked at no side.
bool IsLvl2RightCollapsed(uint32_t style, CSize extent);
