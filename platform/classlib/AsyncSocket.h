// CAsyncSocket: a WinSock socket whose network events arrive as window messages on the
// thread that created it (a hidden message-only window per thread, WSAAsyncSelect) and are
// handed to the virtual OnReceive, OnSend, OnConnect, OnAccept and OnClose. Calls never
// wait: a connect or send that cannot finish at once fails with WSAEWOULDBLOCK.
#pragma once
// Include this header before any other that brings in windows.h: winsock2.h must come first
// (later it still works, with a compiler reminder).
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"

// Starts WinSock for this module (once; later calls only answer). FALSE when it failed.
BOOL AfxSocketInit(WSADATA* lpwsaData = NULL);
// Frees the calling thread's socket window and tables (done when a CWinThread ends); the
// thread's sockets must be closed or detached first.
void AfxSocketThreadTerm();
// A DLL being unloaded: frees the calling thread's socket window and unregisters its class,
// so that no window or class is left whose procedure was in the unloaded code.
void AfxSocketModuleTerm();

class CAsyncSocket : public CObject {
    DECLARE_DYNAMIC(CAsyncSocket)
public:
    enum { receives = 0, sends = 1, both = 2 };
    static const long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

    CAsyncSocket();
    ~CAsyncSocket() override;

    SOCKET m_hSocket;
    operator SOCKET() const { return m_hSocket; }

    // A socket with the events selected, bound to the address (null: any) and port (0: any).
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, long lEvent = kAllEvents,
                LPCSTR lpszSocketAddress = NULL);
    BOOL Socket(int nSocketType = SOCK_STREAM, long lEvent = kAllEvents, int nProtocolType = 0,
                int nAddressFormat = PF_INET);
    BOOL Bind(UINT nSocketPort, LPCSTR lpszSocketAddress = NULL);
    BOOL Bind(const SOCKADDR* lpSockAddr, int nSockAddrLen);
    // Ties an open socket to this object (and this thread) and selects the events.
    BOOL Attach(SOCKET hSocket, long lEvent = kAllEvents);
    // Unties the socket (no more events reach this object) and returns it.
    SOCKET Detach();
    static CAsyncSocket* FromHandle(SOCKET hSocket);  // objects of the calling thread only

    // Host: dotted address or host name (resolved to its first IPv4 address). FALSE with
    // WSAEWOULDBLOCK means the connect is under way and OnConnect tells its end.
    BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
    BOOL Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen);
    BOOL Listen(int nConnectionBacklog = 5);
    virtual BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr = NULL, int* lpSockAddrLen = NULL);
    virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
    virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    BOOL ShutDown(int nHow = sends);
    virtual void Close();

    BOOL AsyncSelect(long lEvent = kAllEvents);
    BOOL IOCtl(long lCommand, DWORD* lpArgument);
    BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel = SOL_SOCKET);
    BOOL GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel = SOL_SOCKET);
    BOOL GetPeerName(CString& rPeerAddress, UINT& rPeerPort);
    BOOL GetSockName(CString& rSocketAddress, UINT& rSocketPort);
    BOOL GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
    BOOL GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
    static int GetLastError() { return ::WSAGetLastError(); }

    // Resolves a dotted address or host name into an IPv4 address; FALSE (with the
    // WinSock error set) when the name is unknown.
    static BOOL ResolveAddress(LPCSTR lpszHostAddress, UINT nPort, SOCKADDR_IN* pAddr);

    // Network events (nErrorCode 0 or a WinSock error).
    virtual void OnReceive(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    virtual void OnOutOfBandData(int nErrorCode);
    virtual void OnAccept(int nErrorCode);
    virtual void OnConnect(int nErrorCode);
    virtual void OnClose(int nErrorCode);

    // Hands one network event to the virtual of its kind.
    void DispatchEvent(long lEvent, int nErrorCode);

protected:
    // One connect attempt; CSocket waits for its end, CAsyncSocket does not.
    virtual BOOL ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen);

    // The hidden window of the calling thread that receives the socket events.
    static HWND GetNotifyWindow();
    // True when msg is a network event of this object.
    BOOL IsOwnEvent(const MSG& msg) const;
    // Keeps an event for later delivery (while a blocking call waits on this thread).
    static void DeferEvent(const MSG& msg);
    // Takes the first kept event of this object among the events in lEventMask; FALSE when
    // there is none.
    BOOL TakeDeferredEvent(MSG* pMsg, long lEventMask);
    // Blocking calls of this thread in progress: events of other sockets are kept meanwhile
    // and posted again when the last one ends.
    static void EnterBlocking();
    static void LeaveBlocking();

    UINT m_nNotifyMsg;  // the message id of this socket's events (unique in its thread)
    long m_lEvent;
    // The tables of the thread that owns the socket; a socket is used on that thread only.
    struct SocketThreadState* m_pThreadState;

private:
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;
    friend struct SocketThreadState;
    BOOL Register(SOCKET hSocket);
    void Unregister();
};
