// The parameter field writes into its bound numeric parameter at once and tells its parent.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/NumericValue.h"
#include "formulaui/manager/ParamSpinEdit.h"

namespace {

class UpdateCounter : public CWnd {
public:
    int updates = 0;
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgCompileUpdateData && wParam == 0 && lParam == 0) ++updates;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ParamSpinEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "wizard host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 120,
                                   NULL, NULL));
        ASSERT_TRUE(field_.Create(&host_, CRect(10, 10, 110, 32), 40));
        value_.SetMinimum(1);
        value_.SetMaximum(100);
        value_.SetValue(12.34567);
    }
    void TearDown() override {
        field_.DestroyWindow();
        host_.DestroyWindow();
    }
    std::string Text() {
        char buffer[256] = {};
        ::GetWindowTextA(field_.GetEdit()->m_hWnd, buffer, sizeof buffer);
        return buffer;
    }
    UpdateCounter host_;
    CParamSpinEdit field_;
    CNumericValue value_;
};

TEST_F(ParamSpinEdit, StartsHiddenAndUnbound) {
    EXPECT_FALSE(::IsWindowVisible(field_.m_hWnd));
    EXPECT_EQ(field_.GetBoundValue(), nullptr);
    ::SetWindowTextA(field_.GetEdit()->m_hWnd, "5");
    EXPECT_EQ(host_.updates, 0);
}

TEST_F(ParamSpinEdit, BindingStoresTheRoundedValueAndTypingWritesAtOnce) {
    field_.BindValue(&value_);
    EXPECT_EQ(Text(), "12.346");
    EXPECT_DOUBLE_EQ(value_.GetNumber(nullptr), 12.346);
    EXPECT_GT(host_.updates, 0);

    field_.ShowAt(10, 10);
    ::SetFocus(field_.m_hWnd);
    EXPECT_EQ(::GetFocus(), field_.GetEdit()->m_hWnd);
    ::SetWindowTextA(field_.GetEdit()->m_hWnd, "");
    const int before = host_.updates;
    for (char c : std::string("500")) ::SendMessageA(field_.GetEdit()->m_hWnd, WM_CHAR, c, 0);
    EXPECT_EQ(value_.GetNumber(nullptr), 100.0);
    EXPECT_EQ(host_.updates, before + 3);
    EXPECT_EQ(Text(), "500");
    ::SetFocus(host_.m_hWnd);
    EXPECT_EQ(Text(), "100");
}

TEST_F(ParamSpinEdit, UpArrowWrapsAndBindingSomethingElseUnbinds) {
    value_.SetValue(100);
    field_.BindValue(&value_);
    ::SendMessageA(field_.GetEdit()->m_hWnd, WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(value_.GetNumber(nullptr), 1.0);
    field_.BindValue(nullptr);
    EXPECT_EQ(field_.GetBoundValue(), nullptr);
    ::SetWindowTextA(field_.GetEdit()->m_hWnd, "50");
    EXPECT_EQ(value_.GetNumber(nullptr), 1.0);
}

}  // namespace
