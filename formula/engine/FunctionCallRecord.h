// The payload of a built-in call node: the function called (it belongs to the shared function
// map) and the call's own argument list.
#pragma once

class CFunExpresion;
class FormulaArgs;

class FunctionCallRecord {
public:
    FunctionCallRecord();
    FunctionCallRecord(const FunctionCallRecord&) = delete;
    FunctionCallRecord& operator=(const FunctionCallRecord&) = delete;
    // Deletes the argument list; neither the function nor the argument nodes are freed.
    virtual ~FunctionCallRecord();

    CFunExpresion* m_pFunction;
    FormulaArgs* m_pArgs;
};
