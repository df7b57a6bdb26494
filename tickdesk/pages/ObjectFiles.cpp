#include "tickdesk/pages/ObjectFiles.h"
#include <cstring>
#include "chartlib/objects/ObjectFile.h"

namespace {

bool NamesFutures(const char* text) { return std::strstr(text, "期货") != nullptr; }

}  // namespace

int SaveObjectFile(CObject* pObject, LPCSTR lpszPath, BOOL bLoad)
{
    return SaveLoadObjectFile(pObject, lpszPath, bLoad);
}

int CopyMenuItems(HMENU hDest, HMENU hSource, int nPosition, BOOL bAllItems)
{
    if (hDest == NULL || hSource == NULL || !::IsMenu(hDest) || !::IsMenu(hSource))
        return 0;
    if (nPosition == -1) {
        while (::GetMenuItemCount(hDest) > 0)
            ::DeleteMenu(hDest, 0, MF_BYPOSITION);  // destroys the pop-ups it owns
    }
    const int count = ::GetMenuItemCount(hSource);
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        MENUITEMINFOA info = {sizeof(info)};
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = sizeof(text) - 1;
        if (!::GetMenuItemInfoA(hSource, i, TRUE, &info))
            continue;
        if ((info.fType & MFT_SEPARATOR) != 0) {
            ::AppendMenuA(hDest, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (!bAllItems && NamesFutures(text))
            continue;
        if (info.hSubMenu != NULL) {
            HMENU hPopup = ::CreatePopupMenu();
            if (hPopup == NULL)
                continue;
            CopyMenuItems(hPopup, info.hSubMenu, 0, bAllItems);
            if (!::AppendMenuA(hDest, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(hPopup), text))
                ::DestroyMenu(hPopup);
            continue;
        }
        ::AppendMenuA(hDest, MF_STRING, info.wID, text);
    }
    return 1;
}
