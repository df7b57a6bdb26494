// Answers from stored answer files: the ranking ("81") files, per-stock financial data, the
// mass-trade lists and the user's information texts.
#include <cstring>
#include <vector>
#include "datastore/AnswerHeader.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "datastore/MassDataFile.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/RunLog.h"

namespace {

const char kModule[] = "ZqDiskLib";
const char kSource[] = "ZqDisk";
constexpr int kFinanceRecordSize = 160;
constexpr int kInfoRequestSize = 420;
constexpr size_t kInfoTextAt = 36, kInfoTextSize = 128, kInfoNameAt = 164, kInfoNameSize = 64;
constexpr size_t kInfoPathAt = 228, kInfoPathSize = 192;
// Stored files past this are not answers of ours.
constexpr uint64_t kMaxStoredFileSize = 64u << 20;

void LogStoredFile(int line, const char* format, const CString& path)
{
    CString text;
    text.Format(format, static_cast<const char*>(path));
    WriteErrorLog(kModule, kSource, line, text);
}

// The whole file when it exists and is not too large for an answer.
bool ReadStoredFile(const CString& path, std::vector<uint8_t>& bytes)
{
    const uint64_t size = GetLocalFileSize(path);
    return size <= kMaxStoredFileSize && ReadWholeFile(path, bytes);
}

// A fixed text field of a request as a string (cut at its first zero byte).
std::string FixedField(const void* packet, size_t at, size_t size)
{
    const char* text = static_cast<const char*>(packet) + at;
    return std::string(text, strnlen(text, size));
}

// The text with its invalid characters replaced; empty when it is still no plain name.
std::string PlainName(std::string name)
{
    MakeValidFileName(name.data(), '-');
    return IsPlainFileName(name.c_str()) ? name : std::string();
}

std::string LastPart(const std::string& path)
{
    return path.substr(path.find_last_of("\\/") + 1);  // npos + 1: the whole path
}

// The file name part of a path, made a plain name of the folder; empty when it cannot be.
std::string ValidFileName(const std::string& path)
{
    return PlainName(LastPart(path));
}

}  // namespace

void LocalDataSource::AnswerRankingFile(const void* packet, int length)
{
    const int count = PacketCount(packet);
    if ((count < 0 && -count < 8) || !FitsIn(length, 20, 8) || ValueAt<int16_t>(packet, 22) <= 0 ||
        ValueAt<int16_t>(packet, 24) == 0)
        return;
    CString path;
    path.Format("%s%d",
                static_cast<const char*>(CMassDataFile().GetMassDataFilePath(ValueAt<MarketType>(packet, 20),
                                                                             kMassRankingKind)),
                static_cast<int>(ValueAt<int16_t>(packet, 26)));
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        LogStoredFile(__LINE__, "打开81文件:%s失败", path);
        return;
    }
    const uint64_t size = GetLocalFileSize(path);
    if (size == 0) {
        LogStoredFile(__LINE__, "81文件长度<=于0:%s失败", path);
        return;
    }
    // The head covers the first 16 bytes, so a file needs more than those.
    if (size % 16 != 8 || size < kAnswerHeaderSize + 8 || size > kMaxStoredFileSize) {
        LogStoredFile(__LINE__, "81文件长度不合法:%s失败", path);
        return;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() != size) {
        LogStoredFile(__LINE__, "读入81文件:%s失败", path);
        return;
    }
    CopyAnswerHeader(bytes.data(), packet);
    PostAnswer(bytes.data(), static_cast<int>(bytes.size()));
}

void LocalDataSource::AnswerFinanceData(const void* packet, int length)
{
    if (PacketType(packet) != 0x0802 || !FitsIn(length, 8, sizeof(StockKey)))
        return;
    const StockKey key = ValueAt<StockKey>(packet, 8);
    CString path;
    GetLocalDataFileName(path, &key, kDataFinance, 0, "", nullptr);
    std::vector<uint8_t> records;
    if (!ReadStoredFile(path, records))
        return;
    const int16_t n = static_cast<int16_t>(records.size() / kFinanceRecordSize);
    if (n <= 0)
        return;
    std::vector<uint8_t> answer(static_cast<size_t>(n) * kFinanceRecordSize + 20, 0);
    CopyAnswerHeader(answer.data(), packet);
    PutValue<int16_t>(answer.data(), 16, n);
    std::memcpy(answer.data() + 20, records.data(), answer.size() - 20);
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

void LocalDataSource::AnswerMassTrades(const void* packet, int length)
{
    if (PacketType(packet) != 0x0901 || !RequestHasData(packet, 138, 0x0901) || !FitsIn(length, 152, 4))
        return;
    const int32_t markets = ValueAt<int32_t>(packet, 152);
    if (markets < 0 || !RecordsFit(length, 156, markets, sizeof(MarketType)))
        return;
    std::vector<uint8_t> records;
    for (int32_t i = 0; i < markets; ++i) {
        std::vector<uint8_t> one;
        if (CMassDataFile().ReadMassRecords(one, ValueAt<MarketType>(packet, 156 + 2 * static_cast<size_t>(i))))
            records.insert(records.end(), one.begin(), one.end() - one.size() % kMassRecordSize);
    }
    const size_t r = records.size() / kMassRecordSize;
    if (r == 0 || records.size() > kMaxStoredFileSize)
        return;
    std::vector<uint8_t> answer(148 + records.size(), 0);
    CopyAnswerHeader(answer.data(), packet);
    std::memcpy(answer.data() + 16, static_cast<const uint8_t*>(packet) + 24, 128);
    PutValue<int32_t>(answer.data(), 144, static_cast<int32_t>(r));
    std::memcpy(answer.data() + 148, records.data(), records.size());
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

namespace {

struct InfoFile {
    CString path;
    bool whole = true;  // else the request's range
};

// The file an information request names, by type; false when there is none.
bool FindInfoFile(const void* packet, uint16_t type, std::vector<InfoFile>& tries)
{
    const std::string text = FixedField(packet, kInfoTextAt, kInfoTextSize);
    const std::string fileName = ValidFileName(FixedField(packet, kInfoPathAt, kInfoPathSize));
    if (fileName.empty())
        return false;
    if (type == 0x0504) {
        const CString folder = GetFolderPath(kFolderInfoData) + "UsrDefInfo\\";
        if (!CreateFolderPath(folder, true))
            return false;
        tries.push_back({folder + fileName.c_str(), true});
        return true;
    }
    CString pattern, section, key, ini;
    ReadInfoPath(text.c_str(), pattern, section, key, ini);
    if (type != 0x0503 && pattern == "%s报表资讯路径")
        return false;
    const StockKey stock = ValueAt<StockKey>(packet, 8);
    CString folder;
    if (!GetStockInfoFolder(&stock, pattern, section, key, folder))
        return false;
    if (type == 0x0503) {
        // The server's name and the file name join into one name of the folder.
        const std::string joined =
            PlainName(FixedField(packet, kInfoNameAt, kInfoNameSize) + "-" +
                      LastPart(FixedField(packet, kInfoPathAt, kInfoPathSize)));
        if (!joined.empty())
            tries.push_back({folder + joined.c_str(), true});
        tries.push_back({folder + fileName.c_str(), false});
    } else {
        tries.push_back({folder + fileName.c_str(), true});
    }
    return true;
}

}  // namespace

void LocalDataSource::AnswerInformation(const void* packet, int length)
{
    const uint16_t type = PacketType(packet);
    const int count = PacketCount(packet);
    if ((count > 0 && count < 50) || (count < 0 && -count < 400) || length < kInfoRequestSize || type < 0x0501 ||
        type > 0x0504)
        return;
    std::vector<InfoFile> tries;
    if (!FindInfoFile(packet, type, tries))
        return;
    std::vector<uint8_t> file;
    const InfoFile* found = nullptr;
    for (const InfoFile& candidate : tries) {
        if (GetFileAttributesA(candidate.path) != INVALID_FILE_ATTRIBUTES && ReadStoredFile(candidate.path, file)) {
            found = &candidate;
            break;
        }
    }
    if (found == nullptr)
        return;
    // The asked range: a start before 0 or past the end reads from 0; a length below 1 or
    // past the end takes the rest of the file.
    const int64_t size = static_cast<int64_t>(file.size());
    const int64_t asked = found->whole ? 0 : ValueAt<int32_t>(packet, 24);
    int64_t count64 = found->whole ? size : static_cast<int64_t>(ValueAt<int32_t>(packet, 28)) - asked;
    const int64_t start = asked < 0 || asked > size ? 0 : asked;
    if (count64 < 1 || start + count64 > size)
        count64 = size - start;
    if (count64 < 1)
        return;
    const size_t n = static_cast<size_t>(count64);
    std::vector<uint8_t> answer(kInfoRequestSize + n + 1, 0);
    CopyAnswerHeader(answer.data(), packet);
    std::memcpy(answer.data() + 32, static_cast<const uint8_t*>(packet) + kInfoTextAt, kInfoTextSize);
    std::memcpy(answer.data() + 160, static_cast<const uint8_t*>(packet) + kInfoNameAt, kInfoNameSize);
    // The path too: the receiver files the answer by it.
    std::memcpy(answer.data() + 224, static_cast<const uint8_t*>(packet) + kInfoPathAt, kInfoPathSize);
    PutValue<int32_t>(answer.data(), 416, static_cast<int32_t>(n));
    std::memcpy(answer.data() + kInfoRequestSize, file.data() + start, n);
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}
