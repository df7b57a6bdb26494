#include "tickdesk/frame/DialogueUtilities.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {

constexpr size_t kPushCountAt = 16;
constexpr size_t kPushFirstAt = 20;
constexpr size_t kPushEntrySize = 32;

bool WriteAll(HANDLE file, const void* data, DWORD size)
{
    DWORD written = 0;
    return ::WriteFile(file, data, size, &written, nullptr) && written == size;
}

CString TrimmedCode(const char* code)
{
    CString text(code, static_cast<int>(strnlen(code, 6)));
    text.Trim(' ');
    return text;
}

}  // namespace

void AppendToFile(const char* path, const void* data, int length, bool stamped)
{
    if (path == nullptr || data == nullptr || length <= 0)
        return;
    HANDLE file = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file, &size) && size.QuadPart > kAppendFileLimit) {
        ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file);
    }
    LARGE_INTEGER zero{};
    ::SetFilePointerEx(file, zero, nullptr, FILE_END);
    bool ok = true;
    if (stamped) {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        char line[64];
        const int n = std::snprintf(line, sizeof(line), "时间:%04d-%02d-%02d %02d:%02d:%02d\r\n", now.wYear, now.wMonth,
                                    now.wDay, now.wHour, now.wMinute, now.wSecond);
        ok = n > 0 && WriteAll(file, line, static_cast<DWORD>(n));
    }
    ok = ok && WriteAll(file, data, static_cast<DWORD>(length));
    if (ok && stamped)
        WriteAll(file, "\r\n", 2);
    ::CloseHandle(file);
}

int FindPushEntry(const StockKey& key, PushQuoteFields* fields, const uint8_t* answer, int length)
{
    if (fields == nullptr || answer == nullptr || !FitsIn(length, kPushCountAt, 2))
        return 0;
    const int count = ValueAt<int16_t>(answer, kPushCountAt);
    if (count <= 0)
        return 0;
    const CString code = TrimmedCode(key.code);
    for (int i = 0; i < count; ++i) {
        const size_t at = kPushFirstAt + static_cast<size_t>(i) * kPushEntrySize;
        if (!FitsIn(length, at, kPushEntrySize))
            return 0;
        StockKey entry;
        std::memcpy(&entry, answer + at, sizeof(entry));
        // The same code lives in several markets: the market word decides when it is given.
        if (key.type != 0 && entry.type != key.type)
            continue;
        if (TrimmedCode(entry.code).CompareNoCase(code) != 0)
            continue;
        std::memcpy(fields->values, answer + at + 8, 12);
        std::memcpy(fields->pairs, answer + at + 20, 4);
        std::memcpy(fields->triple, answer + at + 24, 6);
        std::memcpy(&fields->last, answer + at + 30, 2);
        return 1;
    }
    return 0;
}

CString GetPacketFieldName(const uint8_t* packet)
{
    return packet == nullptr ? CString() : CString(reinterpret_cast<const char*>(packet + 16), 16);
}

CString GetInfoPacketFieldName(const uint8_t* packet)
{
    return packet == nullptr ? CString() : CString(reinterpret_cast<const char*>(packet + 23), 16);
}
