/*
 * Guards the reading of counts from a back-test archive and moves six-byte security codes in and
 * out of it as length-prefixed strings.
 */
#include "formulaui/backtest/ExchArchiveBounds.h"
#include <algorithm>
#include <cstring>
#include "platform/classlib/Archive.h"

void CheckArchiveCount(CArchive& ar, int64_t count, uint64_t minBytesEach) {
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    const uint64_t left = ar.GetBytesLeft();
    // Dividing avoids the overflow that count * minBytesEach could have. With 100 bytes left and 8
    // per item, 12 passes and 13 throws.
    if (minBytesEach != 0 && static_cast<uint64_t>(count) > left / minBytesEach)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

int32_t ReadArchiveCount(CArchive& ar, uint64_t minBytesEach) {
    int32_t count = 0;
    ar >> count;
    CheckArchiveCount(ar, count, minBytesEach);
    return count;
}

void WriteCodeString(CArchive& ar, const char (&code)[6]) {
    // A short archive string is one length byte and then its bytes, which is the form
    // ReadCodeString takes back through CString.
    ar << static_cast<BYTE>(6);
    ar.Write(code, 6);
}

void ReadCodeString(CArchive& ar, char (&code)[6]) {
    CString text;
    ar >> text;
    std::memset(code, 0, sizeof code);
    std::memcpy(code, text.GetString(), std::min<size_t>(6, static_cast<size_t>(text.GetLength())));
}
