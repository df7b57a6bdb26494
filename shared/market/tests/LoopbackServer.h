// A small TCP server on 127.0.0.1 for the session tests. It never blocks: Poll() accepts
// what is waiting and reads what has arrived, so it runs inside the test's message pump.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <cstdint>
#include <vector>

class LoopbackServer
{
public:
    struct Peer
    {
        SOCKET socket = INVALID_SOCKET;
        std::vector<uint8_t> received;
        std::vector<int> reads;  // size of every recv that returned data
        bool closedByPeer = false;
    };

    LoopbackServer()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listen_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listen_, 8);
        int len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        u_long on = 1;
        ioctlsocket(listen_, FIONBIO, &on);
    }

    ~LoopbackServer()
    {
        for (Peer& p : peers_)
            if (p.socket != INVALID_SOCKET)
                closesocket(p.socket);
        if (listen_ != INVALID_SOCKET)
            closesocket(listen_);
        WSACleanup();
    }

    uint16_t Port() const { return port_; }
    std::vector<Peer>& Peers() { return peers_; }

    // Accepts waiting connections and reads what arrived (at most `readSize` per recv).
    void Poll(int readSize = 65536)
    {
        for (;;) {
            SOCKET s = accept(listen_, nullptr, nullptr);
            if (s == INVALID_SOCKET)
                break;
            u_long on = 1;
            ioctlsocket(s, FIONBIO, &on);
            Peer p;
            p.socket = s;
            peers_.push_back(p);
        }
        std::vector<uint8_t> buffer(static_cast<size_t>(readSize));
        for (Peer& p : peers_) {
            while (p.socket != INVALID_SOCKET && !p.closedByPeer) {
                int n = recv(p.socket, reinterpret_cast<char*>(buffer.data()), readSize, 0);
                if (n > 0) {
                    p.received.insert(p.received.end(), buffer.begin(), buffer.begin() + n);
                    p.reads.push_back(n);
                } else if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) {
                    p.closedByPeer = true;
                } else {
                    break;
                }
            }
        }
    }

    bool SendTo(size_t peer, const void* data, int length)
    {
        if (peer >= peers_.size())
            return false;
        const char* p = static_cast<const char*>(data);
        DWORD start = GetTickCount();
        while (length > 0 && GetTickCount() - start < 5000) {
            int n = send(peers_[peer].socket, p, length, 0);
            if (n > 0) {
                p += n;
                length -= n;
            } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
                Sleep(1);
            } else {
                return false;
            }
        }
        return length == 0;
    }

    void ClosePeer(size_t peer)
    {
        if (peer < peers_.size() && peers_[peer].socket != INVALID_SOCKET) {
            closesocket(peers_[peer].socket);
            peers_[peer].socket = INVALID_SOCKET;
        }
    }

    // Stops listening, so that the port refuses connections.
    void StopListening()
    {
        closesocket(listen_);
        listen_ = INVALID_SOCKET;
    }

private:
    SOCKET listen_ = INVALID_SOCKET;
    uint16_t port_ = 0;
    std::vector<Peer> peers_;
};

// A loopback port that nothing listens on.
inline uint16_t ClosedLoopbackPort()
{
    LoopbackServer server;
    uint16_t port = server.Port();
    server.StopListening();
    return port;
}
