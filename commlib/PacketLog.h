// The packet log CommData.dat: one record a packet, "S: yyyymmdd-hhmmss : length :" then the
// packet (or its first 13 bytes) and eight 0xFF bytes. Secrets of sent login packets are blanked.
#pragma once
#include <winsock2.h>  // before windows.h, as the session headers need
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

class PacketLog
{
public:
    static constexpr size_t kShortRecordBytes = 13;

    PacketLog() = default;
    ~PacketLog();
    PacketLog(const PacketLog&) = delete;
    PacketLog& operator=(const PacketLog&) = delete;

    // `fileName` is the configured file, or empty for "CommData.dat" in the current folder.
    // Option 2 logs whole packets, 1, 3 and 4 their first 13 bytes, 0 and 5 on nothing.
    void Write(const std::string& fileName, int option, bool sent, const uint8_t* packet, int length);
    void Close();
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

private:
    bool Open(const std::string& fileName);

    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool triedOpen_ = false;
};

// The head text of one record, as written (without the final blank).
std::string FormatPacketLogHead(bool sent, const SYSTEMTIME& time, int length);
