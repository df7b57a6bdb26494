// One column item that the background calculation evaluates per stock.
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class CObject;

struct AnalysisColumn {
    AnalysisColumn() = default;
    // Caption and the name of the built-in function that computes it.
    AnalysisColumn(const CString& caption, const char* fieldKey);
    ~AnalysisColumn();
    AnalysisColumn(const AnalysisColumn&) = delete;
    AnalysisColumn& operator=(const AnalysisColumn&) = delete;

    int32_t columnId = -1;             // numbered by the calculation (message 30)
    CString caption;                   // heading; the key of results and formats
    CPtrArray* parameters = nullptr;   // ExprNode* constants; the list is owned, the nodes not
    CObject* routine = nullptr;        // the built-in function of the field key, or null
};

// The entry of the built-in function named key (upper-cased) in the shared function map.
CObject* LookupFieldRoutine(const char* key);
