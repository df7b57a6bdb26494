/*
 * Keeps one formula's definition (source, texts, parameters) apart from its compiled state (tree,
 * variables) and moves definitions between formulas, older records and archives. Each path that
 * replaces a definition first clears the tables and the tree, then fills the parameters, then puts
 * the end marks back on the source. An inline instance owns its tree but borrows the tables of its
 * owner.
 */
#include "formula/engine/Expression.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaReference.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/NameNormalization.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/OldFormulaRecord.h"
#include "formula/engine/PasswordHash.h"
#include "platform/classlib/Archive.h"

IMPLEMENT_DYNCREATE(CExpression, CExpressionBase)

CExpression::CExpression()
    : m_pVariables(nullptr), m_pParams(nullptr), m_pFallbackVariables(nullptr), m_pFallbackParams(nullptr),
      m_pOwner(nullptr), m_scanPosition(0), m_pTree(nullptr), m_disabledPeriods(0), m_defaultPeriod(kPeriodDay),
      m_kind(0), m_flags(kFormulaNewFlags), m_ppDataSourceCell(nullptr) {}

CExpression::CExpression(CExpressionMap*, CExpressionMap*, CExpressionMap*) : CExpression() {}

// The fallback tables belong to the owner formula and are left alone.
CExpression::~CExpression() {
    FreeExprTree(m_pTree);
    m_pTree = nullptr;
    m_pVariables = DestroyMap(m_pVariables, true);
    m_pParams = DestroyMap(m_pParams, true);
}

CZqDataSource* CExpression::GetActiveDataSource() {
    // The cell is read at each call, and instances hold the address of their owner's cell, so they
    // all see the source it holds at that moment.
    return m_ppDataSourceCell != nullptr ? *m_ppDataSourceCell : nullptr;
}

void CExpression::SetSource(LPCSTR text) {
    // The assignment replaces the old text with its marks, so just one pair ends up at the end.
    m_source = text != nullptr ? text : "";
    AppendEndMarks();
}

CString CExpression::GetKey() const { return MakeFormulaKey(m_name, m_kind); }

bool CExpression::CheckPassword(LPCSTR text) const {
    return VerifyFormulaPassword(m_password, CString(text != nullptr ? text : ""));
}

void CExpression::SetPassword(LPCSTR text) { m_password = HashFormulaPassword(CString(text != nullptr ? text : "")); }

namespace {

void AddNormalized(CExpressionMap*& table, LPCSTR name, CValue* value) {
    // A refused value is not taken over: it still belongs to the caller.
    if (name == nullptr || *name == '\0' || value == nullptr) return;
    if (table == nullptr) table = new CExpressionMap();
    table->SetAt(NormalizeFormulaName(name), value);
}

CNumericValue* CopyNumeric(CValue* from) {
    auto* copy = new CNumericValue();
    copy->CopyFrom(from);
    return copy;
}

}  // namespace

void CExpression::AddParameter(LPCSTR name, CValue* value) { AddNormalized(m_pParams, name, value); }
void CExpression::AddVariable(LPCSTR name, CValue* value) { AddNormalized(m_pVariables, name, value); }

// The formula's own table hides the owner's entirely; the two are not merged.
CExpressionMap* CExpression::GetParamMap() const { return m_pParams != nullptr ? m_pParams : m_pFallbackParams; }

int CExpression::GetParameterCount() const {
    CExpressionMap* map = GetParamMap();
    return map != nullptr ? static_cast<int>(map->GetCount()) : 0;
}

// Looks in the formula's own table only, not in the borrowed one.
CValue* CExpression::LookupVariable(LPCSTR name) const {
    if (m_pVariables == nullptr || name == nullptr) return nullptr;
    CString key(name);
    key.MakeUpper();
    CObject* object = nullptr;
    return m_pVariables->Lookup(key, object) ? static_cast<CValue*>(object) : nullptr;
}

void CExpression::SetTree(ExprNode* tree) {
    // Without this test, setting the tree already held would free it and then keep the dead
    // pointer.
    if (tree == m_pTree) return;
    FreeExprTree(m_pTree);
    m_pTree = tree;
}

void CExpression::ClearTablesAndTree() {
    FreeExprTree(m_pTree);
    m_pTree = nullptr;
    m_pVariables = DestroyMap(m_pVariables, true);
    m_pParams = DestroyMap(m_pParams, true);
    m_scanPosition = 0;
    m_ppDataSourceCell = nullptr;
}

// Takes over the tree, and with an owner also borrows its tables as they stand now. Make the
// instance after the owner's tables exist and drop it before they are destroyed, since later
// changes of the owner's pointers are not followed.
void CExpression::MakeInlineInstance(CExpression* owner, ExprNode* tree) {
    FreeExprTree(m_pTree);
    m_pTree = nullptr;
    m_pVariables = DestroyMap(m_pVariables, true);
    m_pParams = DestroyMap(m_pParams, true);
    if (owner != nullptr) {
        m_ppDataSourceCell = owner->m_ppDataSourceCell;
        m_pFallbackVariables = owner->m_pVariables;
        m_pFallbackParams = owner->m_pParams;
        m_kind = owner->m_kind;
    }
    m_pOwner = owner;
    m_pTree = tree;
    // The new tree may stand where no tree was freed, so bindings kept from before are dropped
    // here explicitly.
    InvalidateNameBindings();
}

// Parameters survive, being part of the definition. A scan position of -1 marks a successful
// compile, so it returns to 0 or HasCompiledBody would still answer true.
void CExpression::ClearCompiled() {
    FreeExprTree(m_pTree);
    m_pTree = nullptr;
    m_pVariables = DestroyMap(m_pVariables, true);
    m_scanPosition = 0;
}

int CExpression::EvaluateToNumber(double* number, FormulaSeries* series) {
    // Without a tree the caller's number is left untouched.
    if (m_pTree == nullptr) return -1;
    double result = Evaluate(m_pTree, series);
    if (number != nullptr) *number = result;
    return 0;
}

void CExpression::CopyFrom(CExpression* source) {
    // Copying from itself would clear the very tables that are read below.
    if (source == nullptr || source->m_name.IsEmpty() || source == this) return;
    m_kind = source->m_kind;
    m_flags = source->m_flags;
    m_password = source->m_password;
    m_source = source->m_source;
    // A formula that has a name keeps it, so its key changes only if the kind does.
    if (m_name.IsEmpty()) m_name = source->m_name;
    m_description = source->m_description;
    m_notes = source->m_notes;
    m_wizardText = source->m_wizardText;
    m_extraText = source->m_extraText;
    m_disabledPeriods = source->m_disabledPeriods;
    m_defaultPeriod = source->m_defaultPeriod;
    ClearTablesAndTree();
    // GetParamMap also reaches borrowed parameters, so a copy of an inline instance gets numeric
    // values of its own.
    if (CExpressionMap* params = source->GetParamMap()) {
        for (int i = 0; i < params->GetOrderCount(); ++i) {
            CObject* entry = params->GetOrderAt(i);
            CString name = params->GetKeyOf(entry);
            if (!name.IsEmpty()) AddParameter(name, CopyNumeric(static_cast<CValue*>(entry)));
        }
    }
    // The source carries its end marks already: cut them before appending fresh ones.
    m_source = CString(m_source.GetString());
    AppendEndMarks();
}

// Turns this formula into the referenced one with the call's arguments in place of its parameters.
// Its own name stays, and the password and descriptive texts are emptied.
void CExpression::CopyDefinition(CExpression* owner, FormulaReference* reference) {
    if (owner == nullptr || reference == nullptr || reference->m_pEntry == nullptr) return;
    CExpression* referenced = reference->m_pEntry->GetExpression();
    if (referenced == nullptr || referenced == this) return;
    m_kind = referenced->m_kind;
    m_flags = referenced->m_flags;
    m_source = CString(referenced->m_source.GetString());
    m_password.Empty();
    m_description.Empty();
    m_notes.Empty();
    m_wizardText.Empty();
    m_extraText.Empty();
    m_disabledPeriods = m_defaultPeriod = 0;
    ClearTablesAndTree();
    CExpressionMap* params = referenced->GetParamMap();
    for (int i = 0; params != nullptr && i < params->GetOrderCount(); ++i) {
        CObject* entry = params->GetOrderAt(i);
        CString name = params->GetKeyOf(entry);
        // Arguments match parameters by position in the table's order. With three parameters and
        // an argument list giving trees for the first two and null for the third, the third gets a
        // copy of its numeric value.
        ExprNode* argument = reference->m_pArgs != nullptr ? reference->m_pArgs->GetAt(i) : nullptr;
        if (argument != nullptr) {
            auto* instance = new CExpression();
            // The argument tree still belongs to the calling formula, hence the copy. Names in it
            // must be resolved in the caller's tables, which is why the owner is passed and not
            // this formula.
            instance->MakeInlineInstance(owner, CopyExprTree(argument));
            instance->AddFlags(kFormulaBoundCopy);
            auto* bound = new CExpValue();
            bound->SetFormula(instance);
            bound->m_flags |= kValueBoundParam;
            AddParameter(name, bound);
        } else {
            AddParameter(name, CopyNumeric(static_cast<CValue*>(entry)));
        }
    }
    AppendEndMarks();
}

void CExpression::ImportOldRecord(const OldFormulaRecord* record) {
    if (record == nullptr) return;
    m_flags = 0;
    // Old kinds 3 and 4 both become indicators and differ afterwards only by flag 8 or 16. A
    // number not listed, such as 2, is still imported, with kind 0.
    switch (record->kind) {
        case 0: m_kind = kFormulaScreening; break;
        case 1: m_kind = kFormulaTradingSystem; break;
        case 3: m_kind = kFormulaIndicator; m_flags = 8; break;
        case 4: m_kind = kFormulaIndicator; m_flags = 16; break;
        case 5: m_kind = kFormulaColourKLine; break;
        default: m_kind = 0; break;
    }
    m_password.Empty();
    m_source = record->source;
    m_description = record->description;
    m_notes = record->notes;
    m_wizardText = record->wizardText;
    m_extraText.Empty();
    m_disabledPeriods = m_defaultPeriod = 0;
    ClearTablesAndTree();
    for (const OldFormulaParameter& p : record->parameters) {
        if (p.name.IsEmpty()) continue;
        auto* value = new CNumericValue();
        // SetRange takes minimum, maximum and value in this order.
        float range[3] = {p.minimum, p.maximum, p.value};
        value->SetRange(range);
        AddParameter(p.name, value);
    }
    AppendEndMarks();
}

void CExpression::Serialize(CArchive& ar) {
    SerializeItems(ar, false);
    // Tables read from a file are filled without the map's own storing calls.
    if (!ar.IsStoring()) InvalidateNameBindings();
}
void CExpression::SerializeForExport(CArchive& ar) { SerializeItems(ar, true); }

namespace {

// Texts are cut at their first NUL when read.
CString ReadText(CArchive& ar) {
    CString text;
    ar >> text;
    return CString(text.GetString());
}

}  // namespace

// The reading half must follow the storing half field by field, in order and width, as nothing in
// the archive names the fields.
void CExpression::SerializeItems(CArchive& ar, bool forExport) {
    if (ar.IsStoring()) {
        // An older file's plain password becomes a hash with this save.
        if (!m_password.IsEmpty() && !IsHashedFormulaPassword(m_password)) m_password = HashFormulaPassword(m_password);
        ar << static_cast<int32_t>(1) << static_cast<BYTE>(m_kind) << m_name;
        // An export writes an empty text, not nothing, so one reader serves both forms.
        ar << (forExport ? CString() : m_password);
        // The source always goes out as its text and the two end marks, however it was set.
        CString source(m_source.GetString());
        // The length is given because the text consists of NULs and would otherwise count as
        // empty.
        source.Append("\0\0", 2);
        ar << source << m_description << m_notes << m_wizardText << m_extraText;
        ar << static_cast<WORD>(m_disabledPeriods) << static_cast<WORD>(m_defaultPeriod) << static_cast<DWORD>(m_flags);
        // Only the formula's own parameters are stored; an instance living on borrowed ones writes
        // a count of 0.
        int32_t count = m_pParams != nullptr ? m_pParams->GetOrderCount() : 0;
        ar << count;
        for (int32_t i = 0; i < count; ++i) {
            CObject* entry = m_pParams->GetOrderAt(i);
            ar << m_pParams->GetKeyOf(entry);
            // A parameter bound to a call argument is stored by its numeric layout too.
            CNumericValue numeric;
            auto* value = static_cast<CValue*>(entry);
            // A value that is not numeric is replaced by a default one, so that the entry keeps
            // the layout the reader expects.
            if (value != nullptr && value->TestFlags(kValueNumeric)) static_cast<CNumericValue*>(value)->Serialize(ar);
            else numeric.Serialize(ar);
        }
        return;
    }
    int32_t format = 0;
    BYTE kind = 0;
    ar >> format >> kind;
    m_kind = kind;
    m_name = ReadText(ar);
    m_password = ReadText(ar);
    // ReadText cuts the stored end marks: "A" with two marks comes back as one character, and the
    // call at the end makes it three again.
    m_source = ReadText(ar);
    m_description = ReadText(ar);
    m_notes = ReadText(ar);
    m_wizardText = ReadText(ar);
    m_extraText = ReadText(ar);
    WORD disabled = 0, period = 0;
    DWORD flags = 0;
    ar >> disabled >> period >> flags;
    m_disabledPeriods = disabled;
    m_defaultPeriod = period;
    m_flags = flags;
    // Parameters held before the load must go first, or they would mix with those read below.
    ClearTablesAndTree();
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
        CString name = ReadText(ar);
        // The value is read even for an empty name, because the archive has to move on to the next
        // entry.
        auto* value = new CNumericValue();
        try {
            value->Serialize(ar);
        } catch (...) {
            // The table does not own the value yet, so it is freed here before the exception goes
            // on; the fields and parameters read so far stay in the formula.
            delete value;
            throw;
        }
        if (name.IsEmpty()) delete value;  // a table cannot hold an unnamed parameter
        else AddParameter(name, value);
    }
    AppendEndMarks();
}
