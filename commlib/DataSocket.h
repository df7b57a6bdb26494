// The socket of a session: a window-message socket on the thread that created it, whose
// network events go to the owning session. Its connect never waits; its blocking send and
// receive (used for hand-shakes and frame heads) pump messages while they wait and write a
// run-log line for every failure.
#pragma once
#include "platform/classlib/Socket.h"

class CExSession;

class CDataSocket : public CSocket
{
public:
    explicit CDataSocket(CExSession* owner);
    ~CDataSocket() override;

    // A stream socket with all network events selected.
    bool CreateStream();
    // Starts the connect; `completed` tells that it ended at once. False when it could not
    // be started.
    bool StartConnect(const char* host, UINT port, bool& completed);
    // One non-blocking send of at most `length` bytes; the count, or -1 with `error`.
    int SendPiece(const void* data, int length, int& error);
    // One non-blocking read; the count (0 when the peer closed), or -1 with `error`.
    int ReadAvailable(void* buffer, int size, int& error);
    // Selects all events again, so that a writable socket reports itself once more.
    bool SelectAllEvents();
    bool HandleValid() const;
    // Closes the socket; no event reaches the owner afterwards.
    void CloseSocket();

    // Blocking: all bytes, 0 while another blocking call of this socket waits, or -1.
    int Send(const void* data, int length, int flags = 0) override;
    // Blocking: the bytes read, 0 when the peer closed or another blocking call waits, or -1.
    int Receive(void* buffer, int size, int flags = 0) override;

    void OnReceive(int errorCode) override;
    void OnSend(int errorCode) override;
    void OnConnect(int errorCode) override;
    void OnClose(int errorCode) override;

protected:
    BOOL ConnectHelper(const SOCKADDR* address, int addressLength) override;
    int SendChunk(const void* data, int length, int flags) override;

private:
    CExSession* owner_;
};
