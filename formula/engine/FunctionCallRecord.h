// The payload of a built-in call node: the function called (it belongs to the shared function
// map) and the call's own argument list.
#pragma once
#include <cstddef>
#include "formula/engine/FormulaArgs.h"

class CFunExpresion;

class FunctionCallRecord {
public:
    FunctionCallRecord() = default;
    FunctionCallRecord(const FunctionCallRecord&) = delete;
    FunctionCallRecord& operator=(const FunctionCallRecord&) = delete;
    // Neither the function nor the argument nodes are freed.
    virtual ~FunctionCallRecord() = default;

    // Made and freed with the call nodes: freed records are kept for the next ones.
    static void* operator new(size_t size);
    static void operator delete(void* record, size_t size) noexcept;

    CFunExpresion* m_pFunction = nullptr;
    // The record's own list, made with it: every compiled call needs one.
    FormulaArgs* const m_pArgs = &m_args;

private:
    FormulaArgs m_args;
};
