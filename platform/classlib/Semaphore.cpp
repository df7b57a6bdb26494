/*
 * Wraps a Win32 semaphore: the constructor creates the kernel object and Unlock gives counts back
 * to it.
 */
#include "platform/classlib/Semaphore.h"

IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCSTR pstrName, LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(pstrName)
{
    m_hObject = ::CreateSemaphoreA(lpsaAttributes, lInitialCount, lMaxCount, pstrName);
    CheckCreated();
}

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lprevCount)
{
    // Fails and adds nothing when lCount would lift the count above the maximum.
    return ::ReleaseSemaphore(m_hObject, lCount, lprevCount);
}
