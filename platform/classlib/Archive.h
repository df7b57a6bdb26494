// CArchive: loads or stores values and objects over a CFile in the platform's archive
// format (little-endian values; length-prefixed strings; objects as class records and
// back-references). Errors raise CArchiveException* (and CFileException* from the file).
#pragma once
#include <windows.h>
#include <vector>
#include <map>
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"
#include "platform/classlib/File.h"
#include "platform/classlib/ArchiveException.h"

class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // nBufSize is the size of the archive's own buffer; lpBuf is accepted and not used.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
    // Closes the archive unless it was closed, aborted or made with bNoFlushOnDelete;
    // errors at that point are dropped.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    // Loading: no bytes are waiting in the archive's buffer.
    BOOL IsBufferEmpty() const { return m_nBufPos == m_buffer.size(); }
    // Loading: the bytes still to be read (buffered and left in the file), for bounding a
    // count read from the data before anything is allocated for it.
    ULONGLONG GetBytesLeft() const;
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded; reset to (UINT)-1 by each call.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns fewer bytes than asked at the end of the data.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: moves the file back over the bytes
    // read ahead and not used, so that the file can be read on from there.
    void Flush();
    void Close();
    void Abort();

    // Text lines: WriteString writes the bytes as they are (no terminator); ReadString reads
    // to "\n" and drops the "\r\n" or "\n". At the end of the data: FALSE / NULL.
    void WriteString(LPCSTR lpsz);
    BOOL ReadString(CString& rString);
    LPSTR ReadString(LPSTR lpsz, UINT nMax);

    // Counts: a WORD, or 0xFFFF and a DWORD from 0xFFFF on.
    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

    // Objects and their classes.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // Reads a class record or reference. With pObTag, an object reference instead of a
    // class is allowed: NULL is returned and the object's index stored there.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL,
                             UINT* pSchema = NULL, DWORD* pObTag = NULL);
    // Stores or loads a class record, setting the object schema on loading.
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Makes an object known to the archive without storing it, for later references.
    void MapObject(const CObject* pOb);

    CArchive& operator<<(BYTE by) { return WriteValue(by); }
    CArchive& operator<<(WORD w) { return WriteValue(w); }
    CArchive& operator<<(LONG l) { return WriteValue(l); }
    CArchive& operator<<(DWORD dw) { return WriteValue(dw); }
    CArchive& operator<<(int i) { return WriteValue((LONG)i); }
    CArchive& operator<<(unsigned int u) { return WriteValue((DWORD)u); }
    CArchive& operator<<(short w) { return WriteValue((WORD)w); }
    CArchive& operator<<(char ch) { return WriteValue((BYTE)ch); }
    CArchive& operator<<(signed char ch) { return WriteValue((BYTE)ch); }
    CArchive& operator<<(bool b) { return WriteValue((BYTE)(b ? 1 : 0)); }  // one byte
    CArchive& operator<<(float f) { return WriteValue(f); }
    CArchive& operator<<(double d) { return WriteValue(d); }
    CArchive& operator<<(LONGLONG ll) { return WriteValue(ll); }
    CArchive& operator<<(ULONGLONG ull) { return WriteValue(ull); }
    CArchive& operator<<(POINT pt) { return *this << pt.x << pt.y; }
    CArchive& operator<<(SIZE sz) { return *this << sz.cx << sz.cy; }
    CArchive& operator<<(const RECT& rc) { return *this << rc.left << rc.top << rc.right << rc.bottom; }
    // A text is stored as a string.
    CArchive& operator<<(LPCSTR psz);
    // Any other pointer is an error (not silently a bool).
    CArchive& operator<<(const void*) = delete;

    CArchive& operator>>(BYTE& by) { return ReadValue(by); }
    CArchive& operator>>(WORD& w) { return ReadValue(w); }
    CArchive& operator>>(LONG& l) { return ReadValue(l); }
    CArchive& operator>>(DWORD& dw) { return ReadValue(dw); }
    CArchive& operator>>(int& i) { return ReadValue(i); }
    CArchive& operator>>(unsigned int& u) { return ReadValue(u); }
    CArchive& operator>>(short& w) { return ReadValue(w); }
    CArchive& operator>>(char& ch) { return ReadValue(ch); }
    CArchive& operator>>(signed char& ch) { return ReadValue(ch); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(float& f) { return ReadValue(f); }
    CArchive& operator>>(double& d) { return ReadValue(d); }
    CArchive& operator>>(LONGLONG& ll) { return ReadValue(ll); }
    CArchive& operator>>(ULONGLONG& ull) { return ReadValue(ull); }
    CArchive& operator>>(POINT& pt) { return *this >> pt.x >> pt.y; }
    CArchive& operator>>(SIZE& sz) { return *this >> sz.cx >> sz.cy; }
    CArchive& operator>>(RECT& rc) { return *this >> rc.left >> rc.top >> rc.right >> rc.bottom; }

    // Strings: one length byte below 255; 0xFF and a WORD below 0xFFFE; 0xFF, 0xFFFF and a
    // DWORD from 0xFFFE on. A stored wide string (0xFF 0xFFFE marker) loads as GBK text.
    void WriteCString(const CString& s);
    void ReadCString(CString& s);

    // The document the archive belongs to, for objects that need it while loading.
    CDocument* m_pDocument;
    CString m_strFileName;

protected:
    template <class T> CArchive& WriteValue(T v) {
        Write(&v, sizeof v);
        return *this;
    }
    template <class T> CArchive& ReadValue(T& v) {
        T read;  // v keeps its value when the archive ends early
        ReadExact(&read, sizeof read);
        v = read;
        return *this;
    }
    // Reads exactly nCount bytes or raises end of file (the bytes read so far are consumed).
    void ReadExact(void* lpBuf, UINT nCount);
    void CheckLoading() const;
    void CheckStoring() const;
    bool FillBuffer();  // false at the end of the data
    void FlushStore();
    [[noreturn]] void Throw(int cause) const;
    // The string's length in characters (a 64-bit length after 0xFFFFFFFF).
    ULONGLONG ReadStringLength(bool& bWide);
    // Whether nCount more bytes are there to be read; may consume them to find out.
    bool HoldsAtLeast(ULONGLONG nCount);

    // The table of objects and classes met while loading, indexed by tag (0 is null).
    struct LoadEntry {
        CObject* pOb;
        const CRuntimeClass* pClass;
        UINT nSchema;
    };
    UINT NextMapIndex() const;

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema;
    bool m_bClosed;
    std::vector<BYTE> m_buffer;  // loading: bytes read ahead; storing: bytes not yet written
    size_t m_nBufPos;            // loading: next unread byte of m_buffer
    size_t m_nBufSize;
    std::vector<LoadEntry> m_loadArray;
    std::map<const void*, UINT> m_storeMap;  // stored objects and classes -> their index
    UINT m_nMapCount;  // next index for a new object or class (1 for the first)
    int m_nDepth;      // objects being loaded inside one another
};

CArchive& operator<<(CArchive& ar, const CString& s);
CArchive& operator>>(CArchive& ar, CString& s);
CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);
