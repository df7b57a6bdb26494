#include "tickdesk/frame/InitFolderAside.h"
#include <windows.h>
#include "shared/market/FolderTree.h"

namespace {
CString WithoutSlash(CString folder)
{
    folder.TrimRight('\\');
    return folder;
}
bool Exists(const CString& path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }
}  // namespace

bool InitFolderAside::Begin(const CString& folder)
{
    if (IsPending())
        Commit();  // a second re-initialisation keeps the files of the first
    const CString live = WithoutSlash(folder);
    const CString aside = live + ".aside";
    if (Exists(aside))
        DeleteFolderTree(aside);
    if (Exists(live) && !::MoveFileExA(live, aside, 0))
        return false;
    ::CreateDirectoryA(live, nullptr);
    m_folder = live;
    m_aside = aside;
    return true;
}

void InitFolderAside::Commit()
{
    if (!IsPending())
        return;
    if (Exists(m_aside))
        DeleteFolderTree(m_aside);
    m_folder.Empty();
    m_aside.Empty();
}

void InitFolderAside::Restore()
{
    if (!IsPending())
        return;
    if (Exists(m_aside)) {
        DeleteFolderTree(m_folder);
        ::MoveFileExA(m_aside, m_folder, 0);
    }
    m_folder.Empty();
    m_aside.Empty();
}

InitFolderAside& GetInitFolderAside()
{
    static InitFolderAside aside;
    return aside;
}
