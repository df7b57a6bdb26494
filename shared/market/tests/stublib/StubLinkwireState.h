// What the test's stand-in for Linkwire.dll records and answers; the test reaches it
// through the stub's own export "StubState".
#pragma once
#include <cstdint>

struct StubConnect
{
    uint32_t handle;
    uint16_t port;
    uint16_t flags;
    int32_t serverKind;
    char host[128];
    char siteName[128];
    char userId[64];
    uint16_t loginMarkA;
    uint16_t loginMarkB;
};

struct StubSession
{
    uint32_t handle;
    int status;  // 0 idle, 1 connected, 2 connecting, 3 logged in
};

struct StubState
{
    // Answers.
    int identity;          // VelIsdllConnect
    int newSessionStatus;  // status of a session VelConnect opens
    int sendResult;        // VelSendData on a logged-in session
    int disconnectResult;  // VelDisconnect
    // Records.
    int commInits;
    char commInitText[260];
    int connects;
    StubConnect connectLog[64];
    int disconnects;
    uint32_t lastDisconnected;
    int releases;
    uint32_t lastReleased;
    int sends;
    int lastSendLength;
    const void* lastSendData;
    int options;
    int lastOptionCode;
    void* lastOptionWindow;
    void* lastOptionPointer;
    StubSession sessions[64];
    uint32_t nextHandle;
};

using StubStateFn = StubState* (*)();

inline StubSession* FindStubSession(StubState* s, uint32_t handle)
{
    for (StubSession& session : s->sessions)
        if (handle && session.handle == handle)
            return &session;
    return nullptr;
}
