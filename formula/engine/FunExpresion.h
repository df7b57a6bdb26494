// A built-in function of the formula language: its id, category, name, argument count and the
// routine that computes it. The nodes live in the shared function map.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"
#include "formula/engine/Value.h"

class FormulaArgs;

// A built-in routine. It evaluates its argument nodes through the calling formula, fills the
// series for a series result, and answers the call's number as the returned element: a value,
// the invalid value, or the series marker. The status starts at -1; setting it to 0 or more makes
// the whole call give the invalid value.
typedef CalcValue (*FormulaRoutine)(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

class CFunExpresion : public CValue {
public:
    // 65535 is the id of a function without a number.
    CFunExpresion(uint16_t id, LPCSTR name, int16_t argumentCount, FormulaRoutine routine);
    ~CFunExpresion() override;

    // The help text, read from FunctionHelp.cfg when still missing or empty.
    CString GetHelpText() override;
    BOOL Find(const CString& search, CString& result, uint32_t flags) override;

    // A function node has no number of its own.
    virtual double GetConstant();
    virtual int SetArgumentCount(int16_t count);
    // The name becomes a new copy of the text.
    virtual void SetName(LPCSTR name);
    // Reads the help text (key "<name>0") from FunctionHelp.cfg.
    virtual void LoadHelpText();

    // The description (key "<name>"), read once: later calls return it even when empty.
    CString GetDescription();
    // The text the editor inserts for the function and the caret offset in it.
    int GetInsertText(CString& out);

    CString GetName() const;
    // Calls the routine; answers its status and stores the number of the element it returned
    // (its attachment released). Without a routine: 0, and the result is left alone.
    int Call(CExpression* formula, FormulaArgs* args, FormulaSeries* series, double* result);

    uint16_t m_id;
    int32_t m_category;
    CString* m_pName;         // null when the name was empty
    int16_t m_argumentCount;
    CString* m_pHelpText;
    CString* m_pDescription;
    FormulaRoutine m_routine;
};

// The path of FunctionHelp.cfg in the settings folder.
CString GetFunctionHelpPath();
// A key of the function's section; empty when missing. At most 1023 characters.
CString ReadFunctionHelp(LPCSTR section, LPCSTR key);

// The function-list category of a function id.
int32_t GetFunctionCategory(uint16_t id);
