#include "platform/classlib/FileFind.h"
#include <cstring>

CFileFind::CFileFind()
    : m_hFind(INVALID_HANDLE_VALUE), m_found(), m_next(), m_hasCurrent(FALSE), m_hasNext(FALSE)
{
}

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_hasCurrent = m_hasNext = FALSE;
    m_root.Empty();
}

BOOL CFileFind::FindFile(LPCSTR pszPattern)
{
    Close();
    CString pattern = pszPattern ? pszPattern : "*.*";
    int slash = pattern.ReverseFind('\\');
    int other = pattern.ReverseFind('/');
    if (other > slash)
        slash = other;
    m_root = slash >= 0 ? pattern.Left(slash + 1) : CString();
    m_hFind = ::FindFirstFileA(pattern, &m_next);
    m_hasNext = m_hFind != INVALID_HANDLE_VALUE;
    return m_hasNext;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_hasNext)
        return FALSE;
    m_found = m_next;
    m_hasCurrent = TRUE;
    m_hasNext = ::FindNextFileA(m_hFind, &m_next);
    return m_hasNext;
}

CString CFileFind::GetFileName() const
{
    return m_hasCurrent ? CString(m_found.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    return m_root + GetFileName();
}

CString CFileFind::GetRoot() const
{
    return m_root;
}

ULONGLONG CFileFind::GetLength() const
{
    if (!m_hasCurrent)
        return 0;
    return (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow;
}

BOOL CFileFind::IsDots() const
{
    if (!m_hasCurrent)
        return FALSE;
    return std::strcmp(m_found.cFileName, ".") == 0 || std::strcmp(m_found.cFileName, "..") == 0;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    return m_hasCurrent && (m_found.dwFileAttributes & dwMask) != 0;
}
