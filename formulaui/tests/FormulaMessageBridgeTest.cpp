#include <gtest/gtest.h>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formulaui/FormulaMessageBridge.h"
#include "formulaui/manager/FormulaManagerStartup.h"

namespace {

class DroppedText : public ::testing::Test {
protected:
    void SetUp() override {
        InitSharedObjects();
        formulas_ = GetManagerFormulaMap();
        ASSERT_NE(nullptr, formulas_);
        original_ = new CExpression();
        original_->SetName("MYF");
        original_->m_kind = 1;
        original_->SetSource("C;");
        entry_ = new CExpValue();
        entry_->SetFormula(original_);
        formulas_->SetAt(MakeFormulaKey("MYF", 1), entry_);
        given_.SetName("MYF");
        given_.m_kind = 1;
    }
    void TearDown() override {
        ClearCompileErrors();
        ResetSharedObjects();
    }
    CExpressionMap* formulas_ = nullptr;
    CExpression* original_ = nullptr;
    CExpValue* entry_ = nullptr;
    CExpression given_;
};

TEST_F(DroppedText, CleanTextReplacesTheFormulaInTheMap) {
    ASSERT_EQ(1, ReplaceFormulaFromText("A:MA(C,5);", &given_));
    CExpression* now = entry_->GetFormula();
    ASSERT_NE(nullptr, now);
    EXPECT_NE(original_, now);
    EXPECT_STREQ("MYF", now->GetName().GetString());
    EXPECT_EQ(1, now->m_kind);
    EXPECT_TRUE(now->TestFlags(kFormulaNewFlags));
    EXPECT_NE(nullptr, now->GetTree());
}

TEST_F(DroppedText, TextWithErrorsOrAnUnknownFormulaChangesNothing) {
    EXPECT_EQ(0, ReplaceFormulaFromText("A:MA(C);", &given_));
    EXPECT_EQ(original_, entry_->GetFormula());
    EXPECT_TRUE(HasCompileErrors()) << "the errors stay for the editor";
    CExpression other;
    other.SetName("OTHER");
    other.m_kind = 1;
    EXPECT_EQ(0, ReplaceFormulaFromText("C;", &other));
    given_.m_kind = 2;
    EXPECT_EQ(0, ReplaceFormulaFromText("C;", &given_)) << "another kind is another formula";
    EXPECT_EQ(0, ReplaceFormulaFromText(nullptr, &given_));
    EXPECT_EQ(0, ReplaceFormulaFromText("C;", nullptr));
    EXPECT_EQ(original_, entry_->GetFormula());
}

}  // namespace
