#include "tickdesk/shell/BossKey.h"
#include <commctrl.h>

namespace {
constexpr UINT kKeyF11 = VK_F11;  // 122
}  // namespace

BossKey BossKeyFromOption(int value)
{
    const UINT flags = (static_cast<UINT>(value) >> 16) & 0xFFFF;
    BossKey key = {0, static_cast<UINT>(value) & 0xFFFF};
    if (flags & HOTKEYF_SHIFT)
        key.modifiers |= MOD_SHIFT;
    if (flags & HOTKEYF_ALT)
        key.modifiers |= MOD_ALT;
    if (flags & HOTKEYF_CONTROL)
        key.modifiers |= MOD_CONTROL;
    if (key.modifiers == 0 && value == static_cast<int>(kKeyF11))
        key.modifiers = MOD_CONTROL;
    return key;
}

BossKey DefaultBossKey() { return {MOD_CONTROL, kKeyF11}; }
