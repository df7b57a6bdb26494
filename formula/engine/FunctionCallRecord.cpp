#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/FormulaArgs.h"

FunctionCallRecord::FunctionCallRecord() : m_pFunction(nullptr), m_pArgs(new FormulaArgs) {}

FunctionCallRecord::~FunctionCallRecord() {
    delete m_pArgs;
    m_pArgs = nullptr;
    m_pFunction = nullptr;
}
