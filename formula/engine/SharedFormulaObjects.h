// The array of shared formula objects that the main window answers to "Compile Data" with
// wParam 0. The main program builds it once at start-up and owns every entry; the formula
// library only reads it. (The array is the display-settings subsystem's; this is the record
// definition both sides read.)
#pragma once
#include "platform/classlib/PtrArray.h"
#include "formula/engine/FormulaObjectAlloc.h"

class CExpressionMap;
class CZqDataSource;

enum SharedFormulaEntry {
    kSharedFormulaMap = 0,
    kSharedSecondMap = 1,
    kSharedFunctionMap = 2,
    kSharedServiceCallback = 3,
    kSharedDefaultSource = 4,
    kSharedSecondSource = 5,
    kSharedImageList = 6,
    kSharedFieldNameMap = 7,    // finance field names -> records whose first word is the field id
    kSharedAllocService = 8,    // FormulaAllocFn
    kSharedFreeService = 9,     // FormulaFreeFn
    kSharedStockCodeMap = 10,   // the address of a pointer-sized global: the map is what it holds
    kSharedEntryCount = 11,
};

class SharedFormulaObjects : public CPtrArray {
public:
    SharedFormulaObjects() { SetSize(kSharedEntryCount); }

    void* Entry(int index) const { return index >= 0 && index < GetSize() ? GetAt(index) : nullptr; }
    CExpressionMap* GetFormulaMap() const { return static_cast<CExpressionMap*>(Entry(kSharedFormulaMap)); }
    CExpressionMap* GetSecondMap() const { return static_cast<CExpressionMap*>(Entry(kSharedSecondMap)); }
    CExpressionMap* GetFunctionMap() const { return static_cast<CExpressionMap*>(Entry(kSharedFunctionMap)); }
    CZqDataSource* GetDefaultSource() const { return static_cast<CZqDataSource*>(Entry(kSharedDefaultSource)); }
    CZqDataSource* GetSecondSource() const { return static_cast<CZqDataSource*>(Entry(kSharedSecondSource)); }
    FormulaAllocFn GetAllocService() const { return reinterpret_cast<FormulaAllocFn>(Entry(kSharedAllocService)); }
    FormulaFreeFn GetFreeService() const { return reinterpret_cast<FormulaFreeFn>(Entry(kSharedFreeService)); }

    void SetAllocServices(FormulaAllocFn allocate, FormulaFreeFn release) {
        SetAt(kSharedAllocService, reinterpret_cast<void*>(allocate));
        SetAt(kSharedFreeService, reinterpret_cast<void*>(release));
    }
};
