/*
 * Moves one market's downloaded data files from a source folder to a target folder after checking
 * that the set is complete. InstallServerFiles drives it: CheckServerFiles tests presence and
 * sizes, WriteTickPlaceholder supplies a tick file when ticks were not downloaded, and the files
 * are then copied one by one. Sources are deleted only after the required copies have succeeded,
 * so a failed run leaves them for another try. Both folders use the names that ServerFileName
 * builds.
 */
#include "tickdesk/settings/ServerDataFiles.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketTypeName.h"
#include "tickdesk/reports/ServerEdition.h"

namespace {

// Indexed by kind, so the order must follow the kServer constants; the texts become part of the
// file names on disk.
constexpr const char* kKindNames[kServerFileKinds] = {"real", "tick", "trend", "stockinfo", "bourseinfo",
                                                      "initinfo", "other", "cdp", "broker"};
// The files a complete set must have (tick only when ticks were downloaded).
constexpr int kRequiredKinds[] = {kServerReal, kServerBourseInfo, kServerTrend, kServerStockInfo, kServerInitInfo,
                                  kServerOther};

bool FileExists(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Zero is tested separately because 0 % record is 0: with 50-byte records 100 passes, while 0 and
// 75 fail.
bool NonZeroMultiple(uint64_t size, uint64_t record) { return size != 0 && size % record == 0; }

CString FileNamePart(const CString& path)
{
    const int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

// Copies through a file beside the target, so a failed copy leaves the old target whole.
bool CopyAside(const CString& from, const CString& to)
{
    HANDLE source = ::CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
    if (source == INVALID_HANDLE_VALUE)
        return false;
    FileWriteAside target(to);
    bool ok = target.IsOpen();
    std::vector<char> buffer(1 << 16);
    while (ok) {
        DWORD read = 0;
        if (!::ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        ok = target.Write(buffer.data(), read);
    }
    ::CloseHandle(source);
    return ok && target.Commit();
}

void Tell(const std::function<void(const CString&)>& sink, const CString& text)
{
    if (sink)
        sink(text);
}

}  // namespace

const char* ServerFileKindName(int kind) { return kind >= 0 && kind < kServerFileKinds ? kKindNames[kind] : ""; }

CString ServerFileName(const CString& folder, MarketType market, int kind)
{
    CString name;
    // The folder is joined without a separator and must end in a backslash; the market goes in as
    // lower-case hex, so word 0x1A00 ends the name in ".1a00".
    name.Format("%s%s-%s.%hx", folder.GetString(), GetMarketTypeName(market).GetString(), ServerFileKindName(kind),
                static_cast<unsigned short>(market));
    return name;
}

// A null path, a missing file, a directory and an empty file all give 0, so the size checks in
// CheckServerFiles reject them alike.
uint64_t GetFileSize64(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path == nullptr || !::GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

uint32_t GetFileSize32(const char* path)
{
    return static_cast<uint32_t>(std::min<uint64_t>(GetFileSize64(path), 0xFFFFFFFFull));
}

// The outputs are filled once the required files exist, even if a size check then fails. names
// gets every kind, present or not, and tickName is appended to, so pass it empty.
bool CheckServerFiles(const CString& folder, MarketType market, bool withTicks, std::vector<CString>* names,
                      uint64_t* realSize, CString* tickName)
{
    CString files[kServerFileKinds];
    for (int kind = 0; kind < kServerFileKinds; ++kind)
        files[kind] = ServerFileName(folder, market, kind);
    for (int kind : kRequiredKinds)
        if (!FileExists(files[kind]))
            return false;
    if (withTicks && !FileExists(files[kServerTick]))
        return false;
    if (tickName != nullptr)
        *tickName += files[kServerTick];
    if (names != nullptr)
        for (const CString& file : files)
            names->push_back(FileNamePart(file));
    const uint64_t real = GetFileSize64(files[kServerReal]);
    if (realSize != nullptr)
        *realSize = real;
    // The bourseinfo file needs only to exist and the trend file only to be non-empty; the other
    // four required files must hold whole records.
    return GetFileSize64(files[kServerTrend]) != 0 && NonZeroMultiple(real, kServerRealRecord) &&
           NonZeroMultiple(GetFileSize64(files[kServerStockInfo]), kServerStockInfoRecord) &&
           NonZeroMultiple(GetFileSize64(files[kServerInitInfo]), kServerInitInfoRecord) &&
           NonZeroMultiple(GetFileSize64(files[kServerOther]), kServerOtherRecord);
}

bool WriteTickPlaceholder(uint64_t realSize, const CString& tickName)
{
    const uint64_t records = realSize / kServerRealRecord;
    // Dividing the limit, rather than multiplying records by the record size, keeps the comparison
    // free of overflow.
    if (records == 0 || records > kMaxTickPlaceholder / kServerTickRecord)
        return false;
    std::vector<uint8_t> record(kServerTickRecord, 0);
    const int32_t none = -1;
    // Each placeholder record is zero except for bytes 4 to 7, which hold -1; one is written per
    // real record.
    std::memcpy(record.data() + 4, &none, sizeof none);
    FileWriteAside file(tickName);
    for (uint64_t i = 0; i < records && file.IsOpen(); ++i)
        if (!file.Write(record.data(), record.size()))
            return false;
    return file.Commit();
}

int InstallServerFiles(const CString& sourceFolder, const CString& targetFolder, MarketType market, bool withTicks,
                       const ServerFileStatus& status)
{
    if (!IsServerEdition())
        return 0;
    uint64_t realSize = 0;
    CString tickName;
    bool complete = CheckServerFiles(sourceFolder, market, withTicks, nullptr, &realSize, &tickName);
    // tickName lies in the source folder, so the placeholder is copied and deleted below like a
    // downloaded tick file.
    if (complete && !withTicks)
        complete = WriteTickPlaceholder(realSize, tickName);  // too large a placeholder: incomplete
    if (!complete) {
        CString text;
        text.Format("[%s] 文件下载不完整，需要重新下载...", GetMarketTypeName(market).GetString());
        Tell(status.line, text);
        Tell(status.message, text);
        return 0;
    }
    Tell(status.line, "复制文件...");
    bool copied[kServerFileKinds] = {};
    for (int kind = 0; kind < kServerFileKinds; ++kind) {
        const CString from = ServerFileName(sourceFolder, market, kind);
        // A missing optional kind just stays false, and a failure does not stop the remaining
        // copies.
        copied[kind] = FileExists(from) && CopyAside(from, ServerFileName(targetFolder, market, kind));
    }
    // Every required file, and the tick file whichever way it came, must be in place.
    bool allRequired = copied[kServerTick];
    for (int kind : kRequiredKinds)
        allRequired = allRequired && copied[kind];
    if (!allRequired) {
        Tell(status.line, "文件复制错误，请手工复制！");
        Tell(status.message, "文件复制错误，请手工复制！");
        return 0;
    }
    // An optional file that failed to copy keeps its source, since deletion follows copied[].
    for (int kind = 0; kind < kServerFileKinds; ++kind)
        if (copied[kind])
            ::DeleteFileA(ServerFileName(sourceFolder, market, kind));
    return 1;
}
