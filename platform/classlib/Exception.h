// CException: the base of the library's exceptions. They are thrown as pointers
// (throw new CFileException(...)) and the catcher ends them with Delete().
#pragma once
#include <windows.h>
#include <cstddef>
#include "platform/classlib/Object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE);
    ~CException() override = default;

    // Frees an exception made with new; one on the stack, or made with bAutoDelete FALSE,
    // stays.
    void Delete();

    static void* operator new(size_t nSize);
    static void operator delete(void* p) noexcept;

    // Copies a description into lpszError (always terminated); FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
    // Shows the description in a message box; returns the box's answer.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0) const;

protected:
    // Copies text into the caller's buffer, cut at a character boundary.
    static void CopyMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError);
    // The end of every GetErrorMessage: copies text, sets no help context, answers TRUE.
    static BOOL GiveMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext);
    // The same for a failure on a named file or archive: "<name>: <cause>", with lpszNoName
    // standing for an empty name.
    static BOOL GiveNamedMessage(LPCSTR lpszName, LPCSTR lpszNoName, LPCSTR lpszCause, LPSTR lpszError,
                                 UINT nMaxError, PUINT pnHelpContext);

    BOOL m_bAutoDelete;

private:
    bool m_bOnHeap;  // made by operator new, so Delete may free it
};
