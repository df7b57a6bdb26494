// The root of the value nodes that formula names stand for (parameters, built-in functions,
// references to formulas and conditions). Nodes live in the formula maps.
#pragma once
#include <cstdint>
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"

class CExpression;
class FormulaSeries;
struct IndicatorLine;

enum ValueFlags : uint32_t {
    kValueOutputLine = 0x200000,      // a variable that the formula draws
    kValueUnnamedLine = 0x400000,
    kValueFormulaRef = 0x800000,      // CExpValue holding a formula
    kValueNumeric = 0x1000000,        // CNumericValue
    kValueFunction = 0x2000000,       // CFunExpresion
    kValueBoundParam = 0x4000000,     // parameter bound to a call argument
    kValueCondition = 0x8000000,      // CExpValue holding a combination condition
    kValueVariableArgs = 0x10000000,  // built-in function with a variable argument count
};

class CValue : public CObject {
    DECLARE_DYNCREATE(CValue)
public:
    CValue();
    // Frees the block behind the value pointer. A node that holds an object there deletes it and
    // clears the pointer in its own destructor.
    ~CValue() override;
    void Serialize(CArchive& ar) override;

    virtual void SetValuePtr(void* p);
    virtual double GetNumber(FormulaSeries* series);
    virtual int Calculate(IndicatorLine* line, int firstBar, int endBar, FormulaSeries* series);
    virtual void Compile();
    virtual CExpression* GetExpression();
    virtual CExpression* GetCompiledExpression();
    virtual void* GetObject();
    virtual void ClearCompiled();
    virtual void Reset();
    virtual CString GetKey();
    virtual CString GetHelpText();
    virtual BOOL Find(const CString& search, CString& result, uint32_t flags);

    uint32_t TestFlags(uint32_t mask) const { return m_flags & mask; }

    void* m_pValue;    // what the node holds
    uint32_t m_flags;  // ValueFlags
};
