// The password and same-name dialogs run modally, driven step by step from a timer.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/manager/DlgPassword.h"
#include "formulaui/manager/DlgSameName.h"
#include "formulaui/manager/FormulaPrompt.h"

namespace {

using Step = std::function<void(HWND)>;
CDialog* g_dialog = nullptr;
std::vector<Step> g_steps;
size_t g_next = 0;
bool g_openAtEnd = false;

void CALLBACK RunStep(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = g_dialog != nullptr ? g_dialog->GetSafeHwnd() : NULL;
    if (dialog == NULL || !::IsWindow(dialog)) return;
    if (g_next < g_steps.size()) {
        g_steps[g_next++](dialog);
        return;
    }
    ::KillTimer(NULL, timer);
    g_openAtEnd = true;
    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// The dialog's result; g_openAtEnd tells whether it was still open after the last step.
INT_PTR RunModal(CDialog& dialog, std::vector<Step> steps) {
    g_dialog = &dialog;
    g_steps = std::move(steps);
    g_next = 0;
    g_openAtEnd = false;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 10, &RunStep);
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(NULL, timer);
    g_dialog = nullptr;
    return result;
}

Step Type(const char* text) { return [text](HWND d) { ::SetDlgItemTextA(d, 1000, text); }; }
Step Press(UINT id) { return [id](HWND d) { ::SendMessageA(d, WM_COMMAND, id, 0); }; }

std::vector<std::string> g_prompts;
int RecordPrompt(HWND, const char* text, const char* caption, UINT) {
    g_prompts.push_back(text);
    EXPECT_STREQ(" 提示 ", caption);
    return IDOK;
}

int g_closes = 0;
LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_CLOSE) {
        ++g_closes;
        return 0;
    }
    return ::DefWindowProcA(w, m, wp, lp);
}

class SmallDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        g_prompts.clear();
        SetFormulaPromptHandler(&RecordPrompt);
    }
    void TearDown() override { SetFormulaPromptHandler(nullptr); }
};

TEST_F(SmallDialogs, PasswordDialogByModeAndCheck) {
    CExpression locked;
    locked.SetPassword("secret");
    struct Case {
        const char* what;
        BYTE mode;
        const char* confirm;
        CExpression* formula;
        std::vector<Step> steps;
        INT_PTR result;
        bool openAtEnd;
        std::vector<std::string> prompts;
    };
    const std::vector<Case> cases = {
        {"empty name", 1, "", nullptr, {Type(""), Press(IDOK)}, IDCANCEL, true, {" 名称不能为空，请重新输入... "}},
        {"a name", 1, "", nullptr, {Type("组一"), Press(IDOK)}, IDOK, false, {}},
        {"mismatch", 0, "abc", nullptr, {Type("abd"), Press(IDOK)}, IDCANCEL, true, {" 确认密码输入错误，请重新输入... "}},
        {"match", 0, "abc", nullptr, {Type("abc"), Press(IDOK)}, IDOK, false, {}},
        {"right password", 0, "", &locked, {Type("secret"), Press(IDOK)}, IDOK, false, {}},
        {"wrong password", 0, "", &locked, {Type("Secret"), Press(IDOK)}, IDCANCEL, true, {" 密码输入不对，请重新输入... "}},
        {"nothing to check", 0, "", nullptr, {Type(""), Press(IDOK)}, IDCANCEL, true, {" 密码输入不对，请重新输入... "}},
    };
    for (const Case& c : cases) {
        g_prompts.clear();
        CDlgPassword dialog(nullptr, "请输入公式密码", "提示行", c.mode);
        dialog.m_confirm = c.confirm;
        dialog.m_pFormula = c.formula;
        EXPECT_EQ(c.result, RunModal(dialog, c.steps)) << c.what;
        EXPECT_EQ(c.openAtEnd, g_openAtEnd) << c.what;
        EXPECT_EQ(c.prompts, g_prompts) << c.what;
    }
}

TEST_F(SmallDialogs, TheSeventhWrongPasswordClosesTheProgramNormally) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &MainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "PasswordMain";
    ::RegisterClassA(&wc);
    HWND main = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL, wc.hInstance, nullptr);
    SetFormulaMainWindow(main);
    CExpression locked;
    locked.SetPassword("secret");
    g_closes = 0;
    // Wrong entries until the counter passes six (earlier tests may have counted some).
    while (CDlgPassword::WrongPasswordCounter() <= 6) {
        CDlgPassword dialog(nullptr, "c", "p", 0);
        dialog.m_pFormula = &locked;
        RunModal(dialog, {Type("x"), Press(IDOK)});
    }
    EXPECT_EQ(0, g_closes);
    g_prompts.clear();
    CDlgPassword dialog(nullptr, "c", "p", 0);
    dialog.m_pFormula = &locked;
    RunModal(dialog, {Type("x"), Press(IDOK)});
    EXPECT_EQ(1u, g_prompts.size());
    MSG msg;
    bool quit = false;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        quit = quit || msg.message == WM_QUIT;
        ::DispatchMessageA(&msg);
    }
    EXPECT_GE(g_closes, 1) << "WM_CLOSE to the main window";
    EXPECT_FALSE(quit) << "no WM_QUIT";
    SetFormulaMainWindow(NULL);
    ::DestroyWindow(main);
}

TEST_F(SmallDialogs, SameNameSetsOnePolicyBit) {
    int policy = 0x70 | 7;
    CDlgSameName dialog(nullptr, &policy);
    bool renameChecked = false;
    EXPECT_EQ(IDOK, RunModal(dialog, {[&](HWND d) { renameChecked = ::IsDlgButtonChecked(d, 7009) == BST_CHECKED; },
                                      [](HWND d) { ::CheckRadioButton(d, 7008, 7010, 7008); }, Press(IDOK)}));
    EXPECT_TRUE(renameChecked) << "自动命名方式引入。 by default";
    EXPECT_EQ(0x70 | kSameNameOverwrite, policy);

    policy = 0;
    CDlgSameName none(nullptr, &policy);
    EXPECT_EQ(IDCANCEL, RunModal(none, {[](HWND d) {
                                            for (UINT id = 7008; id <= 7010; ++id) ::CheckDlgButton(d, id, BST_UNCHECKED);
                                        },
                                        Press(IDOK)}));
    EXPECT_TRUE(g_openAtEnd) << "no radio chosen: stays open";
    EXPECT_EQ(0, policy);
}

}  // namespace
