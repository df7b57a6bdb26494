#include "formula/engine/FunExpresion.h"

int32_t GetFunctionCategory(uint16_t id) {
    struct Range { uint16_t first, last; int32_t category; };
    static const Range kRanges[] = {
        {203, 221, 1}, {224, 232, 2}, {235, 263, 3}, {266, 279, 4}, {282, 295, 5}, {298, 311, 6},
        {314, 324, 7}, {327, 345, 8}, {348, 356, 9}, {359, 397, 10}, {102, 200, 12}, {400, 433, 13},
        {436, 464, 11},
    };
    for (const Range& r : kRanges)
        if (id >= r.first && id <= r.last) return r.category;
    return 0;
}

CFunExpresion::CFunExpresion(uint16_t id, LPCSTR name, int16_t argumentCount, FormulaRoutine routine)
    : m_id(id), m_category(GetFunctionCategory(id)), m_pName(nullptr), m_argumentCount(argumentCount),
      m_pHelpText(nullptr), m_pDescription(nullptr), m_routine(routine) {
    m_flags |= kValueFunction;
    SetName(name);
}

CFunExpresion::~CFunExpresion() {
    delete m_pName;
    delete m_pHelpText;
    delete m_pDescription;
    m_pName = m_pHelpText = m_pDescription = nullptr;
}

int CFunExpresion::SetArgumentCount(int16_t count) {
    m_argumentCount = count;
    return 0;
}

void CFunExpresion::SetName(LPCSTR name) {
    delete m_pName;
    m_pName = (name != nullptr && *name != '\0') ? new CString(name) : nullptr;
}

CString CFunExpresion::GetName() const { return m_pName != nullptr ? *m_pName : CString(); }

int CFunExpresion::Call(CExpression* formula, FormulaArgs* args, FormulaSeries* series, double* result) {
    if (m_routine == nullptr) return 0;
    int status = -1;
    CalcValue answer = m_routine(formula, args, series, &status);
    if (result != nullptr) *result = answer.value;
    return status;  // the answer's attachment goes with it
}
