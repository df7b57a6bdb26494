// CDrawLEdit: the edit control a text box opens over itself; it hands the typed text back to
// the box when it loses the focus or on Enter or Esc, and then hides (the box keeps it).
#pragma once
#include "platform/classlib/Edit.h"

class CDrawTextBox;

class CDrawLEdit : public CEdit {
    DECLARE_DYNCREATE(CDrawLEdit)
public:
    CDrawLEdit() = default;

    // Enter, Esc, Delete and keys with Ctrl, Shift or Tab held go to the edit at once, before
    // the page's accelerators and dialog keys; Esc is swallowed by a multi-line edit.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CDrawTextBox* owner = nullptr;

private:
    void HandBack();
};
