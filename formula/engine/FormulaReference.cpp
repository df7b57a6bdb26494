#include "formula/engine/FormulaReference.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/Value.h"

FormulaReference::~FormulaReference() {
    delete m_pEntry;
    delete m_pArgs;
    m_pEntry = nullptr;
    m_pArgs = nullptr;
}
