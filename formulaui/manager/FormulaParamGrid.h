// CFormulaParamGrid: the parameter grid of the formula edit dialog, one row per numeric
// parameter (name, minimum, maximum, current value, step) under a header row and beside a
// column of row numbers.
#pragma once
#include "platform/classlib/String.h"
#include "platform/grid/GridCtrl.h"

class CExpression;
class CExpressionMap;
class CNumericValue;

inline constexpr UINT kParamGridId = 1025;
inline constexpr int kParamGridRows = 100;

class CFormulaParamGrid : public CGridCtrl {
public:
    CFormulaParamGrid();

    // n + 1 rows, 6 columns, one fixed row and column, the headers and row numbers.
    void SetupParamGrid(int rows);
    // From the table's numeric parameters in their order (null: cleared); with append, from the
    // first unnamed row on. Parameters past the last row are dropped.
    void FillParams(CExpressionMap* table, BOOL append);
    // The row as a new parameter (the caller owns it); null and an empty name for an unnamed row.
    CNumericValue* ReadParamRow(int row, CString& name);
    // Every named row into the formula's parameter table.
    void StoreParams(CExpression* formula);
    // The cell's text from the number ("%f" trimmed); FALSE outside the grid.
    BOOL SetItemNumber(int row, int column, double value);

private:
    void ClearRows();
    int FirstUnnamedRow() const;
};

// The library's grid kit hooks: the editor background, rows four fifths of a cell's extent,
// and the library's in-place edit as the cell editor.
void InstallFormulaGridKit();
