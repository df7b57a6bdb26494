// CGridInPlaceEdit: the one-line edit the grid opens over a cell. It ends itself when the
// user confirms, cancels or moves away, tells its owner with an end-of-label-edit
// notification and deletes itself once its window is gone.
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelEdit.h"

class CGridInPlaceEdit : public CVelEdit {
    DECLARE_DYNAMIC(CGridInPlaceEdit)
public:
    // The window is made at once; firstChar 1 means a mouse click started the edit.
    CGridInPlaceEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, int row, int col, LPCSTR text,
                     UINT firstChar);

    BOOL PreTranslateMessage(MSG* msg) override;
    int GetRow() const { return m_row; }
    int GetColumn() const { return m_col; }
    UINT GetLastKey() const { return m_lastKey; }

protected:
    afx_msg LRESULT OnKeyDownEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyUpEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCharEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKillFocusEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSysCharEntry(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void EndByKey(UINT key);
    void WidenToText();
    void NotifyEnd();

    int m_row;
    int m_col;
    CString m_initialText;
    UINT m_lastKey = 0;
    bool m_exitOnArrows;
    bool m_ended = false;
};
