/*
 * Implements a byte string whose single pointer leads to zero-terminated text, with a header
 * holding length and capacity directly before it. Each non-empty string owns its buffer, and
 * copies duplicate the text; strings without a buffer point at one shared empty text, marked by a
 * capacity of 0. Reserve obtains memory and SetLength ends a change, so code that writes text
 * calls them in that order. Searching, cutting and case changes walk from the start by CharLen,
 * because a trail byte of a double-byte character can have the value of an ordinary letter or
 * sign. Operations whose arguments may point into the string itself mostly build the result apart
 * and move it in.
 */
#include "platform/classlib/String.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// The shared empty string: a zero header (length 0, nothing allocated) and a zero byte.
struct EmptyData {
    int nLength;
    int nAlloc;
    char text[8];
};
// Because a header sits before this text as well, GetLength and the capacity tests work on an
// empty string without a null check. It is shared by all empty strings, so it must not be written
// to or freed.
EmptyData g_empty = {0, 0, {0}};

bool IsAsciiSpace(unsigned char c)
{
    // The range from '\t' to '\r' also takes in line feed, vertical tab and form feed. The test
    // does not depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

int SafeStrLen(LPCSTR psz)
{
    if (!psz)
        return 0;
    size_t n = std::strlen(psz);
    // The cap at half of INT_MAX leaves room to add two lengths without overflowing an int.
    return n > (size_t)INT_MAX / 2 ? INT_MAX / 2 : (int)n;
}

// Length of the character starting at p (1 or 2), for a zero-terminated text.
int CharLenAt(LPCSTR p)
{
    // A lead byte right before the terminator counts as one byte, so a walk by character lengths
    // cannot step over the end of the text.
    return (CString::IsLeadByte((unsigned char)p[0]) && p[1] != '\0') ? 2 : 1;
}

}  // namespace

CString::CString() : m_pchData(g_empty.text)
{
}

CString::CString(const CString& s) : m_pchData(g_empty.text)
{
    Assign(s.m_pchData, s.GetLength());
}

CString::CString(CString&& s) noexcept : m_pchData(s.m_pchData)
{
    // The source goes back to the shared empty text, so its destructor does not free the buffer
    // taken over here.
    s.m_pchData = g_empty.text;
}

CString::CString(LPCSTR psz) : m_pchData(g_empty.text)
{
    // A value that fits in 16 bits is a resource ID made by MAKEINTRESOURCE, not an address, and
    // is loaded from the string table. Null fails the first test and gives an empty string.
    if (psz && IS_INTRESOURCE(psz))
        LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(psz)));
    else
        Assign(psz, SafeStrLen(psz));
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz))
{
}

CString::CString(LPCSTR pch, int nLength) : m_pchData(g_empty.text)
{
    Assign(pch, pch ? nLength : 0);
}

CString::CString(char ch, int nRepeat) : m_pchData(g_empty.text)
{
    if (nRepeat > 0) {
        Reserve(nRepeat);
        std::memset(m_pchData, ch, nRepeat);
        SetLength(nRepeat);
    }
}

CString::~CString()
{
    FreeData();
}

CString& CString::operator=(const CString& s)
{
    if (this != &s)
        Assign(s.m_pchData, s.GetLength());
    return *this;
}

CString& CString::operator=(CString&& s) noexcept
{
    if (this != &s) {
        FreeData();
        m_pchData = s.m_pchData;
        s.m_pchData = g_empty.text;
    }
    return *this;
}

CString& CString::operator=(LPCSTR psz)
{
    Assign(psz, SafeStrLen(psz));
    return *this;
}

CString& CString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<LPCSTR>(psz);
}

CString& CString::operator=(char ch)
{
    Assign(&ch, 1);
    return *this;
}

void CString::FreeData()
{
    if (m_pchData != g_empty.text)
        std::free(GetData());
    // Resetting the pointer leaves a valid empty string, so a second FreeData does nothing.
    m_pchData = g_empty.text;
}

void CString::Reserve(int nCapacity)
{
    Data* old = GetData();
    // A capacity of 0 means the shared text, so even Reserve(0) gives such a string a buffer of
    // its own. GetBuffer relies on this to return writable memory.
    if (old->nAlloc != 0 && old->nAlloc >= nCapacity)
        return;
    int nAlloc = nCapacity < 15 ? 15 : nCapacity;
    if (old->nAlloc != 0 && nCapacity < INT_MAX / 4) {
        // Growing by half keeps repeated appends from reallocating each time: a full buffer of 15
        // asked for 16 becomes 15 + 7 = 22.
        int grown = old->nAlloc + old->nAlloc / 2;
        if (grown > nAlloc)
            nAlloc = grown;
    }
    // The extra byte holds the terminator, which nAlloc does not count.
    Data* data = static_cast<Data*>(std::malloc(sizeof(Data) + (size_t)nAlloc + 1));
    if (!data)
        throw std::bad_alloc();
    data->nLength = old->nLength;
    data->nAlloc = nAlloc;
    char* text = reinterpret_cast<char*>(data + 1);
    std::memcpy(text, m_pchData, (size_t)old->nLength + 1);
    if (m_pchData != g_empty.text)
        std::free(old);
    m_pchData = text;
}

void CString::SetLength(int nLength)
{
    // The string must own a buffer with nAlloc of at least nLength. On the shared empty text this
    // would change every empty string, so callers test for that first or know that the length is
    // above 0.
    GetData()->nLength = nLength;
    m_pchData[nLength] = '\0';
}

void CString::Assign(LPCSTR pch, int nLength)
{
    if (nLength <= 0) {
        // An owned buffer is kept for reuse, whereas Empty gives it up.
        if (GetData()->nAlloc != 0)
            SetLength(0);
        return;
    }
    if (GetData()->nAlloc >= nLength) {
        std::memmove(m_pchData, pch, nLength);  // pch may point into this string
        SetLength(nLength);
        return;
    }
    // The old buffer lives until the copy is complete, and if the allocation throws, this string
    // is unchanged.
    CString fresh;
    fresh.Reserve(nLength);
    std::memcpy(fresh.m_pchData, pch, nLength);
    fresh.SetLength(nLength);
    *this = std::move(fresh);
}

void CString::Empty()
{
    FreeData();
}

char CString::GetAt(int nIndex) const
{
    return (nIndex >= 0 && nIndex < GetLength()) ? m_pchData[nIndex] : '\0';
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_pchData[nIndex] = ch;
}

void CString::Append(LPCSTR pch, int nLength)
{
    if (!pch || nLength <= 0)
        return;
    int nOld = GetLength();
    if (nLength > INT_MAX / 2 - nOld)
        throw std::bad_alloc();
    // pch may point into this string's own buffer, which Reserve may move.
    ptrdiff_t inside = -1;
    // The offset is noted before Reserve can free the old buffer, and turned back into a pointer
    // afterwards. This is what makes s += s work.
    if (pch >= m_pchData && pch <= m_pchData + nOld)
        inside = pch - m_pchData;
    Reserve(nOld + nLength);
    if (inside >= 0)
        pch = m_pchData + inside;
    std::memmove(m_pchData + nOld, pch, nLength);
    SetLength(nOld + nLength);
}

CString& CString::operator+=(const CString& s)
{
    Append(s.m_pchData, s.GetLength());
    return *this;
}

CString& CString::operator+=(LPCSTR psz)
{
    Append(psz, SafeStrLen(psz));
    return *this;
}

CString& CString::operator+=(char ch)
{
    Append(&ch, 1);
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, LPCSTR b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(LPCSTR a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b)
{
    CString r(a, 1);
    r += b;
    return r;
}

int CString::Compare(LPCSTR psz) const
{
    return std::strcmp(m_pchData, psz ? psz : "");
}

int CString::CompareNoCase(LPCSTR psz) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(psz ? psz : "");
    for (;;) {
        unsigned char ca = *a, cb = *b;
        // A match means that both bytes are equal and not zero, so stepping b by two stays within
        // its text. Case folding is skipped, as a trail byte may look like a letter.
        if (IsLeadByte(ca) && a[1] != 0) {
            // A double-byte character compares by its bytes.
            if (ca != cb)
                return ca < cb ? -1 : 1;
            if (a[1] != b[1])
                return a[1] < b[1] ? -1 : 1;
            a += 2;
            b += 2;
            continue;
        }
        ca = (unsigned char)AsciiLower((char)ca);
        cb = (unsigned char)AsciiLower((char)cb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
        ++a;
        ++b;
    }
}

int CString::Collate(LPCSTR psz) const
{
    // CompareStringA reports 1, 2 or 3 for less, equal or greater; subtracting CSTR_EQUAL, which
    // is 2, gives the usual -1, 0 or 1.
    return CompareStringA(LOCALE_USER_DEFAULT, 0, m_pchData, -1, psz ? psz : "", -1) - CSTR_EQUAL;
}

int CString::CollateNoCase(LPCSTR psz) const
{
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_pchData, -1, psz ? psz : "", -1) -
           CSTR_EQUAL;
}

bool CString::IsTrailAt(int nPos) const
{
    int i = 0;
    // Whether a byte is a trail byte depends on what precedes it, so the walk starts at 0. With a
    // double-byte character at 0, asking for position 1 steps from 0 to 2 and misses it, which
    // gives true.
    while (i < nPos)
        i += CharLen(i);
    return i != nPos;
}

int CString::CharLen(int nPos) const
{
    return CharLenAt(m_pchData + nPos);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, INT_MAX);
}

CString CString::Mid(int nFirst, int nCount) const
{
    int nLen = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst > nLen)
        nFirst = nLen;
    if (nCount < 0)
        nCount = 0;
    // Limiting the count by subtraction lets callers pass INT_MAX for "the rest" without
    // overflowing the sum below.
    if (nCount > nLen - nFirst)
        nCount = nLen - nFirst;
    int nEnd = nFirst + nCount;
    if (nFirst < nEnd && IsTrailAt(nFirst))
        ++nFirst;  // the cut falls inside a character: leave it out
    // A character cut at the end is dropped too. For 'A', a double-byte character and 'B' (4
    // bytes), Mid(0, 2) gives "A" and Mid(2, 2) gives "B".
    if (nEnd > nFirst && nEnd < nLen && IsTrailAt(nEnd))
        --nEnd;
    if (nEnd <= nFirst)
        return CString();
    return CString(m_pchData + nFirst, nEnd - nFirst);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int nLen = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > nLen)
        nCount = nLen;
    return Mid(nLen - nCount, nCount);
}

bool CString::InSet(LPCSTR pszSet, LPCSTR p, int nLen)
{
    if (!pszSet)
        return false;
    for (LPCSTR s = pszSet; *s;) {
        int n = CharLenAt(s);
        // Whole characters are compared, so a single byte does not match half of a double-byte
        // character in the set.
        if (n == nLen && std::memcmp(s, p, n) == 0)
            return true;
        s += n;
    }
    return false;
}

// Gives the byte length of the leading run whose characters are all in the set (bIn true) or all
// outside it (false). A null set contains nothing, so with false the run is the whole string.
int CString::CountChars(LPCSTR pszSet, bool bIn) const
{
    int i = 0, nLen = GetLength();
    while (i < nLen) {
        int n = CharLen(i);
        if (InSet(pszSet, m_pchData + i, n) != bIn)
            break;
        i += n;
    }
    return i;
}

CString CString::SpanIncluding(LPCSTR pszCharSet) const
{
    return CString(m_pchData, CountChars(pszCharSet, true));
}

CString CString::SpanExcluding(LPCSTR pszCharSet) const
{
    return CString(m_pchData, CountChars(pszCharSet, false));
}

CString& CString::MakeUpper()
{
    int nLen = GetLength();
    if (nLen == 0)
        return *this;
    Reserve(nLen);
    MakeUpperText(m_pchData, nLen);
    return *this;
}

void CString::MakeUpperText(LPSTR psz, int nLength)
{
    // Stepping by character leaves trail bytes alone; changing one that looks like a letter would
    // turn the character into another. The text must be zero-terminated, since CharLenAt looks one
    // byte ahead.
    for (int i = 0; i < nLength; i += CharLenAt(psz + i))
        psz[i] = AsciiUpper(psz[i]);
}

CString& CString::MakeLower()
{
    int nLen = GetLength();
    if (nLen == 0)
        return *this;
    Reserve(nLen);
    for (int i = 0; i < nLen; i += CharLen(i))
        m_pchData[i] = AsciiLower(m_pchData[i]);
    return *this;
}

CString& CString::MakeReverse()
{
    // Reverses characters, keeping each double-byte character's byte order.
    int nLen = GetLength();
    if (nLen < 2)
        return *this;
    CString r;
    r.Reserve(nLen);
    // Filled from the back: with 'A', a double-byte character and 'B', the pieces land at offsets
    // 3, 1 and 0.
    int out = nLen;
    for (int i = 0; i < nLen;) {
        int n = CharLen(i);
        out -= n;
        std::memcpy(r.m_pchData + out, m_pchData + i, n);
        i += n;
    }
    r.SetLength(nLen);
    *this = std::move(r);
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    int nLen = GetLength(), count = 0;
    for (int i = 0; i < nLen; i += CharLen(i)) {
        if (m_pchData[i] == chOld && CharLen(i) == 1)
            ++count;
    }
    // The count is returned even when both characters are the same and nothing changes.
    if (count == 0 || chOld == chNew)
        return count;
    Reserve(nLen);
    for (int i = 0; i < nLen;) {
        int n = CharLen(i);
        if (n == 1 && m_pchData[i] == chOld)
            m_pchData[i] = chNew;
        i += n;
    }
    // A zero written into the text ends it there: replacing ',' in "a,b,c" leaves "a", and the
    // return value is still 2.
    if (chNew == '\0')
        SetLength((int)std::strlen(m_pchData));
    return count;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew)
{
    int nOld = SafeStrLen(pszOld);
    if (nOld == 0)
        return 0;
    int nNew = SafeStrLen(pszNew);
    CString r;
    int count = 0, nLen = GetLength(), i = 0, copied = 0;
    while (i < nLen) {
        // Matches are tried only at character starts, do not overlap, and inserted text is not
        // searched again: "aaa" with "aa" replaced by "b" becomes "ba", count 1. A null or empty
        // replacement deletes the matches.
        if (i + nOld <= nLen && std::memcmp(m_pchData + i, pszOld, nOld) == 0) {
            r.Append(m_pchData + copied, i - copied);
            r.Append(pszNew, nNew);
            i += nOld;
            copied = i;
            ++count;
        } else {
            i += CharLen(i);
        }
    }
    if (count) {
        r.Append(m_pchData + copied, nLen - copied);
        *this = std::move(r);
    }
    return count;
}

int CString::Remove(char ch)
{
    int nLen = GetLength();
    if (nLen == 0)
        return 0;
    Reserve(nLen);
    int out = 0;
    for (int i = 0; i < nLen;) {
        int n = CharLen(i);
        if (!(n == 1 && m_pchData[i] == ch)) {
            // The write position is at or behind the read position, so the text can be packed in
            // place.
            std::memmove(m_pchData + out, m_pchData + i, n);
            out += n;
        }
        i += n;
    }
    SetLength(out);
    return nLen - out;
}

int CString::Insert(int nIndex, char ch)
{
    char text[2] = {ch, '\0'};
    if (ch == '\0')
        return GetLength();
    return Insert(nIndex, text);
}

int CString::Insert(int nIndex, LPCSTR psz)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > nLen)
        nIndex = nLen;
    int nIns = SafeStrLen(psz);
    if (nIns == 0)
        return nLen;
    // Building apart allows psz to point into this string. The index is clamped to the text but is
    // a byte position, not adjusted to a character boundary.
    CString r(m_pchData, nIndex);
    r.Append(psz, nIns);
    r.Append(m_pchData + nIndex, nLen - nIndex);
    *this = std::move(r);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex >= nLen || nCount <= 0)
        return nLen;
    if (nCount > nLen - nIndex)
        nCount = nLen - nIndex;
    Reserve(nLen);
    // Only the tail's bytes move; SetLength writes the new terminator. A negative index has become
    // 0 by now with the count unreduced, so Delete(-2, 3) removes the first three bytes.
    std::memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, (size_t)(nLen - nIndex - nCount));
    SetLength(nLen - nCount);
    return nLen - nCount;
}

void CString::Format(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    CString format;
    // If the ID cannot be loaded, the format is empty and so is the result.
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    // Built apart, since an argument may be this string's own text.
    CString r;
    r.AppendFormatV(pszFormat, args);
    *this = std::move(r);
}

void CString::AppendFormat(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormatV(LPCSTR pszFormat, va_list args)
{
    if (!pszFormat)
        return;
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. Each pass needs its own copy of args, because vsnprintf uses
    // up the list it is given.
    int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    // A formatting error and an empty result both leave the string as it was.
    if (n <= 0)
        return;
    // An argument may be this string's own text, so it is formatted apart and appended only when
    // finished.
    CString part;
    part.Reserve(n);
    va_copy(copy, args);
    std::vsnprintf(part.m_pchData, (size_t)n + 1, pszFormat, copy);
    va_end(copy);
    part.SetLength(n);
    *this += part;
}

CString& CString::Trim()
{
    // Trimming the right end first leaves fewer bytes for TrimLeft to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(LPCSTR pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft()
{
    int i = 0, nLen = GetLength();
    while (i < nLen && IsAsciiSpace((unsigned char)m_pchData[i]))
        ++i;  // a lead byte is never white space, so this stops on a character boundary
    Delete(0, i);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    char set[2] = {chTarget, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimLeft(LPCSTR pszTargets)
{
    Delete(0, CountChars(pszTargets, true));
    return *this;
}

CString& CString::TrimRight()
{
    int nLen = GetLength(), keep = 0;
    // The scan runs forward, since from the back a trail byte could not be told from a single
    // byte. keep ends up just after the last character that is not white space, so "ab  " gives 2.
    for (int i = 0; i < nLen;) {
        int n = CharLen(i);
        if (n == 2 || !IsAsciiSpace((unsigned char)m_pchData[i]))
            keep = i + n;
        i += n;
    }
    if (keep < nLen)
        Truncate(keep);
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    char set[2] = {chTarget, '\0'};
    return TrimRight(set);
}

CString& CString::TrimRight(LPCSTR pszTargets)
{
    int nLen = GetLength(), keep = 0;
    for (int i = 0; i < nLen;) {
        int n = CharLen(i);
        // With a null set no character is a target, and nothing is trimmed.
        if (!InSet(pszTargets, m_pchData + i, n))
            keep = i + n;
        i += n;
    }
    if (keep < nLen)
        Truncate(keep);
    return *this;
}

int CString::Find(char ch, int nStart) const
{
    char text[2] = {ch, '\0'};
    return ch == '\0' ? -1 : Find(text, nStart);
}

int CString::Find(LPCSTR pszSub, int nStart) const
{
    int nLen = GetLength(), nSub = SafeStrLen(pszSub);
    if (nStart < 0)
        nStart = 0;
    if (nStart > nLen || !pszSub)
        return -1;
    int i = 0;
    // A start inside a double-byte character moves on to the next one. An empty pszSub is then
    // found right there, while a null one has already given -1.
    while (i < nStart)
        i += CharLen(i);  // the search starts on a character boundary
    for (; i + nSub <= nLen; i += CharLen(i)) {
        if (std::memcmp(m_pchData + i, pszSub, nSub) == 0)
            return i;
        if (i == nLen)
            break;
    }
    return -1;
}

int CString::ReverseFind(char ch) const
{
    int nLen = GetLength(), found = -1;
    // Walks forward and remembers the last hit, for the same reason as TrimRight: trail bytes can
    // only be recognised from the front.
    for (int i = 0; i < nLen; i += CharLen(i)) {
        if (m_pchData[i] == ch && CharLen(i) == 1)
            found = i;
    }
    return found;
}

int CString::FindOneOf(LPCSTR pszCharSet) const
{
    int i = CountChars(pszCharSet, false);
    return i < GetLength() ? i : -1;
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    int nLen = GetLength();
    // The current text is kept. A caller that changes its length through the pointer must call
    // ReleaseBuffer afterwards, as nLength is not updated until then.
    Reserve(nMinBufLength > nLen ? nMinBufLength : nLen);
    return m_pchData;
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    // Bytes beyond the old length are not initialised; the caller has to fill them.
    Reserve(nNewLength);
    SetLength(nNewLength);
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    int nAlloc = GetData()->nAlloc;
    if (nAlloc == 0)
        return;
    // A negative or too large length means "up to the first zero". The search stays within nAlloc
    // bytes, and if none is found the whole capacity counts, with the terminator going into the
    // extra byte.
    if (nNewLength < 0 || nNewLength > nAlloc) {
        const void* zero = std::memchr(m_pchData, 0, (size_t)nAlloc);
        nNewLength = zero ? (int)(static_cast<const char*>(zero) - m_pchData) : nAlloc;
    }
    SetLength(nNewLength);
}

void CString::FreeExtra()
{
    // A fresh copy has at most 15 spare bytes, so a string that was just shrunk is not copied
    // again. Length 3 with capacity 100 comes down to 15.
    if (GetData()->nAlloc > GetLength() + 16) {
        CString r(m_pchData, GetLength());
        *this = std::move(r);
    }
}

void CString::Preallocate(int nLength)
{
    if (nLength > 0)
        Reserve(nLength);
}

void CString::Truncate(int nNewLength)
{
    if (nNewLength >= 0 && nNewLength < GetLength())
        SetLength(nNewLength);
}

BOOL CString::LoadString(UINT nID)
{
    return LoadString(AfxGetResourceHandle(), nID);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID)
{
    for (int size = 256; size <= 65536; size *= 2) {
        char* buf = GetBuffer(size - 1);
        int n = ::LoadStringA(hInstance, nID, buf, size);
        if (n <= 0) {
            Empty();
            return FALSE;
        }
        // LoadStringA cuts text to fit, so a completely filled buffer may hold only part of it,
        // and the next size is tried. A text of 255 bytes fills the first buffer of 256 and is
        // accepted at 512.
        if (n < size - 1) {
            ReleaseBuffer(n);
            return TRUE;
        }
    }
    // At the largest size the text is accepted even if it was cut.
    ReleaseBuffer();
    return TRUE;
}

bool operator==(const CString& a, const CString& b)
{
    // All the bytes: a string read from an archive may hold zero bytes.
    return a.GetLength() == b.GetLength() && std::memcmp((LPCSTR)a, (LPCSTR)b, (size_t)a.GetLength()) == 0;
}
bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
bool operator!=(LPCSTR a, const CString& b) { return !(a == b); }
// The ordering operators go through Compare and so look only at the bytes before the first zero,
// unlike == between two CStrings.
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
// With the operands swapped, the sign is swapped as well: a < b holds when b compares greater than
// a.
bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
