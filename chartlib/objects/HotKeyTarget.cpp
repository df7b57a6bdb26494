/*
 * Turns a key press into a call on a view: the key and the modifiers held are packed into one
 * chord, looked up as a command id and dispatched to an action of the target. The action's own
 * result is passed back, and kHotKeyNotBound answers for a chord or id without one.
 */
#include "chartlib/objects/HotKeyTarget.h"
#include "chartlib/settings/HotKeys.h"

uint16_t CurrentHotKeyModifiers()
{
    uint16_t bits = 0;
    // GetKeyState is negative while the key is down; the toggle state in the low bit does not
    // matter here.
    if (::GetKeyState(VK_SHIFT) < 0)
        bits |= kHotKeyShift;
    if (::GetKeyState(VK_MENU) < 0)
        bits |= kHotKeyAlt;
    if (::GetKeyState(VK_CONTROL) < 0)
        bits |= kHotKeyCtrl;
    return bits;
}

int32_t CHotKeyTarget::HandleHotKey(UINT key, int32_t first, int32_t second, int32_t third)
{
    // Key in the high word, modifiers in the low: F5 (0x74) with Ctrl gives 0x00740008.
    const uint32_t packed = (static_cast<uint32_t>(key) & 0xFFFF) << 16 | CurrentHotKeyModifiers();
    int32_t commandId = -1;
    if (!FindChordCommand(packed, &commandId))
        return kHotKeyNotBound;
    return DispatchHotKeyAction(commandId, this, packed, first, second, third);
}

int32_t DispatchHotKeyAction(int32_t commandId, CHotKeyTarget* target, uint32_t packedChord, int32_t first,
                             int32_t second, int32_t third)
{
    (void)packedChord;
    if (target == nullptr)
        return kHotKeyNotBound;
    switch (commandId) {
    case 0: return target->OnHotKeyAction1(third, 0);
    case 1: return target->OnHotKeyAction2(third, 0);
    case 2: return target->OnHotKeyAction3(third);
    case 3: return target->OnHotKeyAction4(third);
    case 4: return target->OnHotKeyAction5(third);
    case 5: return target->OnHotKeyAction6(third);
    case 6: return target->OnHotKeyAction7(third, first, second);
    case 7: return target->OnHotKeyAction8(third, first, second);
    default: break;
    }
    if (commandId >= 8 && commandId <= 15)
        return target->OnHotKeyActionN(commandId + 1, third);
    return kHotKeyNotBound;
}
