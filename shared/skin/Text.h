// CText: an edit with its own text and background colours and an optional filter of the keys
// typed into it.
#pragma once
#include <memory>
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "shared/skin/VelEdit.h"

// Answers, for a typed character, whether the edit takes it.
class CTextKeyFilter {
public:
    virtual ~CTextKeyFilter() = default;
    virtual bool Allows(UINT nChar) const = 0;
};

class CText : public CVelEdit {
    DECLARE_DYNCREATE(CText)
public:
    CText();

    // Each redraws at once and returns the colour before.
    COLORREF SetCtrlColorAndRedraw(COLORREF crText);
    COLORREF SetBackColor(COLORREF crBack);
    COLORREF GetCtrlColor() const { return m_crText; }
    COLORREF GetBackColor() const { return m_crBack; }
    HBRUSH GetBackBrush() const { return static_cast<HBRUSH>(m_brBack.GetSafeHandle()); }

    // The control owns the filter; null removes it.
    void SetKeyFilter(std::unique_ptr<CTextKeyFilter> pFilter) { m_pFilter = std::move(pFilter); }
    CFont* GetTextFont() { return &m_font; }

    // The sound of a refused key (the system's OK beep by default).
    using Beeper = BOOL(WINAPI*)(UINT);
    static Beeper SetBeeper(Beeper pfnBeep);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    virtual void RecreateBackBrush();
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void RedrawNow();

    CBrush m_brBack;
    COLORREF m_crBack;
    COLORREF m_crText;
    std::unique_ptr<CTextKeyFilter> m_pFilter;
    LOGFONTA m_logFont{};
    CFont m_font;
};
