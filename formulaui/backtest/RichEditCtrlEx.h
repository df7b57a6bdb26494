// CRichEditCtrlEx: the back-test's read-only report control, a rich edit filled piece by piece,
// each piece in one colour.
#pragma once
#include "platform/classlib/RichEditCtrl.h"

class CRichEditCtrlEx : public CRichEditCtrl {
    DECLARE_DYNAMIC(CRichEditCtrlEx)
public:
    CRichEditCtrlEx() = default;

    // A bordered, scrolled, read-only multi-line control of an empty rectangle (the owner moves
    // it into place) in the stock GUI font.
    virtual BOOL CreateCtrl(CWnd* pParent, UINT nID);

    void ClearAll();
    // Appends at the end in the colour, without undo, also while read-only.
    void AppendText(const char* text, COLORREF colour);
    void AppendLine(const char* text, COLORREF colour);
};
