// The rich-edit view as a child of any window: its own document, the edit commands, and find
// and replace over the control's text.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "platform/classlib/RichEditDoc.h"
#include "platform/classlib/RichEditView.h"

namespace {

class RichEditViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, "rich", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL));
        view_ = new CRichEditView();
        ASSERT_TRUE(view_->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 380, 280), &host_, 1026));
    }
    void TearDown() override { host_.DestroyWindow(); }
    std::string Text() {
        CRichEditCtrl& control = view_->GetRichEditCtrl();
        return control.GetTextRange(0, control.GetTextLength()).GetString();
    }
    CWnd host_;
    CRichEditView* view_ = nullptr;
};

TEST_F(RichEditViewTest, ItIsARichEditControlWithItsOwnDocument) {
    char cls[64] = {};
    ::GetClassNameA(view_->GetSafeHwnd(), cls, sizeof(cls));
    EXPECT_STREQ("RichEdit20A", cls);
    ASSERT_NE(nullptr, view_->GetRichEditDoc());
    EXPECT_EQ(view_, view_->GetRichEditDoc()->GetView());
}

TEST_F(RichEditViewTest, SelectAllAndFindAndReplaceWorkOnTheText) {
    view_->SetWindowText("ma ema MA sma");
    view_->SendMessage(WM_COMMAND, kEditSelectAll, 0);
    CHARRANGE range = {};
    view_->GetRichEditCtrl().GetSel(range);
    EXPECT_EQ(0, range.cpMin);
    EXPECT_GE(range.cpMax, 13);
    view_->GetRichEditCtrl().SetSel(0, 0);
    ASSERT_TRUE(view_->FindAndSelect("MA", TRUE, FALSE, TRUE));
    view_->GetRichEditCtrl().GetSel(range);
    EXPECT_EQ(7, range.cpMin);
    EXPECT_EQ(9, range.cpMax);
    EXPECT_FALSE(view_->FindAndSelect("MA", TRUE, FALSE, TRUE)) << "no further match";
    EXPECT_EQ(2, view_->ReplaceAll("ma", "X", FALSE, TRUE)) << "whole words, any case";
    EXPECT_EQ("X ema X sma", Text());
    // The find command opens the system's dialog, owned by the view.
    view_->SendMessage(WM_COMMAND, kEditFind, 0);
    ASSERT_NE(static_cast<HWND>(NULL), view_->GetFindDialog());
    ::DestroyWindow(view_->GetFindDialog());
}

}  // namespace

namespace {

// With the view's OLE callback installed, pasting still inserts (Wine's control does not ask it).
TEST_F(RichEditViewTest, APasteGoesInWithTheCallbackInstalled) {
    view_->SetWindowText("abc");
    view_->GetRichEditCtrl().SetSel(0, 3);
    view_->SendMessage(WM_COPY, 0, 0);
    view_->GetRichEditCtrl().SetSel(3, 3);
    view_->SendMessage(WM_PASTE, 0, 0);
    EXPECT_EQ("abcabc", Text());
}

}  // namespace
