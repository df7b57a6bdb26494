// The library-wide list of live sessions and the one last-error text, behind one lock.
// A session is known to callers by a 32-bit identifier handed out here, never by its
// address: the identifier is looked up on every call, so a released or made-up handle
// is refused without being dereferenced.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/classlib/CriticalSection.h"

class CSession;

class SessionRegistry
{
public:
    // Enters the session and returns its handle (never 0, never one in use, at most
    // 0x7FFFFFFF so that callers testing "handle > 0" accept it).
    uint32_t Add(CSession* session);
    CSession* Find(uint32_t handle) const;
    // Removes the handle; returns its session, or null when it was not live.
    CSession* Remove(uint32_t handle);
    // Empties the list and returns the sessions in creation order.
    std::vector<CSession*> TakeAll();
    size_t Count() const;
    // The live handles in creation order.
    std::vector<uint32_t> Handles() const;

    void SetLastError(const char* text);
    void ClearLastError();
    bool HasLastError() const;
    std::string LastError() const;
    // Copies at most size-1 characters and a terminating zero; 0 when there is no text.
    int CopyLastError(char* buffer, int size) const;

private:
    struct Entry
    {
        uint32_t handle;
        CSession* session;
    };
    mutable CCriticalSection lock_;  // held only for one read or change
    std::vector<Entry> entries_;  // creation order
    uint32_t lastHandle_ = 0;
    std::string lastError_;
};

// The one registry of the library.
SessionRegistry& GetSessionRegistry();
