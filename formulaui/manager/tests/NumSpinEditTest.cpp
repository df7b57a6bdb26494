// The numeric field of edit and up-down button under a real parent: layout, arrows, page keys.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "formulaui/manager/VelNumSpinEdit.h"

namespace {

class CountingField : public CVelNumSpinEdit {
public:
    LRESULT OnEditUpdate(WPARAM, LPARAM) override { ++updates; return 0; }
    int updates = 0;
};

class NumSpinEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "field host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 120,
                                   NULL, NULL));
        ASSERT_TRUE(field_.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 32), &host_, 9));
        ASSERT_NE(field_.GetEdit(), nullptr);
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
    CRect ChildRect(CWnd* child) {
        CRect r;
        ::GetWindowRect(child->m_hWnd, &r);
        ::MapWindowPoints(NULL, field_.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void Key(HWND target, UINT key) {
        ::SendMessageA(target, WM_KEYDOWN, key, 1);
        ::SendMessageA(target, WM_KEYUP, key, 0xC0000001);
    }
    CWnd host_;
    CountingField field_;
};

TEST_F(NumSpinEdit, MoveToAndSizeSplitEditAndSpinAtTheirThresholds) {
    struct Case { bool byMoveTo; int width; int editWidth; int spinLeft; int spinWidth; };
    const Case cases[] = {
        {true, 19, 19, 4, 0},   {true, 20, 5, 5, 15},   {true, 59, 44, 44, 15}, {true, 60, 45, 45, 15},
        {false, 19, 19, 4, 0},  {false, 20, 20, 5, 0},  {false, 59, 59, 44, 0}, {false, 60, 45, 45, 15},
    };
    for (const Case& c : cases) {
        if (c.byMoveTo) field_.MoveTo(10, 10, c.width, 22, FALSE);
        else ::SetWindowPos(field_.m_hWnd, NULL, 0, 0, c.width, 22, SWP_NOMOVE | SWP_NOZORDER);
        const CRect edit = ChildRect(field_.GetEdit());
        const CRect spin = ChildRect(field_.GetSpin());
        EXPECT_EQ(edit.left, 0) << c.width;
        EXPECT_EQ(edit.Width(), c.editWidth) << c.byMoveTo << " " << c.width;
        EXPECT_EQ(edit.Height(), 22);
        EXPECT_EQ(spin.left, c.spinLeft) << c.byMoveTo << " " << c.width;
        EXPECT_EQ(spin.Width(), c.spinWidth) << c.byMoveTo << " " << c.width;
    }
}

TEST_F(NumSpinEdit, ArrowsWrapWithinTheRange) {
    field_.SetParams(1, 10, 10, TRUE);
    EXPECT_EQ(Text(), "10");
    const HWND edit = field_.GetEdit()->m_hWnd;
    Key(edit, VK_UP);
    EXPECT_EQ(Text(), "1");
    Key(edit, VK_DOWN);
    EXPECT_EQ(Text(), "10");
    Key(edit, VK_DOWN);
    EXPECT_EQ(Text(), "9");

    field_.SetParams(1, 10, 10, FALSE);
    Key(edit, VK_UP);
    EXPECT_EQ(Text(), "10");
}

TEST_F(NumSpinEdit, PageKeysStepTenTimesAndEveryChangeIsReported) {
    field_.SetParams(0, 100, 20.5, FALSE);
    field_.SetStep(0.5);
    EXPECT_EQ(Text(), "20.5");
    const int before = field_.updates;
    MSG msg = {field_.GetEdit()->m_hWnd, WM_KEYDOWN, VK_PRIOR, 1};
    EXPECT_TRUE(field_.PreTranslateMessage(&msg));
    EXPECT_EQ(Text(), "25.5");
    msg.hwnd = field_.m_hWnd;
    msg.wParam = VK_NEXT;
    EXPECT_TRUE(field_.PreTranslateMessage(&msg));
    EXPECT_EQ(Text(), "20.5");
    EXPECT_GT(field_.updates, before);
    msg.wParam = VK_UP;
    EXPECT_FALSE(field_.PreTranslateMessage(&msg));
    MSG other = {host_.m_hWnd, WM_KEYDOWN, VK_PRIOR, 1};
    EXPECT_FALSE(field_.PreTranslateMessage(&other));
    EXPECT_EQ(Text(), "20.5");
}

}  // namespace
