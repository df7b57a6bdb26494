// The HTML editor tool bar's pop-up menus and the font faces its font box may offer.
#pragma once
#include <cstddef>
#include <cstdint>

struct HyperMenuItem {
    const char* text;  // "" for a separator
    uint32_t command;  // 0 for a separator
    uint32_t flags;    // 0x400 a text item by position, 0x800 a separator
};

struct HyperMenuTable {
    const HyperMenuItem* items;
    size_t count;
};

extern const HyperMenuTable HyperTableMenu;      // 33384, 15 entries
extern const HyperMenuTable HyperRuleMenu;       // 33392, 2 entries
extern const HyperMenuTable HyperEditMenu;       // 33395 in edit mode, 13 entries
extern const HyperMenuTable HyperBrowseMenu;     // 33395 in browse mode, 2 entries
extern const HyperMenuTable HyperParagraphMenu;  // 33374, 1 entry

extern const char* const EditorFontNames[8];
// 1 when the name is one of EditorFontNames (whole and case-sensitive), else 0.
int IsEditorFontName(const char* name);
