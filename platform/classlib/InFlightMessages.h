// CInFlightMessages: a register of the messages that senders have sent or posted and the
// receiver has not yet checked (see InProcessMessage.h for whose register is used). A sent message stays in it for the
// length of the SendMessage call; a posted one (or a notice) until its receiver checks it, or until the
// register makes room for newer posts (a window that dies with posts in its queue never
// checks them).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CInFlightMessages {
public:
    static constexpr std::size_t kMaxPosted = 4096;

    struct Message {
        HWND hWnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    // The register of this module (the program's is the one of the process).
    static CInFlightMessages& Instance();

    // Enters a message; the token takes it out again.
    uint64_t Enter(const Message& message, bool posted);
    void Leave(uint64_t token);
    // True when the register holds the message; a posted entry is taken out.
    bool Check(const Message& message);
    std::size_t Count() const;

private:
    struct Entry {
        Message message;
        bool posted;
        uint64_t token;
    };
    static bool Same(const Message& a, const Message& b);
    void DropOldestPosted();

    mutable std::mutex m_lock;
    std::vector<Entry> m_entries;
    std::size_t m_posted = 0;
    uint64_t m_nextToken = 1;
};
