// Answers from stored answer files: the ranking ("81") files, per-stock financial data, the
// mass-trade lists and the user's information texts.
#include <cstring>
#include <vector>
#include "datastore/AnswerHeader.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "datastore/MassDataFile.h"
#include "datastore/PacketBytes.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/PlainFileName.h"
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

// The file name part of a path, made a plain name of the folder; empty when it cannot be.
std::string ValidFileName(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    MakeValidFileName(name.data(), '-');
    return IsPlainFileName(name.c_str()) ? name : std::string();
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

void LocalDataSource::AnswerInformation(const void* packet, int length)
{
    const uint16_t type = PacketType(packet);
    const int count = PacketCount(packet);
    if ((count > 0 && count < 50) || (count < 0 && -count < 400) || length < kInfoRequestSize)
        return;
    // The stock's own information folders depend on the information sources of the
    // information pages; the user's folder is the store's.
    if (type != 0x0504)
        return;
    const CString folder = GetInfoDataFolder() + "UsrDefInfo\\";
    if (GetInfoDataFolder().IsEmpty() || !CreateFolderPath(folder, true))
        return;
    const std::string name = ValidFileName(FixedField(packet, kInfoPathAt, kInfoPathSize));
    if (name.empty())
        return;
    std::vector<uint8_t> data;
    if (!ReadStoredFile(folder + name.c_str(), data) || data.empty())
        return;
    std::vector<uint8_t> answer(kInfoRequestSize + data.size() + 1, 0);
    CopyAnswerHeader(answer.data(), packet);
    std::memcpy(answer.data() + 32, static_cast<const uint8_t*>(packet) + kInfoTextAt, kInfoTextSize);
    std::memcpy(answer.data() + 160, static_cast<const uint8_t*>(packet) + kInfoNameAt, kInfoNameSize);
    PutValue<int32_t>(answer.data(), 416, static_cast<int32_t>(data.size()));
    std::memcpy(answer.data() + kInfoRequestSize, data.data(), data.size());
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}
