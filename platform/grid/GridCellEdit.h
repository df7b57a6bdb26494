// The kit's own cell editor: a plain edit over the cell that reports its text to the grid with
// the end-of-edit notification when Enter, Tab, Escape or a lost focus ends it.
#pragma once
#include "platform/classlib/Edit.h"
#include "platform/classlib/String.h"

class CGridCellEdit : public CEdit {
public:
    // Created and focused at once; a first character other than Enter (or a click) replaces
    // the text. The object deletes itself when its window goes.
    CGridCellEdit(CWnd* grid, const RECT& rect, DWORD style, UINT id, int row, int column, const CString& text,
                     UINT firstKey);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void EndEdit(UINT key);

    CString m_initialText;
    int m_row;
    int m_column;
    bool m_ending = false;
};
