/*
 * Moves bytes between a CFile and the program through one buffer, and builds lines, counted
 * strings and whole object graphs on top of Read and Write. Storing and loading both number
 * classes and objects in one shared sequence as they meet them, so a repeated object is a short
 * index instead of a second copy. The indexes are not written beside the definitions, so loading
 * must make the same calls in the same order as storing did. Close flushes and lets go of the file
 * without closing it; Abort drops what is buffered.
 */
#include "platform/classlib/Archive.h"
#include "platform/classlib/NotSupportedException.h"
#include <cstring>

namespace {

// Tags of the object stream.
const WORD wNullTag = 0;
const WORD wNewClassTag = 0xFFFF;
// The top bit tells a class from an object: index 5 is written as 0x8005 for a class and as 0x0005
// for an object.
const WORD wClassTag = 0x8000;
const DWORD dwBigClassTag = 0x80000000;
// Indexes from this value up are written as this word and then a DWORD. The limit also keeps short
// class tags at 0xFFFE or below (0x8000 \| 0x7FFE), clear of wNewClassTag.
const WORD wBigObjectTag = 0x7FFF;
// Stays below bit 31, which dwBigClassTag needs for itself in the DWORD form.
const UINT nMaxMapCount = 0x3FFFFFFE;

// Objects loaded inside objects deeper than this are refused: each level costs stack, and
// a damaged or hostile file could otherwise nest until the stack runs out.
const int kMaxObjectDepth = 256;

// Strings longer than this are refused (a CString holds at most about 1 GB).
const ULONGLONG kMaxStringBytes = 0x3FFFFFFF;
// Strings are read in pieces of this size, so that a length read from a damaged archive
// costs no more memory than the bytes that are really there.
const UINT kStringChunk = 64 * 1024;

// Code page of the archive's narrow strings.
const UINT kCodePage = 936;

}  // namespace

// Map indexes start at 1 because 0 is the null tag. While loading, m_nMapCount stays equal to
// m_loadArray.size(), so each new entry lands at the index the storing side gave it.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pDocument(nullptr), m_pFile(pFile), m_nMode(nMode), m_nObjectSchema((UINT)-1), m_bClosed(false),
      m_nBufPos(0), m_nBufSize(nBufSize < 128 ? 128 : (size_t)nBufSize), m_nMapCount(1), m_nDepth(0)
{
    // Copied now because Close and Abort clear m_pFile, while Throw still wants the name
    // afterwards.
    if (m_pFile)
        m_strFileName = m_pFile->GetFilePath();
    m_loadArray.push_back(LoadEntry{nullptr, nullptr, 0});  // index 0: the null object
    if (IsStoring())
        m_buffer.reserve(m_nBufSize);
}

CArchive::~CArchive()
{
    if (m_bClosed || !m_pFile || (m_nMode & bNoFlushOnDelete))
        return;
    // A destructor must not throw, so a failed last write goes unreported here; a caller that has
    // to know calls Close itself.
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

// Callers carry on as if this never returns: they have no return statement of their own after it.
void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

void CArchive::CheckLoading() const
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    if (!m_pFile)
        Throw(CArchiveException::genericException);
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
    if (!m_pFile)
        Throw(CArchiveException::genericException);
}

// The schema can be taken once per object: the call resets it, and a second one gets (UINT)-1.
UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return nResult;
}

// Overwrites the buffer from its start, so it may be called only when every buffered byte has been
// consumed. False means the end of the file.
bool CArchive::FillBuffer()
{
    m_buffer.resize(m_nBufSize);
    m_nBufPos = 0;
    UINT n = m_pFile->Read(m_buffer.data(), (UINT)m_nBufSize);
    m_buffer.resize(n);
    return n > 0;
}

// Returns fewer bytes than asked only at the end of the file. With a 4096-byte buffer holding 10
// unread bytes, a read of 5000 copies those 10 and then fetches the other 4990 straight from the
// file.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_nBufPos == m_buffer.size()) {
            UINT left = nMax - done;
            if (left >= m_nBufSize) {
                // A large read goes straight to the file.
                UINT n = m_pFile->Read(out + done, left);
                if (n == 0)
                    break;
                done += n;
                continue;
            }
            if (!FillBuffer())
                break;
        }
        size_t n = m_buffer.size() - m_nBufPos;
        if (n > nMax - done)
            n = nMax - done;
        std::memcpy(out + done, m_buffer.data() + m_nBufPos, n);
        m_nBufPos += n;
        done += (UINT)n;
    }
    return done;
}

void CArchive::ReadExact(void* lpBuf, UINT nCount)
{
    if (Read(lpBuf, nCount) != nCount)
        Throw(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    if (nMax == 0)
        return;
    // What is buffered goes out first, or a large block written directly would overtake earlier
    // bytes. With a 128-byte buffer holding 100, a write of 40 flushes the 100 and buffers the 40.
    if (m_buffer.size() + nMax > m_nBufSize) {
        FlushStore();
        if (nMax >= m_nBufSize) {
            m_pFile->Write(lpBuf, nMax);
            return;
        }
    }
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    m_buffer.insert(m_buffer.end(), p, p + nMax);
}

void CArchive::FlushStore()
{
    if (m_buffer.empty())
        return;
    // The bytes leave m_buffer before the write, so if the write throws, a later Flush or Close
    // does not send them a second time.
    std::vector<BYTE> pending;
    pending.swap(m_buffer);
    m_buffer.reserve(m_nBufSize);
    m_pFile->Write(pending.data(), (UINT)pending.size());
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        FlushStore();
        return;
    }
    // Loading reads ahead, so the file is moved back to the first byte not yet consumed: with 4096
    // buffered and 100 used, it seeks back 3996.
    size_t unread = m_buffer.size() - m_nBufPos;
    m_buffer.clear();
    m_nBufPos = 0;
    if (unread == 0)
        return;
    try {
        m_pFile->Seek(-(LONGLONG)unread, CFile::current);
    } catch (CException* e) {
        e->Delete();  // a file that cannot seek: the bytes read ahead are gone
    }
}

void CArchive::Close()
{
    if (m_bClosed)
        return;
    // Set before the flush, so that after a failure there a second Close, or the destructor, does
    // not try again.
    m_bClosed = true;
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_bClosed = true;
    m_buffer.clear();
    m_nBufPos = 0;
    m_pFile = nullptr;
}

// Writes the bare characters, with neither length nor terminator nor line end; ReadString finds
// the end of a line only if the caller wrote a '\n'.
void CArchive::WriteString(LPCSTR lpsz)
{
    if (lpsz)
        Write(lpsz, (UINT)std::strlen(lpsz));
}

// FALSE means that nothing was left to read. An empty line gives TRUE with an empty string, and so
// does a last line without '\n' with its text.
BOOL CArchive::ReadString(CString& rString)
{
    CheckLoading();
    CString line;
    char ch;
    if (Read(&ch, 1) == 0) {
        rString.Empty();
        return FALSE;
    }
    while (ch != '\n') {
        line += ch;
        if (Read(&ch, 1) == 0)
            break;
    }
    int n = line.GetLength();
    if (ch == '\n' && n > 0 && line[n - 1] == '\r')
        line.Truncate(n - 1);
    rString = std::move(line);
    return TRUE;
}

LPSTR CArchive::ReadString(LPSTR lpsz, UINT nMax)
{
    // Reads at most nMax characters; lpsz holds nMax + 1 bytes.
    CheckLoading();
    if (!lpsz)
        return nullptr;
    UINT n = 0;
    char ch = 0;
    bool any = false;
    // The count is tested before reading, so a line longer than nMax loses nothing: its remainder
    // comes with the next call.
    while (n < nMax && Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        lpsz[n++] = ch;
    }
    if (ch == '\n' && n > 0 && lpsz[n - 1] == '\r')
        --n;
    lpsz[n] = '\0';
    return any ? lpsz : nullptr;
}

// 0xFFFF is the escape to the long form, so 65534 takes two bytes, while 65535 takes six: the
// escape and a DWORD.
void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
        return;
    }
    if (dwCount > 0xFFFFFFFF)
        Throw(CArchiveException::genericException);  // the format has 32-bit counts
    *this << (WORD)0xFFFF << (DWORD)dwCount;
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

CArchive& CArchive::operator>>(bool& b)
{
    BYTE by;
    *this >> by;
    b = by != 0;
    return *this;
}

CArchive& CArchive::operator<<(LPCSTR psz)
{
    CString s(psz);
    WriteCString(s);
    return *this;
}

// The length prefix grows with the string: 200 takes one byte, 300 takes 0xFF and a WORD. 0xFFFE
// already goes to the DWORD form, because ReadStringLength takes that WORD as the mark of a wide
// string.
void CArchive::WriteCString(const CString& s)
{
    UINT nLen = (UINT)s.GetLength();
    if (nLen < 0xFF) {
        *this << (BYTE)nLen;
    } else if (nLen < 0xFFFE) {
        *this << (BYTE)0xFF << (WORD)nLen;
    } else {
        *this << (BYTE)0xFF << (WORD)0xFFFF << (DWORD)nLen;
    }
    Write((LPCSTR)s, nLen);
}

// Returns characters, not bytes; for a wide string the caller doubles the result. Each form whose
// value is all ones leads on to the next wider one.
ULONGLONG CArchive::ReadStringLength(bool& bWide)
{
    bWide = false;
    BYTE bLength;
    *this >> bLength;
    if (bLength < 0xFF)
        return bLength;
    WORD wLength;
    *this >> wLength;
    if (wLength == 0xFFFE) {
        // A wide string: its length follows in the same forms.
        bWide = true;
        *this >> bLength;
        if (bLength < 0xFF)
            return bLength;
        *this >> wLength;
    }
    if (wLength < 0xFFFF)
        return wLength;
    DWORD dwLength;
    *this >> dwLength;
    if (dwLength < 0xFFFFFFFF)
        return dwLength;
    ULONGLONG qwLength;
    *this >> qwLength;
    return qwLength;
}

// The file position is already past the buffered bytes, so they are subtracted from the count
// first. Without a file length the fallback consumes the stream, which suits only a caller that
// throws whatever the answer is.
bool CArchive::HoldsAtLeast(ULONGLONG nCount)
{
    ULONGLONG buffered = m_buffer.size() - m_nBufPos;
    if (buffered >= nCount)
        return true;
    try {
        ULONGLONG length = m_pFile->GetLength();
        ULONGLONG position = m_pFile->GetPosition();
        return position <= length && length - position >= nCount - buffered;
    } catch (CException* e) {
        e->Delete();  // a file without a length: read through it instead
    }
    std::vector<BYTE> skip(kStringChunk);
    ULONGLONG left = nCount;
    while (left > 0) {
        UINT n = left < kStringChunk ? (UINT)left : kStringChunk;
        if (Read(skip.data(), n) != n)
            return false;
        left -= n;
    }
    return true;
}

void CArchive::ReadCString(CString& s)
{
    bool bWide;
    ULONGLONG nLen = ReadStringLength(bWide);
    // A wide length is at most 2^64 - 1 characters: count its bytes without wrapping.
    bool tooLong = bWide ? nLen > kMaxStringBytes / 2 : nLen > kMaxStringBytes;
    if (tooLong) {
        // A length that runs past the archive is its end, however large; one that is
        // really there is more than a string holds.
        ULONGLONG claimed = bWide && nLen > ~0ULL / 2 ? ~0ULL : nLen * (bWide ? 2 : 1);
        if (!HoldsAtLeast(claimed))
            Throw(CArchiveException::endOfFile);
        Throw(CArchiveException::genericException);
    }
    ULONGLONG nBytes = nLen * (bWide ? 2 : 1);
    // Read piece by piece into a string of its own, so that on a short archive the
    // caller's string is untouched and no more is allocated than was there.
    CString bytes;
    UINT done = 0;
    while (done < nBytes) {
        // A string of 150000 bytes is read as 65536, 65536 and 18928.
        UINT n = (UINT)(nBytes - done) < kStringChunk ? (UINT)(nBytes - done) : kStringChunk;
        char* buf = bytes.GetBufferSetLength((int)(done + n));
        ReadExact(buf + done, n);
        done += n;
    }
    if (!bWide) {
        s = std::move(bytes);
        return;
    }
    CString text;
    if (nLen > 0) {
        const wchar_t* wide = reinterpret_cast<const wchar_t*>((LPCSTR)bytes);
        // The first call only measures. If it returns 0, the result is an empty string, though the
        // wide bytes have been consumed.
        int n = WideCharToMultiByte(kCodePage, 0, wide, (int)nLen, nullptr, 0, nullptr, nullptr);
        if (n > 0) {
            char* buf = text.GetBufferSetLength(n);
            WideCharToMultiByte(kCodePage, 0, wide, (int)nLen, buf, n, nullptr, nullptr);
        }
    }
    s = std::move(text);
}

// Gives the next index without taking it; the caller raises m_nMapCount after entering the item.
// Some callers use it only for the limit check.
UINT CArchive::NextMapIndex() const
{
    if (m_nMapCount >= nMaxMapCount)
        Throw(CArchiveException::badIndex);
    return m_nMapCount;
}

// Objects are known by address, so one that has been stored must stay alive until storing ends:
// another at the same address would be written as a reference to it.
void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    auto found = m_storeMap.find(pOb);
    if (found != m_storeMap.end()) {
        UINT nIndex = found->second;
        if (nIndex < wBigObjectTag)
            *this << (WORD)nIndex;
        else
            *this << wBigObjectTag << (DWORD)nIndex;
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // The index is taken after the class and before Serialize. A first object gets 2 after its
    // class got 1, and a pointer back to it from inside is written as index 2 instead of
    // recursing.
    m_storeMap[pOb] = NextMapIndex();
    ++m_nMapCount;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (!pClassRef || pClassRef->m_wSchema == ZQ_NO_SCHEMA)
        AfxThrowNotSupportedException();  // a class that is not serialisable
    auto found = m_storeMap.find(pClassRef);
    if (found != m_storeMap.end()) {
        UINT nIndex = found->second;
        if (nIndex < wBigObjectTag)
            *this << (WORD)(wClassTag | nIndex);
        else
            *this << wBigObjectTag << (DWORD)(dwBigClassTag | nIndex);
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    m_storeMap[pClassRef] = NextMapIndex();
    ++m_nMapCount;
}

// Has two outcomes: a class, with *pObTag set to 0, or null, with *pObTag holding the index of an
// object read earlier. A caller that passes no pObTag accepts only a class.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckLoading();
    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = ((DWORD)(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        // An object reference (or the null tag), where a class was asked for.
        if (!pObTag)
            Throw(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        // Unknown, or a class that never stores itself and so has nothing to load.
        if (!pClassRef || !pClassRef->IsSerializable())
            Throw(CArchiveException::badClass);
        // A versionable class takes any stored schema and sorts it out in Serialize through
        // GetObjectSchema; another class must match exactly, so stored schema 1 against 2 is
        // refused.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            Throw(CArchiveException::badSchema);
        NextMapIndex();
        m_loadArray.push_back(LoadEntry{nullptr, pClassRef, nSchema});
        ++m_nMapCount;
    } else {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        // The index comes from the file, so it must lie within the table and name a class entry;
        // objects share the same table.
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].pClass)
            Throw(CArchiveException::badIndex);
        pClassRef = const_cast<CRuntimeClass*>(m_loadArray[nClassIndex].pClass);
        nSchema = m_loadArray[nClassIndex].nSchema;
    }

    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);
    if (pSchema)
        *pSchema = nSchema;
    if (pObTag)
        *pObTag = 0;
    return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (!pClassRef) {
        // A reference to an object read before (or null).
        if (obTag >= m_loadArray.size() || (obTag != 0 && !m_loadArray[obTag].pOb))
            Throw(CArchiveException::badIndex);
        CObject* pOb = m_loadArray[obTag].pOb;
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            Throw(CArchiveException::badClass);
        return pOb;
    }

    // Checked before the object is created. The outermost object enters at depth 0, so 256 may be
    // open at once and the next one inside is refused; references to earlier objects do not count.
    if (m_nDepth >= kMaxObjectDepth)
        Throw(CArchiveException::genericException);
    CObject* pOb = pClassRef->CreateObject();
    if (!pOb)
        Throw(CArchiveException::badClass);  // a class that cannot be created by name
    // Entered before it is read, so that objects inside it can refer back to it.
    NextMapIndex();
    m_loadArray.push_back(LoadEntry{pOb, nullptr, 0});
    ++m_nMapCount;

    // Puts the outer object's schema back even when Serialize throws, so an object may read its
    // members first and ask for its own schema afterwards.
    struct LoadScope {
        CArchive& ar;
        UINT saved;
        ~LoadScope()
        {
            ar.m_nObjectSchema = saved;
            --ar.m_nDepth;
        }
    } scope{*this, m_nObjectSchema};
    ++m_nDepth;
    m_nObjectSchema = nSchema;
    pOb->Serialize(*this);
    return pOb;
}

// When loading, the schema found is left for the next GetObjectSchema call.
void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef, &m_nObjectSchema);
}

// Gives an object an index without writing anything, for one that is created outside the archive
// but referred to inside it. Both sides must call it at the same point of the stream, or all later
// indexes shift.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (pOb && m_storeMap.find(pOb) == m_storeMap.end()) {
            m_storeMap[pOb] = NextMapIndex();
            ++m_nMapCount;
        }
        return;
    }
    NextMapIndex();
    m_loadArray.push_back(LoadEntry{const_cast<CObject*>(pOb), nullptr, 0});
    ++m_nMapCount;
}

CArchive& operator<<(CArchive& ar, const CString& s)
{
    ar.WriteCString(s);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& s)
{
    ar.ReadCString(s);
    return ar;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

// Adds the unread part of the buffer to what follows the file position: in a 1000-byte file with
// 512 read ahead and 100 of them used, 412 + 488 = 900.
ULONGLONG CArchive::GetBytesLeft() const
{
    const ULONGLONG buffered = m_buffer.size() - m_nBufPos;
    if (m_pFile == nullptr)
        return buffered;
    const ULONGLONG length = m_pFile->GetLength();
    const ULONGLONG position = m_pFile->GetPosition();
    return buffered + (length > position ? length - position : 0);
}
