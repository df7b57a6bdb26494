// A numeric parameter of a formula: value, range, step and a description.
#pragma once
#include "formula/engine/Value.h"

class CNumericValue : public CValue {
    DECLARE_DYNCREATE(CNumericValue)
public:
    CNumericValue();
    ~CNumericValue() override;
    CNumericValue(const CNumericValue&) = delete;
    CNumericValue& operator=(const CNumericValue&) = delete;

    void Serialize(CArchive& ar) override;
    double GetNumber(FormulaSeries* series) override;

    virtual double GetMaximum();
    virtual double GetMinimum();
    virtual double GetStep();
    virtual CString GetDescription();
    // Three 32-bit floats: minimum, maximum, value; the step stays.
    virtual void SetRange(const float* range);
    // Value, maximum, minimum and step of another numeric node; the description stays.
    virtual void CopyFrom(CValue* other);

    void SetValue(double x) { Set(ValueSlot(), x); }
    void SetMaximum(double x) { Set(m_pMaximum, x); }
    void SetMinimum(double x) { Set(m_pMinimum, x); }
    void SetStep(double x) { Set(m_pStep, x); }
    void SetDescription(LPCSTR text);
    bool HasValue() const { return m_pValue != nullptr; }

    double* m_pMaximum;
    double* m_pMinimum;
    double* m_pStep;
    CString* m_pDescription;

private:
    double*& ValueSlot() { return reinterpret_cast<double*&>(m_pValue); }
    static void Set(double*& field, double x);
    static double Get(const double* field) { return field != nullptr ? *field : 0.0; }
};
