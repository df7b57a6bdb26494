// CSocket: a CAsyncSocket whose Connect, Accept, Send and Receive block until they are
// done, while the thread's other window messages go on being dispatched. Every wait is
// bounded by the time-out (SetTimeOut); network events of other sockets that arrive during
// a wait are delivered after it.
#pragma once
#include "platform/classlib/AsyncSocket.h"

class CSocket : public CAsyncSocket {
    DECLARE_DYNAMIC(CSocket)
public:
    CSocket();
    ~CSocket() override;

    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, LPCSTR lpszSocketAddress = NULL);
    BOOL IsBlocking() const { return m_pbBlocking != nullptr; }
    // Ends the blocking call in progress (from a handler run during the wait): it fails
    // with WSAEINTR.
    void CancelBlockingCall();
    static CSocket* FromHandle(SOCKET hSocket);

    BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr = NULL, int* lpSockAddrLen = NULL) override;
    void Close() override;
    // All bytes or SOCKET_ERROR; WSAEINPROGRESS while another blocking call of this socket waits.
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
    // Bytes read, 0 when the peer closed, or SOCKET_ERROR.
    int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;

    // The longest wait of one blocking step, in milliseconds (default 30000); a step that
    // waits longer fails with WSAETIMEDOUT.
    void SetTimeOut(UINT nTimeOut) { m_nTimeOut = nTimeOut; }
    UINT GetTimeOut() const { return m_nTimeOut; }

protected:
    BOOL ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen) override;
    virtual int SendChunk(const void* lpBuf, int nBufLen, int nFlags);
    // Dispatches the thread's messages until an event of this socket in uStopFlag (or its
    // close) arrives: TRUE then, FALSE on its error, a time-out, WM_QUIT or a cancel.
    virtual BOOL PumpMessages(UINT uStopFlag);
    // Called while a wait has nothing to do; TRUE keeps waiting.
    virtual BOOL OnMessagePending();

    BOOL* m_pbBlocking;   // the flag of the wait in progress, null when none
    int m_nConnectError;  // -1 until the connect's event arrived
    UINT m_nTimeOut;

private:
    struct Wait;
    Wait* m_pWait;
};
