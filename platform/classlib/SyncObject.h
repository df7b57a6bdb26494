// CSyncObject: the base of the objects that threads wait on (mutex, event, semaphore,
// critical section). The handle is closed with the object.
#pragma once
#include <windows.h>
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"

class CSyncObject : public CObject {
    DECLARE_DYNAMIC(CSyncObject)
public:
    explicit CSyncObject(LPCSTR pstrName);
    ~CSyncObject() override;
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    operator HANDLE() const { return m_hObject; }

    // Waits up to dwTimeout milliseconds; TRUE when the object was acquired. A mutex left
    // by a thread that ended is acquired too (the waiter then owns it and must release it).
    virtual BOOL Lock(DWORD dwTimeout = INFINITE);
    virtual BOOL Unlock() = 0;
    virtual BOOL Unlock(LONG lCount, LPLONG lpPrevCount = NULL);

    HANDLE m_hObject;

protected:
    // Raises the library's memory exception when a handle could not be made.
    void CheckCreated() const;
    CString m_strName;
};
