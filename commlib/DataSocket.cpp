#include "commlib/DataSocket.h"

#include "commlib/ExSession.h"
#include "shared/market/RunLog.h"

namespace {

// Writes the line and keeps the socket error for the caller.
void LogFailure(int line, const char* description)
{
    int error = WSAGetLastError();
    WriteErrorLog("CommDll", "DataSocket.cpp", line, description);
    WSASetLastError(error);
}

// A socket event handed to its session; an error code of -1 means the link is gone.
template <typename Handle>
void ToSession(CExSession* owner, int errorCode, Handle handle)
{
    CExSession::BusyScope busy(owner);  // the session outlives its own event
    if (!owner)
        return;
    if (errorCode == -1)
        owner->OnClose();
    else
        handle(*owner);
}

} // namespace

CDataSocket::CDataSocket(CExSession* owner) : owner_(owner) {}

CDataSocket::~CDataSocket()
{
    CloseSocket();
}

bool CDataSocket::CreateStream()
{
    return CAsyncSocket::Create(0, SOCK_STREAM, kAllEvents) != FALSE;
}

bool CDataSocket::StartConnect(const char* host, UINT port, bool& completed)
{
    completed = false;
    if (Connect(host, port)) {
        completed = true;
        return true;
    }
    return GetLastError() == WSAEWOULDBLOCK;
}

BOOL CDataSocket::ConnectHelper(const SOCKADDR* address, int addressLength)
{
    if (IsBlocking()) {
        WSASetLastError(WSAEINPROGRESS);
        return FALSE;
    }
    m_nConnectError = -1;
    // One attempt, never waited for: its end comes as OnConnect.
    return CAsyncSocket::ConnectHelper(address, addressLength);
}

int CDataSocket::SendPiece(const void* data, int length, int& error)
{
    int n = CAsyncSocket::Send(data, length, 0);
    error = n == SOCKET_ERROR ? GetLastError() : 0;
    return n == SOCKET_ERROR ? -1 : n;
}

int CDataSocket::ReadAvailable(void* buffer, int size, int& error)
{
    int n = CAsyncSocket::Receive(buffer, size, 0);
    error = n == SOCKET_ERROR ? GetLastError() : 0;
    return n == SOCKET_ERROR ? -1 : n;
}

bool CDataSocket::SelectAllEvents()
{
    return m_hSocket != INVALID_SOCKET && AsyncSelect(kAllEvents) != FALSE;
}

bool CDataSocket::HandleValid() const
{
    if (m_hSocket == INVALID_SOCKET)
        return false;
    int type = 0;
    int size = sizeof type;
    return getsockopt(m_hSocket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &size) == 0;
}

void CDataSocket::CloseSocket()
{
    owner_ = nullptr;
    if (m_hSocket != INVALID_SOCKET)
        Close();
}

int CDataSocket::Send(const void* data, int length, int flags)
{
    if (IsBlocking()) {
        WSASetLastError(WSAEINPROGRESS);
        LogFailure(188, "Send WSAEINPROGRESS");
        return 0;
    }
    if (length <= 0)
        return 0;
    CExSession::BusyScope busy(owner_);
    const char* p = static_cast<const char*>(data);
    int left = length;
    while (left > 0) {
        int n = SendChunk(p, left, flags);
        if (n == SOCKET_ERROR)
            return -1;
        p += n;
        left -= n;
    }
    return length;
}

int CDataSocket::SendChunk(const void* data, int length, int flags)
{
    for (;;) {
        int n = CAsyncSocket::Send(data, length, flags);
        if (n != SOCKET_ERROR)
            return n;
        if (GetLastError() != WSAEWOULDBLOCK) {
            LogFailure(225, "SOCKET_ERROR SendChunk");
            return SOCKET_ERROR;
        }
        if (!PumpMessages(FD_WRITE)) {
            LogFailure(219, "SOCKET_ERROR FD_WRITE");
            return SOCKET_ERROR;
        }
    }
}

int CDataSocket::Receive(void* buffer, int size, int flags)
{
    if (IsBlocking()) {
        WSASetLastError(WSAEINPROGRESS);
        LogFailure(287, "Receive WSAEINPROGRESS");
        return 0;
    }
    CExSession::BusyScope busy(owner_);
    for (;;) {
        int n = CAsyncSocket::Receive(buffer, size, flags);
        if (n != SOCKET_ERROR)
            return n;
        if (GetLastError() != WSAEWOULDBLOCK) {
            LogFailure(303, "SOCKET_ERROR Receive");
            return -1;
        }
        if (!PumpMessages(FD_READ)) {
            LogFailure(297, "SOCKET_ERROR FD_READ");
            return -1;
        }
    }
}

void CDataSocket::OnReceive(int errorCode)
{
    ToSession(owner_, errorCode, [](CExSession& s) { s.OnReceive(); });
}

void CDataSocket::OnSend(int errorCode)
{
    ToSession(owner_, errorCode, [](CExSession& s) { s.OnSendData(); });
}

void CDataSocket::OnConnect(int errorCode)
{
    ToSession(owner_, errorCode, [&](CExSession& s) { s.OnConnect(errorCode == 0 ? 1 : 0); });
}

void CDataSocket::OnClose(int errorCode)
{
    CExSession::BusyScope busy(owner_);  // the session outlives its own event
    if (owner_)
        owner_->OnClose();
}
