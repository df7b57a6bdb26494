#include "formula/engine/ExpValue.h"
#include "formula/engine/ConditionServices.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FollowingLine.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/KeptLine.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"

IMPLEMENT_DYNCREATE(CExpValue, CValue)

namespace {
CExpressionMap* g_sharedFormulaMap = nullptr;
}  // namespace

void SetSharedFormulaMap(CExpressionMap* map) { g_sharedFormulaMap = map; }
CExpressionMap* GetSharedFormulaMap() { return g_sharedFormulaMap; }

CExpValue::CExpValue() : m_pStyleItems(nullptr) { m_flags = kValueFormulaRef; }

CExpValue::~CExpValue() {
    DeleteHeld();
    DropCalculation();
}

void CExpValue::DeleteHeld() {
    if (m_pValue == nullptr) return;
    if (IsCondition()) {
        const ConditionServices* services = GetConditionServices();
        if (services != nullptr && services->destroy != nullptr) services->destroy(m_pValue);
    } else {
        delete static_cast<CObject*>(m_pValue);
    }
    m_pValue = nullptr;
}

void CExpValue::DropCalculation() {
    DropKept();
    m_last.Clear();
    m_pStyleItems = DestroyMap(m_pStyleItems, true);
}

CExpression* CExpValue::GetFormula() const {
    if (IsCondition() || m_pValue == nullptr) return nullptr;
    auto* object = static_cast<CObject*>(m_pValue);
    return object->IsKindOf(RUNTIME_CLASS(CExpression)) ? static_cast<CExpression*>(object) : nullptr;
}

void CExpValue::SetFormula(CExpression* formula) {
    if (formula == m_pValue) return;
    DeleteHeld();
    m_pValue = formula;
}

CExpression* CExpValue::EnsureFormula() {
    if (IsCondition()) return nullptr;
    if (m_pValue == nullptr) m_pValue = new CExpression();
    return GetFormula();
}

void CExpValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        if (IsCondition()) {
            const ConditionServices* services = GetConditionServices();
            bool canStore = m_pValue != nullptr && services != nullptr && services->serialize != nullptr;
            ar << static_cast<BYTE>(canStore ? kArchiveCondition : kArchiveNothing);
            if (canStore) services->serialize(m_pValue, ar);
            return;
        }
        CExpression* formula = GetFormula();
        if (formula == nullptr || formula->TestFlags(kFormulaNotStored)) {
            ar << static_cast<BYTE>(kArchiveNothing);
            return;
        }
        ar << static_cast<BYTE>(kArchiveFormula);
        formula->Serialize(ar);
        return;
    }
    // The owner has read the kind byte and set the condition flag.
    if (IsCondition()) {
        const ConditionServices* services = GetConditionServices();
        if (services == nullptr || services->create == nullptr || services->serialize == nullptr)
            AfxThrowArchiveException(CArchiveException::genericException);
        if (m_pValue == nullptr) m_pValue = services->create();
        services->serialize(m_pValue, ar);
        return;
    }
    EnsureFormula()->Serialize(ar);
}

double CExpValue::GetNumber(FormulaSeries* series) {
    if (IsCondition()) return -1.0;
    double number = kInvalidValue;
    CExpression* formula = GetCompiledExpression();
    if (formula != nullptr) formula->EvaluateToNumber(&number, series);
    return number;
}

KeptLine& CExpValue::KeepLine() {
    if (m_pKept == nullptr) m_pKept = std::make_unique<KeptLine>();
    return *m_pKept;
}

const CalcValue* CExpValue::KeptElements() const { return m_pKept != nullptr ? m_pKept->series.elements : nullptr; }

void CExpValue::DropKept() {
    if (m_pKept != nullptr) m_pKept->series.Release();
}

bool CExpValue::TakeKept(IndicatorLine* line, uint64_t turn) {
    if (m_pKept == nullptr || m_pKept->series.elements == nullptr) return false;
    m_last.Clear();
    if (!m_pKept->TakeInto(this, turn, line, &m_last)) return false;
    m_last.elements = line->elements;
    m_keptTakenAt = turn;
    return true;
}

int CExpValue::Calculate(IndicatorLine* line, int firstBar, int endBar, FormulaSeries* series) {
    CExpression* formula = GetFormula();
    if (formula == nullptr) return 0;
    const uint64_t turn = FollowingLine::NextTurn();
    m_keptTakenAt = 0;
    const bool fresh = line != nullptr && line->elements == nullptr && firstBar == 0 && endBar == 0 && series == nullptr;
    if (fresh && TakeKept(line, turn)) return 1;
    DropKept();
    m_last.firstBar = firstBar;
    m_last.endBar = endBar;
    FollowingLine follow(fresh ? this : nullptr);
    int result = CalculateFormulaLine(formula, line, firstBar, endBar, series, &m_last, &follow);
    if (line != nullptr) m_last.elements = line->elements;
    follow.HandOver();
    return result;
}

int CExpValue::CalculateLastBars(int32_t bars, double* values, int32_t* lineCount) {
    FollowingLine::NextTurn();
    DropKept();
    m_last.Clear();
    CExpression* formula = GetFormula();
    if (formula == nullptr) {
        if (lineCount != nullptr) *lineCount = 0;
        return 0;
    }
    return CalculateFormulaLastBars(formula, bars, values, lineCount);
}

int CExpValue::CalculateTail(IndicatorLine* line, int32_t tail) {
    FollowingLine::NextTurn();
    DropKept();
    m_last.Clear();
    CExpression* formula = GetFormula();
    if (formula == nullptr) return 0;
    const int result = CalculateFormulaLineLastBars(formula, tail, line, &m_last);
    if (result == 1) m_last.elements = line->elements;
    return result;
}

void CExpValue::Compile() {
    CExpression* formula = GetFormula();
    if (formula != nullptr) formula->Compile();
}

// A condition is no formula: its object is reached through GetObject, never typed as one.
CExpression* CExpValue::GetExpression() { return GetFormula(); }

CExpression* CExpValue::GetCompiledExpression() {
    CExpression* formula = GetFormula();
    if (formula == nullptr) return nullptr;
    if (formula->HasCompiledBody()) return formula;
    return formula->Compile() == -1 ? formula : nullptr;
}

void CExpValue::ClearCompiled() {
    CExpression* formula = GetFormula();
    if (formula == nullptr && IsCondition()) return;
    if (formula != nullptr) formula->ClearCompiled();
    DropCalculation();
}

void CExpValue::Reset() {
    DeleteHeld();
    if (IsCondition()) {
        m_flags = kValueCondition;
        return;
    }
    DropCalculation();
    m_flags = kValueFormulaRef;
}

CString CExpValue::GetKey() {
    if (IsCondition()) {
        const ConditionServices* services = GetConditionServices();
        CString name = (m_pValue != nullptr && services != nullptr && services->getName != nullptr)
                           ? services->getName(m_pValue)
                           : CString();
        return CString('5', 1) + name;
    }
    CExpression* formula = GetFormula();
    return formula != nullptr ? formula->GetKey() : CString();
}

BOOL CExpValue::Find(const CString& search, CString& result, uint32_t flags) {
    CExpression* formula = GetFormula();
    return formula != nullptr ? formula->Find(search, result, flags) : FALSE;
}

void CExpValue::CopyFormula(CExpression* source) {
    if (source == nullptr || IsCondition()) return;
    EnsureFormula()->CopyFrom(source);
}

void CExpValue::ImportFormula(const OldFormulaRecord* record) {
    if (record == nullptr || IsCondition()) return;
    EnsureFormula()->ImportOldRecord(record);
}

void CExpValue::AddStyleItem(CValue* node) {
    if (node == nullptr || IsCondition()) return;
    if (m_pStyleItems == nullptr) m_pStyleItems = new CExpressionMap();
    CString key;
    key.Format("Param%i", static_cast<int>(m_pStyleItems->GetCount()));
    key.MakeUpper();
    m_pStyleItems->InsertAt(key, node, 0);
}

int CExpValue::Rename(LPCSTR newName, CExpressionMap* map) {
    CExpression* formula = GetFormula();
    if (formula == nullptr || newName == nullptr || *newName == '\0' || map == nullptr) return kRenameRefused;
    CString oldName = formula->GetName();
    CString upper(newName);
    upper.MakeUpper();
    if (oldName.CompareNoCase(upper) == 0) return kRenameSameName;
    CString newKey = MakeFormulaKey(upper, formula->m_kind);
    CObject* existing = nullptr;
    if (map->Lookup(newKey, existing)) return kRenameTaken;
    bool inShared = g_sharedFormulaMap != nullptr && g_sharedFormulaMap->Lookup(newKey, existing);
    if (!map->Lookup(MakeFormulaKey(oldName, formula->m_kind), existing)) return kRenameNotStored;
    formula->SetName(upper);
    RemoveFormula(map, oldName, formula->m_kind);
    AddUnique(map, newKey, this);
    return inShared ? kRenameDoneShared : kRenameDone;
}
