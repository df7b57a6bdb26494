// A temporary program folder whose Calcforge.INI points "盘后数据" at a temporary data
// folder, a window that records the "VEL Comm Data" notices, and bar-file helpers.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "datastore/LocalDataFolders.h"
#include "shared/market/BarRecord.h"
#include "shared/market/CommNotify.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"

// A unique temporary folder, removed with everything in it afterwards.
using TempFolder = MarketTempFolder;

inline void WriteFileBytes(const std::string& path, const void* bytes, size_t size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

inline std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

inline BarRecord MakeBar(int32_t date, int32_t close)
{
    BarRecord bar{};
    bar.date = date;
    bar.open = close - 10;
    bar.high = close + 30;
    bar.low = close - 30;
    bar.close = close;
    bar.amount = close * 7;
    bar.volume = static_cast<uint32_t>(close) * 100u;
    bar.extraPrice = close + 1;
    bar.flags = 0x0800;
    bar.reserved = 0xABCD;
    bar.attachment = 0xDEADBEEF;
    return bar;
}

inline std::vector<BarRecord> MakeBars(int count, int32_t firstDate = 20240101)
{
    std::vector<BarRecord> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back(MakeBar(firstDate + i, 1000 + 10 * i));
    return bars;
}

inline StockKey MakeKey(MarketType word, const char* code)
{
    StockKey key{};
    key.type = word;
    std::memcpy(key.code, code, std::strlen(code) < 6 ? std::strlen(code) : 6);
    return key;
}

// Program folder and data root of one test; the data folders are prepared afresh.
class StoreFolders {
public:
    StoreFolders()
    {
        SetModuleFolder(program_.Path().c_str());
        CreateDirectoryA((program_.Path() + "Setting").c_str(), nullptr);
        WritePrivateProfileStringA("数据读取路径", "盘后数据", data_.Path().c_str(), IniPath().c_str());
        ResetDataFolders();
        InitDataFolders();
    }
    ~StoreFolders() { ResetDataFolders(); }
    // Makes these the folders of the program again (after another StoreFolders took over).
    void Activate() const
    {
        SetModuleFolder(program_.Path().c_str());
        ResetDataFolders();
        InitDataFolders();
    }

    std::string IniPath() const { return program_.Path() + "Setting\\Calcforge.INI"; }
    const std::string& Program() const { return program_.Path(); }
    const std::string& Data() const { return data_.Path(); }
    // Every file of the program folder and the data root, by full path, with its bytes.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const TempFolder* folder : {&program_, &data_})
            for (const auto& [name, bytes] : folder->Files())
                files[folder->Path() + name] = bytes;
        return files;
    }
    // The day-bar file of the key, written with the bars (or raw bytes).
    std::string WriteDayBars(const StockKey& key, const std::vector<BarRecord>& bars) const
    {
        const std::string path = DayFile(key);
        WriteFileBytes(path, bars.data(), bars.size() * sizeof(BarRecord));
        return path;
    }
    std::string DayFile(const StockKey& key, int16_t kind = 16, int16_t period = 1) const
    {
        CString path;
        GetLocalDataFileName(path, &key, kind, 0, "", &period);
        return std::string(path);
    }

private:
    TempFolder program_;
    TempFolder data_;
};

struct Notice {
    CommNotify record{};
    std::vector<uint8_t> bytes;  // copied while the notice lasts
};

// A message-only window recording the "VEL Comm Data" notices it gets.
class NoticeWindow {
public:
    NoticeWindow()
    {
        message_ = RegisterWindowMessageA("VEL Comm Data");
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DatastoreTestNotice";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~NoticeWindow() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    UINT Message() const { return message_; }
    std::vector<Notice>& Notices() { return notices_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<NoticeWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self != nullptr && msg == self->message_ && lp != 0) {
            Notice notice;
            std::memcpy(&notice.record, reinterpret_cast<const void*>(lp), sizeof(CommNotify));
            if (notice.record.data != nullptr && notice.record.total > 0)
                notice.bytes.assign(static_cast<const uint8_t*>(notice.record.data),
                                    static_cast<const uint8_t*>(notice.record.data) + notice.record.total);
            self->notices_.push_back(std::move(notice));
            return 1;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    HWND hwnd_ = nullptr;
    UINT message_ = 0;
    std::vector<Notice> notices_;
};

// A history-bar request packet: head, then the 20-byte body in the room of three keys.
inline std::vector<uint8_t> HistoryRequest(const StockKey& key, uint16_t held = 0, int16_t wanted = 100,
                                           int16_t kind = 16, int16_t period = 1, int16_t count = 3)
{
    std::vector<uint8_t> packet(44, 0);
    const uint16_t type = 0x0402;
    std::memcpy(packet.data(), &type, 2);
    packet[2] = 0x5A;  // sequence
    packet[3] = 0x0C;  // channel bits, cleared in the answer
    const uint32_t id = 0x11223344;
    std::memcpy(packet.data() + 4, &id, 4);
    std::memcpy(packet.data() + 8, &key, 8);
    std::memcpy(packet.data() + 16, &count, 2);
    std::memcpy(packet.data() + 20, &period, 2);
    std::memcpy(packet.data() + 22, &held, 2);
    std::memcpy(packet.data() + 28, &wanted, 2);
    std::memcpy(packet.data() + 30, &kind, 2);
    std::memcpy(packet.data() + 32, &key, 8);
    return packet;
}

// A composite packet (0x8FFE) of the parts.
inline std::vector<uint8_t> Composite(const std::vector<std::vector<uint8_t>>& parts)
{
    std::vector<uint8_t> packet(18 + 2 * parts.size(), 0);
    const uint16_t type = 0x8FFE;
    std::memcpy(packet.data(), &type, 2);
    const int16_t count = static_cast<int16_t>(parts.size());
    std::memcpy(packet.data() + 16, &count, 2);
    for (size_t i = 0; i < parts.size(); ++i) {
        const int16_t length = static_cast<int16_t>(parts[i].size());
        std::memcpy(packet.data() + 18 + 2 * i, &length, 2);
    }
    for (const auto& part : parts)
        packet.insert(packet.end(), part.begin(), part.end());
    return packet;
}
