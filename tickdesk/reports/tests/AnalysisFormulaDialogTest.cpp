// The formula dialogs' requests by command.
#include <gtest/gtest.h>
#include <string>
#include "formulaui/CalcforgeApi.h"
#include "tickdesk/reports/AnalysisFormulaDialog.h"

namespace {

TEST(AnalysisFormulaDialogTest, CommandsGiveTheirRequestTypes)
{
    // The same record is filled again by each command, so the null argument after 30081 shows that
    // the pointer left by 30076 was cleared.
    OpenExpressRequest request;
    ASSERT_TRUE(BuildFormulaDialogRequest(30076, &request));
    EXPECT_EQ(0x920, request.type);
    EXPECT_EQ(&ScreeningDialogPointer(), request.argument);
    ASSERT_TRUE(BuildFormulaDialogRequest(30081, &request));
    EXPECT_EQ(0x731, request.type);
    EXPECT_EQ(std::string("请选择添加技术指标"), request.text);
    EXPECT_EQ(nullptr, request.argument);
    ASSERT_TRUE(BuildFormulaDialogRequest(30080, &request));
    EXPECT_EQ(0x721, request.type);
    // A refused command leaves the record as it was: the type given at construction is still
    // 0x1234.
    OpenExpressRequest untouched(0x1234);
    EXPECT_FALSE(BuildFormulaDialogRequest(30079, &untouched));
    EXPECT_EQ(0x1234, untouched.type);
    EXPECT_EQ(0, OpenFormulaDialog(30079));
}

}  // namespace
