// One bindable page command of the hot-key templates: its id, name, code text and chord.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"

// Modifier bits of a chord, those of the accelerator flags.
constexpr uint16_t kHotKeyShift = 0x04;
constexpr uint16_t kHotKeyCtrl = 0x08;
constexpr uint16_t kHotKeyAlt = 0x10;

// As stored in a template: the modifier bits, then the virtual-key code (0 none).
struct HotKeyChord {
    uint16_t modifiers = 0;
    uint16_t key = 0;

    bool IsSet() const { return modifiers != 0 || key != 0; }
    // The lookup number: key x 65536 + modifier bits.
    uint32_t Packed() const { return static_cast<uint32_t>(key) << 16 | modifiers; }
};
static_assert(sizeof(HotKeyChord) == 4);
static_assert(offsetof(HotKeyChord, key) == 2);

class CHotKeyItem {
public:
    // "Ctrl+", "Shift+" and "Alt+" for the bits that are set, then the key's name.
    CString GetKeyText() const;

    int32_t commandId = -1;  // 0 to 15 once loaded
    CString name;
    CString text;            // a code text bound to the command too; empty when none
    HotKeyChord chord;
};
