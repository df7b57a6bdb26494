// 参数优选设置 as a real modal dialog under the virtual display, driven from inside its loop.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "formulaui/backtest/DlgExchParamSet.h"
#include "formulaui/backtest/tests/BacktestTestUtil.h"

namespace {

// Runs the real parameter dialog through DoModal and drives it from inside its own modal loop.
// OnInitDialog posts a private message, WindowProc answers it by calling the test's script, and
// the script reads controls, clicks and types. Make fills the target set before a dialog is built
// over it, and the checks on that set follow once DoModal has returned. A CBT hook, installed for
// each test, records and answers message boxes, so a refusal does not block the run. A script has
// to end with a press that closes the dialog, or DoModal keeps looping.
constexpr UINT kRunScript = WM_APP + 71;

class ScriptedParamSet : public CDlgExchParamSet {
public:
    ScriptedParamSet(ExchOptimizeSetting* target, std::function<void(ScriptedParamSet&)> script)
        : CDlgExchParamSet(target, nullptr), m_script(std::move(script)) {}
    BOOL OnInitDialog() override {
        // The base fills the controls first. The script message is then posted, not sent, so it is
        // handled only after initialisation has returned and the modal loop is running.
        CDlgExchParamSet::OnInitDialog();
        ::PostMessageA(m_hWnd, kRunScript, 0, 0);
        return TRUE;
    }
    std::string Text(UINT id) const {
        char text[256] = {};
        ::GetDlgItemTextA(m_hWnd, static_cast<int>(id), text, sizeof text);
        return text;
    }
    // Reads the control's own WS_VISIBLE bit. IsWindowVisible would also depend on the visibility
    // of the parent windows.
    bool Shown(UINT id) const { return (::GetWindowLongA(::GetDlgItem(m_hWnd, static_cast<int>(id)), GWL_STYLE) & WS_VISIBLE) != 0; }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(::GetDlgItem(m_hWnd, static_cast<int>(id))) != FALSE; }
    // The edit notifies the dialog before this returns, so a script can read the new run count
    // straight afterwards.
    void Type(UINT id, const char* text) { ::SetDlgItemTextA(m_hWnd, static_cast<int>(id), text); }
    void Click(UINT id) { ::SendMessageA(::GetDlgItem(m_hWnd, static_cast<int>(id)), BM_CLICK, 0, 0); }
    // Sends the command without going through the button. The call is synchronous: a message box
    // raised by OK has been answered by the time it returns.
    void Press(UINT id) { ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // A message box disables its owner while it is up, so an enabled window also shows that the
    // box has gone.
    bool IsOpen() const { return ::IsWindow(m_hWnd) && ::IsWindowEnabled(m_hWnd); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kRunScript) {
            m_script(*this);
            return 0;
        }
        return CDlgExchParamSet::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void(ScriptedParamSet&)> m_script;
};

// Answers every message box with OK, keeping its text and caption.
struct Box {
    std::string text, caption;
};
// Global because a hook procedure receives no context pointer. SetUp empties it, so each test sees
// only its own boxes.
std::vector<Box> g_boxes;
LRESULT CALLBACK AnswerBoxes(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    char name[16] = {};
    // Standard dialogs share the class #32770, so the control 0xFFFF, which holds a message box's
    // text, is asked for as well to pick out message boxes.
    if (code == HCBT_ACTIVATE && ::GetClassNameA(window, name, sizeof name) && std::string(name) == "#32770" &&
        ::GetDlgItem(window, 0xFFFF) != NULL) {
        char text[256] = {}, caption[64] = {};
        ::GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        ::GetWindowTextA(window, caption, sizeof caption);
        // One entry is added per activation. The answer is posted, so the box finishes activating
        // before IDOK reaches it.
        g_boxes.push_back({text, caption});
        ::PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    // Passes the activation on; a nonzero result from a CBT hook would prevent it.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class ParamSetDialog : public ::testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        // The hook covers this thread alone, which is why no module handle is needed for a
        // procedure in the same process.
        hook = ::SetWindowsHookExA(WH_CBT, &AnswerBoxes, nullptr, ::GetCurrentThreadId());
    }
    void TearDown() override { ::UnhookWindowsHookEx(hook); }
    // A formula of n parameters P1.. with the given ranges, all marked or none.
    void Make(std::vector<ExchOptimizeParam> params, bool marked) {
        CExpression* formula = formulas.Add("F", 4);
        for (size_t i = 0; i < params.size(); ++i)
            formula->AddParameter(params[i].name, MakeParam(params[i].min, params[i].min, params[i].max, params[i].step));
        ASSERT_EQ(1, set.InitFromFormula(formula, false));
        // Ranges and marks are written again after InitFromFormula, so the set holds exactly the
        // test's values, a step of 0 included.
        for (size_t i = 0; i < params.size(); ++i) {
            ExchOptimizeParam* p = set.GetItem(static_cast<int>(i));
            p->min = params[i].min;
            p->max = params[i].max;
            p->step = params[i].step;
            set.m_pMarks[i] = marked ? 'y' : 'n';
        }
    }
    static ExchOptimizeParam P(const char* name, double min, double max, double step) {
        ExchOptimizeParam p{};
        p.SetName(name, static_cast<int>(std::strlen(name)));
        p.min = min;
        p.max = max;
        p.step = step;
        return p;
    }
    HHOOK hook = nullptr;
    FixtureFormulas formulas;
    ExchOptimizeSetting set;
};

TEST_F(ParamSetDialog, TwoParametersShowTwoRowsAndTheirTexts) {
    Make({P("SHORT", 5, 45, 0), P("LONG", 12.5, 30, 2.25)}, false);
    set.m_pMarks[0] = 'y';
    int changed = -1;
    ScriptedParamSet dialog(&set, [&](ScriptedParamSet& d) {
        // Control ids go up by ten per row: 40011 to 40013 are minimum, maximum and step of the
        // first row, and 40021 starts the second.
        for (UINT r = 0; r < 4; ++r) {
            const bool shown = r < 2;
            EXPECT_EQ(d.Shown(CDlgExchParamSet::kFirstCheck + r), shown) << r;
            for (UINT k = 0; k < 3; ++k) {
                EXPECT_EQ(d.Shown(CDlgExchParamSet::kFirstLabel + 10 * r + k), shown) << r << k;
                EXPECT_EQ(d.Shown(CDlgExchParamSet::kFirstEdit + 10 * r + k), shown) << r << k;
            }
        }
        EXPECT_EQ(d.Text(7082), "SHORT");
        EXPECT_EQ(d.Text(7083), "LONG");
        EXPECT_EQ(d.Text(40011), "5");
        EXPECT_EQ(d.Text(40012), "45");
        EXPECT_EQ(d.Text(40013), "2") << "a missing step: trunc(40 x 0.05 + 0.5)";
        EXPECT_EQ(d.Text(40021), "12.5");
        EXPECT_EQ(d.Text(40023), "2.25");
        EXPECT_EQ(d.Text(50011), "最小值");
        EXPECT_EQ(d.Text(50013), "测试步长");
        EXPECT_TRUE(d.Enabled(40011));
        EXPECT_FALSE(d.Enabled(40021)) << "an unmarked row is disabled";
        EXPECT_FALSE(d.Enabled(50022));
        EXPECT_EQ(d.IsDlgButtonChecked(7082), BST_CHECKED);
        // Only the first row is marked: (45 - 5) / 2 + 1 = 21.
        EXPECT_EQ(d.Text(1416), "总共要进行21次计算");
        d.Click(7083);
        EXPECT_TRUE(d.Enabled(40021));
        // (30 - 12.5) / 2.25 is 7.78, cut to 7, and the starting value makes it 8.
        EXPECT_EQ(d.Text(1416), "总共要进行168次计算") << "21 x 8";
        // The second click takes the mark off again, so OK hands over a set with only the first
        // parameter selected.
        d.Click(7083);
        changed = d.IsChanged();
        d.Press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(set.GetItem(0)->step, 2.0) << "the step shown became the step";
    EXPECT_EQ(set.IsSelected(1), 0);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ParamSetDialog, TenThousandRunsAreRefusedAndNineThousandNineHundredAccepted) {
    // 10 x 10 x 100 is exactly 10000, which is already refused.
    Make({P("A", 1, 10, 1), P("B", 1, 10, 1), P("C", 1, 100, 1)}, true);
    bool stillOpen = false;
    std::string counted;
    ScriptedParamSet dialog(&set, [&](ScriptedParamSet& d) {
        EXPECT_EQ(d.Text(1416), "总共要进行10000次计算");
        d.Press(IDOK);
        stillOpen = d.IsOpen();
        // 40032 is the third row's maximum; 99 values there give 10 x 10 x 99 = 9900.
        d.Type(40032, "99");
        counted = d.Text(1416);
        d.Press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen) << "the refusal keeps the dialog";
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "优化计算次数不能大于10000次!\n请您重新设置!");
    EXPECT_EQ(g_boxes[0].caption, "评测系统提示");
    EXPECT_EQ(counted, "总共要进行9900次计算");
    EXPECT_EQ(set.GetItem(2)->max, 99.0) << "the target set was replaced";
    EXPECT_EQ(set.GetRunCount(), 9900);
}

TEST_F(ParamSetDialog, UntouchedOpeningReportsAChangeAndCancelKeepsTheSet) {
    Make({P("A", 1, 10, 1)}, true);
    int changed = 0;
    ScriptedParamSet untouched(&set, [&](ScriptedParamSet& d) {
        changed = d.IsChanged();
        d.Press(IDOK);
    });
    EXPECT_EQ(untouched.DoModal(), IDOK);
    EXPECT_EQ(changed, 1) << "setting the edits while opening counts as a change";
    // The second dialog works on the set the first one handed over. The typed 50 and the removed
    // mark stay in the dialog when it is cancelled.
    ScriptedParamSet cancelled(&set, [&](ScriptedParamSet& d) {
        d.Type(40012, "50");
        d.Click(7082);
        d.Press(IDCANCEL);
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(set.GetItem(0)->max, 10.0);
    EXPECT_EQ(set.IsSelected(0), 1);
}

TEST_F(ParamSetDialog, WithoutParametersOnlyTheMessageShowsAndOkHandsOverTheEmptySet) {
    // Built without Make, so the set has no items at all.
    ExchOptimizeSetting empty;
    ScriptedParamSet dialog(&empty, [&](ScriptedParamSet& d) {
        for (UINT r = 0; r < 4; ++r) EXPECT_FALSE(d.Shown(CDlgExchParamSet::kFirstCheck + r)) << r;
        EXPECT_FALSE(d.Shown(40011));
        EXPECT_EQ(d.Text(1416), "无参数，无法进行优化设置!");
        d.Press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(g_boxes.empty());
}

TEST(ParamSetNumbers, TrailingZerosAndPointGo) {
    // 2.004 gives "2" because the third decimal is not kept, while 100 keeps the zeros that stand
    // before the point.
    const struct {
        double value;
        const char* text;
    } cases[] = {{12.5, "12.5"}, {10, "10"}, {0, "0"}, {0.25, "0.25"}, {100, "100"}, {-3.1, "-3.1"}, {2.004, "2"}};
    for (const auto& c : cases) EXPECT_STREQ(CDlgExchParamSet::NumberText(c.value), c.text) << c.value;
}

}  // namespace
