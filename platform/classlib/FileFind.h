// CFileFind: walks the entries of a folder that match a pattern, in the order the file
// system lists them. FindFile starts a walk; each FindNextFile makes the next entry current
// and returns FALSE when that entry was the last one (it is still current).
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CFileFind {
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // "*.*" when pattern is null. FALSE when nothing matches or the folder is missing.
    BOOL FindFile(LPCSTR pszPattern = NULL);
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;   // name and extension
    CString GetFilePath() const;   // the pattern's folder followed by the name
    CString GetRoot() const;       // the pattern's folder, ending in a backslash (or empty)
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsDots() const;           // "." or ".."
    BOOL MatchesMask(DWORD dwMask) const;

private:
    HANDLE m_hFind;
    WIN32_FIND_DATAA m_found;    // the current entry
    WIN32_FIND_DATAA m_next;     // read ahead
    BOOL m_hasCurrent;
    BOOL m_hasNext;
    CString m_root;
};
