// The input and naming dialogs as real windows: what OK refuses and takes, the prompt's
// Cancel, the new-block name's opening state and its length check.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "platform/classlib/StringArray.h"
#include "tickdesk/tools/DlgInputName.h"
#include "tickdesk/tools/DlgNewName.h"
#include "tickdesk/tools/DlgPublicInput.h"
#include "tickdesk/tools/PublicInputDialog.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

// Runs each dialog as a real window on the test's own thread. While DoModal or ShowModal blocks,
// the timer behind ModalDriver::During types and presses buttons, so what a step reads goes into
// captured locals and is mostly checked after the run returns. The fixture diverts tool message
// boxes to a recorder, so those refusals return at once and are compared as strings; the library's
// own boxes still open and are collected in ModalDriver::Boxes().
std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    // Makes one comparable string, such as "错误|请输入数字|info". The suffix tests the 0x40 bit, which
    // the warning (0x30) and error (0x10) icons do not share.
    g_boxes.push_back(std::string(caption) + "|" + text + ((type & MB_ICONINFORMATION) != 0 ? "|info" : ""));
    return IDOK;
}

std::string Text(HWND hWnd)
{
    // Zero-filled, so a failed read gives an empty string; text beyond 255 bytes is cut.
    char text[256] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

class InputDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder is a global and outlives each test, so it starts empty here.
        g_boxes.clear();
        previous = SetToolMessageBox(RecordBox);
    }
    void TearDown() override { SetToolMessageBox(previous); }
    ToolMessageBoxFn previous = nullptr;
};

// Presses OK once on the dialog; a refusal keeps it open, and the next tick cancels it.
ModalDriver::Step OkThenCancel(int* presses)
{
    // The counter is held by pointer because ModalDriver copies the step on every tick; a count
    // inside the lambda would start again at zero each time. The int must outlive the modal run.
    return [presses](HWND dialog) {
        ::SendMessageA(dialog, WM_COMMAND, (*presses)++ == 0 ? IDOK : IDCANCEL, 0);
        // False keeps the ticks coming, which the cancel after a refused OK depends on.
        return false;
    };
}

}  // namespace

TEST_F(InputDialogs, PublicInputRefusesInTheDialogsOrderAndTakesDigitsWithLeadingZeros)
{
    CStringArray taken;
    taken.Add("Alpha");
    // The entry is preset rather than typed, so the dialog's own check is what meets "12a". The
    // empty digits-only case pins the order: the empty-text message comes, not the digits one.
    // "Alpha" against "alpha" shows that the taken names are compared with case.
    const struct {
        const char* entry;
        DWORD style;
        INT_PTR result;
        const char* box;
    } cases[] = {
        {"", 0x2000, IDCANCEL, "错误|不允许空字符串|info"},
        {"12a", 0x2000, IDCANCEL, "错误|请输入数字|info"},
        {"12中", 0x2000, IDCANCEL, "错误|请输入数字|info"},
        {"007", 0x2000, IDOK, nullptr},
        {"Alpha", 0, IDCANCEL, "错误|该命名已经存在，请重新输入|info"},
        {"alpha", 0, IDOK, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        g_boxes.clear();
        int presses = 0;
        CDlgPublicInput dialog;
        dialog.m_nShowMode = 2;  // no show animation
        DWORD editStyle = 0;
        INT_PTR result = 0;
        ModalDriver::During(
            [&](HWND window) {
                // Read before OK is pressed, because an accepted entry destroys the window within
                // that same tick.
                editStyle = static_cast<DWORD>(::GetWindowLongA(::GetDlgItem(window, kPublicInputEdit), GWL_STYLE));
                return OkThenCancel(&presses)(window);
            },
            [&] { result = dialog.ShowModal("命名", "名字：", c.entry, &taken, c.style); });
        // A refusal shows up as IDCANCEL, since the second tick is what closes the dialog.
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.style, editStyle & 0x2000) << "the style word reaches the edit";
        if (c.box != nullptr) {
            // Comparing whole vectors also proves that one refusal raised exactly one box.
            EXPECT_EQ(std::vector<std::string>{c.box}, g_boxes);
        } else {
            EXPECT_TRUE(g_boxes.empty());
            EXPECT_EQ(std::string(c.entry), std::string(dialog.m_strText)) << "taken unchanged";
        }
    }
}

TEST_F(InputDialogs, APasswordEntryIsMaskedAndStillDigitsOnly)
{
    CDlgPublicInput dialog;
    dialog.m_nShowMode = 2;
    // Zero is also what an unmasked edit reports, so a step that never ran fails the check below.
    LRESULT mask = 0;
    INT_PTR result = 0;
    ModalDriver::During(
        [&](HWND window) {
            const HWND edit = ::GetDlgItem(window, kPublicInputEdit);
            mask = ::SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0);
            ::SetWindowTextA(edit, "73915");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            return false;
        },
        [&] { result = dialog.ShowModal("输入127.0.0.1:7709密码", "请输入密码（数字）", "", nullptr, kPublicInputDigitsOnly | ES_PASSWORD); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(mask, '*') << "the typed password is not shown";
    EXPECT_EQ(std::string(dialog.m_strText), "73915");
}

TEST_F(InputDialogs, ShowPublicInputDialogGivesTheTextOnOkAndNothingOnCancel)
{
    std::string caption, prompt;
    CString text;
    ModalDriver::During(
        [&](HWND window) {
            caption = Text(window);
            prompt = Text(::GetDlgItem(window, kPublicInputPrompt));
            ::SetDlgItemTextA(window, kPublicInputEdit, "新名字");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            // True makes the driver ignore later ticks; the next During resets that state.
            return true;
        },
        [&] { text = ShowPublicInputDialog(nullptr, "请输入名称...", "工作区名称：", "旧", nullptr); });
    EXPECT_EQ("新名字", std::string(text));
    EXPECT_EQ("请输入名称...", caption);
    EXPECT_EQ("工作区名称：", prompt);

    ModalDriver::During(
        [&](HWND window) {
            ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { text = ShowPublicInputDialog(nullptr, "t", "p", "默认", nullptr, 0x2000); });
    // The variable still held "新名字" from the first run, so being empty proves that Cancel's result
    // replaced it.
    EXPECT_TRUE(text.IsEmpty()) << "Cancel: an empty text, not the default";

    // A caller's own refusal shows and the dialog comes back with the entry.
    int shown = 0;
    ModalDriver::During(
        [&](HWND window) {
            ::SetDlgItemTextA(window, kPublicInputEdit, ++shown == 1 ? "a/b" : "ab");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            // The first tick enters "a/b" and is refused, the second enters "ab" and is accepted,
            // so only the second may end the driving.
            return shown == 2;
        },
        [&] {
            // The callback's return value is the verdict: a non-empty text refuses the entry and
            // becomes the box's message, an empty one accepts it.
            text = ShowPublicInputDialog(nullptr, "t", "p", "", nullptr, 0, [](const CString& entry) {
                return entry.Find('/') >= 0 ? CString("名称中不能有/") : CString();
            });
        });
    EXPECT_EQ("ab", std::string(text));
    // Covers all three runs, because g_boxes is cleared once in SetUp: neither the accepted entry
    // nor the Cancel raised a box.
    EXPECT_EQ(std::vector<std::string>{"错误|名称中不能有/|info"}, g_boxes);
}

TEST_F(InputDialogs, NewNameOpensWithBlockSelectedHidesItsRadiosAndRefusesOver32Characters)
{
    CDlgNewName dialog;
    dialog.m_nShowMode = 2;  // no show animation
    dialog.m_bCallerChecks = TRUE;
    std::string caption, shown;
    DWORD selection = 0, length = 0;
    // Both start at the failing value, so the checks cannot pass unless the step really ran.
    bool radiosVisible = true, open33 = false;
    int tick = 0;
    ModalDriver::During(
        [&](HWND window) {
            const HWND edit = ::GetDlgItem(window, kNewNameEdit);
            // The opening state has to be read on the first tick, before the text is replaced.
            if (tick++ == 0) {
                caption = Text(window);
                shown = Text(edit);
                selection = static_cast<DWORD>(::SendMessageA(edit, EM_GETSEL, 0, 0));
                // The W call counts UTF-16 units, not bytes: "板块" gives 2, so the expected
                // selection is MAKELONG(0, 2), or 0x20000.
                length = static_cast<DWORD>(::GetWindowTextLengthW(edit));
                // The driver hands over shown windows only, so a hidden parent cannot be why these
                // controls report invisible.
                radiosVisible = ::IsWindowVisible(::GetDlgItem(window, kNewNameOwnStocksRadio)) ||
                                ::IsWindowVisible(::GetDlgItem(window, kNewNameBlockRadio)) ||
                                ::IsWindowVisible(::GetDlgItem(window, kNewNameNote));
                ::SetWindowTextA(edit, std::string(33, 'x').c_str());
                ::PostMessageA(window, WM_COMMAND, IDOK, 0);
                // OK was posted, so this step returns before the refusal's box opens. Returning
                // true here would leave that box unanswered, because a finished driver returns
                // before it looks for message boxes.
                return false;
            }
            open33 = true;  // still here after the refusal's box
            ::SetWindowTextA(edit, std::string(32, 'y').c_str());
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { EXPECT_EQ(IDOK, dialog.DoModal()); });
    EXPECT_EQ("新建板块", caption);
    EXPECT_EQ("板块", shown);
    EXPECT_EQ(MAKELONG(0, length), selection) << "the whole text selected, so typing replaces it";
    EXPECT_FALSE(radiosVisible);
    EXPECT_TRUE(open33);
    // This box came through the driver, not RecordBox. One box for two OK presses puts the limit
    // between 32, accepted, and 33, refused.
    EXPECT_EQ(1u, ModalDriver::Boxes().size()) << "the length check spoke once";
    EXPECT_EQ(std::string(32, 'y'), std::string(dialog.GetName()));
    // The radio value is set even though the radios are hidden.
    EXPECT_EQ(1, dialog.m_nRadio);
}

TEST_F(InputDialogs, InputNameReturnsItsText)
{
    CDlgInputName dialog;
    dialog.m_nShowMode = 2;  // no show animation
    std::string caption;
    ModalDriver::During(
        [&](HWND window) {
            // The caption has to be read before OK closes the window; the name is read from the
            // member afterwards.
            caption = Text(window);
            ::SetDlgItemTextA(window, kInputNameEdit, "我的设置");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { EXPECT_EQ(IDOK, dialog.DoModal()); });
    EXPECT_EQ("请输入", caption);
    EXPECT_EQ("我的设置", std::string(dialog.m_strName));
}
