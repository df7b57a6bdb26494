#include "tickdesk/pageviews/MenuItemSearch.h"
#include <cstring>
#include "platform/classlib/String.h"

namespace {

CString ItemText(HMENU hMenu, int position)
{
    char text[512] = {};
    ::GetMenuStringA(hMenu, static_cast<UINT>(position), text, sizeof(text) - 1, MF_BYPOSITION);
    CString s(text);
    s.Trim();
    return s;
}

// Substring search that never matches inside a double-byte character.
bool ContainsText(const CString& text, const char* part)
{
    const size_t n = std::strlen(part);
    if (n == 0)
        return false;
    const char* p = text;
    while (*p != 0) {
        if (std::strncmp(p, part, n) == 0)
            return true;
        p += ::IsDBCSLeadByteEx(936, static_cast<BYTE>(*p)) && p[1] != 0 ? 2 : 1;
    }
    return false;
}

}  // namespace

int FindMenuItemByText(HMENU hMenu, LPCSTR lpszText, BOOL bMatchEqual, BOOL bSearchSubMenus)
{
    if (hMenu == NULL || lpszText == nullptr || !::IsMenu(hMenu))
        return -1;
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        if (bSearchSubMenus) {
            const int inner = FindMenuItemByText(::GetSubMenu(hMenu, i), lpszText, bMatchEqual, TRUE);
            if (inner >= 0)
                return inner;
        }
        const CString text = ItemText(hMenu, i);
        if (ContainsText(text, lpszText) || (bMatchEqual && text.CompareNoCase(lpszText) == 0))
            return i;
    }
    return -1;
}
