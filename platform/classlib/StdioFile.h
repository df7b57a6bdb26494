// CStdioFile: a buffered file of text lines. In text mode (the default) "\r\n" in the file
// reads as "\n" and "\n" written goes to the file as "\r\n"; typeBinary keeps bytes as they are.
#pragma once
#include "platform/classlib/File.h"
#include <vector>

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);  // raises CFileException* on failure
    ~CStdioFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;

    // Reads one line with its "\n" (as fgets), at most nMax - 1 bytes; NULL at the end.
    virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
    // Reads one line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);
    virtual void WriteString(LPCSTR lpsz);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

protected:
    bool FillBuffer();       // false at the end of the file
    int PeekByte();          // -1 at the end
    int GetByte();           // -1 at the end
    void DropReadAhead();    // moves the file position back over unread bytes
    void WriteRaw(const char* p, UINT n);  // into the write buffer
    void FlushWrite();                      // the write buffer to the file
    int GetRawByte();                       // -1 at the end

    bool m_bText;
    std::vector<char> m_readBuf;
    size_t m_readPos = 0;
    std::vector<char> m_writeBuf;
};
