// CRichEditView: a view that is a Rich Edit 2.0 control ("RichEdit20A"; RICHED20.DLL is loaded
// on first creation), with the edit commands cut, copy, paste, select all, and find and replace
// through the system's find and replace dialogs. Made as a child of any window, it creates its
// own document object; the object deletes itself when its window goes, as views do.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "platform/classlib/RichEditCallback.h"
#include "platform/classlib/RichEditCtrl.h"
#include "platform/classlib/String.h"
#include "platform/classlib/View.h"

class CRichEditDoc;

// The edit commands' ids.
enum RichEditCommand : UINT {
    kEditCopy = 57634,
    kEditCut = 57635,
    kEditFind = 57636,
    kEditPaste = 57637,
    kEditReplace = 57641,
    kEditSelectAll = 57642,
};

class CRichEditView : public CView {
    DECLARE_DYNAMIC(CRichEditView)
public:
    CRichEditView();
    ~CRichEditView() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // The control over the view's own window.
    CRichEditCtrl& GetRichEditCtrl() const {
        m_ctrl.m_hWnd = m_hWnd;
        return m_ctrl;
    }
    CRichEditDoc* GetRichEditDoc() const { return m_pRichDoc; }

    // The commands.
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnEditFind();
    void OnEditReplace();
    // One search from the selection in the direction; the found text is selected. FALSE when
    // nothing more is found.
    BOOL FindAndSelect(LPCSTR text, BOOL matchCase, BOOL wholeWord, BOOL down);
    // Replaces every occurrence; the count.
    int ReplaceAll(LPCSTR text, LPCSTR with, BOOL matchCase, BOOL wholeWord);
    // The find or replace dialog while it is open.
    HWND GetFindDialog() const { return m_findDialog; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void OnFindReplace(FINDREPLACEA* request);

private:
    void OpenFindDialog(bool replace);

    mutable CRichEditCtrl m_ctrl;
    CRichEditCallback m_callback;  // a plain wrapper of the view's own window
    CRichEditDoc* m_pRichDoc;
    HWND m_findDialog = NULL;
    FINDREPLACEA m_find = {};
    char m_findText[256] = {};
    char m_replaceText[256] = {};
};
