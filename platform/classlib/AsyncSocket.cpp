/*
 * Delivers Winsock events to socket objects through window messages, on the thread that attached
 * the socket. Attaching a handle registers the object in that thread's state under a message id
 * and the handle; WSAAsyncSelect then posts events to the thread's hidden window, whose procedure
 * looks the object up and passes the event to its handler. While a blocking section is open,
 * events are queued, to be taken by mask or posted again when the outermost section ends. The
 * thread needs a message loop for events to arrive, and AfxSocketThreadTerm frees its state.
 */
#include "platform/classlib/AsyncSocket.h"
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CAsyncSocket, CObject)

namespace {

// Each socket of a thread gets its own message id from this range, so that a late event
// of a closed socket never reaches a newer socket that got the same handle value.
constexpr UINT kFirstNotifyMsg = WM_USER + 0x100;
constexpr UINT kLastNotifyMsg = 0x7FFF;
constexpr char kNotifyClassName[] = "ZqSocketNotify";

LRESULT CALLBACK NotifyWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

struct WinsockStartup {
    std::once_flag once;
    int nResult = -1;
    WSADATA data = {};
    ~WinsockStartup()
    {
        if (nResult == 0)
            ::WSACleanup();
    }
};

WinsockStartup& Winsock()
{
    static WinsockStartup startup;
    return startup;
}

bool EnsureWinsock()
{
    WinsockStartup& w = Winsock();
    // Threads may race to open the first socket; call_once lets one run WSAStartup while the
    // others wait. A failure is kept too: later calls return false without another try.
    std::call_once(w.once, [&w] { w.nResult = ::WSAStartup(MAKEWORD(2, 2), &w.data); });
    return w.nResult == 0;
}

}  // namespace

// The sockets of one thread and their notification window.
struct SocketThreadState {
    HWND hNotify = NULL;
    std::unordered_map<UINT, CAsyncSocket*> byMessage;
    std::unordered_map<SOCKET, CAsyncSocket*> bySocket;
    UINT nNextMsg = kFirstNotifyMsg;
    int nBlocking = 0;
    std::deque<MSG> deferred;

    ~SocketThreadState()
    {
        // Socket objects may outlive this state. Clearing their back pointers keeps a later
        // Unregister or Detach from reaching into freed memory; their handles stay open.
        for (auto& entry : byMessage) {
            entry.second->m_nNotifyMsg = 0;
            entry.second->m_pThreadState = nullptr;
        }
        if (hNotify != NULL && ::IsWindow(hNotify))
            ::DestroyWindow(hNotify);
    }

    HWND Window()
    {
        if (hNotify != NULL)
            return hNotify;
        static const bool registered = [] {
            WNDCLASSEXA wc = {};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = NotifyWndProc;
            wc.hInstance = AfxGetModuleInstance();
            wc.lpszClassName = kNotifyClassName;
            return ::RegisterClassExA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        }();
        (void)registered;
        // A message-only window: never shown, and not reached by broadcasts. If creation fails,
        // hNotify stays NULL, so Register reports failure and the next call tries again.
        hNotify = ::CreateWindowExA(0, kNotifyClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                    AfxGetModuleInstance(), NULL);
        return hNotify;
    }

    UINT NextMessage()
    {
        const UINT nCount = kLastNotifyMsg - kFirstNotifyMsg + 1;
        for (UINT i = 0; i < nCount; ++i) {
            // Ids are handed out in rotation, not lowest first: after the first socket, with
            // 0x500, has closed, the next one gets 0x501, and 0x500 comes round again only after
            // 0x7FFF. Ids in use are skipped; a result of 0 means that none is free.
            const UINT id = nNextMsg;
            nNextMsg = id == kLastNotifyMsg ? kFirstNotifyMsg : id + 1;
            if (byMessage.find(id) == byMessage.end())
                return id;
        }
        return 0;
    }

    CAsyncSocket* Find(UINT message, WPARAM wParam) const
    {
        auto it = byMessage.find(message);
        if (it == byMessage.end() || it->second->m_hSocket != static_cast<SOCKET>(wParam))
            return nullptr;
        return it->second;
    }
};

namespace {

// A plain pointer: thread-local objects with destructors are not safe with this tool chain.
thread_local SocketThreadState* t_pSockets = nullptr;

SocketThreadState& Sockets()
{
    if (t_pSockets == nullptr)
        t_pSockets = new SocketThreadState;
    return *t_pSockets;
}

LRESULT CALLBACK NotifyWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < kFirstNotifyMsg || message > kLastNotifyMsg)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    SocketThreadState& state = Sockets();
    CAsyncSocket* pSocket = state.Find(message, wParam);
    if (pSocket == nullptr)
        return 0;  // an event of a socket that has been closed meanwhile
    if (state.nBlocking > 0) {
        MSG msg = {};
        msg.hwnd = hWnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        state.deferred.push_back(msg);
        return 0;
    }
    // An exception must not unwind through the system's message dispatch, so it ends here in the
    // log. For lParam 0x274D0010 the low word gives event 16, FD_CONNECT, and the high word error
    // 10061, WSAECONNREFUSED.
    try {
        pSocket->DispatchEvent(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
    } catch (...) {
        AfxLogCurrentException(__FILE__, __LINE__, "CAsyncSocket event");
    }
    return 0;
}

}  // namespace

BOOL AfxSocketInit(WSADATA* lpwsaData)
{
    const bool ok = EnsureWinsock();
    if (ok && lpwsaData != nullptr)
        *lpwsaData = Winsock().data;
    return ok ? TRUE : FALSE;
}

CAsyncSocket::CAsyncSocket() : m_hSocket(INVALID_SOCKET), m_nNotifyMsg(0), m_lEvent(0), m_pThreadState(nullptr) {}

CAsyncSocket::~CAsyncSocket()
{
    if (m_hSocket != INVALID_SOCKET)
        CAsyncSocket::Close();
}

// Ties the object to the calling thread, where its events will arrive. When FALSE is returned no
// member has been changed, so the caller still owns the handle.
BOOL CAsyncSocket::Register(SOCKET hSocket)
{
    SocketThreadState& state = Sockets();
    if (state.Window() == NULL)
        return FALSE;
    const UINT id = state.NextMessage();
    if (id == 0) {
        ::WSASetLastError(WSAEMFILE);
        return FALSE;
    }
    m_hSocket = hSocket;
    m_nNotifyMsg = id;
    m_pThreadState = &state;
    state.byMessage[id] = this;
    state.bySocket[hSocket] = this;
    return TRUE;
}

void CAsyncSocket::Unregister()
{
    if (m_pThreadState == nullptr) {
        m_nNotifyMsg = 0;
        return;
    }
    // Entries are removed only while they still point to this object, since a handle value entered
    // again for another object belongs to that one. m_hSocket must still hold the handle here, as
    // it is the key.
    SocketThreadState& state = *m_pThreadState;
    m_pThreadState = nullptr;
    auto it = state.byMessage.find(m_nNotifyMsg);
    if (it != state.byMessage.end() && it->second == this)
        state.byMessage.erase(it);
    auto is = state.bySocket.find(m_hSocket);
    if (is != state.bySocket.end() && is->second == this)
        state.bySocket.erase(is);
    m_nNotifyMsg = 0;
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCSTR lpszSocketAddress)
{
    if (!Socket(nSocketType, lEvent))
        return FALSE;
    if (Bind(nSocketPort, lpszSocketAddress))
        return TRUE;
    const int nError = ::WSAGetLastError();
    Close();
    ::WSASetLastError(nError);
    return FALSE;
}

BOOL CAsyncSocket::Socket(int nSocketType, long lEvent, int nProtocolType, int nAddressFormat)
{
    if (m_hSocket != INVALID_SOCKET) {
        ::WSASetLastError(WSAEISCONN);
        return FALSE;
    }
    if (!EnsureWinsock()) {
        ::WSASetLastError(WSANOTINITIALISED);
        return FALSE;
    }
    SOCKET hSocket = ::socket(nAddressFormat, nSocketType, nProtocolType);
    if (hSocket == INVALID_SOCKET)
        return FALSE;
    // Attach leaves the handle with its caller when it fails, so it is closed here.
    if (!Attach(hSocket, lEvent)) {
        const int nError = ::WSAGetLastError();
        ::closesocket(hSocket);
        ::WSASetLastError(nError);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCSTR lpszSocketAddress)
{
    SOCKADDR_IN sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = ::htons(static_cast<u_short>(nSocketPort));
    if (lpszSocketAddress == nullptr || lpszSocketAddress[0] == '\0') {
        sa.sin_addr.s_addr = ::htonl(INADDR_ANY);
    } else if (!ResolveAddress(lpszSocketAddress, nSocketPort, &sa)) {
        return FALSE;
    }
    return Bind(reinterpret_cast<const SOCKADDR*>(&sa), sizeof(sa));
}

BOOL CAsyncSocket::Bind(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    return ::bind(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

// Takes over an existing handle. With lEvent 0 no selection is made: the socket is registered but
// keeps its blocking mode. Any other value goes to WSAAsyncSelect, which also makes the socket
// non-blocking.
BOOL CAsyncSocket::Attach(SOCKET hSocket, long lEvent)
{
    if (hSocket == INVALID_SOCKET || m_hSocket != INVALID_SOCKET) {
        ::WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (!Register(hSocket))
        return FALSE;
    if (lEvent == 0) {
        m_lEvent = 0;
        return TRUE;
    }
    if (!AsyncSelect(lEvent)) {
        const int nError = ::WSAGetLastError();
        Unregister();
        // Register has already stored the handle; clearing it keeps the destructor from closing a
        // socket the caller still owns.
        m_hSocket = INVALID_SOCKET;
        ::WSASetLastError(nError);
        return FALSE;
    }
    return TRUE;
}

// Gives the handle up without closing it. Events already posted find no entry after Unregister and
// are dropped. The WSAAsyncSelect call leaves the socket non-blocking, so a new owner that wants
// blocking calls has to switch it back.
SOCKET CAsyncSocket::Detach()
{
    SOCKET hSocket = m_hSocket;
    if (hSocket != INVALID_SOCKET) {
        if (m_pThreadState != nullptr && m_pThreadState->hNotify != NULL)
            ::WSAAsyncSelect(hSocket, m_pThreadState->hNotify, 0, 0);  // no more events for us
        Unregister();
    }
    m_hSocket = INVALID_SOCKET;
    m_lEvent = 0;
    return hSocket;
}

CAsyncSocket* CAsyncSocket::FromHandle(SOCKET hSocket)
{
    auto it = Sockets().bySocket.find(hSocket);
    return it == Sockets().bySocket.end() ? nullptr : it->second;
}

BOOL CAsyncSocket::ResolveAddress(LPCSTR lpszHostAddress, UINT nPort, SOCKADDR_IN* pAddr)
{
    if (lpszHostAddress == nullptr || lpszHostAddress[0] == '\0' || pAddr == nullptr) {
        ::WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (!EnsureWinsock()) {
        ::WSASetLastError(WSANOTINITIALISED);
        return FALSE;
    }
    std::memset(pAddr, 0, sizeof(*pAddr));
    pAddr->sin_family = AF_INET;
    pAddr->sin_port = ::htons(static_cast<u_short>(nPort));
    // Dotted text is converted directly. Anything else goes to getaddrinfo, which can hold the
    // calling thread for as long as the lookup takes.
    if (::inet_pton(AF_INET, lpszHostAddress, &pAddr->sin_addr) == 1)
        return TRUE;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pResult = nullptr;
    const int nError = ::getaddrinfo(lpszHostAddress, nullptr, &hints, &pResult);
    if (nError != 0 || pResult == nullptr) {
        ::WSASetLastError(nError != 0 ? nError : WSAHOST_NOT_FOUND);
        return FALSE;
    }
    for (addrinfo* p = pResult; p != nullptr; p = p->ai_next) {
        if (p->ai_family == AF_INET && p->ai_addrlen >= sizeof(SOCKADDR_IN)) {
            // Only the address is copied: no service was given to getaddrinfo, so its port is 0
            // and the one set above stays.
            pAddr->sin_addr = reinterpret_cast<const SOCKADDR_IN*>(p->ai_addr)->sin_addr;
            ::freeaddrinfo(pResult);
            return TRUE;
        }
    }
    ::freeaddrinfo(pResult);
    ::WSASetLastError(WSAHOST_NOT_FOUND);
    return FALSE;
}

BOOL CAsyncSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort)
{
    SOCKADDR_IN sa;
    if (!ResolveAddress(lpszHostAddress, nHostPort, &sa))
        return FALSE;
    return Connect(reinterpret_cast<const SOCKADDR*>(&sa), sizeof(sa));
}

BOOL CAsyncSocket::Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    return ConnectHelper(lpSockAddr, nSockAddrLen);
}

// On a non-blocking socket this usually returns FALSE with WSAEWOULDBLOCK while the connection is
// still being made; FD_CONNECT reports the outcome.
BOOL CAsyncSocket::ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    return ::connect(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog) { return ::listen(m_hSocket, nConnectionBacklog) != SOCKET_ERROR; }

BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    if (rConnectedSocket.m_hSocket != INVALID_SOCKET) {
        ::WSASetLastError(WSAEISCONN);
        return FALSE;
    }
    SOCKET hTemp = ::accept(m_hSocket, lpSockAddr, lpSockAddrLen);
    if (hTemp == INVALID_SOCKET)
        return FALSE;
    // The accepted socket inherits the listener's selection; its own message id replaces it.
    if (!rConnectedSocket.Attach(hTemp)) {
        const int nError = ::WSAGetLastError();
        ::closesocket(hTemp);
        ::WSASetLastError(nError);
        return FALSE;
    }
    return TRUE;
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    return ::send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

// Returns 0 when the peer has closed a stream connection in order, and SOCKET_ERROR with
// WSAEWOULDBLOCK when a non-blocking socket has nothing to read yet.
int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    return ::recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

BOOL CAsyncSocket::ShutDown(int nHow) { return ::shutdown(m_hSocket, nHow) != SOCKET_ERROR; }

void CAsyncSocket::Close()
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    // The order matters: Unregister needs m_hSocket as its key, and the entries must be gone
    // before closesocket, after which the system may give the same value to a new socket.
    SOCKET hSocket = m_hSocket;
    Unregister();
    m_hSocket = INVALID_SOCKET;
    m_lEvent = 0;
    ::closesocket(hSocket);
}

// lEvent replaces the earlier selection rather than adding to it: FD_READ followed by FD_WRITE
// leaves only FD_WRITE. m_lEvent changes only on success, so a failed call keeps the old value.
BOOL CAsyncSocket::AsyncSelect(long lEvent)
{
    if (m_hSocket == INVALID_SOCKET || m_nNotifyMsg == 0 || m_pThreadState == nullptr) {
        ::WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    HWND hNotify = m_pThreadState->Window();
    if (::WSAAsyncSelect(m_hSocket, hNotify, m_nNotifyMsg, lEvent) == SOCKET_ERROR)
        return FALSE;
    m_lEvent = lEvent;
    return TRUE;
}

BOOL CAsyncSocket::IOCtl(long lCommand, DWORD* lpArgument)
{
    return ::ioctlsocket(m_hSocket, lCommand, reinterpret_cast<u_long*>(lpArgument)) != SOCKET_ERROR;
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel)
{
    return ::setsockopt(m_hSocket, nLevel, nOptionName, static_cast<const char*>(lpOptionValue), nOptionLen) !=
           SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel)
{
    return ::getsockopt(m_hSocket, nLevel, nOptionName, static_cast<char*>(lpOptionValue), lpOptionLen) !=
           SOCKET_ERROR;
}

namespace {
BOOL AddressText(const SOCKADDR_IN& sa, CString& rAddress, UINT& rPort)
{
    char text[INET_ADDRSTRLEN] = "";
    if (::inet_ntop(AF_INET, &sa.sin_addr, text, sizeof(text)) == nullptr)
        return FALSE;
    rAddress = text;
    rPort = ::ntohs(sa.sin_port);
    return TRUE;
}
}  // namespace

BOOL CAsyncSocket::GetPeerName(CString& rPeerAddress, UINT& rPeerPort)
{
    SOCKADDR_IN sa = {};
    int nLen = sizeof(sa);
    return GetPeerName(reinterpret_cast<SOCKADDR*>(&sa), &nLen) && AddressText(sa, rPeerAddress, rPeerPort);
}

BOOL CAsyncSocket::GetSockName(CString& rSocketAddress, UINT& rSocketPort)
{
    SOCKADDR_IN sa = {};
    int nLen = sizeof(sa);
    return GetSockName(reinterpret_cast<SOCKADDR*>(&sa), &nLen) && AddressText(sa, rSocketAddress, rSocketPort);
}

BOOL CAsyncSocket::GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    return ::getpeername(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    return ::getsockname(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

void CAsyncSocket::DispatchEvent(long lEvent, int nErrorCode)
{
    switch (lEvent) {
    case FD_READ: {
        // A read event may be left over from data already taken; pass only real ones.
        DWORD nBytes = 0;
        // With 100 bytes waiting, a handler that reads 60 and then 40 causes a second FD_READ
        // after the first recv; that event finds 0 bytes and is dropped. An event with an error
        // code, or one whose query fails, is passed on.
        if (nErrorCode == 0 && IOCtl(FIONREAD, &nBytes) && nBytes == 0)
            return;
        OnReceive(nErrorCode);
        break;
    }
    case FD_WRITE:
        OnSend(nErrorCode);
        break;
    case FD_OOB:
        OnOutOfBandData(nErrorCode);
        break;
    case FD_ACCEPT:
        OnAccept(nErrorCode);
        break;
    case FD_CONNECT:
        OnConnect(nErrorCode);
        break;
    case FD_CLOSE:
        OnClose(nErrorCode);
        break;
    default:
        break;
    }
}

HWND CAsyncSocket::GetNotifyWindow() { return Sockets().Window(); }

BOOL CAsyncSocket::IsOwnEvent(const MSG& msg) const
{
    return m_nNotifyMsg != 0 && msg.message == m_nNotifyMsg && msg.hwnd == Sockets().hNotify &&
           static_cast<SOCKET>(msg.wParam) == m_hSocket;
}

void CAsyncSocket::DeferEvent(const MSG& msg) { Sockets().deferred.push_back(msg); }

// Takes the oldest match and leaves the rest in order. A mask of 33, FD_READ with FD_CLOSE,
// accepts either event.
BOOL CAsyncSocket::TakeDeferredEvent(MSG* pMsg, long lEventMask)
{
    std::deque<MSG>& deferred = Sockets().deferred;
    for (auto it = deferred.begin(); it != deferred.end(); ++it) {
        if (IsOwnEvent(*it) && (WSAGETSELECTEVENT(it->lParam) & lEventMask) != 0) {
            *pMsg = *it;
            deferred.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// Must run on the thread whose state is to go, since t_pSockets is thread-local. A thread that
// never used sockets has a null pointer here, which delete accepts.
void AfxSocketThreadTerm()
{
    delete t_pSockets;
    t_pSockets = nullptr;
}

// UnregisterClassA fails while a window of the class exists, so other threads have to end their
// socket state first.
void AfxSocketModuleTerm()
{
    AfxSocketThreadTerm();
    ::UnregisterClassA(kNotifyClassName, AfxGetModuleInstance());
}

void CAsyncSocket::EnterBlocking() { ++Sockets().nBlocking; }

void CAsyncSocket::LeaveBlocking()
{
    SocketThreadState& state = Sockets();
    // Sections nest: after two EnterBlocking calls the first leave brings the count to 1 and keeps
    // the queue; the second brings it to 0 and releases it.
    if (--state.nBlocking > 0)
        return;
    state.nBlocking = 0;
    std::deque<MSG> kept;
    // The events are posted rather than dispatched, so handlers run later from the message loop,
    // not inside this call. Those of sockets closed meanwhile are dropped by the lookup in
    // NotifyWndProc.
    kept.swap(state.deferred);
    for (const MSG& msg : kept)
        ::PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}
