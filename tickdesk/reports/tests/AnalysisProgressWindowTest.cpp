// The run's progress window: the table's texts and bar, and its end.
#include <gtest/gtest.h>
#include <string>
#include "tickdesk/reports/AnalysisProgressWindow.h"
#include "tickdesk/tools/DlgWaitProgress.h"

namespace {

TEST(AnalysisProgressWindowTest, ShowsTheStockAndGoesAwayAtTheEnd)
{
    ShowAnalysisProgress("进行中: 1 / 2 ", 0.5);  // no window: nothing happens
    CDlgWaitProgress*& pointer = AnalysisProgressPointer();
    new CDlgWaitProgress(&pointer, nullptr);
    ASSERT_TRUE(pointer->IsWindow());
    ShowAnalysisProgress("进行中: 2 / 3 演示股1", 2.0 / 3.0);
    EXPECT_EQ("进行中: 2 / 3 演示股1", std::string(pointer->GetCaptionLine()));
    EXPECT_NEAR(667, pointer->GetProgressPermille(), 1);
    CloseAnalysisProgress();
    EXPECT_EQ(nullptr, AnalysisProgressPointer());
    CloseAnalysisProgress();
}

}  // namespace
