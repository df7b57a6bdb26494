// CFile: a file over a Win32 handle, unbuffered. Errors raise CFileException*, except in
// Open, which reports them through its return value and the optional exception record.
#pragma once
#include <windows.h>
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"
#include "platform/classlib/FileException.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,    // used by CStdioFile
        typeBinary = 0x8000,  // used by CStdioFile
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
    static const HANDLE hFileNull;

    CFile();
    explicit CFile(HANDLE hFile);  // takes the handle; it is not closed by the destructor
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);  // raises CFileException* on failure
    ~CFile() override;  // closes a file this object opened (errors are ignored)
    CFile(const CFile&) = delete;  // one owner per handle
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *pError when given.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);

    virtual UINT Read(void* lpBuf, UINT nCount);  // fewer bytes (0) at the end of the file
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    virtual void Close();
    virtual void Abort();  // closes without raising anything
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);

    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;   // the name part of the path
    virtual CString GetFileTitle() const;  // the name part less its extension
    virtual void SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName; }

    operator HANDLE() const { return m_hFile; }

    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void Remove(LPCSTR lpszFileName);

    HANDLE m_hFile;
    BOOL m_bCloseOnDelete;

protected:
    [[noreturn]] void ThrowLastError() const;

    CString m_strFileName;
};
