// CString: a narrow string of GBK (code page 936) bytes.
// Positions and lengths count bytes. Searches, trims and the cuts (Mid/Left/Right) know the
// GBK lead bytes (0x81-0xFE): a double-byte character is never split, matched half, or
// changed by a case change (which touches ASCII letters only).
#pragma once
#include <windows.h>
#include <cstdarg>
#include "platform/classlib/ResourceHandle.h"

// Lets the compiler check Format's arguments: a CString must be passed as (LPCSTR)s.
#ifndef ZQ_PRINTF_FORMAT
#define ZQ_PRINTF_FORMAT(fmt, args) __attribute__((format(gnu_printf, fmt, args)))
#endif

class CString {
public:
    CString();
    CString(const CString& s);
    CString(CString&& s) noexcept;
    // A null pointer makes an empty string; a MAKEINTRESOURCE value loads that string resource.
    CString(LPCSTR psz);
    CString(const unsigned char* psz);
    CString(LPCSTR pch, int nLength);
    CString(char ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& s);
    CString& operator=(CString&& s) noexcept;
    CString& operator=(LPCSTR psz);
    CString& operator=(const unsigned char* psz);
    CString& operator=(char ch);

    int GetLength() const { return GetData()->nLength; }
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty();
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    char operator[](int nIndex) const { return GetAt(nIndex); }
    operator LPCSTR() const { return m_pchData; }
    LPCSTR GetString() const { return m_pchData; }

    CString& operator+=(const CString& s);
    CString& operator+=(LPCSTR psz);
    CString& operator+=(char ch);
    void Append(LPCSTR pch, int nLength);
    void AppendChar(char ch) { *this += ch; }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Byte-wise comparison: <0, 0, >0.
    int Compare(LPCSTR psz) const;
    // ASCII letters compared without case; other bytes as they are.
    int CompareNoCase(LPCSTR psz) const;
    // Comparison by the collation of the user's locale.
    int Collate(LPCSTR psz) const;
    int CollateNoCase(LPCSTR psz) const;

    // Out-of-range positions and counts are clamped. A cut that would fall inside a
    // double-byte character leaves that character out.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR pszCharSet) const;
    CString SpanExcluding(LPCSTR pszCharSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    int Replace(char chOld, char chNew);
    int Replace(LPCSTR pszOld, LPCSTR pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR psz);
    int Delete(int nIndex, int nCount = 1);

    void Format(LPCSTR pszFormat, ...) ZQ_PRINTF_FORMAT(2, 3);
    void Format(UINT nFormatID, ...);
    void FormatV(LPCSTR pszFormat, va_list args);
    void AppendFormat(LPCSTR pszFormat, ...) ZQ_PRINTF_FORMAT(2, 3);
    void AppendFormatV(LPCSTR pszFormat, va_list args);

    // Without an argument: ASCII white space (space, tab, CR, LF, VT, FF). With a set: the
    // characters of the set, double-byte ones included, taken whole.
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(LPCSTR pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(LPCSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(LPCSTR pszTargets);

    // -1 when not found. Matches start on character boundaries only, so the second byte of
    // a double-byte character never matches; FindOneOf, SpanIncluding/Excluding, Remove
    // and Replace work the same way.
    int Find(char ch, int nStart = 0) const;
    int Find(LPCSTR pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR pszCharSet) const;

    // A writable buffer of at least nMinBufLength bytes plus the terminator; after writing,
    // ReleaseBuffer sets the length (-1: up to the first zero byte).
    LPSTR GetBuffer(int nMinBufLength);
    LPSTR GetBuffer() { return GetBuffer(0); }
    LPSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void FreeExtra();
    void Preallocate(int nLength);
    LPSTR LockBuffer() { return GetBuffer(0); }
    void UnlockBuffer() {}
    void Truncate(int nNewLength);

    // Loads a string resource from the resource module (AfxGetResourceHandle).
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    // MakeUpper on the nLength bytes at psz (a terminator after them).
    static void MakeUpperText(LPSTR psz, int nLength);

    // True when the byte is the lead byte of a GBK double-byte character.
    static bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

private:
    struct Data {
        int nLength;
        int nAlloc;  // bytes for text, terminator excluded; 0 for the shared empty string
    };
    Data* GetData() const { return reinterpret_cast<Data*>(m_pchData) - 1; }
    void Reserve(int nCapacity);  // makes the buffer writable, at least nCapacity bytes
    void SetLength(int nLength);
    void Assign(LPCSTR pch, int nLength);
    void FreeData();
    // True when the byte at nPos is the second byte of a double-byte character.
    bool IsTrailAt(int nPos) const;
    // Length (1 or 2) of the character at nPos.
    int CharLen(int nPos) const;
    // True when the character of nLen bytes at p is one of the characters of pszSet.
    static bool InSet(LPCSTR pszSet, LPCSTR p, int nLen);
    // Bytes taken by the leading characters that are (bIn) or are not in the set.
    int CountChars(LPCSTR pszSet, bool bIn) const;

    char* m_pchData;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCSTR b);
bool operator<(LPCSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCSTR b);
bool operator>(LPCSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);
