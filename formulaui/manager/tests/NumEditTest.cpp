// The numeric edits over a real parent window: keystrokes, pastes, shown values and bounds.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "formulaui/manager/VelNumRangeEdit.h"

namespace {

class NumEdit : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "NumEditParent";
        ::RegisterClassA(&wc);
        parent_ = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 120, NULL, NULL,
                                    wc.hInstance, nullptr);
        parentWnd_.Attach(parent_);
        ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 110, 30), &parentWnd_, 5));
    }
    void TearDown() override {
        edit_.DestroyWindow();
        parentWnd_.Detach();
        ::DestroyWindow(parent_);
    }
    std::string Text() {
        char buffer[256] = {};
        ::GetWindowTextA(edit_.m_hWnd, buffer, sizeof buffer);
        return buffer;
    }
    void Type(const char* keys) {
        for (const char* k = keys; *k; ++k) ::SendMessageA(edit_.m_hWnd, WM_CHAR, static_cast<unsigned char>(*k), 0);
    }
    HWND parent_ = NULL;
    CWnd parentWnd_;
    CVelNumRangeEdit edit_;
};

TEST_F(NumEdit, KeystrokesKeepNumberText) {
    struct Case { const char* typed; const char* shown; };
    const Case cases[] = {
        {"1-2", "12"}, {"-12", "-12"}, {"1.2.3", "1.23"}, {"+5", "+5"}, {"1a2 x", "12"},
        {".5", ".5"}, {"12\b3", "13"}, {"-+1", "-1"},
    };
    for (const Case& c : cases) {
        ::SetWindowTextA(edit_.m_hWnd, "");
        Type(c.typed);
        EXPECT_EQ(Text(), c.shown) << c.typed;
    }
}

TEST_F(NumEdit, TextNotTypedIsCheckedToo) {
    ::SetWindowTextA(edit_.m_hWnd, "7.5");
    EXPECT_FALSE(::SendMessageA(edit_.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc")));
    EXPECT_EQ(Text(), "7.5");
    ::SendMessageA(edit_.m_hWnd, EM_SETSEL, 3, 3);
    ::SendMessageA(edit_.m_hWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("-1"));
    EXPECT_EQ(Text(), "7.5");

    ASSERT_TRUE(::OpenClipboard(parent_));
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(::GlobalLock(memory), "abc", 4);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
    ::SendMessageA(edit_.m_hWnd, EM_SETSEL, 0, -1);
    ::SendMessageA(edit_.m_hWnd, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "7.5");
}

TEST_F(NumEdit, SetValueRoundsOnceAndWrapsAtTheBounds) {
    struct Case { double lower, upper; BOOL wrap; double value; const char* shown; };
    const Case cases[] = {
        {0, 100, FALSE, 2.5, "2.5"},     {0, 100, FALSE, 1.23456, "1.235"}, {0, 100, FALSE, 1.23449, "1.234"},
        {1, 10, TRUE, 11, "1"},          {1, 10, TRUE, 0, "10"},            {1, 10, FALSE, 11, "10"},
        {1, 10, FALSE, -3, "1"},         {-5, 5, FALSE, -2.25, "-2.25"},
    };
    for (const Case& c : cases) {
        edit_.SetRange(c.lower, c.upper);
        edit_.SetWrap(c.wrap);
        edit_.SetValue(c.value);
        EXPECT_EQ(Text(), c.shown) << c.value;
    }
}

TEST_F(NumEdit, OutOfRangeTextReadsAsTheBoundAndShowsItOnLosingFocus) {
    edit_.SetRange(1, 100);
    ::SetFocus(edit_.m_hWnd);
    ::SetWindowTextA(edit_.m_hWnd, "");
    Type("500");
    EXPECT_EQ(edit_.GetValue(), 100.0);
    EXPECT_EQ(Text(), "500");
    ::SetFocus(parent_);
    EXPECT_EQ(Text(), "100");

    ::SetFocus(edit_.m_hWnd);
    ::SetWindowTextA(edit_.m_hWnd, "42.5x");  // refused: stays 100
    EXPECT_EQ(Text(), "100");
    ::SetWindowTextA(edit_.m_hWnd, "42.5");
    ::SetFocus(parent_);
    EXPECT_EQ(Text(), "42.5");
}

TEST(NumEditRules, NumberTextAndLeadingNumber) {
    EXPECT_TRUE(CVelNumEdit::IsNumberText(""));
    EXPECT_TRUE(CVelNumEdit::IsNumberText(".5."));  // a leading "." is not counted
    EXPECT_FALSE(CVelNumEdit::IsNumberText("1..2"));
    EXPECT_FALSE(CVelNumEdit::IsNumberText("a1"));
    EXPECT_FALSE(CVelNumEdit::IsNumberText("4x"));
    EXPECT_FALSE(CVelNumEdit::IsNumberText("1-"));
    EXPECT_EQ(CVelNumEdit::ParseLeadingNumber("12.5.3"), 12.5);
    EXPECT_EQ(CVelNumEdit::ParseLeadingNumber("-"), 0.0);
    EXPECT_EQ(CVelNumEdit::ParseLeadingNumber("1e5"), 1.0);
    EXPECT_EQ(CVelNumEdit::ParseLeadingNumber("-.25"), -0.25);
}

}  // namespace
