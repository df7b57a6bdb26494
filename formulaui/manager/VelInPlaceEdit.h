// CVelInPlaceEdit: a grid's cell editor (grid mode), or the keyboard wizard's input line that
// relays navigation keys to the wizard (relay mode).
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelEdit.h"

class CVelInPlaceEdit : public CVelEdit {
public:
    // Grid mode: created over the cell and shown at once with the focus; the first key decides
    // whether the text is kept (a click, Enter, Backspace) or replaced by the typed key.
    CVelInPlaceEdit(CWnd* grid, const RECT& rect, DWORD style, UINT id, int row, int column, const CString& text,
                    UINT firstKey);
    // Relay mode: the wizard creates the window itself.
    CVelInPlaceEdit();

    // Reports the text and the last key to the grid and closes; the object deletes itself once
    // its window is gone.
    void EndEdit();
    // Relay mode: the window that gets the focus back when the wizard closes.
    void SetReturnWindow(HWND window) { m_hReturn = window; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    BYTE m_mode;            // 1 grid mode, 2 relay mode
    CString m_initialText;
    int m_row = 0;
    int m_column = 0;
    UINT m_lastKey = 0;
    BOOL m_exitOnArrows = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    bool GridKeyDown(UINT key);
    bool GridKeyUp(UINT key);
    void Widen();
    void EndWithKey(UINT key);
    bool RelayKeyDown(UINT key);

    HWND m_hReturn = NULL;
    bool m_ending = false;
};
