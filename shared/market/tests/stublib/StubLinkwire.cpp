// A stand-in for Linkwire.dll that the test drives: sessions are entries of a table whose
// status the test sets; every call is recorded.
#include <windows.h>
#include <cstring>
#include "StubLinkwireState.h"
#include "shared/market/ConnectInfo.h"

namespace {

StubState g_state = [] {
    StubState s = {};
    s.identity = 1;
    s.newSessionStatus = 3;
    s.sendResult = 1;
    s.nextHandle = 101;
    return s;
}();

void Forget(uint32_t handle)
{
    if (StubSession* s = FindStubSession(&g_state, handle))
        *s = StubSession{};
}

} // namespace

extern "C" {

StubState* StubStateOf()
{
    return &g_state;
}

int WINAPI VelIsdllConnect()
{
    return g_state.identity;
}

int WINAPI VelCommInit(const char* text, int)
{
    ++g_state.commInits;
    lstrcpynA(g_state.commInitText, text ? text : "", sizeof g_state.commInitText);
    return 1;
}

int WINAPI VelConnect(ConnectInfo* info)
{
    if (!info || !info->host[0] || !info->port)
        return 0;
    StubSession* slot = nullptr;
    for (StubSession& s : g_state.sessions)
        if (!s.handle) {
            slot = &s;
            break;
        }
    if (!slot)
        return 0;
    uint32_t handle = g_state.nextHandle++;
    *slot = StubSession{handle, g_state.newSessionStatus};
    if (g_state.connects < 64) {
        StubConnect& c = g_state.connectLog[g_state.connects];
        c = StubConnect{};
        c.handle = handle;
        c.port = info->port;
        c.flags = info->flags;
        c.serverKind = info->serverKind;
        memcpy(c.host, info->host, sizeof c.host);
        memcpy(c.siteName, info->siteName, sizeof c.siteName);
        memcpy(c.userId, info->userId, sizeof c.userId);
        c.loginMarkA = info->loginMarkA;
        c.loginMarkB = info->loginMarkB;
    }
    ++g_state.connects;
    if (info->handleVariable)
        *info->handleVariable = handle;
    return 1;
}

int WINAPI VelIsConnect(uint32_t handle)
{
    StubSession* s = FindStubSession(&g_state, handle);
    return s && s->status == 3 ? 1 : 0;
}

int WINAPI VelDisconnect(uint32_t handle)
{
    ++g_state.disconnects;
    g_state.lastDisconnected = handle;
    Forget(handle);
    return g_state.disconnectResult;
}

int WINAPI VelSendData(uint32_t handle, const void* data, int length)
{
    ++g_state.sends;
    g_state.lastSendLength = length;
    g_state.lastSendData = data;
    StubSession* s = FindStubSession(&g_state, handle);
    return s && s->status == 3 ? g_state.sendResult : 0;
}

int WINAPI VelSendFile(uint32_t handle, int)
{
    ++g_state.releases;
    g_state.lastReleased = handle;
    Forget(handle);
    return 0;
}

int WINAPI VelGetLastError(char* buffer, int size)
{
    if (buffer && size > 0)
        lstrcpynA(buffer, "stub", size);
    return 1;
}

int WINAPI VelSetCommOptions(const char*, HWND window, void* pointer, int code, int)
{
    ++g_state.options;
    g_state.lastOptionCode = code;
    g_state.lastOptionWindow = window;
    g_state.lastOptionPointer = pointer;
    return 1;
}

int WINAPI SetControlColor(int kind, void*)
{
    return kind;
}

int WINAPI VelGetConnectStatus(uint32_t handle, int)
{
    StubSession* s = FindStubSession(&g_state, handle);
    return s ? s->status : -1;
}

} // extern "C"
