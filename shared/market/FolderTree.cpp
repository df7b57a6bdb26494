#include "shared/market/FolderTree.h"

namespace {

CString WithSlash(CString path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path += "\\";
    return path;
}

CString FullPath(const CString& path)
{
    char full[MAX_PATH] = "";
    const DWORD n = ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? CString(full) : path;
}

bool IsSameOrUnder(const CString& path, const CString& root)
{
    return path.GetLength() >= root.GetLength() && path.Left(root.GetLength()).CompareNoCase(root) == 0;
}

// Deletes the entries of folder (with a trailing backslash); what is spared stays, with
// the folders that lead to it. True when nothing was left behind.
bool EmptyFolder(const CString& folder, const CString& spared)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(folder + "*", &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return true;
    bool empty = true;
    do {
        const CString name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        const CString path = folder + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            const CString sub = WithSlash(path);
            if (!spared.IsEmpty() && IsSameOrUnder(sub, spared)) {
                empty = false;  // the spared root itself
                continue;
            }
            // A folder on the way to the spared root is emptied around it but stays.
            const bool leadsToSpared = !spared.IsEmpty() && IsSameOrUnder(spared, sub);
            if (EmptyFolder(sub, spared) && !leadsToSpared)
                ::RemoveDirectoryA(path);
            else
                empty = false;
            if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
                empty = false;
        } else {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                ::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
            if (!::DeleteFileA(path))
                empty = false;
        }
    } while (::FindNextFileA(hFind, &fd));
    ::FindClose(hFind);
    return empty;
}

}  // namespace

namespace {

bool IsDriveRoot(const CString& path)
{
    return path.GetLength() == 3 && path[1] == ':' && path[2] == '\\';
}

// Deletes the entries of folder (with a trailing backslash) and then the folder; the
// listing stops at the first file that cannot be deleted. True when the folder is gone.
bool DeleteTree(const CString& folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(folder + "*.*", &fd);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const CString name = fd.cFileName;
            if (name == "." || name == "..")
                continue;
            const CString path = folder + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteTree(path + "\\");
                continue;
            }
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                ::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
            if (!::DeleteFileA(path))
                break;
        } while (::FindNextFileA(hFind, &fd));
        ::FindClose(hFind);
    }
    return ::RemoveDirectoryA(folder) != FALSE;
}

}  // namespace

BOOL DeleteFolderTree(const CString& folder)
{
    if (folder.IsEmpty())
        return FALSE;
    CString path = folder;
    path.Replace('/', '\\');
    while (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        path.Delete(path.GetLength() - 1);
    path += "\\";
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TRUE;  // nothing to delete
    // A drive root or a path this short is never deleted whole.
    if (path.GetLength() < 4 || IsDriveRoot(path) || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    return DeleteTree(path) ? TRUE : FALSE;
}

BOOL DeleteFolderTreeSparing(const CString& folder, const CString& sparedRoot)
{
    if (folder.GetLength() < 3)
        return FALSE;
    const CString path = WithSlash(FullPath(folder));
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    const CString spared = sparedRoot.IsEmpty() ? CString() : WithSlash(FullPath(sparedRoot));
    if (!spared.IsEmpty() && IsSameOrUnder(path, spared))
        return TRUE;  // the folder is the store's root, or inside it
    if (EmptyFolder(path, spared) && (spared.IsEmpty() || !IsSameOrUnder(spared, path)))
        ::RemoveDirectoryA(path);
    return TRUE;
}

