// A value node holding a formula (a reference, a variable, an output line or a style item, and
// the item of the formula manager's trees) or a combination condition.
#pragma once
#include <cstdint>
#include <memory>
#include "formula/engine/CalcValue.h"
#include "formula/engine/Value.h"

class CExpressionMap;
struct KeptLine;
struct OldFormulaRecord;

// The line a node calculated last: name evaluation lends these elements.
struct LastCalculation {
    CalcValue* elements = nullptr;
    int32_t firstBar = 0;
    int32_t endBar = 0;
    bool HasElements() const { return elements != nullptr && endBar > 0; }
    void Clear() { *this = LastCalculation(); }
};

// Answers of CExpValue::Rename.
enum RenameResult {
    kRenameRefused = 0,
    kRenameSameName = 1,
    kRenameTaken = 2,
    kRenameDoneShared = 3,  // the new key is also in the shared formula map
    kRenameNotStored = 4,
    kRenameDone = 5,
};

// What a condition node's archive byte says.
enum ExpValueArchiveKind : uint8_t { kArchiveNothing = 0, kArchiveFormula = 1, kArchiveCondition = 2 };

class CExpValue : public CValue {
    DECLARE_DYNCREATE(CExpValue)
public:
    CExpValue();
    ~CExpValue() override;
    CExpValue(const CExpValue&) = delete;
    CExpValue& operator=(const CExpValue&) = delete;

    void Serialize(CArchive& ar) override;
    double GetNumber(FormulaSeries* series) override;
    int Calculate(IndicatorLine* line, int firstBar, int endBar, FormulaSeries* series) override;
    // The last bars of the line (CalculateFormulaLastBars). No elements are kept for later lines
    // to read by name: a line calculated so is no line that others may reference.
    int CalculateLastBars(int32_t bars, double* values, int32_t* lineCount);
    // Into a fresh line, exact for its last tail bars only (CalculateFormulaLineLastBars): later
    // lines that read no more than these may take its elements by name. -1 when the plan gave way.
    int CalculateTail(IndicatorLine* line, int32_t tail);
    void Compile() override;
    CExpression* GetExpression() override;
    CExpression* GetCompiledExpression() override;
    void* GetObject() override { return m_pValue; }
    void ClearCompiled() override;
    void Reset() override;
    CString GetKey() override;
    BOOL Find(const CString& search, CString& result, uint32_t flags) override;

    virtual void CopyFormula(CExpression* source);
    virtual void ImportFormula(const OldFormulaRecord* record);

    bool IsCondition() const { return (m_flags & kValueCondition) != 0; }
    // The held formula, or null (a condition node holds none).
    CExpression* GetFormula() const;
    // Takes the formula (the old one is deleted).
    void SetFormula(CExpression* formula);
    void AddStyleItem(CValue* node);
    int Rename(LPCSTR newName, CExpressionMap* map);
    LastCalculation* GetLastCalculation() { return &m_last; }
    // The line's result computed ahead by the line it reads (FollowingLine), made on first use.
    KeptLine& KeepLine();
    // The elements of such a result while it waits for the line's next calculation, else null.
    const CalcValue* KeptElements() const;
    // The turn of the calculation that last took such a result (FollowingLine::NextTurn), else 0.
    uint64_t KeptTakenAt() const { return m_keptTakenAt; }
    CExpressionMap* GetStyleItems() const { return m_pStyleItems; }

    LastCalculation m_last;
    CExpressionMap* m_pStyleItems;

private:
    // The kept result, taken or dropped by the line's next calculation.
    bool TakeKept(IndicatorLine* line, uint64_t turn);
    void DropKept();

    std::unique_ptr<KeptLine> m_pKept;
    uint64_t m_keptTakenAt = 0;

    void DeleteHeld();
    void DropCalculation();
    CExpression* EnsureFormula();
};

// The shared formula map Rename checks the new key against; set with the shared objects.
void SetSharedFormulaMap(CExpressionMap* map);
CExpressionMap* GetSharedFormulaMap();
