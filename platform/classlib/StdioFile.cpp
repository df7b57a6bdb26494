/*
 * Puts a read buffer and a write buffer in front of CFile and translates line ends between them
 * and the caller. Reads pass through GetByte, GetRawByte and FillBuffer; writes pass through
 * Write, WriteRaw and FlushWrite. At most one buffer holds pending bytes: FillBuffer flushes
 * before it reads, and WriteRaw gives back the read-ahead before it stores. Seek and SetLength
 * settle both buffers first.
 */
#include "platform/classlib/StdioFile.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
const size_t kBufferSize = 4096;
}

CStdioFile::CStdioFile() : m_bText(true)
{
}

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_bText(true)
{
    CFileException error;
    if (!CStdioFile::Open(lpszFileName, nOpenFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    // The flush has to happen here, since the base destructor can no longer reach this class's
    // buffer. A CException is swallowed because nothing may be thrown out of a destructor.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) {
        try {
            FlushWrite();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_readBuf.clear();
    m_readPos = 0;
    m_writeBuf.clear();
    m_bText = (nOpenFlags & typeBinary) == 0;
    return CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError);
}

bool CStdioFile::FillBuffer()
{
    if (m_readPos < m_readBuf.size())
        return true;
    // Pending writes belong before the bytes about to be read, so they must move the file position
    // first.
    FlushWrite();
    m_readBuf.resize(kBufferSize);
    m_readPos = 0;
    UINT n = CFile::Read(m_readBuf.data(), (UINT)kBufferSize);
    m_readBuf.resize(n);
    return n > 0;
}

int CStdioFile::GetRawByte()
{
    if (!FillBuffer())
        return -1;
    return (unsigned char)m_readBuf[m_readPos++];
}

int CStdioFile::PeekByte()
{
    if (!FillBuffer())
        return -1;
    return (unsigned char)m_readBuf[m_readPos];
}

int CStdioFile::GetByte()
{
    int c = GetRawByte();
    // PeekByte may refill the buffer, so a "\r\n" split across two blocks still becomes one "\n".
    // A lone "\r" passes unchanged.
    if (c == '\r' && m_bText && PeekByte() == '\n')
        c = GetRawByte();  // "\r\n" reads as "\n"
    return c;
}

void CStdioFile::DropReadAhead()
{
    size_t unread = m_readBuf.size() - m_readPos;
    m_readBuf.clear();
    m_readPos = 0;
    if (unread)
        CFile::Seek(-(LONGLONG)unread, current);
}

void CStdioFile::WriteRaw(const char* p, UINT n)
{
    if (!m_readBuf.empty())
        DropReadAhead();
    m_writeBuf.insert(m_writeBuf.end(), p, p + n);
    if (m_writeBuf.size() >= kBufferSize)
        FlushWrite();
}

void CStdioFile::FlushWrite()
{
    if (m_writeBuf.empty())
        return;
    std::vector<char> pending;
    pending.swap(m_writeBuf);  // dropped even when the write fails, so it is not repeated
    CFile::Write(pending.data(), (UINT)pending.size());
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    if (!lpsz || nMax == 0)
        return nullptr;
    UINT n = 0;
    while (n + 1 < nMax) {
        int c = GetByte();
        if (c < 0)
            break;
        lpsz[n++] = (char)c;
        if (c == '\n')
            break;
    }
    lpsz[n] = '\0';
    return n ? lpsz : nullptr;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    std::vector<char> line;
    int c = GetByte();
    // Only a failure on the first byte means the end: an empty line gives TRUE with an empty
    // string.
    if (c < 0)
        return FALSE;
    while (c >= 0 && c != '\n') {
        line.push_back((char)c);
        c = GetByte();
    }
    if (!line.empty())
        rString = CString(line.data(), (int)line.size());
    return TRUE;
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    if (lpsz)
        Write(lpsz, (UINT)std::strlen(lpsz));
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    char* out = static_cast<char*>(lpBuf);
    UINT n = 0;
    while (n < nCount) {
        int c = GetByte();
        if (c < 0)
            break;
        out[n++] = (char)c;
    }
    return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    const char* p = static_cast<const char*>(lpBuf);
    if (!m_bText) {
        WriteRaw(p, nCount);
        return;
    }
    UINT start = 0;
    // Runs between newlines go out whole: "a\nb" is stored as "a", "\r\n" and "b".
    for (UINT i = 0; i < nCount; ++i) {
        if (p[i] == '\n') {
            WriteRaw(p + start, i - start);
            WriteRaw("\r\n", 2);
            start = i + 1;
        }
    }
    WriteRaw(p + start, nCount - start);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    FlushWrite();
    DropReadAhead();
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const
{
    // The base position is behind the pending writes and ahead of the unread bytes. After a first
    // block of 4096 with 100 bytes consumed, this gives 4096 + 0 - 3996 = 100.
    return CFile::GetPosition() + m_writeBuf.size() - (m_readBuf.size() - m_readPos);
}

ULONGLONG CStdioFile::GetLength() const
{
    ULONGLONG length = CFile::GetLength();
    // Pending bytes may reach past the end on disk and already count towards the length.
    ULONGLONG writeEnd = CFile::GetPosition() + m_writeBuf.size();
    return writeEnd > length ? writeEnd : length;
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    FlushWrite();
    DropReadAhead();
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush()
{
    FlushWrite();
}

void CStdioFile::Close()
{
    try {
        // When the flush fails, the base Abort takes the place of the base Close, and the caller
        // still gets the exception.
        FlushWrite();
    } catch (...) {
        m_readBuf.clear();
        m_readPos = 0;
        CFile::Abort();
        throw;
    }
    m_readBuf.clear();
    m_readPos = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_writeBuf.clear();
    m_readBuf.clear();
    m_readPos = 0;
    CFile::Abort();
}
