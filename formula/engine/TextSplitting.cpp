#include "formula/engine/TextSplitting.h"
#include "formula/engine/TextUtilities.h"
#include "platform/classlib/StringArray.h"

CString SplitTextAtWidth(LPCSTR text, int& budget, CString& rest) {
    CString head;
    rest.Empty();
    const auto* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    while (*p != 0) {
        int length = CString::IsLeadByte(*p) && p[1] != 0 ? 2 : 1;
        bool control = length == 1 && *p < 0x20;
        if (!control) {
            CString& target = head.GetLength() < budget && rest.IsEmpty() ? head : rest;
            target.Append(reinterpret_cast<const char*>(p), length);
        }
        p += length;
    }
    budget = head.GetLength();
    return head;
}

CString JoinTokens(LPCSTR text, LPCSTR separators, LPCSTR suffix) {
    CStringArray pieces;
    SplitText(text, separators, pieces);
    CString joined;
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        joined += pieces[i];
        joined += suffix != nullptr ? suffix : "";
    }
    return joined;
}
