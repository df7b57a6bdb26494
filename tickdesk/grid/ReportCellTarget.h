// What the report cell setters and the row fillers need of a report table: its cells, its
// column lookup and its column widths. The report table implements it over its grid; tests
// implement it over plain arrays.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class ReportCellTarget {
public:
    virtual ~ReportCellTarget() = default;

    virtual int GetCellRowCount() = 0;
    virtual int GetCellColumnCount() = 0;
    virtual int GetCellFixedRowCount() = 0;
    // Column index of a column id the table shows, -1 when absent.
    virtual int LookupColumnIndex(int id) = 0;
    // The cell's second text (the copy every store makes); false when there is no such cell.
    virtual bool GetCellSecondText(int row, int col, CString& text) = 0;
    // Stores a cell's text with the setter's flags and flash colour set; false when refused.
    virtual bool StoreCellText(int row, int col, LPCSTR text, int flags, const void* colourSet) = 0;
    // A heading row's text also names its column.
    virtual void RenameColumn(int col, LPCSTR text) = 0;
    // Room for a text of that many characters is wanted in the column (0: the heading's).
    virtual void RequestColumnWidth(int col, int length) = 0;
};
