/*
 * Turns alignment numbers into the words of the align attribute and back through one table, whose
 * index is the number.
 */
#include "tickdesk/info/HtmlParagraphRef.h"

namespace {
const char* const kAlign[] = {"", "left", "right", "center", "justify"};
}

BOOL CHtmlParagraphRef::SetAlign(int nAlign)
{
    if (m_pPara == nullptr)
        return FALSE;
    const char* word = nAlign >= 0 && nAlign <= 4 ? kAlign[nAlign] : "";
    if (*word == '\0') {
        m_pPara->RemoveAttribute(L"align");
        return TRUE;
    }
    return SetAttribute("align", word);
}

int CHtmlParagraphRef::GetAlign() const
{
    const CString align = GetAttribute("align");
    // Case is ignored, so "CENTER" gives 3, and an empty text matches entry 0.
    for (int i = 0; i <= 4; ++i)
        if (align.CompareNoCase(kAlign[i]) == 0)
            return i;
    return -1;
}
