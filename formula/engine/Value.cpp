/*
 * Gives value nodes neutral defaults: zero, null, FALSE or an empty string, so a derived node
 * overrides just what it supports.
 */
#include "formula/engine/Value.h"

IMPLEMENT_DYNCREATE(CValue, CObject)

CValue::CValue() : m_pValue(nullptr), m_flags(0) {}

CValue::~CValue() {
    ::operator delete(m_pValue);
    m_pValue = nullptr;
}

void CValue::Serialize(CArchive&) {}
void CValue::SetValuePtr(void* p) { m_pValue = p; }
double CValue::GetNumber(FormulaSeries*) { return 0.0; }
int CValue::Calculate(IndicatorLine*, int, int, FormulaSeries*) { return 0; }
void CValue::Compile() {}
CExpression* CValue::GetExpression() { return nullptr; }
CExpression* CValue::GetCompiledExpression() { return nullptr; }
void* CValue::GetObject() { return nullptr; }
void CValue::ClearCompiled() {}
void CValue::Reset() {}
CString CValue::GetKey() { return CString(); }
CString CValue::GetHelpText() { return CString(); }
BOOL CValue::Find(const CString&, CString&, uint32_t) { return FALSE; }
