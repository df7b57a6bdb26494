// One formula: name, kind, texts, password, periods, parameters, the source text and, once
// compiled, the tree and the table of its variables and output lines. The same class serves as
// an inline instance: a private copy of a sub-tree evaluated in the context of an owner formula.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "formula/engine/ExpressionBase.h"
#include "platform/classlib/PtrList.h"
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

class CExpressionMap;
class CValue;
class FormulaReference;
struct IndicatorLine;
struct OldFormulaRecord;

enum FormulaKind : uint8_t {
    kFormulaIndicator = 1,
    kFormulaScreening = 2,
    kFormulaTradingSystem = 4,
    kFormulaColourKLine = 8,
};

enum FormulaPeriodBits : uint16_t {
    kPeriodTick = 1, kPeriodMin1 = 2, kPeriodMin5 = 4, kPeriodMin15 = 8, kPeriodMin30 = 16,
    kPeriodMin60 = 32, kPeriodDay = 64, kPeriodWeek = 128, kPeriodMonth = 256, kPeriodMultiDay = 512,
};

enum FormulaFlagBits : uint32_t {
    kFormulaNewFlags = 16,
    kFormulaNotStored = 0x8000,       // a value node holding it archives nothing
    kFormulaBoundCopy = 0x4000000,    // inline copy bound to a call argument
};

enum FormulaFindFlags : uint32_t {
    kFindName = 0x200, kFindDescription = 0x400, kFindNotes = 0x800, kFindWizard = 0x1000, kFindSource = 0x2000,
};

class CExpression : public CExpressionBase {
    DECLARE_DYNCREATE(CExpression)
public:
    CExpression();
    // The three shared maps are reached through the library's globals, not stored.
    CExpression(CExpressionMap* formulas, CExpressionMap* second, CExpressionMap* functions);
    ~CExpression() override;
    CExpression(const CExpression&) = delete;
    CExpression& operator=(const CExpression&) = delete;

    void Serialize(CArchive& ar) override;
    // Stores like Serialize but with an empty password field: exchange files never carry one.
    void SerializeForExport(CArchive& ar);
    CZqDataSource* GetActiveDataSource() override;
    // Evaluates a node of the compiled tree into the series (FormulaEvaluation.cpp).
    double Evaluate(ExprNode* node, FormulaSeries* series) override;

    virtual void CopyFrom(CExpression* source);
    virtual void ImportOldRecord(const OldFormulaRecord* record);
    virtual void CopyDefinition(CExpression* owner, FormulaReference* reference);

    // Texts.
    CString GetName() const { return m_name; }
    void SetName(LPCSTR name) { m_name = name != nullptr ? name : ""; }
    CString GetDescription() const { return m_description; }
    CString GetNotes() const { return m_notes; }
    CString GetWizardText() const { return m_wizardText; }
    CString GetSource() const { return m_source; }
    // The source as typed; the two end marks are appended.
    void SetSource(LPCSTR text);
    void SetDescription(LPCSTR text) { m_description = text != nullptr ? text : ""; }
    void SetNotes(LPCSTR text) { m_notes = text != nullptr ? text : ""; }
    void SetWizardText(LPCSTR text) { m_wizardText = text != nullptr ? text : ""; }
    CString GetExtraText() const { return m_extraText; }
    void SetExtraText(LPCSTR text) { m_extraText = text != nullptr ? text : ""; }
    // Kind character and name; a kind without a character gives the bare name.
    CString GetKey() const;

    // Password: stored as a salted hash; a plain value from an older file is accepted until the
    // next save replaces it.
    bool IsPasswordProtected() const { return !m_password.IsEmpty(); }
    bool CheckPassword(LPCSTR text) const;
    void SetPassword(LPCSTR text);
    // The password field as stored (a hash, or an older file's plain text).
    const CString& GetStoredPassword() const { return m_password; }

    // Tables.
    void AddParameter(LPCSTR name, CValue* value);
    void AddVariable(LPCSTR name, CValue* value);
    CExpressionMap* GetParamMap() const;
    CExpressionMap* GetVariableMap() const { return m_pVariables; }
    int GetParameterCount() const;
    CValue* LookupVariable(LPCSTR name) const;
    void MakeInlineInstance(CExpression* owner, ExprNode* tree);
    void ClearCompiled();

    // Compiled state.
    bool HasCompiledBody() const { return m_pTree != nullptr || m_scanPosition == -1; }
    ExprNode* GetTree() const { return m_pTree; }
    // Takes the tree (the old one is freed).
    void SetTree(ExprNode* tree);
    // 0 for an empty source; -1 after success; else the scan position where parsing stopped.
    int Compile();
    // 0 with the number evaluated from the compiled tree; -1 without a tree.
    int EvaluateToNumber(double* number, FormulaSeries* series);
    // A screening's run of the whole formula (ExpressionLastBars.cpp): the last bars of its last
    // line, as CalculateFormulaLastBars gives them after a full calculation of every line. Each
    // earlier line is computed for the widest need of the names that read it (every bar when one
    // needs every bar), and not at all when nothing reads it; when a plan gives way, every line is
    // calculated over every bar. With shown, the caller shows the output lines: those before the
    // last are computed over every bar, and shown takes every line but the last, in order (null
    // for a line not computed; a variable holds only the bars its readers read).
    // 1, or 0 without a last formula line or a buffer.
    int CalculateLastBars(int32_t bars, double* values, int32_t* lineCount,
                          std::vector<std::unique_ptr<IndicatorLine>>* shown = nullptr);

    // Flags.
    uint32_t TestFlags(uint32_t mask) const { return m_flags & mask; }
    void AddFlags(uint32_t mask) { m_flags |= mask; }
    void ClearFlags(uint32_t mask) { m_flags &= ~mask; }
    uint32_t GetFlags() const { return m_flags; }
    int GetTreeImage() const { return (m_flags & 2) ? 3 : 4; }

    // Finding and listing.
    BOOL Find(LPCSTR search, CString& result, uint32_t flags);
    CStringArray& GetParamPromptLines();
    // Appends one owned OutputLineRecord* per output line; the list's new count.
    int GetOutputLines(CString& title, CPtrList& lines);

    // Fields, in their order.
    CExpressionMap* m_pVariables;
    CExpressionMap* m_pParams;
    CExpressionMap* m_pFallbackVariables;
    CExpressionMap* m_pFallbackParams;
    CExpression* m_pOwner;
    CString m_source;
    int32_t m_scanPosition;
    ExprNode* m_pTree;
    CString m_name;
    CString m_description;
    CString m_notes;
    CString m_wizardText;
    CString m_password;
    CString m_extraText;
    uint16_t m_disabledPeriods;
    uint16_t m_defaultPeriod;
    uint8_t m_kind;
    uint32_t m_flags;
    CZqDataSource** m_ppDataSourceCell;

private:
    void SerializeItems(CArchive& ar, bool forExport);
    void ClearTablesAndTree();
    void AppendEndMarks() { m_source.Append("\0\0", 2); }
};

// The parameter values of the formula, each as "%d", joined by ","; empty without a table.
CString FormatParameterValues(CExpression* formula);
// The same for the inline expression of the formula's first variable, kept in a library global.
CString& GetTitleParameters(CExpression* formula);
// Trailing zeros of a number text cut after a dot, then the dot; "0" becomes empty.
CString TrimNumberText(const CString& text);
