// The key dialog: a chord pressed in the hot-key edit with Ctrl or Shift held becomes its
// text; Alt alone changes nothing; OK writes the chord and the wizard text, Cancel nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "chartlib/settings/HotKeyItem.h"
#include "chartlib/settings/HotKeys.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/settings/KeySet.h"

namespace {

// The timer callback and the test body share this one record. RunKeyDialog resets it, DriveKeys
// advances the step and stores the two texts while the dialog runs, and the checks read them
// afterwards. A timer callback is handed no pointer of the caller's, hence the global below.
struct Drive {
    int step = 0;
    std::string afterChord, afterAlt;
    UINT close = IDOK;
};
Drive g_drive;

HWND KeyDialog()
{
    HWND found = NULL;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            char text[32] = "";
            ::GetWindowTextA(window, text, sizeof text);
            // The dialog is found by its caption, because EditHotKeyItem creates it and returns
            // only after it has closed.
            if (!::IsWindowVisible(window) || std::string(text) != "定义键盘")
                return TRUE;
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Posted key messages do not change the thread's key state, so the held modifiers are written into
// it directly. 0x80 is the bit for a key that is down; reading the state first leaves the other
// keys as they were.
void SetHeld(bool ctrl, bool shift, bool alt)
{
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_MENU] = alt ? 0x80 : 0;
    ::SetKeyboardState(state);
}

std::string Text(HWND window)
{
    char text[64] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Each step waits for the one before it to be handled by the dialog's loop.
void CALLBACK DriveKeys(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = KeyDialog();
    if (dialog == NULL)
        return;
    HWND keys = ::GetDlgItem(dialog, CKeySet::kKeyField);
    // Ticks that come before the dialog is up return above and use up no step; after that each
    // tick takes one.
    switch (g_drive.step++) {
    case 0:
        ::SetFocus(keys);
        SetHeld(true, true, false);
        ::PostMessageA(keys, WM_KEYDOWN, VK_F5, 1);
        break;
    case 1:
        g_drive.afterChord = Text(keys);
        // Bit 29 of the lParam posted next says that Alt is down, which matches the state set
        // here.
        SetHeld(false, false, true);
        ::PostMessageA(keys, WM_SYSKEYDOWN, 'Q', 1 | (1 << 29));
        break;
    case 2:
        g_drive.afterAlt = Text(keys);
        SetHeld(false, false, false);
        ::SetDlgItemTextA(dialog, CKeySet::kKeyField, g_drive.afterChord.c_str());
        ::SetDlgItemTextA(dialog, CKeySet::kCodeField, "ZS");
        ::PostMessageA(dialog, WM_COMMAND, g_drive.close, 0);
        break;
    default:
        break;
    }
}

CHotKeyItem Item()
{
    CHotKeyItem item;
    item.commandId = 3;
    item.name = "分时走势";
    item.text = "FS";
    item.chord = ParseKeyText("Ctrl+F1");
    return item;
}

bool RunKeyDialog(CHotKeyItem& item, UINT close)
{
    g_drive = Drive{};
    g_drive.close = close;
    CWnd owner;
    EXPECT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    // Without a window the timer's messages go to the thread's queue, and the dialog's own loop
    // dispatches them. That is how the steps run while EditHotKeyItem blocks.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, &DriveKeys);
    const bool confirmed = EditHotKeyItem(&owner, &item);
    ::KillTimer(NULL, timer);
    SetHeld(false, false, false);
    owner.DestroyWindow();
    return confirmed;
}

}  // namespace

TEST(KeySetTest, APressedChordIsShownAndOkWritesIt)
{
    CHotKeyItem item = Item();
    ASSERT_TRUE(RunKeyDialog(item, IDOK));
    EXPECT_EQ(g_drive.afterChord, "Ctrl+Shift+F5");
    EXPECT_EQ(g_drive.afterAlt, "Ctrl+Shift+F5") << "Alt with a letter alone changes nothing";
    EXPECT_EQ(item.chord.modifiers, kHotKeyCtrl | kHotKeyShift);
    EXPECT_EQ(item.chord.key, VK_F5);
    EXPECT_EQ(std::string(item.text), "ZS");
}

TEST(KeySetTest, CancelLeavesTheItem)
{
    // The same steps run as for OK, so the dialog already holds the new chord and ZS when Cancel
    // arrives.
    CHotKeyItem item = Item();
    EXPECT_FALSE(RunKeyDialog(item, IDCANCEL));
    EXPECT_EQ(item.chord.Packed(), ParseKeyText("Ctrl+F1").Packed());
    EXPECT_EQ(std::string(item.text), "FS");
}
