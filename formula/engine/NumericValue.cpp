#include "formula/engine/NumericValue.h"
#include "platform/classlib/Archive.h"

IMPLEMENT_DYNCREATE(CNumericValue, CValue)

CNumericValue::CNumericValue() : m_pMaximum(nullptr), m_pMinimum(nullptr), m_pStep(nullptr), m_pDescription(nullptr) {
    m_flags |= kValueNumeric;
}

CNumericValue::~CNumericValue() {
    delete static_cast<double*>(m_pValue);
    m_pValue = nullptr;
    delete m_pMaximum;
    delete m_pMinimum;
    delete m_pStep;
    delete m_pDescription;
}

void CNumericValue::Set(double*& field, double x) {
    delete field;
    field = new double(x);
}

void CNumericValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << Get(static_cast<double*>(m_pValue)) << Get(m_pMaximum) << Get(m_pMinimum);
        ar << (m_pDescription != nullptr ? (LPCSTR)*m_pDescription : "");
        ar << Get(m_pStep);
        return;
    }
    double value = 0, maximum = 0, minimum = 0, step = 0;
    CString description;
    ar >> value >> maximum >> minimum >> description >> step;
    SetValue(value);
    SetMaximum(maximum);
    SetMinimum(minimum);
    SetStep(step);
    SetDescription(description);
}

double CNumericValue::GetNumber(FormulaSeries*) { return Get(static_cast<double*>(m_pValue)); }
double CNumericValue::GetMaximum() { return Get(m_pMaximum); }
double CNumericValue::GetMinimum() { return Get(m_pMinimum); }
double CNumericValue::GetStep() { return Get(m_pStep); }
CString CNumericValue::GetDescription() { return m_pDescription != nullptr ? *m_pDescription : CString(); }

void CNumericValue::SetDescription(LPCSTR text) {
    if (m_pDescription == nullptr) m_pDescription = new CString();
    *m_pDescription = text != nullptr ? text : "";
}

void CNumericValue::SetRange(const float* range) {
    if (range == nullptr) return;
    SetMinimum(range[0]);
    SetMaximum(range[1]);
    SetValue(range[2]);
}

void CNumericValue::CopyFrom(CValue* other) {
    if (other == nullptr || !other->TestFlags(kValueNumeric)) return;
    auto* numeric = static_cast<CNumericValue*>(other);
    SetValue(numeric->GetNumber(nullptr));
    SetMaximum(numeric->GetMaximum());
    SetMinimum(numeric->GetMinimum());
    SetStep(numeric->GetStep());
}
