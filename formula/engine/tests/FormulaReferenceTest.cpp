// Quoted references to another formula's lines, evaluated through the definitions and unnamed
// lines that hold them: each copy carries an instance of its own, so every line calculates.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/IndicatorLine.h"
#include "CompilerFixture.h"

namespace {

constexpr int kBars = 5;

// SER: the bars 1, 2, ... kBars, the last one invalid.
CalcValue SeriesRoutine(CExpression*, FormulaArgs*, FormulaSeries* series, int*) {
    series->SetSize(kBars, CalcValue());
    for (int i = 0; i < kBars; ++i) series->elements[i].value = i + 1 < kBars ? i + 1.0 : kInvalidValue;
    return CalcValue(kSeriesMarker);
}

class FormulaReferences : public CompilerFixture {
protected:
    void SetUp() override {
        CompilerFixture::SetUp();
        auto* ser = new CFunExpresion(401, "SER", 0, &SeriesRoutine);
        functions_.SetAt("SER", ser);
        AddIndicator("REFD", "A:SER*2; B:A+100;");
    }

    // Every line of the formula calculated in order, as the main program does.
    std::vector<std::vector<double>> Lines(CExpression& formula) {
        std::vector<std::vector<double>> out;
        CExpressionMap* variables = formula.GetVariableMap();
        for (int i = 0; variables != nullptr && i < variables->GetOrderCount(); ++i) {
            auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
            // Later lines read earlier ones from their line records, so these stay alive.
            lines_.push_back(std::make_unique<IndicatorLine>());
            IndicatorLine& line = *lines_.back();
            entry->Calculate(&line, 0, 0, nullptr);
            std::vector<double> values;
            for (int b = 0; b < line.count; ++b) values.push_back(line.elements[b].value);
            out.push_back(values);
        }
        return out;
    }

    std::vector<std::unique_ptr<IndicatorLine>> lines_;
};

TEST_F(FormulaReferences, DefinitionsAndUnnamedLinesCalculateTheirReferences) {
    const double inv = kInvalidValue;
    CExpression formula;
    ASSERT_EQ(Compile(formula, "X:\"REFD.A\"+1;\nY:=\"REFD.B\";\n\"REFD.A\"*Y;\n\"REFD\""), std::vector<int>{});
    ASSERT_EQ(VariableNames(formula), (std::vector<std::string>{"X", "Y", "NONE", "NONE(1)"}));
    std::vector<std::vector<double>> lines = Lines(formula);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::vector<double>{3, 5, 7, 9, inv}));              // A + 1
    EXPECT_EQ(lines[1], (std::vector<double>{102, 104, 106, 108, inv}));      // B
    EXPECT_EQ(lines[2], (std::vector<double>{204, 416, 636, 864, inv}));      // A * Y
    EXPECT_EQ(lines[3], (std::vector<double>{102, 104, 106, 108, inv}));      // no line name: the last, B
    EXPECT_EQ(GetCompileErrorCount(), 0);
}

}  // namespace
