// The key chain in a real page: a key no chart object takes makes the frame's page view
// active and focused and goes no further.
#include "PageTestApp.h"
#include "platform/classlib/Edit.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ZqBaseView.h"

using BaseViewKeysTest = PageTestApp;

TEST_F(BaseViewKeysTest, UntakenKeyFocusesTheFramesPageView)
{
    CZqChildFrame* frame = FindPageFrame(26201, TRUE);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CZqBaseView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    app->m_pMainWnd->ShowWindow(SW_SHOW);
    // The keyboard focus is on a window outside the page.
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), app->m_pMainWnd, 999));
    other.SetFocus();
    ASSERT_EQ(::GetFocus(), other.m_hWnd);
    EXPECT_EQ(view->KeyDownDefault(VK_DOWN, 1, 0), 1);
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
    EXPECT_EQ(frame->GetActiveView(), view);
    other.DestroyWindow();
}
