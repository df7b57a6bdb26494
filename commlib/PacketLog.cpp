#include "commlib/PacketLog.h"

#include "commlib/PacketForms.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A sent first packet carries the password, a sent login request the password proof.
void BlankSecrets(std::vector<uint8_t>& bytes, size_t fullLength)
{
    if (bytes.size() < 2)
        return;
    uint16_t type = ReadU16(bytes.data());
    size_t from = 0, to = 0;
    if (type == kFirstPacketType && fullLength == kFirstPacketSize) {
        from = 32;
        to = 48;
    } else if (fullLength == kLoginRequestSize && ReadU32(bytes.data() + 4) == 102) {
        from = 84;
        to = 148;
    }
    for (size_t i = from; i < to && i < bytes.size(); ++i)
        bytes[i] = 0;
}

} // namespace

std::string FormatPacketLogHead(bool sent, const SYSTEMTIME& t, int length)
{
    char head[96];
    std::snprintf(head, sizeof head, "%s: %d-%d : %d : ", sent ? "S" : "R",
                  t.wYear * 10000 + t.wMonth * 100 + t.wDay, t.wHour * 10000 + t.wMinute * 100 + t.wSecond,
                  length);
    std::string s(head);
    s.pop_back();
    return s;
}

PacketLog::~PacketLog()
{
    Close();
}

void PacketLog::Close()
{
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    triedOpen_ = false;
}

bool PacketLog::Open(const std::string& fileName)
{
    if (triedOpen_)
        return IsOpen();
    triedOpen_ = true;
    std::string name = fileName.empty() ? std::string("CommData.dat") : fileName;
    file_ = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    return IsOpen();
}

void PacketLog::Write(const std::string& fileName, int option, bool sent, const uint8_t* packet, int length)
{
    if (!packet || length <= 0 || option <= 0 || option >= 5 || !Open(fileName))
        return;
    size_t n = option == 2 ? static_cast<size_t>(length)
                           : std::min(static_cast<size_t>(length), kShortRecordBytes);
    std::vector<uint8_t> bytes(packet, packet + n);
    if (sent)
        BlankSecrets(bytes, static_cast<size_t>(length));

    SYSTEMTIME now;
    GetLocalTime(&now);
    std::string record = FormatPacketLogHead(sent, now, length);
    record.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    record.append(8, '\xFF');

    DWORD written = 0;
    SetFilePointer(file_, 0, nullptr, FILE_END);
    WriteFile(file_, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}
