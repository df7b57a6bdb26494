// CMutex: a mutex, named (shared between processes) or not.
#pragma once
#include "platform/classlib/SyncObject.h"

class CMutex : public CSyncObject {
    DECLARE_DYNAMIC(CMutex)
public:
    // Raises the memory exception when the mutex cannot be made.
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCSTR lpszName = NULL, LPSECURITY_ATTRIBUTES lpsaAttribute = NULL);
    BOOL Unlock() override;
};
