#include "tickdesk/pages/ObjectFiles.h"
#include <cstring>
#include <memory>
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/File.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/Object.h"
#include "shared/market/FileWriteAside.h"
#include "tickdesk/pages/SerialFileHeader.h"

namespace {

int LoadObjectFile(CObject* pObject, LPCSTR lpszPath)
{
    bool opened = false;
    {
        CFile file;
        if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return 0;
        opened = true;
        try {
            CArchive ar(&file, CArchive::load, 4096);
            SerialFileHeader header;
            header.Serialize(ar);
            pObject->Serialize(ar);
            ar.Close();
            return 1;
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    if (opened)
        ::DeleteFileA(lpszPath);
    return 0;
}

int StoreObjectFile(CObject* pObject, LPCSTR lpszPath)
{
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store, 4096);
        SerialFileHeader header;
        header.Serialize(ar);
        pObject->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return 0;
    } catch (...) {
        return 0;
    }
    return WriteFileAside(lpszPath, memory.GetBuffer(), static_cast<size_t>(memory.GetLength())) ? 1 : 0;
}

bool NamesFutures(const char* text) { return std::strstr(text, "期货") != nullptr; }

}  // namespace

int SaveObjectFile(CObject* pObject, LPCSTR lpszPath, BOOL bLoad)
{
    if (pObject == nullptr || lpszPath == nullptr || *lpszPath == '\0')
        return 0;
    return bLoad ? LoadObjectFile(pObject, lpszPath) : StoreObjectFile(pObject, lpszPath);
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
