// CCriticalSection: a lock for the threads of one process. It is recursive for its owner,
// like the system's critical section; a Lock with a timeout gives up after that time.
#pragma once
#include "platform/classlib/SyncObject.h"

class CCriticalSection : public CSyncObject {
    DECLARE_DYNAMIC(CCriticalSection)
public:
    CCriticalSection();
    ~CCriticalSection() override;

    operator CRITICAL_SECTION*() { return &m_sect; }

    BOOL Lock() { ::EnterCriticalSection(&m_sect); return TRUE; }
    BOOL Lock(DWORD dwTimeout) override;
    BOOL Unlock() override { ::LeaveCriticalSection(&m_sect); return TRUE; }

    CRITICAL_SECTION m_sect;
};
