// The compiler of one formula: a recursive descent over its source text, one function per
// precedence level, that builds the ExprNode tree and, on the way, defines the formula's
// variables and output lines. Errors go to the library-global error list; every level stops as
// soon as the list holds a record.
#pragma once
#include <cstdint>
#include "formula/engine/FormulaScanner.h"
#include "platform/classlib/String.h"

class CExpression;
class CValue;
struct ExprNode;

class FormulaParser {
public:
    explicit FormulaParser(CExpression& formula);
    FormulaParser(const FormulaParser&) = delete;
    FormulaParser& operator=(const FormulaParser&) = delete;

    // 0 for an empty source; -1 after success (the tree is the formula's); else the scan
    // position where parsing stopped.
    int Compile();

    // The levels, loosest first.
    ExprNode* ParseStatements();
    ExprNode* ParseComma();
    ExprNode* ParseAssignment();
    ExprNode* ParseOr();
    ExprNode* ParseAnd();
    ExprNode* ParseComparison();
    ExprNode* ParseAdditive();
    ExprNode* ParseMultiplicative();
    ExprNode* ParsePower();
    ExprNode* ParseNot();
    ExprNode* ParseUnary();
    ExprNode* ParsePrimary();
    // The node of one of the twelve mathematical functions, or null for any other name.
    ExprNode* ParseMathFunction(LPCSTR normalizedName);

private:
    enum class RefMode { kPlain, kOtherSecurity, kOtherPeriod };
    struct Resolved {
        CValue* entry = nullptr;
        int kind = 0;
        LPCSTR name = "";  // the name looked up (a formula's or function's name), the caller's text
        CString lineName;  // of a formula reference
        CString extra;     // security code or period name
        RefMode mode = RefMode::kPlain;
        int start = 0;
    };

    int End() const { return m_text.length; }
    void Report(int code, int start, int end, LPCSTR detail);
    void ReportHere(int code, LPCSTR detail) { Report(code, m_scan.Position(), End(), detail); }

    // Every node is made here: the height of the tree is kept below what evaluation, copying
    // and freeing can recurse through. Answers null (children freed) past the limit.
    ExprNode* MakeNode(uint8_t operation, uint8_t flags, ExprNode* left, ExprNode* right);
    // The node owns a copy of the length bytes at text.
    ExprNode* MakeNamed(uint8_t operation, uint8_t flags, LPCSTR text, int length);
    ExprNode* MakeNumber(double value);
    static int Height(const ExprNode* node);
    void Free(ExprNode* node);
    // The left operand so far combined with a right operand, or, without one, the error of
    // the operator and null.
    ExprNode* Combine(uint8_t operation, ExprNode* left, ExprNode* right, int missingCode, LPCSTR detail);

    void CheckStatement(ExprNode* statement);
    bool EnterNesting();

    ExprNode* ParseNumber(int start);
    ExprNode* ParseName(int start);
    ExprNode* ParseString(int start);
    ExprNode* ParseQuotedReference(int start);
    ExprNode* BuildResolved(Resolved& r);
    ExprNode* BuildFormulaReference(Resolved& r);
    ExprNode* BuildFunctionCall(Resolved& r);
    ExprNode* MakeSourceSwitch(const CString& extra, uint16_t requestType, ExprNode* right);

    CExpression& m_formula;
    FormulaText m_text;
    FormulaScanner m_scan;
    int m_nesting = 0;
};

// Nested compiles (references to other formulas) keep this stack of formula keys, so that a
// formula that refers back to one being compiled fails instead of recursing.
bool IsFormulaBeingCompiled(const CString& key);
