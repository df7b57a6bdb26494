// CHtmlSourceEdit: the editor's source view, a Rich Edit window ("RichEdit20A" from
// "RICHED20.DLL", else "RICHEDIT" from "RICHED32.DLL"). Its text goes in as plain text only,
// so a document cannot bring rich-text objects into it. The libraries are released by the
// destructor, after the window is gone.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CHtmlSourceEdit : public CWnd {
public:
    CHtmlSourceEdit() = default;
    ~CHtmlSourceEdit() override;

    // FALSE, with nothing made, when neither library loads or the window cannot be made.
    BOOL Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetSourceText(LPCSTR lpszText);
    CString GetSourceText() const;

    // How the libraries are loaded (tests make a load fail).
    using LibraryLoader = HMODULE (*)(LPCSTR);
    static void SetLibraryLoader(LibraryLoader loader);

    HMODULE m_hRichEd32 = nullptr;
    HMODULE m_hRichEd20 = nullptr;
};
