// CDlgTemplateBuilder: an in-memory dialog template (DLGTEMPLATE and its items) built at run
// time. Texts are converted from the ANSI code page; coordinates are dialog units.
#pragma once
#include <windows.h>
#include <vector>

class CDlgTemplateBuilder {
public:
    static constexpr int kMaxItems = 20;
    static constexpr int kMaxText = 1023;
    enum Kind : WORD { kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082 };

    CDlgTemplateBuilder(DWORD dwStyle, int cx, int cy, const char* lpszCaption);
    // FALSE when the template already holds kMaxItems items.
    BOOL AddItem(Kind kind, DWORD dwStyle, int x, int y, int cx, int cy, WORD nID, const char* lpszText);
    int GetItemCount() const { return m_nItems; }
    // The template, valid while this object lives and no item is added.
    const DLGTEMPLATE* GetTemplate() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void AddText(const char* lpszText);
    void AlignToDword();

    std::vector<WORD> m_words;
    int m_nItems = 0;
};
