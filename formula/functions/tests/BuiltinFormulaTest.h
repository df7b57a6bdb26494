// A test over formulas compiled against the built-in functions and evaluated over a data source
// of day bars that the case loads; the process-wide maps and sources are put back afterwards.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"

class BuiltinFormulaTest : public ::testing::Test {
protected:
    using Lines = std::vector<std::unique_ptr<IndicatorLine>>;

    void SetUp() override {
        RegisterBuiltinFunctions(&functions_);
        SetSharedNameMaps(nullptr, &functions_);
        SetDefaultDataSources(&source_, nullptr);
    }
    void TearDown() override {
        SetDefaultDataSources(nullptr, nullptr);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&functions_, false);
        source_.RemoveAllSeries();
        ClearCompileErrors();
    }

    static std::unique_ptr<CExpression> Compile(const std::string& text, const char* name = "F") {
        ClearCompileErrors();
        auto formula = std::make_unique<CExpression>();
        formula->SetName(name);
        formula->SetSource(text.c_str());
        EXPECT_EQ(-1, formula->Compile()) << text;
        return formula;
    }

    // Lines [0, end) of the formula calculated in full and in order, as the main program does: a
    // later line reads the earlier ones through their elements, so all stay alive in lines.
    static void CalculateLines(CExpression& formula, int end, Lines& lines) {
        CExpressionMap* variables = formula.GetVariableMap();
        for (int i = 0; variables != nullptr && i < end && i < variables->GetOrderCount(); ++i) {
            lines.push_back(std::make_unique<IndicatorLine>());
            if (auto* entry = static_cast<CValue*>(variables->GetOrderAt(i)))
                entry->Calculate(lines.back().get(), 0, 0, nullptr);
        }
    }

    // The formula's last line, or null.
    static CExpValue* LastEntry(CExpression& formula) {
        CExpressionMap* variables = formula.GetVariableMap();
        if (variables == nullptr || variables->GetOrderCount() == 0) return nullptr;
        return static_cast<CExpValue*>(variables->GetOrderAt(variables->GetOrderCount() - 1));
    }
    static int LineCount(CExpression& formula) {
        CExpressionMap* variables = formula.GetVariableMap();
        return variables != nullptr ? variables->GetOrderCount() : 0;
    }

    CExpressionMap functions_;
    CZqDataSource source_{nullptr, kSourceDailyDates};
    std::vector<int32_t> records_;
};
