// CArchiveException: a failed archive read or write.
#pragma once
#include "platform/classlib/Exception.h"
#include "platform/classlib/String.h"

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,   // a write to an archive that is loading
        endOfFile,  // a read past the end of the data
        writeOnly,  // a read from an archive that is storing
        badIndex,   // an object or class reference that names nothing read so far
        badClass,   // an unknown class, or an object of another class than asked for
        badSchema   // a stored class version the class does not read
    };

    explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = NULL)
        : m_cause(cause), m_strFileName(lpszArchiveName) {}

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = NULL);
