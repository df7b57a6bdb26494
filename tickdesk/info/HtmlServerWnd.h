// CHtmlServerWnd: the editor's hold on the editing surface's inner window. It puts its own
// procedure in front of the window's (the previous one kept once, and put back before the
// window goes, so a second attach never chains it to itself): in design mode outside the
// source view the context menu request is swallowed; afterwards a focus loss tells the owner,
// a paste command (low word 26) restarts the ready timer and a key release runs the empty-FONT
// clean-up. The editor hands it the messages of the loop for its keyboard shortcuts. The inner window already belongs to the surface's own window object, so this is
// no second CWnd over the handle.
#pragma once
#include <windows.h>

class CHtmlEditor;

class CHtmlServerWnd {
public:
    CHtmlServerWnd() = default;
    virtual ~CHtmlServerWnd();

    BOOL Attach(HWND hWnd, CHtmlEditor* pEditor);
    void Detach();
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The editor's keyboard shortcuts (key-down in design mode outside the source view): Ctrl
    // with H rule, N nothing, O column right, R row below, S save, T 2 x 2 table, X cut, Y redo,
    // Z undo; the space bar with any keys pastes "&nbsp;". TRUE when the key was taken.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    CHtmlEditor* m_pEditor = nullptr;

private:
    CHtmlServerWnd(const CHtmlServerWnd&) = delete;
    CHtmlServerWnd& operator=(const CHtmlServerWnd&) = delete;
    static LRESULT CALLBACK ServerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = NULL;
    WNDPROC m_pfnPrevious = nullptr;
};
