// Window-message sockets on 127.0.0.1: an asynchronous pair exchanging a mebibyte each
// way, failed connects, and the blocking socket's bounded, message-pumping waits.
#include "platform/classlib/Socket.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "PumpUntil.h"

namespace {

// Exercises CAsyncSocket and CSocket over loopback connections. Asynchronous sockets report
// through virtual handlers that run when this thread's messages are dispatched, so those tests
// start an action and then call PumpUntil on the state the handlers record. Blocking sockets
// instead talk to a plain Winsock server on a thread of its own, or to an echo server on a second
// user-interface thread. Ports are chosen by the system and read back, and the payloads come from
// seeded patterns so that both ends can be compared byte for byte.
constexpr char kLoopback[] = "127.0.0.1";
constexpr size_t kMiB = 1024 * 1024;

// Makes repeatable test bytes: the same seed gives the same sequence, and different seeds keep the
// two directions of a connection apart.
std::vector<char> Pattern(size_t nBytes, uint32_t seed)
{
    std::vector<char> bytes(nBytes);
    uint32_t x = seed;
    for (char& b : bytes) {
        // Unsigned arithmetic wraps modulo 2 to the 32nd, which is well defined; each byte is the
        // top eight bits of the state.
        x = x * 1664525u + 1013904223u;
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

// Sends its bytes in pieces as room allows, keeps what it receives, records its events.
class CPeerSocket : public CAsyncSocket {
public:
    std::vector<char> out;
    // Offset in out of the next byte to send. It has to go back to 0 when out is replaced for
    // another round.
    size_t nSent = 0;
    std::vector<char> in;
    // -1 means that no connect result has arrived; 0 is success and anything else is the error
    // code.
    int nConnectError = -1;
    bool bClosed = false;
    bool bSendFailed = false;
    int nSendEvents = 0;
    size_t nPiece = 1000;

    // Sends until out is used up or the socket has no more room. In the second case it simply
    // returns, and the next OnSend carries on from nSent.
    void PumpOut()
    {
        while (nSent < out.size()) {
            const size_t nLeft = out.size() - nSent;
            const int nWant = static_cast<int>(nLeft < nPiece ? nLeft : nPiece);
            const int n = Send(&out[nSent], nWant);
            if (n == SOCKET_ERROR) {
                // A full send buffer is the normal end of a round; any other error is recorded as
                // a failure.
                if (GetLastError() != WSAEWOULDBLOCK)
                    bSendFailed = true;
                return;
            }
            // Send may take fewer bytes than offered, so the offset moves by what it took.
            nSent += static_cast<size_t>(n);
        }
    }
    void Drain()
    {
        char buf[7919];
        int n;
        // Reads until nothing is waiting; the end of the stream (0) and an error, would-block
        // included, both end the loop.
        while ((n = Receive(buf, sizeof(buf))) > 0)
            in.insert(in.end(), buf, buf + n);
    }

    void OnConnect(int nErrorCode) override
    {
        nConnectError = nErrorCode;
        if (nErrorCode == 0)
            PumpOut();
    }
    void OnSend(int) override
    {
        ++nSendEvents;
        PumpOut();
    }
    void OnReceive(int) override { Drain(); }
    void OnClose(int) override
    {
        Drain();  // the peer's last bytes may still wait
        bClosed = true;
    }
};

class CListenSocket : public CAsyncSocket {
public:
    // Has to be set before a connection comes in; while it is null, OnAccept takes nothing.
    CPeerSocket* pAccepted = nullptr;
    bool bAccepted = false;
    void OnAccept(int nErrorCode) override
    {
        // bAccepted keeps a second connection from being accepted into a socket object that is
        // already in use.
        if (nErrorCode == 0 && pAccepted != nullptr && !bAccepted && Accept(*pAccepted)) {
            bAccepted = true;
            // The accepting side starts its sending here, as OnConnect belongs to the side that
            // called Connect. With an empty out this does nothing.
            pAccepted->PumpOut();
        }
    }
};

// Binds to port 0, which lets the system choose a free port, and reads the chosen one back.
// Returns 0 on any failure, so callers can test the port itself.
UINT ListenOnLoopback(CAsyncSocket& listener)
{
    if (!listener.Create(0, SOCK_STREAM, FD_ACCEPT, kLoopback) || !listener.Listen())
        return 0;
    CString address;
    UINT nPort = 0;
    if (!listener.GetSockName(address, nPort) || address != kLoopback)
        return 0;
    return nPort;
}

// A port on which nothing listens (it was just free).
UINT ClosedPort()
{
    CAsyncSocket probe;
    const UINT nPort = ListenOnLoopback(probe);
    // Closing the listener frees the port, so a connect to it is expected to be refused.
    probe.Close();
    return nPort;
}

TEST(AsyncSocket, PairExchangesAMebibyteEachWayAndSeesThePeerClose)
{
    ASSERT_TRUE(AfxSocketInit());
    CListenSocket listener;
    const UINT nPort = ListenOnLoopback(listener);
    ASSERT_NE(0u, nPort);
    CPeerSocket server;
    server.out = Pattern(kMiB, 1);
    // The two piece sizes differ on purpose of coverage: 1024 divides a mebibyte evenly, while
    // 3000 leaves a last piece of 1576 bytes.
    server.nPiece = 1024;
    listener.pAccepted = &server;

    CPeerSocket client;
    client.out = Pattern(kMiB, 2);
    client.nPiece = 3000;
    ASSERT_TRUE(client.Create());
    // An asynchronous connect normally returns FALSE with WSAEWOULDBLOCK, which means under way;
    // the outcome comes later through OnConnect.
    if (!client.Connect(kLoopback, nPort)) {
        ASSERT_EQ(WSAEWOULDBLOCK, CAsyncSocket::GetLastError());
    }

    // Both directions run at once within this one pump, since all four handlers' work happens on
    // this thread.
    ASSERT_TRUE(PumpUntil([&] { return server.in.size() >= kMiB && client.in.size() >= kMiB; }, 20000))
        << "server got " << server.in.size() << ", client got " << client.in.size();
    EXPECT_EQ(0, client.nConnectError);
    EXPECT_TRUE(listener.bAccepted);
    EXPECT_FALSE(client.bSendFailed);
    EXPECT_FALSE(server.bSendFailed);
    EXPECT_TRUE(client.in == server.out);
    EXPECT_TRUE(server.in == client.out);

    CString peer;
    UINT nPeerPort = 0;
    ASSERT_TRUE(client.GetPeerName(peer, nPeerPort));
    EXPECT_STREQ(kLoopback, peer);
    EXPECT_EQ(nPort, nPeerPort);
    EXPECT_EQ(&client, CAsyncSocket::FromHandle(client.m_hSocket));

    EXPECT_FALSE(server.bClosed);
    client.Close();
    EXPECT_EQ(INVALID_SOCKET, client.m_hSocket);
    ASSERT_TRUE(PumpUntil([&] { return server.bClosed; }));
    EXPECT_FALSE(client.bClosed);  // a local close reports nothing to its own object
}

TEST(AsyncSocket, ShutDownOfSendsLeavesReceivingOpen)
{
    CListenSocket listener;
    const UINT nPort = ListenOnLoopback(listener);
    CPeerSocket server;
    listener.pAccepted = &server;
    CPeerSocket client;
    ASSERT_TRUE(client.Create());
    // The result is not looked at here because the wait below requires nConnectError to become 0.
    client.Connect(kLoopback, nPort);
    ASSERT_TRUE(PumpUntil([&] { return client.nConnectError == 0 && listener.bAccepted; }));

    ASSERT_TRUE(client.ShutDown());  // sends only
    ASSERT_TRUE(PumpUntil([&] { return server.bClosed; }));  // the peer sees the end of the stream
    server.out = Pattern(5000, 12);
    // The accept already called PumpOut while out was empty, so the new bytes have to be started
    // by hand.
    server.PumpOut();
    ASSERT_TRUE(PumpUntil([&] { return client.in.size() == 5000; }));
    EXPECT_TRUE(client.in == server.out);
    char byte = 1;
    EXPECT_EQ(SOCKET_ERROR, client.Send(&byte, 1));
}

TEST(AsyncSocket, ConnectToAClosedPortReportsFailure)
{
    const UINT nPort = ClosedPort();
    ASSERT_NE(0u, nPort);
    CPeerSocket client;
    ASSERT_TRUE(client.Create());
    // The refusal may be reported at once or through OnConnect, and both ways are accepted; an
    // immediate success is not.
    if (client.Connect(kLoopback, nPort)) {
        FAIL() << "connect to a closed port succeeded";
    }
    if (CAsyncSocket::GetLastError() == WSAEWOULDBLOCK) {
        ASSERT_TRUE(PumpUntil([&] { return client.nConnectError != -1; }));
        EXPECT_NE(0, client.nConnectError);
    }
    char byte = 0;
    EXPECT_EQ(SOCKET_ERROR, client.Send(&byte, 1));
}

TEST(AsyncSocket, HostNamesAreResolved)
{
    SOCKADDR_IN sa;
    ASSERT_TRUE(CAsyncSocket::ResolveAddress("localhost", 80, &sa));
    // Address and port in a SOCKADDR_IN are in network byte order, hence htonl and htons on the
    // expected values.
    EXPECT_EQ(htonl(INADDR_LOOPBACK), sa.sin_addr.s_addr);
    EXPECT_EQ(htons(80), sa.sin_port);
    ASSERT_TRUE(CAsyncSocket::ResolveAddress("127.0.0.1", 81, &sa));
    EXPECT_EQ(htonl(INADDR_LOOPBACK), sa.sin_addr.s_addr);
    EXPECT_FALSE(CAsyncSocket::ResolveAddress("", 80, &sa));
    EXPECT_FALSE(CAsyncSocket::ResolveAddress(nullptr, 80, &sa));

    CListenSocket listener;
    const UINT nPort = ListenOnLoopback(listener);
    CPeerSocket accepted;
    listener.pAccepted = &accepted;
    CPeerSocket client;
    ASSERT_TRUE(client.Create());
    if (!client.Connect("localhost", nPort)) {
        ASSERT_EQ(WSAEWOULDBLOCK, CAsyncSocket::GetLastError());
    }
    ASSERT_TRUE(PumpUntil([&] { return client.nConnectError != -1 && listener.bAccepted; }));
    EXPECT_EQ(0, client.nConnectError);
}

TEST(AsyncSocket, AttachAndDetachMoveTheSocketBetweenObjects)
{
    CListenSocket listener;
    const UINT nPort = ListenOnLoopback(listener);
    CPeerSocket accepted;
    accepted.out = Pattern(100, 3);
    listener.pAccepted = &accepted;
    CPeerSocket first;
    ASSERT_TRUE(first.Create());
    first.Connect(kLoopback, nPort);
    ASSERT_TRUE(PumpUntil([&] { return first.nConnectError == 0 && listener.bAccepted; }));
    // The first 100 bytes must have arrived before the handle moves, or they could end up in the
    // second object.
    ASSERT_TRUE(PumpUntil([&] { return first.in.size() == 100; }));

    // Detach gives up the handle without closing it: the object becomes empty, the handle lookup
    // forgets it, and the connection lives on for Attach.
    const SOCKET hSocket = first.Detach();
    EXPECT_EQ(INVALID_SOCKET, first.m_hSocket);
    EXPECT_EQ(nullptr, CAsyncSocket::FromHandle(hSocket));
    CPeerSocket second;
    ASSERT_TRUE(second.Attach(hSocket));
    accepted.out = Pattern(200, 4);
    accepted.nSent = 0;
    accepted.PumpOut();
    ASSERT_TRUE(PumpUntil([&] { return second.in.size() == 200; }));
    EXPECT_EQ(100u, first.in.size());  // the old object hears nothing more
    EXPECT_TRUE(second.in == accepted.out);
}

// A plain blocking server on its own thread: accepts one connection, waits, sends its
// bytes, then holds the connection open until told to stop.
class LoopbackServer {
public:
    // Binds and listens on the caller's thread before starting the server thread, so the port is
    // known and a client can connect as soon as the constructor returns, even before accept is
    // reached.
    explicit LoopbackServer(std::vector<char> reply, DWORD dwDelayMs = 0) : m_reply(std::move(reply))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        SOCKADDR_IN sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int len = sizeof(sa);
        ::bind(m_listen, reinterpret_cast<SOCKADDR*>(&sa), sizeof(sa));
        ::listen(m_listen, 1);
        ::getsockname(m_listen, reinterpret_cast<SOCKADDR*>(&sa), &len);
        m_nPort = ntohs(sa.sin_port);
        // Started last, because Serve uses the listening socket and the reply set up before it.
        m_thread = std::thread([this, dwDelayMs] { Serve(dwDelayMs); });
    }
    ~LoopbackServer()
    {
        // Set before the join: a server idle in recv wakes from its timeout within about 200 ms,
        // sees the flag and ends.
        m_stop = true;
        ::closesocket(m_listen);
        m_thread.join();
    }
    UINT Port() const { return m_nPort; }
    // Added to by the server thread and polled by the test thread, hence atomic.
    std::atomic<size_t> nReceived{0};

private:
    void Serve(DWORD dwDelayMs)
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_listen, &set);
        // Bounds the wait for a client to ten seconds, so that the join in the destructor cannot
        // hang on a connection that does not come.
        timeval tv = {10, 0};
        if (::select(0, &set, nullptr, nullptr, &tv) != 1)
            return;
        SOCKET s = ::accept(m_listen, nullptr, nullptr);
        if (s == INVALID_SOCKET)
            return;
        // Makes recv return every 200 ms without data, so that the loop below gets to look at
        // m_stop.
        DWORD dwTimeout = 200;
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&dwTimeout), sizeof(dwTimeout));
        ::Sleep(dwDelayMs);
        size_t nDone = 0;
        while (nDone < m_reply.size()) {
            // send may take part of the rest, so the loop goes on from nDone until the whole reply
            // is out.
            const int n = ::send(s, m_reply.data() + nDone, static_cast<int>(m_reply.size() - nDone), 0);
            if (n <= 0)
                break;
            nDone += static_cast<size_t>(n);
        }
        char buf[4096];
        while (!m_stop) {
            const int n = ::recv(s, buf, sizeof(buf), 0);
            // 0 means that the client has closed its side; a timeout is not an error here and just
            // leads to another look at m_stop.
            if (n == 0 || (n < 0 && ::WSAGetLastError() != WSAETIMEDOUT))
                break;
            if (n > 0)
                nReceived += static_cast<size_t>(n);
        }
        ::closesocket(s);
    }

    std::vector<char> m_reply;
    SOCKET m_listen = INVALID_SOCKET;
    UINT m_nPort = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

constexpr UINT WM_DURING_WAIT = WM_APP + 20;

// Runs a function when its message arrives, to act from inside a blocking call's wait.
class CActionWnd : public CWnd {
public:
    // Runs inside the dispatch of WM_DURING_WAIT, and so within the blocking call that is pumping
    // messages at that moment.
    std::function<void()> action;
    int nCalls = 0;

protected:
    afx_msg LRESULT OnDuringWait(WPARAM, LPARAM)
    {
        ++nCalls;
        if (action)
            action();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CActionWnd, CWnd)
    ON_MESSAGE(WM_DURING_WAIT, OnDuringWait)
END_MESSAGE_MAP()

TEST(BlockingSocket, CallsWaitWhileOtherMessagesAreDispatched)
{
    ASSERT_TRUE(AfxSocketInit());
    const std::vector<char> reply = Pattern(64 * 1024, 5);
    // The 300 ms delay before the reply makes the first Receive wait, which gives the posted
    // message time to be dispatched.
    LoopbackServer server(reply, 300);
    CSocket sock;
    ASSERT_TRUE(sock.Create());
    ASSERT_TRUE(sock.Connect(kLoopback, server.Port()));

    const std::vector<char> request = Pattern(64 * 1024, 6);
    EXPECT_EQ(static_cast<int>(request.size()), sock.Send(request.data(), static_cast<int>(request.size())));

    CActionWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    int nInnerResult = 0;
    int nInnerError = 0;
    wnd.action = [&] {
        char byte;
        EXPECT_TRUE(sock.IsBlocking());
        // Expected to fail at once with WSAEINPROGRESS instead of starting a wait within the wait.
        nInnerResult = sock.Receive(&byte, 1);  // a second blocking call on the same socket
        // Read right after the call, before another socket call can replace the last error.
        nInnerError = CAsyncSocket::GetLastError();
    };
    // Stays in the queue until the first Receive below pumps messages; nothing in between
    // dispatches it.
    wnd.PostMessage(WM_DURING_WAIT);

    std::vector<char> got;
    char buf[5000];
    while (got.size() < reply.size()) {
        const int n = sock.Receive(buf, sizeof(buf));
        ASSERT_GT(n, 0) << "error " << CAsyncSocket::GetLastError();
        got.insert(got.end(), buf, buf + n);
        // True just after the first Receive, when got holds that call's bytes and no others. A
        // count of 1 at that point shows that the message ran before the call returned.
        if (got.size() == static_cast<size_t>(n)) {
            EXPECT_EQ(1, wnd.nCalls);  // dispatched while the first Receive waited
        }
    }
    EXPECT_TRUE(got == reply);
    EXPECT_EQ(SOCKET_ERROR, nInnerResult);
    EXPECT_EQ(WSAEINPROGRESS, nInnerError);
    EXPECT_FALSE(sock.IsBlocking());
    ASSERT_TRUE(PumpUntil([&] { return server.nReceived.load() == request.size(); }));
}

TEST(BlockingSocket, SendWaitsUntilThePeerTakesTheBytes)
{
    LoopbackServer server({}, 500);  // starts reading after half a second
    CSocket sock;
    ASSERT_TRUE(sock.Create());
    ASSERT_TRUE(sock.Connect(kLoopback, server.Port()));
    // While the server sleeps for its first 500 ms nothing drains these 16 MiB, so Send has to
    // wait for room and still return the full count.
    const std::vector<char> request = Pattern(16 * kMiB, 10);
    EXPECT_EQ(static_cast<int>(request.size()), sock.Send(request.data(), static_cast<int>(request.size())));
    ASSERT_TRUE(PumpUntil([&] { return server.nReceived.load() == request.size(); }, 20000));
}

TEST(BlockingSocket, WaitsAreBounded)
{
    LoopbackServer server({}, 0);  // accepts, never answers
    CSocket sock;
    ASSERT_TRUE(sock.Create());
    ASSERT_TRUE(sock.Connect(kLoopback, server.Port()));
    // Set after Connect, so the short limit applies to the Receive below.
    sock.SetTimeOut(300);
    char buf[16];
    const DWORD dwStart = ::GetTickCount();
    EXPECT_EQ(SOCKET_ERROR, sock.Receive(buf, sizeof(buf)));
    EXPECT_EQ(WSAETIMEDOUT, CAsyncSocket::GetLastError());
    // The limit is 300 ms; the wide margin up to 5000 allows for a slow machine. The unsigned
    // difference stays right when the tick count wraps.
    EXPECT_LT(::GetTickCount() - dwStart, 5000u);
    EXPECT_FALSE(sock.IsBlocking());
}

TEST(BlockingSocket, ConnectToAClosedPortFails)
{
    const UINT nPort = ClosedPort();
    CSocket sock;
    ASSERT_TRUE(sock.Create());
    sock.SetTimeOut(5000);
    EXPECT_FALSE(sock.Connect(kLoopback, nPort));
    EXPECT_NE(0, CAsyncSocket::GetLastError());
    // A blocking connect has to wait for the real outcome, so the would-block code of the socket
    // underneath must not reach the caller.
    EXPECT_NE(WSAEWOULDBLOCK, CAsyncSocket::GetLastError());
}

TEST(BlockingSocket, OtherSocketsEventsWaitUntilTheCallEnds)
{
    // An asynchronous pair on this thread; its data arrives while the blocking call waits.
    CListenSocket listener;
    const UINT nPort = ListenOnLoopback(listener);
    CPeerSocket accepted;
    accepted.out = Pattern(100, 7);
    listener.pAccepted = &accepted;
    CPeerSocket client;
    ASSERT_TRUE(client.Create());
    client.Connect(kLoopback, nPort);
    ASSERT_TRUE(PumpUntil([&] { return client.nConnectError == 0 && listener.bAccepted; }));
    ASSERT_TRUE(PumpUntil([&] { return client.in.size() == 100; }));

    const std::vector<char> reply = Pattern(10, 8);
    LoopbackServer server(reply, 300);
    CSocket sock;
    ASSERT_TRUE(sock.Create());
    ASSERT_TRUE(sock.Connect(kLoopback, server.Port()));
    // The pair's bytes are sent now; their read event comes during the wait below.
    accepted.out = Pattern(100, 9);
    // Rewinds the sender, which had already sent its first 100 bytes; without this PumpOut would
    // find nothing left.
    accepted.nSent = 0;
    const size_t nBefore = client.in.size();
    accepted.PumpOut();
    char buf[10];
    int nGot = 0;
    while (nGot < 10) {
        // A blocking Receive may return fewer bytes than asked for, so the loop collects the ten
        // in as many calls as it takes.
        const int n = sock.Receive(buf + nGot, 10 - nGot);
        ASSERT_GT(n, 0);
        nGot += n;
    }
    // The client still holds its first 100 bytes here. Its read event was held back, not lost:
    // pumping afterwards brings the count to 200.
    EXPECT_EQ(nBefore, client.in.size());  // not handed over during the wait
    ASSERT_TRUE(PumpUntil([&] { return client.in.size() == nBefore + 100; }));
}

// Echoes what it receives.
class CEchoSocket : public CAsyncSocket {
public:
    // Sends each block back before reading the next, until nothing more is waiting.
    void OnReceive(int) override
    {
        char buf[4096];
        int n;
        while ((n = Receive(buf, sizeof(buf))) > 0) {
            // Small amounts on loopback: the send buffer takes them at once.
            if (Send(buf, n) != n)
                bFailed = true;
        }
    }
    bool bFailed = false;
};

class CEchoListener : public CAsyncSocket {
public:
    // Holds the accepted connection. It lives in the listener, so ExitInstance can close both.
    CEchoSocket peer;
    void OnAccept(int nErrorCode) override
    {
        if (nErrorCode == 0)
            Accept(peer);
    }
};

constexpr UINT WM_ECHO_STOP = WM_APP + 21;

// A user-interface thread whose sockets live on its own socket window.
class CEchoThread : public CWinThread {
    DECLARE_DYNCREATE(CEchoThread)
public:
    // These statics hand the listener's port and handle to the test thread, which reads them after
    // s_hReady is signalled.
    static std::atomic<UINT> s_nPort;
    static std::atomic<SOCKET> s_hListen;
    static HANDLE s_hReady;

    // Runs on the new thread, so the listener it creates belongs to that thread. The port and
    // handle are stored before the event is set, since the test reads them as soon as it wakes.
    BOOL InitInstance() override
    {
        // Names the window whose destruction in OnStop ends the thread.
        m_pMainWnd = &m_wnd;
        if (!m_wnd.CreateMessageOnly() || ListenOnLoopback(m_listener) == 0)
            return FALSE;
        CString address;
        UINT nPort = 0;
        m_listener.GetSockName(address, nPort);
        s_nPort = nPort;
        s_hListen = m_listener.m_hSocket;
        // Peeking creates the thread's message queue before the test is told to go on;
        // PostThreadMessage fails for a thread that has none.
        MSG msg;
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
        ::SetEvent(s_hReady);
        return TRUE;
    }
    int ExitInstance() override
    {
        // Closed here, on the thread that owns the sockets. Closing the peer is what the test's
        // last Receive sees as the end of the stream.
        m_listener.peer.Close();
        m_listener.Close();
        return CWinThread::ExitInstance();
    }

protected:
    afx_msg void OnStop(WPARAM, LPARAM) { m_wnd.DestroyWindow(); }
    DECLARE_MESSAGE_MAP()

private:
    CWnd m_wnd;
    CEchoListener m_listener;
};

std::atomic<UINT> CEchoThread::s_nPort{0};
std::atomic<SOCKET> CEchoThread::s_hListen{INVALID_SOCKET};
HANDLE CEchoThread::s_hReady = NULL;

IMPLEMENT_DYNCREATE(CEchoThread, CWinThread)

BEGIN_MESSAGE_MAP(CEchoThread, CWinThread)
    ON_THREAD_MESSAGE(WM_ECHO_STOP, OnStop)
END_MESSAGE_MAP()

TEST(ThreadSockets, EachThreadHasItsOwnSocketWindow)
{
    CEchoThread::s_hReady = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    // Created suspended so that m_bAutoDelete can be cleared before the thread runs; otherwise the
    // object could delete itself while the test still uses it.
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CEchoThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(CEchoThread::s_hReady, 5000));
    // The listener belongs to the other thread's tables.
    EXPECT_EQ(nullptr, CAsyncSocket::FromHandle(CEchoThread::s_hListen.load()));

    CSocket sock;
    ASSERT_TRUE(sock.Create());
    ASSERT_TRUE(sock.Connect(kLoopback, CEchoThread::s_nPort.load()));
    // The echo comes back in blocks of up to 4096 bytes and is read in blocks of up to 3000, so
    // the loop below goes by the total and not by block limits.
    const std::vector<char> data = Pattern(10000, 11);
    ASSERT_EQ(static_cast<int>(data.size()), sock.Send(data.data(), static_cast<int>(data.size())));
    std::vector<char> back;
    char buf[3000];
    while (back.size() < data.size()) {
        const int n = sock.Receive(buf, sizeof(buf));
        ASSERT_GT(n, 0) << "error " << CAsyncSocket::GetLastError();
        back.insert(back.end(), buf, buf + n);
    }
    EXPECT_TRUE(back == data);

    ASSERT_TRUE(pThread->PostThreadMessage(WM_ECHO_STOP, 0, 0));
    // Once the thread has ended, its sockets are closed and the object can be deleted.
    ASSERT_TRUE(pThread->Join(5000));
    // The server's close reaches the blocking socket as the end of the stream.
    EXPECT_EQ(0, sock.Receive(buf, sizeof(buf)));
    // With auto-delete off, the test owns the thread object.
    delete pThread;
    ::CloseHandle(CEchoThread::s_hReady);
}

}  // namespace
