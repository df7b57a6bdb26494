// Bound chords reach the view's actions with the keyboard's modifiers of the moment.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "chartlib/objects/HotKeyTarget.h"
#include "chartlib/settings/HotKeys.h"

namespace {

// Stands in for a view and writes each action it receives as text, so the tests can compare which
// actions ran and in what order. One test sends ids straight to DispatchHotKeyAction; the other
// binds chords, sets the keyboard state with HoldKeys and goes through HandleHotKey. Recorded
// calls return a running number from 41, which shows that the action's own result comes back to
// the caller.
class RecordingTarget : public CHotKeyTarget {
public:
    int32_t OnHotKeyAction1(int32_t value, int32_t extra) override { return Note("1", value, extra); }
    int32_t OnHotKeyAction4(int32_t value) override { return Note("4", value, 0); }
    int32_t OnHotKeyAction7(int32_t value, int32_t first, int32_t second) override
    {
        // Packs two arguments into one number: 1 and 2 become 102, so swapped arguments would show
        // as 201.
        return Note("7", value, first * 100 + second);
    }
    int32_t OnHotKeyActionN(int action, int32_t value) override { return Note(std::to_string(action), value, 0); }
    int32_t Note(const std::string& action, int32_t value, int32_t extra)
    {
        calls.push_back(action + ":" + std::to_string(value) + ":" + std::to_string(extra));
        return 40 + static_cast<int32_t>(calls.size());
    }
    std::vector<std::string> calls;
};

// Replaces the whole 256-key state of the calling thread; the high bit 0x80 means down, so a key
// left out of the list counts as released.
void HoldKeys(std::initializer_list<int> keys)
{
    BYTE state[256] = {};
    for (int key : keys)
        state[key] = 0x80;
    ::SetKeyboardState(state);
}

TEST(HotKeyDispatch, IdsCallTheirActionsWithTheEventValues)
{
    RecordingTarget target;
    EXPECT_EQ(DispatchHotKeyAction(0, &target, 0, 1, 2, 3), 41);
    EXPECT_EQ(DispatchHotKeyAction(3, &target, 0, 1, 2, 3), 42);
    EXPECT_EQ(DispatchHotKeyAction(6, &target, 0, 1, 2, 3), 43);
    EXPECT_EQ(DispatchHotKeyAction(15, &target, 0, 1, 2, 3), 44);
    EXPECT_EQ(DispatchHotKeyAction(2, &target, 0, 1, 2, 3), 0);  // not overridden
    EXPECT_EQ(DispatchHotKeyAction(16, &target, 0, 1, 2, 3), kHotKeyNotBound);
    EXPECT_EQ(DispatchHotKeyAction(-1, &target, 0, 1, 2, 3), kHotKeyNotBound);
    EXPECT_EQ(DispatchHotKeyAction(0, nullptr, 0, 1, 2, 3), kHotKeyNotBound);
    // Ids count from 0 and actions from 1, so id 15 arrives as 16; id 2 leaves no entry.
    const std::vector<std::string> expected = {"1:3:0", "4:3:0", "7:3:102", "16:3:0"};
    EXPECT_EQ(target.calls, expected);
}

TEST(HotKeyDispatch, HandleHotKeyLooksUpTheKeyWithTheModifiersHeldNow)
{
    ClearHotKeys();
    ASSERT_TRUE(SetChordCommand(ParseKeyText("Ctrl+F5").Packed(), 3));
    ASSERT_TRUE(SetChordCommand(ParseKeyText("Ctrl+Shift+F5").Packed(), 9));
    RecordingTarget target;
    HoldKeys({VK_CONTROL});
    EXPECT_EQ(target.HandleHotKey(VK_F5, 7, 8, 9), 41);
    HoldKeys({VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(target.HandleHotKey(VK_F5, 7, 8, 9), 42);
    HoldKeys({});
    EXPECT_EQ(target.HandleHotKey(VK_F5, 7, 8, 9), kHotKeyNotBound);
    // Alt added to a bound Ctrl+F5 must find nothing: the modifiers have to match exactly.
    HoldKeys({VK_CONTROL, VK_MENU});
    EXPECT_EQ(target.HandleHotKey(VK_F5, 7, 8, 9), kHotKeyNotBound);
    HoldKeys({});
    const std::vector<std::string> expected = {"4:9:0", "10:9:0"};
    EXPECT_EQ(target.calls, expected);
    ClearHotKeys();
}

}  // namespace
