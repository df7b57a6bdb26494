// The do-not-ask-again message box: its buttons, default button, icon and check box by type
// word, Escape, the standard box for system-modal errors, and what again.ini remembers.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "shared/market/ProgramFolders.h"
#include "shared/skin/MessageBoxDontAskAgain.h"

namespace {

// Filled while the box is open, since its controls are gone by the time ShowBox returns.
struct Seen {
    int boxes = 0;
    bool ours = false;  // has the text static of this box (the standard box has none)
    std::vector<std::pair<std::string, int>> buttons;  // left to right
    int defaultId = 0;
    bool icon = false;
    std::string check;  // the check box's text, empty without one
    RECT iconRect{}, textRect{};
    std::string text;
};

// Looks only at top-level windows of this thread and stops at the first visible one of the dialog
// class, which the standard message box uses as well. Returns null when there is none.
HWND FindBox()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM p) -> BOOL {
            char cls[32] = {};
            ::GetClassNameA(h, cls, sizeof(cls));
            if (std::string(cls) == "#32770" && ::IsWindowVisible(h)) {
                *reinterpret_cast<HWND*>(p) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string TextOf(HWND h)
{
    // Larger than the 1023 characters the box keeps, so a length of 1023 in a test comes from the
    // box and not from this buffer.
    char buf[2048] = {};
    ::GetWindowTextA(h, buf, sizeof(buf));
    return buf;
}

// The rectangle is mapped from screen to box coordinates as two points, its top left and bottom
// right corners.
RECT ClientRectOf(HWND box, HWND child)
{
    RECT rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void Inspect(HWND box, Seen* seen)
{
    ++seen->boxes;
    seen->ours = ::GetDlgItem(box, kMbTextId) != nullptr;
    if (HWND text = ::GetDlgItem(box, kMbTextId)) {
        seen->textRect = ClientRectOf(box, text);
        seen->text = TextOf(text);
    }
    if (HWND icon = ::GetDlgItem(box, kMbIconId)) {
        seen->icon = true;
        seen->iconRect = ClientRectOf(box, icon);
    }
    // The left edge comes first in each pair, so sorting puts the buttons in screen order; the
    // child windows are walked in z-order, which need not match.
    std::vector<std::pair<int, std::pair<std::string, int>>> buttons;
    for (HWND h = ::GetWindow(box, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char cls[32] = {};
        ::GetClassNameA(h, cls, sizeof(cls));
        if (_stricmp(cls, "Button") != 0)
            continue;
        const int id = ::GetDlgCtrlID(h);
        // A check box also has the window class Button, so it is told apart by its id and kept out
        // of the button list.
        if (id == kMbCheckId) {
            seen->check = TextOf(h);
            continue;
        }
        buttons.push_back({ClientRectOf(box, h).left, {TextOf(h), id}});
    }
    std::sort(buttons.begin(), buttons.end());
    for (const auto& b : buttons)
        seen->buttons.push_back(b.second);
    const LRESULT def = ::SendMessageA(box, DM_GETDEFID, 0, 0);
    // The low word is a button id only when the high word says that a default exists; otherwise 0
    // is stored.
    seen->defaultId = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : 0;
}

// Runs the box; once it shows, it is inspected and then handed to act, which closes it.
struct Runner {
    Seen seen;
    std::function<void(HWND)> act;
    int ticks = 0;
};
// A timer callback takes no user pointer, so the current runner is reached through this global. It
// is set only while ShowBox runs.
Runner* g_runner = nullptr;

void CALLBACK OnTick(HWND, UINT, UINT_PTR id, DWORD)
{
    Runner& r = *g_runner;
    HWND box = FindBox();
    if (box == nullptr) {
        // At 30 ms a tick, this gives up after about six seconds without a box.
        if (++r.ticks > 200)
            ::KillTimer(nullptr, id);
        return;
    }
    ::KillTimer(nullptr, id);
    // The timer is already stopped here, because act may pump messages itself and a further tick
    // would then inspect and act a second time.
    Inspect(box, &r.seen);
    r.act(box);
}

int ShowBox(Runner& r, const char* text, UINT type, const char* section = nullptr)
{
    g_runner = &r;
    ::SetTimer(nullptr, 0, 30, OnTick);
    // A modal box blocks here, so the timer is started first and its ticks are delivered by the
    // box's own message loop. The call returns once act has closed the box, or at once if no box
    // is shown.
    const int result = MessageBoxDontAskAgain(nullptr, text, "测试", type, 0, FALSE, section);
    g_runner = nullptr;
    return result;
}

void Click(HWND box, int id) { ::SendMessageA(::GetDlgItem(box, id), BM_CLICK, 0, 0); }

void PressEscape(HWND box)
{
    // The keys are posted, not sent, because a dialog turns Escape into a cancel command when its
    // loop takes the key from the queue. They go to the focused control, or to the box if nothing
    // has the focus.
    HWND focus = ::GetFocus();
    ::PostMessageA(focus != nullptr ? focus : box, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageA(focus != nullptr ? focus : box, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

using Buttons = std::vector<std::pair<std::string, int>>;

struct TypeCase {
    UINT type;
    Buttons buttons;
    int defaultId;
    bool icon;
};

TEST(MessageBoxDontAskAgain, TypeWordsChooseButtonsDefaultAndIcon)
{
    const Buttons okCancel = {{"OK", 1}, {"Cancel", 2}};
    // The 0x100 steps choose the default by position, counted from the left: 0x100 is the second
    // button, so Retry with id 4, and 0x200 is the third, so Cancel with id 2 in the Yes, No,
    // Cancel set.
    const TypeCase cases[] = {
        {0x0, {{"OK", 1}}, 1, false},
        {0x1 | 0x300, okCancel, 1, false},  // a fourth button that is not there: the first
        {0x2 | 0x100, {{"&Abort", 3}, {"&Retry", 4}, {"&Ignore", 5}}, 4, false},
        {0x3 | 0x200 | 0x20, {{"&Yes", 6}, {"&No", 7}, {"Cancel", 2}}, 2, true},
        {0x5 | 0x200 | 0x4000, {{"&Retry", 4}, {"Cancel", 2}, {"&Help", 300}}, 300, false},  // help counted
        {0x8 | 0x30, {{"&Continue", 11}, {"&Abort", 3}}, 11, true},
        {0x7 | 0x50, {{"OK", 1}}, 1, false},  // unknown set and icon: one OK, no icon
    };
    for (const TypeCase& c : cases) {
        Runner r;
        // The first button is clicked even where another is the default, so the result must come
        // from the click.
        r.act = [&](HWND box) { Click(box, c.buttons.front().second); };
        const int result = ShowBox(r, "类型", c.type);
        EXPECT_EQ(c.buttons.front().second, result) << std::hex << c.type;
        EXPECT_EQ(1, r.seen.boxes) << std::hex << c.type;
        EXPECT_TRUE(r.seen.ours);
        EXPECT_EQ(c.buttons, r.seen.buttons) << std::hex << c.type;
        EXPECT_EQ(c.defaultId, r.seen.defaultId) << std::hex << c.type;
        EXPECT_EQ(c.icon, r.seen.icon) << std::hex << c.type;
        EXPECT_TRUE(r.seen.check.empty());
    }
}

TEST(MessageBoxDontAskAgain, EscapeCancelsOnlyWhereThereIsACancelButton)
{
    Runner yesNo;
    bool stillOpen = false;
    yesNo.act = [&](HWND box) {
        PressEscape(box);
        ::SendMessageA(box, WM_COMMAND, IDCANCEL, 0);  // the title bar's close comes as the same command
        MSG msg;
        // This runs inside a timer tick, so the box's own loop is waiting and the posted keys have
        // to be pumped here. IsDialogMessage must see them first, as it is what turns Escape into
        // a cancel command.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!::IsDialogMessageA(box, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        // Noted before No is clicked, since that click closes the box.
        stillOpen = ::IsWindow(box) && ::IsWindowVisible(box);
        Click(box, IDNO);
    };
    EXPECT_EQ(IDNO, ShowBox(yesNo, "是否?", MB_YESNO | kMbDontAskAgain));
    EXPECT_TRUE(stillOpen);

    Runner yesNoCancel;
    yesNoCancel.act = [&](HWND box) {
        ::CheckDlgButton(box, kMbCheckId, BST_CHECKED);
        // Nothing is pumped here: the box's own loop takes the Escape after the tick returns. The
        // result is then the cancel id with the flag added, because the box was ticked.
        PressEscape(box);
    };
    EXPECT_EQ(IDCANCEL + static_cast<int>(kMbDontAskAgain), ShowBox(yesNoCancel, "是否?", MB_YESNOCANCEL | kMbDontAskAgain));
    EXPECT_EQ("下次不再询问!", yesNoCancel.seen.check);
}

TEST(MessageBoxDontAskAgain, SystemModalErrorsShowTheStandardBox)
{
    Runner r;
    // The command is posted, so the tick can finish before the standard box closes.
    r.act = [&](HWND box) { ::PostMessageA(box, WM_COMMAND, IDOK, 0); };
    EXPECT_EQ(IDOK, ShowBox(r, "标准", MB_ICONHAND | MB_SYSTEMMODAL));
    EXPECT_EQ(1, r.seen.boxes);
    EXPECT_FALSE(r.seen.ours);
}

TEST(MessageBoxDontAskAgain, TickedShowModeIsRememberedAndNotShownAgain)
{
    const char* section = "切换到全屏状态";
    const CString ini = GetFolderPath(kFolderSetting) + "again.ini";
    ::WritePrivateProfileStringA(section, nullptr, nullptr, ini);
    // The section was deleted just above, so an answer kept by an earlier run cannot suppress the
    // first box.
    const UINT type = MB_OK | MB_ICONEXCLAMATION | kMbDontShowAgain;

    Runner unticked;
    unticked.act = [&](HWND box) { Click(box, IDOK); };
    EXPECT_EQ(IDOK, ShowBox(unticked, "全屏", type, section));
    // The default of 1 comes back when the key is absent; a stored answer would read 0.
    EXPECT_EQ(1, ::GetPrivateProfileIntA(section, "33554432", 1, ini));  // nothing kept

    Runner ticked;
    ticked.act = [&](HWND box) {
        Click(box, kMbCheckId);
        Click(box, IDOK);
    };
    EXPECT_EQ(IDOK + static_cast<int>(kMbDontShowAgain), ShowBox(ticked, "全屏", type, section));
    EXPECT_EQ("下次不再提示!", ticked.seen.check);
    char value[16] = {};
    ::GetPrivateProfileStringA(section, "33554432", "", value, sizeof(value), ini);
    // Read as text with an empty default, so a missing key cannot pass for a stored 0.
    EXPECT_STREQ("0", value);

    Runner again;
    again.act = [&](HWND box) { Click(box, IDOK); };
    // The remembered answer returns IDCANCEL without opening a box, so act is not called and the
    // count stays 0.
    EXPECT_EQ(IDCANCEL, ShowBox(again, "全屏", type, section));
    EXPECT_EQ(nullptr, FindBox());
    EXPECT_EQ(0, again.seen.boxes);
    // Ask mode keeps its own key.
    Runner ask;
    ask.act = [&](HWND box) { Click(box, IDOK); };
    // The same section with the other flag still shows its box, so the answer stored above does
    // not count for it.
    EXPECT_EQ(IDOK, ShowBox(ask, "全屏", MB_OK | kMbDontAskAgain, section));
    EXPECT_EQ(1, ask.seen.boxes);
    ::WritePrivateProfileStringA(section, nullptr, nullptr, ini);
}

TEST(MessageBoxDontAskAgain, IconTopLeftTextBesideItLongTextWraps)
{
    Runner r;
    r.act = [&](HWND box) { Click(box, IDOK); };
    std::string text(1500, 'W');  // past the 1023 the box keeps
    // A space at every eighth character leaves words of seven letters, which gives the text places
    // to wrap.
    for (size_t i = 7; i < text.size(); i += 8)
        text[i] = ' ';
    ShowBox(r, text.c_str(), MB_OK | MB_ICONINFORMATION);
    ASSERT_TRUE(r.seen.icon);
    EXPECT_LE(r.seen.iconRect.left, 12);
    EXPECT_LE(r.seen.iconRect.top, 12);
    EXPECT_GE(r.seen.textRect.left, r.seen.iconRect.right);
    // On a screen 1024 pixels wide this is 512 + 50 + 12 = 574, and the check allows 8 more.
    const int wrapWidth = ::GetSystemMetrics(SM_CXSCREEN) / 2 + 50 + 12;
    EXPECT_LE(r.seen.textRect.right - r.seen.textRect.left, wrapWidth + 8);
    EXPECT_GT(r.seen.textRect.bottom - r.seen.textRect.top, 40);  // several lines
    EXPECT_EQ(1023u, r.seen.text.size());
}

TEST(MessageBoxDontAskAgain, ModelessBoxReturnsItsWindowAndRemembersWhenClosed)
{
    const char* section = "指标排序报价分析";
    const CString ini = GetFolderPath(kFolderSetting) + "again.ini";
    ::WritePrivateProfileStringA(section, nullptr, nullptr, ini);
    // The modeless call returns while the box is still open, so neither a runner nor a timer is
    // needed. The int it returns is the window handle, widened back to a pointer below.
    const int handle = MessageBoxDontAskAgain(nullptr, "说明", "提示", MB_OK | MB_ICONEXCLAMATION | kMbDontShowAgain, 0,
                                              TRUE, section);
    HWND box = reinterpret_cast<HWND>(static_cast<INT_PTR>(handle));
    ASSERT_TRUE(::IsWindow(box));
    EXPECT_EQ(box, FindBox());
    Click(box, kMbCheckId);
    // The click is sent, so the box has closed and stored its answer by the time this returns,
    // without any message loop.
    Click(box, IDOK);
    EXPECT_FALSE(::IsWindow(box));
    EXPECT_EQ(0, ::GetPrivateProfileIntA(section, "33554432", 1, ini));
    ::WritePrivateProfileStringA(section, nullptr, nullptr, ini);
}

}  // namespace
