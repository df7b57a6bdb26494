// The side of a view that bound hot keys act on: HandleHotKey first, then sixteen actions,
// which do nothing and return 0 unless the view overrides them.
#pragma once
#include <windows.h>
#include <cstdint>

// What HandleHotKey and the dispatch answer for a chord or an id that is not bound.
constexpr int32_t kHotKeyNotBound = 0x7FFFFFFF;

class CHotKeyTarget {
public:
    CHotKeyTarget() = default;
    virtual ~CHotKeyTarget() = default;
    CHotKeyTarget(const CHotKeyTarget&) = delete;
    CHotKeyTarget& operator=(const CHotKeyTarget&) = delete;

    // The key with the modifiers held now (Shift, Alt, Ctrl); when the chord is bound its
    // command is carried out on this view with the event values.
    virtual int32_t HandleHotKey(UINT key, int32_t first, int32_t second, int32_t third);

    virtual int32_t OnHotKeyAction1(int32_t value, int32_t extra) { return 0; }
    virtual int32_t OnHotKeyAction2(int32_t value, int32_t extra) { return 0; }
    virtual int32_t OnHotKeyAction3(int32_t value) { return 0; }
    virtual int32_t OnHotKeyAction4(int32_t value) { return 0; }
    virtual int32_t OnHotKeyAction5(int32_t value) { return 0; }
    virtual int32_t OnHotKeyAction6(int32_t value) { return 0; }
    virtual int32_t OnHotKeyAction7(int32_t value, int32_t first, int32_t second) { return 0; }
    virtual int32_t OnHotKeyAction8(int32_t value, int32_t first, int32_t second) { return 0; }
    // Actions 9 to 16 (command ids 8 to 15), by number.
    virtual int32_t OnHotKeyActionN(int action, int32_t value) { return 0; }
};

// The modifier bits of the keys held now: 0x04 Shift, 0x10 Alt, 0x08 Ctrl.
uint16_t CurrentHotKeyModifiers();
// Carries out bound command id on the target: ids 0 and 1 call actions 1 and 2 with the
// third value and 0; 2 to 5 actions 3 to 6 with the third; 6 and 7 actions 7 and 8 with the
// third, first and second; 8 to 15 actions 9 to 16 with the third. Other ids (or no target)
// call nothing and answer kHotKeyNotBound.
int32_t DispatchHotKeyAction(int32_t commandId, CHotKeyTarget* target, uint32_t packedChord, int32_t first,
                             int32_t second, int32_t third);
