// MenuListRecord: one item of a menu as a flat list (the page views hand such lists to their
// callers): its text, command id (-1 for a sub-menu, 0 for a separator), group (1-based
// position of the sub-menu it sits in, 0 at the top, -1 for a sub-menu's own record) and
// menu state. FlattenMenuItems makes the list.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct MenuListRecord {
    char text[64];
    int32_t commandId;
    int16_t group;
    int32_t state;

    MenuListRecord() : text{}, commandId(-1), group(0), state(0) {}
    // The text cut to at most 63 bytes on a character boundary, terminated.
    void SetText(const char* source);
};
#pragma pack(pop)
static_assert(sizeof(MenuListRecord) == 74, "MenuListRecord is 74 bytes");
static_assert(offsetof(MenuListRecord, commandId) == 64, "MenuListRecord: command id at 64");
static_assert(offsetof(MenuListRecord, group) == 68, "MenuListRecord: group at 68");
static_assert(offsetof(MenuListRecord, state) == 70, "MenuListRecord: state at 70");

// Appends a record for every item of the menu by position (sub-menus followed by their items,
// with the sub-menu's 1-based position as group); commands that are grayed or disabled are
// left out when bSkipDisabled (never inside sub-menus). The count grows by the records added.
// 0 without a menu, else 1.
int FlattenMenuItems(std::vector<MenuListRecord>& out, int& count, HMENU hMenu, int16_t group, BOOL bSkipDisabled);

// The byte length of the longest prefix of text, at most limit bytes, that ends on a GBK
// character boundary (a lead byte is never left without its trail byte).
size_t GbkPrefixLength(const char* text, size_t length, size_t limit);
