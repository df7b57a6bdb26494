// The session socket on its own: blocking calls refused while another one waits, with the
// run-log line, and the blocking receive pumping messages meanwhile.
#include <gtest/gtest.h>
#include "shared/market/tests/LoopbackServer.h"
#include "NoticeWindow.h"
#include "shared/market/tests/OwnRunLog.h"

#include <string>
#include "commlib/DataSocket.h"

namespace {

// Drives one data socket against a server living in the same thread, so nothing may simply block:
// the server's side moves on only when a pump condition, a timer or a window procedure calls it.
// ConnectTo makes the link for both tests. The first test queues a message before it receives, so
// that the window procedure runs inside the outer wait, tries a second receive there and then
// sends the bytes that end the outer one. The second sends 300000 bytes while a timer does the
// server's reading.
struct Nested
{
    CDataSocket* socket;
    LoopbackServer* server;
    // Starts at a value other than the expected 0, so a handler that never ran fails the test.
    int innerResult = -5;
    int innerError = 0;
};

LRESULT CALLBACK NestedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_APP) {
        auto* n = reinterpret_cast<Nested*>(lp);
        char buffer[8];
        n->innerResult = n->socket->Receive(buffer, sizeof buffer);
        // Read before SendTo, whose own socket work could overwrite the thread's last error.
        n->innerError = WSAGetLastError();
        n->server->SendTo(0, "abc", 3);  // ends the outer wait
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Connects the data socket to the loopback server and waits until each side has the link.
bool ConnectTo(CDataSocket& socket, LoopbackServer& server)
{
    bool completed = false;
    if (!socket.CreateStream() || !socket.StartConnect("127.0.0.1", server.Port(), completed))
        return false;
    return PumpUntil(
        [&] {
            server.Poll();
            return !server.Peers().empty() && socket.HandleValid();
        },
        5000);
}

} // namespace

TEST(DataSocket, ReceiveInsideAnotherBlockingCallIsRefusedAndLogged)
{
    LoopbackServer server;
    CDataSocket socket(nullptr);
    ASSERT_TRUE(ConnectTo(socket, server));
    socket.SetTimeOut(5000);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = NestedProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CommlibNestedReceive";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                nullptr);
    Nested nested{&socket, &server};
    // Posted, not sent: the message waits in the queue until the outer Receive pumps it.
    // SendMessageA would run NestedProc right here, with no outer wait under way.
    PostMessageA(hwnd, WM_APP, 0, reinterpret_cast<LPARAM>(&nested));

    OwnRunLog log;
    char buffer[16] = {};
    int n = socket.Receive(buffer, sizeof buffer);
    EXPECT_EQ(n, 3) << "the outer receive got the bytes sent while it waited";
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(nested.innerResult, 0);
    EXPECT_EQ(nested.innerError, WSAEINPROGRESS);
    const std::string added = log.Text();
    EXPECT_NE(added.find("Receive WSAEINPROGRESS"), std::string::npos) << added;
    EXPECT_NE(added.find("CommDll"), std::string::npos) << added;
    DestroyWindow(hwnd);
}

TEST(DataSocket, BlockingSendDeliversEverythingAndRefusesEmptyData)
{
    LoopbackServer server;
    CDataSocket socket(nullptr);
    ASSERT_TRUE(ConnectTo(socket, server));
    PumpFor(20);
    std::vector<uint8_t> data(300000);
    // A period of 251 does not line up with power-of-two blocks: byte 256 holds 5, not 0, so a
    // lost or repeated block of 256 shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i % 251);
    socket.SetTimeOut(5000);
    EXPECT_EQ(socket.Send("x", 0), 0);
    // The server reads while the send waits, from a timer of this thread.
    struct Reader
    {
        // A timer procedure gets no user pointer and a local class cannot have static data
        // members, so the pointer lives in a function's static. It must be set before the timer
        // starts.
        static LoopbackServer*& Server()
        {
            static LoopbackServer* s = nullptr;
            return s;
        }
        static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { Server()->Poll(); }
    };
    Reader::Server() = &server;
    UINT_PTR timer = SetTimer(nullptr, 0, 5, Reader::Tick);
    EXPECT_EQ(socket.Send(data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
    // Send's result only says that the socket took the bytes; some may still be on their way, so
    // the server goes on polling before the contents are compared.
    ASSERT_TRUE(PumpUntil(
        [&] {
            server.Poll();
            return server.Peers()[0].received.size() >= data.size();
        },
        5000));
    KillTimer(nullptr, timer);
    EXPECT_EQ(server.Peers()[0].received, data);
    socket.CloseSocket();
    EXPECT_FALSE(socket.HandleValid());
}
