// A compile environment for the parser's tests: a function map with a few built-ins, a second
// map, a formula map with one indicator, and a formula with the parameters A and B.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "formula/engine/CompileError.h"
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/NumericValue.h"

// "op[name]{left,right}": numbers as their value, named nodes with their name.
inline std::string DescribeTree(const ExprNode* node) {
    // A missing child prints as "-", so a node with only a right operand stays distinct from one
    // with only a left. Operation 7 with just the number 2 on its right gives "7{-,2}".
    if (node == nullptr) return "-";
    std::string text;
    // Operation 64 marks a number, which returns at once without its operation code, name or
    // children. "%g" keeps six significant digits, so 1234567 prints as "1.23457e+06".
    if (node->operation == 64) {
        char number[32];
        snprintf(number, sizeof(number), "%g", node->number);
        return number;
    }
    text = std::to_string(node->operation);
    // The flag is tested as well as the pointer: a node that has a name but not the flag prints
    // its bare operation number.
    if ((node->flags & kNodeOwnsName) && node->name != nullptr) text += std::string("[") + node->name + "]";
    if (node->left != nullptr || node->right != nullptr)
        text += "{" + DescribeTree(node->left) + "," + DescribeTree(node->right) + "}";
    return text;
}

// Copies the codes out of the shared error list in the order they were reported; the list itself
// is left as it was.
inline std::vector<int> ErrorCodes() {
    std::vector<int> codes;
    for (int i = 0; i < GetCompileErrorCount(); ++i) codes.push_back(GetCompileErrorAt(i)->m_code);
    return codes;
}

inline std::vector<std::string> VariableNames(const CExpression& formula) {
    std::vector<std::string> names;
    CExpressionMap* map = formula.GetVariableMap();
    // Names come in the map's order list, not by key position. A formula without a variable map
    // gives an empty vector.
    for (int i = 0; map != nullptr && i < map->GetOrderCount(); ++i)
        names.push_back(std::string(map->GetKeyOf(map->GetOrderAt(i))));
    return names;
}

class CompilerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AddFunction("MA", 2);
        AddFunction("C", 0);
        AddFunction("O", 0);
        AddFunction("CLOSE", 0);
        AddFunction("LN", 1);
        AddFunction("SIN", 1);  // the mathematical functions never reach the table
        AddFunction("MAX", 1)->m_flags |= kValueVariableArgs;
        AddFunction("BK_NUM", 0);
        // The shared maps are plain pointers to members of this fixture, so TearDown has to
        // withdraw them before the fixture goes.
        SetSharedNameMaps(&second_, &functions_);
        AddIndicator("MACD", "DIF:C-O; DEA:MA(C,9);");
        // LOOP refers to a line of itself and BROKEN has no right operand for its plus, so a text
        // that names them meets a self-reference or a faulty formula.
        AddIndicator("LOOP", "\"LOOP.X\";");
        AddIndicator("BROKEN", "C+;");
        AddIndicator("SYS", "ENTER:C>O;", kFormulaTradingSystem);
        SetSharedFormulaMap(&formulas_);
        // The error list outlives a single test; clearing it last leaves each test with only its
        // own errors.
        ClearCompileErrors();
    }

    void TearDown() override {
        ClearCompileErrors();
        // The shared pointers are reset before the maps are emptied, so nothing can look up an
        // entry that is being destroyed.
        SetSharedNameMaps(nullptr, nullptr);
        SetSharedFormulaMap(nullptr);
        DestroyMap(&functions_, false);
        DestroyMap(&formulas_, false);
    }

    CFunExpresion* AddFunction(const char* name, int16_t arguments) {
        auto* function = new CFunExpresion(400, name, arguments, nullptr);
        functions_.SetAt(name, function);
        // Returned so that the caller can still add flags to the entry already in the map, as
        // SetUp does for MAX.
        return function;
    }

    void AddIndicator(const char* name, const char* source, uint8_t kind = kFormulaIndicator) {
        auto* formula = new CExpression();
        formula->SetName(name);
        formula->m_kind = kind;
        formula->SetSource(source);
        // Each indicator has one parameter, N, with the value 12.
        auto* n = new CNumericValue();
        n->SetValue(12);
        formula->AddParameter("N", n);
        auto* value = new CExpValue();
        value->SetFormula(formula);
        // The entry is filed under the key the formula itself gives, asked for after name and kind
        // are set.
        formulas_.SetAt(formula->GetKey(), value);
    }

    // A formula with the parameters A and B, compiled from the text; the error codes.
    std::vector<int> Compile(CExpression& formula, const char* text) {
        // A is 1 and B is 2. Both are added before compiling, since the text may refer to them.
        auto* a = new CNumericValue();
        a->SetValue(1);
        formula.AddParameter("A", a);
        auto* b = new CNumericValue();
        b->SetValue(2);
        formula.AddParameter("B", b);
        SetSourceAndCompile(formula, text);
        return ErrorCodes();
    }

    CExpressionMap functions_;
    CExpressionMap second_;
    CExpressionMap formulas_;
};
