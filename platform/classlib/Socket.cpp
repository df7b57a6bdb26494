/*
 * Makes the event-driven CAsyncSocket behave as a blocking one. Accept, SendChunk and Receive
 * repeat the base call after each WSAEWOULDBLOCK, waiting in PumpMessages for the matching network
 * event; ConnectHelper takes its outcome from the connect event instead. PumpMessages keeps the
 * state of a wait on its own stack and publishes it through m_pWait and m_pbBlocking, so that
 * handlers run meanwhile can cancel the wait or delete the socket. A non-null m_pbBlocking also
 * makes a nested blocking call fail with WSAEINPROGRESS.
 */
#include "platform/classlib/Socket.h"

IMPLEMENT_DYNAMIC(CSocket, CAsyncSocket)

// The state of one blocking wait, on the waiting call's stack. The socket may be deleted by
// a handler that runs during the wait; the wait then ends without touching it again.
struct CSocket::Wait {
    BOOL bBlocking = TRUE;
    bool bDeleted = false;
};

namespace {
constexpr UINT kDefaultTimeOut = 30000;
constexpr DWORD kWaitSlice = 100;  // the longest sleep between two looks at the queue
}  // namespace

CSocket::CSocket() : m_pbBlocking(nullptr), m_nConnectError(-1), m_nTimeOut(kDefaultTimeOut), m_pWait(nullptr) {}

CSocket::~CSocket()
{
    // A wait is still running further up the call stack; these marks make it stop and leave the
    // members alone.
    if (m_pWait != nullptr) {
        m_pWait->bBlocking = FALSE;
        m_pWait->bDeleted = true;
    }
    if (m_hSocket != INVALID_SOCKET)
        CSocket::Close();
}

BOOL CSocket::Create(UINT nSocketPort, int nSocketType, LPCSTR lpszSocketAddress)
{
    // All events are asked for, because PumpMessages can end only on an event that is delivered.
    return CAsyncSocket::Create(nSocketPort, nSocketType, kAllEvents, lpszSocketAddress);
}

void CSocket::CancelBlockingCall()
{
    // Only clears the flag; the wait loop ends once the running handler has returned to it.
    if (m_pbBlocking != nullptr)
        *m_pbBlocking = FALSE;
}

CSocket* CSocket::FromHandle(SOCKET hSocket)
{
    CAsyncSocket* pSocket = CAsyncSocket::FromHandle(hSocket);
    // A handle that belongs to a plain CAsyncSocket gives null.
    return pSocket != nullptr && pSocket->IsKindOf(RUNTIME_CLASS(CSocket)) ? static_cast<CSocket*>(pSocket) : nullptr;
}

BOOL CSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    if (m_pbBlocking != nullptr) {
        ::WSASetLastError(WSAEINPROGRESS);
        return FALSE;
    }
    while (!CAsyncSocket::Accept(rConnectedSocket, lpSockAddr, lpSockAddrLen)) {
        // After a failed wait the socket may already be deleted, so this path must return without
        // touching a member.
        if (GetLastError() != WSAEWOULDBLOCK || !PumpMessages(FD_ACCEPT))
            return FALSE;
    }
    return TRUE;
}

void CSocket::Close()
{
    CancelBlockingCall();
    CAsyncSocket::Close();
}

BOOL CSocket::ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    if (m_pbBlocking != nullptr) {
        ::WSASetLastError(WSAEINPROGRESS);
        return FALSE;
    }
    m_nConnectError = -1;
    if (CAsyncSocket::ConnectHelper(lpSockAddr, nSockAddrLen))
        return TRUE;
    if (GetLastError() != WSAEWOULDBLOCK)
        return FALSE;
    while (PumpMessages(FD_CONNECT)) {
        // Still -1 when the wait ended on a close event; the loop then waits again.
        if (m_nConnectError != -1) {
            ::WSASetLastError(m_nConnectError);
            return m_nConnectError == 0;
        }
    }
    return FALSE;
}

int CSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    if (m_pbBlocking != nullptr) {
        ::WSASetLastError(WSAEINPROGRESS);
        return SOCKET_ERROR;
    }
    const char* p = static_cast<const char*>(lpBuf);
    int nLeft = nBufLen;
    // One call may take only part of the data: of 10000 bytes a first chunk of 4096 leaves 5904,
    // sent from p + 4096. Each wait inside SendChunk has its own time-out, so the whole Send may
    // take longer than one.
    while (nLeft > 0) {
        const int nWritten = SendChunk(p, nLeft, nFlags);
        if (nWritten == SOCKET_ERROR)
            return SOCKET_ERROR;
        nLeft -= nWritten;
        p += nWritten;
    }
    return nBufLen - nLeft;
}

int CSocket::SendChunk(const void* lpBuf, int nBufLen, int nFlags)
{
    int nResult;
    while ((nResult = CAsyncSocket::Send(lpBuf, nBufLen, nFlags)) == SOCKET_ERROR) {
        if (GetLastError() != WSAEWOULDBLOCK || !PumpMessages(FD_WRITE))
            return SOCKET_ERROR;
    }
    return nResult;
}

int CSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    if (m_pbBlocking != nullptr) {
        ::WSASetLastError(WSAEINPROGRESS);
        return SOCKET_ERROR;
    }
    int nResult;
    while ((nResult = CAsyncSocket::Receive(lpBuf, nBufLen, nFlags)) == SOCKET_ERROR) {
        if (GetLastError() != WSAEWOULDBLOCK || !PumpMessages(FD_READ))
            return SOCKET_ERROR;
    }
    return nResult;
}

BOOL CSocket::OnMessagePending() { return TRUE; }

BOOL CSocket::PumpMessages(UINT uStopFlag)
{
    if (m_hSocket == INVALID_SOCKET) {
        ::WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    Wait wait;
    m_pWait = &wait;
    m_pbBlocking = &wait.bBlocking;
    EnterBlocking();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms.
    const DWORD dwStart = ::GetTickCount();
    BOOL bResult = FALSE;
    int nError = WSAEINTR;
    bool bDone = false;
    while (!bDone && wait.bBlocking) {
        // The bound holds however many other messages keep arriving.
        const DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed >= m_nTimeOut) {
            nError = WSAETIMEDOUT;
            break;
        }
        MSG msg;
        // Events put aside are looked at before the queue, since the awaited one may have arrived
        // during an earlier wait.
        const bool bDeferred = TakeDeferredEvent(&msg, static_cast<long>(uStopFlag) | FD_CLOSE) != FALSE;
        if (bDeferred || ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!bDeferred && msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that waits for it
                break;
            }
            if (bDeferred || IsOwnEvent(msg)) {
                const UINT uEvent = WSAGETSELECTEVENT(msg.lParam);
                const int nEventError = WSAGETSELECTERROR(msg.lParam);
                // A failed connect still ends the wait with TRUE, so the error must be stored here
                // for ConnectHelper to read.
                if (uEvent == FD_CONNECT)
                    m_nConnectError = nEventError;
                if ((uEvent & uStopFlag) != 0 || uEvent == FD_CLOSE) {
                    // A close ends a wait for data or room: the next call reports it.
                    bResult = nEventError == 0 || uEvent == FD_CONNECT || uEvent == FD_CLOSE;
                    nError = nEventError;
                    bDone = true;
                } else {
                    DeferEvent(msg);  // delivered to the handlers once the wait is over
                }
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            // The handler just dispatched may have deleted this socket; wait is on this stack and
            // can still be read, the members cannot.
            if (wait.bDeleted)
                break;
            continue;
        }
        if (!OnMessagePending()) {
            nError = WSAETIMEDOUT;
            break;
        }
        // Near the end the sleep shrinks: at 29950 of 30000 ms it is 50 ms, not the full slice.
        // Any message ends it sooner.
        const DWORD dwLeft = m_nTimeOut - dwElapsed;
        ::MsgWaitForMultipleObjectsEx(0, NULL, dwLeft < kWaitSlice ? dwLeft : kWaitSlice, QS_ALLINPUT,
                                      MWMO_INPUTAVAILABLE);
    }
    if (!wait.bDeleted) {
        m_pbBlocking = nullptr;
        m_pWait = nullptr;
    }
    LeaveBlocking();
    if (!bResult)
        ::WSASetLastError(nError != 0 ? nError : WSAEINTR);
    return bResult;
}
