#include "tickdesk/frame/FileAnswers.h"
#include <windows.h>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/IniBuffer.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ZipLibrary.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/InfoDownloads.h"

namespace {

constexpr size_t kNameAt = 224;
constexpr int kNameSize = 192;
constexpr size_t kLengthAt = 416;
constexpr size_t kDataAt = 420;
constexpr size_t kArchiveStampAt = 16;
constexpr size_t kArchiveFolderAt = 28;
constexpr size_t kFinanceCountAt = 16;
constexpr size_t kFinanceFirstAt = 20;
constexpr size_t kFinanceAnswerRecordSize = 168;
constexpr size_t kStreamLengthAt = 16;
constexpr size_t kStreamAt = 20;
constexpr size_t kStockHeadSize = 16;
constexpr size_t kExRightRecordSize = 20;
constexpr size_t kSettingsPathAt = 20;
constexpr int kSettingsPathSize = 256;
constexpr size_t kSettingsLengthAt = 276;
constexpr size_t kSettingsDataAt = 280;
constexpr char kSiteSection[] = "站点公共信息";

bool g_hongKongBusy = false;

void Drop(int line, const char* why)
{
    WriteFrameErrorLog(line, why);
}

// The n bytes at offset 420 (n at 416) when they lie inside the answer; else null.
const uint8_t* AttachedData(const uint8_t* packet, int length, int32_t& size)
{
    size = 0;
    if (packet == nullptr || !FitsIn(length, kLengthAt, 4))
        return nullptr;
    size = ValueAt<int32_t>(packet, kLengthAt);
    if (size < 0 || !FitsIn(length, kDataAt, static_cast<size_t>(size)))
        return nullptr;
    return packet + kDataAt;
}

// The text of a fixed field, cut at its first zero byte or the field's end.
CString FieldText(const uint8_t* packet, size_t offset, int room)
{
    const char* text = reinterpret_cast<const char*>(packet + offset);
    return CString(text, static_cast<int>(strnlen(text, static_cast<size_t>(room))));
}

CString LastComponent(const CString& path)
{
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (IsDBCSLeadByte(c) && i + 1 < path.GetLength()) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/' || c == ':')
            cut = i;
    }
    return path.Mid(cut + 1);
}

// The whole file through Setting\temp.txt; the loader's count decides the stamp.
void SaveWholeTable(const uint8_t* packet, int length, int (*load)(CString), const char* key, int line)
{
    int32_t size = 0;
    const uint8_t* data = AttachedData(packet, length, size);
    if (data == nullptr) {
        Drop(line, "数据文件应答的长度超出收到的字节，已丢弃");
        return;
    }
    const CString path = WriteTextFile(data, size, "");
    if (!path.IsEmpty() && load(path) > 0)
        StampLastUpdated(key);
}

bool IsProgramFileName(const CString& name)
{
    static const char* const kExtensions[] = {".exe", ".dll", ".com", ".bat", ".cmd", ".scr", ".sys",
                                              ".ocx", ".cpl", ".msi", ".vbs", ".js",  ".ps1", ".lnk"};
    const int dot = name.ReverseFind('.');
    if (dot < 0)
        return false;
    const CString extension = name.Mid(dot);
    for (const char* one : kExtensions)
        if (extension.CompareNoCase(one) == 0)
            return true;
    return false;
}

// The local settings file an answer names: a file of the Setting folder (given as a plain
// name, "Setting\name" or the folder's full path), never a program file; empty otherwise.
CString SettingsFileOf(const CString& text)
{
    CString given = text;
    given.Trim();
    const CString setting = GetFolderPath(kFolderSetting);
    const CString name = LastComponent(given);
    const CString folder = given.Left(given.GetLength() - name.GetLength());
    const bool inSetting = folder.IsEmpty() || folder.CompareNoCase("Setting\\") == 0 ||
                           folder.CompareNoCase(".\\Setting\\") == 0 || folder.CompareNoCase(setting) == 0;
    if (!inSetting || !IsPlainFileName(name) || IsProgramFileName(name))
        return CString();
    return setting + name;
}

}  // namespace

CString AnswerFileInFolder(const CString& folder, const char* name, int nRoom)
{
    if (name == nullptr)
        return CString();
    CString plain(name, static_cast<int>(strnlen(name, static_cast<size_t>(nRoom))));
    plain.Trim(' ');
    if (!IsPlainFileName(plain))
        return CString();
    return folder + plain;
}

void StampLastUpdated(const char* lpszKey)
{
    const MarketInfo* market = FindMarketInfo(0x1100);
    CWinApp* app = AfxGetApp();
    if (market == nullptr || market->block.tradingDate == 0 || app == nullptr)
        return;
    app->WriteProfileInt("LastUpdated", lpszKey, static_cast<int>(market->block.tradingDate));
}

void SaveHongKongStatics(const uint8_t* pPacket, int nLength)
{
    if (pPacket == nullptr || !FitsIn(nLength, kNameAt, kNameSize))
        return;
    if (LastComponent(FieldText(pPacket, kNameAt, kNameSize)).CompareNoCase("hkstatic.dat") != 0)
        return;
    int32_t size = 0;
    const uint8_t* data = AttachedData(pPacket, nLength, size);
    if (data == nullptr) {
        Drop(__LINE__, "港股静态文件应答的长度超出收到的字节，已丢弃");
        return;
    }
    if (g_hongKongBusy)
        return;
    g_hongKongBusy = true;
    WriteFileAside(GetFolderPath(kFolderSetting) + "hkstatic.dat", data, static_cast<size_t>(size));
    g_hongKongBusy = false;
}

void SaveWholeFinanceFile(const uint8_t* pPacket, int nLength)
{
    SaveWholeTable(pPacket, nLength, LoadFinanceFile, "curfinance.fin", __LINE__);
}

void SaveWholeExRightFile(const uint8_t* pPacket, int nLength)
{
    SaveWholeTable(pPacket, nLength, LoadExRightFile, "exright.dat", __LINE__);
}

void ApplyFinanceRecords(const uint8_t* pPacket, int nLength)
{
    if (pPacket == nullptr || !FitsIn(nLength, kFinanceCountAt, 2))
        return;
    const int count = ValueAt<int16_t>(pPacket, kFinanceCountAt);
    if (!RecordsFit(nLength, kFinanceFirstAt, count < 0 ? 0 : count, kFinanceAnswerRecordSize)) {
        Drop(__LINE__, "财务数据应答的记录超出收到的字节，已丢弃");
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t* at = pPacket + kFinanceFirstAt + static_cast<size_t>(i) * kFinanceAnswerRecordSize;
        StockKey key;
        std::memcpy(&key, at, sizeof(key));
        FinanceRecord record{};
        record.loaded = ValueAt<int32_t>(at, 8);
        std::memcpy(record.items, at + 12, sizeof(record.items));
        if (!UpdateFinanceRecord(&key, record) && HasFinanceMap())
            InsertFinanceRecord(key.GetCode(), record);  // a code already present keeps its record
    }
    StampLastUpdated("curfinance.fin");
    LoadFinanceFile(GetFinanceFilePath());
}

void ApplyExRightRecords(const uint8_t* pPacket, int nLength)
{
    if (pPacket == nullptr || !FitsIn(nLength, kStreamLengthAt, 4))
        return;
    const int32_t claimed = ValueAt<int32_t>(pPacket, kStreamLengthAt);
    if (claimed < 0 || !FitsIn(nLength, kStreamAt, static_cast<size_t>(claimed))) {
        Drop(__LINE__, "除权数据应答的长度超出收到的字节，已丢弃");
        return;
    }
    // Every read stays inside the stream, which lies inside the packet.
    const uint8_t* stream = pPacket + kStreamAt;
    const size_t end = static_cast<size_t>(claimed);
    size_t at = 0;
    auto wordAt = [&](size_t offset, int32_t& word) {
        if (offset + 4 > end)
            return false;
        word = ValueAt<int32_t>(stream, offset);
        return true;
    };
    int32_t word = 0;
    bool more = wordAt(at, word) && word != -1;
    while (more) {
        if (at + kStockHeadSize > end)
            break;
        StockKey key;
        std::memcpy(&key, stream + at, sizeof(key));
        ExRightList* list = FindExRightList(&key);
        at += kStockHeadSize;
        while (wordAt(at, word) && word != -1) {
            if (at + kExRightRecordSize > end) {
                at = end;
                break;
            }
            ExRightItem item{};
            item.kind = kExRightKind;
            item.date = ValueAt<int32_t>(stream, at);
            item.bonusShares = ValueAt<float>(stream, at + 4);
            item.rightsShares = ValueAt<float>(stream, at + 8);
            item.rightsPrice = ValueAt<float>(stream, at + 12);
            item.dividend = ValueAt<float>(stream, at + 16);
            item.ComputeTerms();
            if (list != nullptr)
                list->push_back(item);
            at += kExRightRecordSize;
        }
        if (at + 4 > end)
            break;
        at += 4;  // the group's -1
        more = wordAt(at, word) && word != -1;
    }
    StampLastUpdated("exright.dat");
    LoadExRightFile(GetExRightFilePath());
}

void InstallSystemBlockArchive(const uint8_t* pPacket, int nLength)
{
    int32_t size = 0;
    const uint8_t* data = AttachedData(pPacket, nLength, size);
    if (data == nullptr) {
        Drop(__LINE__, "系统板块应答的长度超出收到的字节，已丢弃");
        return;
    }
    const CString archive = WriteTextFile(data, size, "sysblock");
    if (archive.IsEmpty() || UnzipArchive(archive, GetFolderPath(kFolderBlock)) == 0)
        return;
    GetPublicData()->LoadSystemBlockNames();
    StampLastUpdated("sysblock");
}

void InstallFolderArchive(const uint8_t* pPacket, int nLength)
{
    int32_t size = 0;
    const uint8_t* data = AttachedData(pPacket, nLength, size);
    if (data == nullptr || !FitsIn(nLength, kNameAt, kNameSize)) {
        Drop(__LINE__, "目录压缩包应答的长度超出收到的字节，已丢弃");
        return;
    }
    const int32_t folder = ValueAt<int32_t>(pPacket, kArchiveFolderAt);
    if (folder < kFolderBlock || folder > kFolderData || folder == kFileUserDefineIndex) {
        Drop(__LINE__, "目录压缩包应答的目录编号未知，已丢弃");
        return;
    }
    CString name = FieldText(pPacket, kNameAt, kNameSize);
    name.Trim(' ');
    if (!IsPlainFileName(name)) {
        Drop(__LINE__, "目录压缩包应答的文件名不是单个文件名，已丢弃");
        return;
    }
    const CString archive = WriteTextFile(data, size, name);
    if (archive.IsEmpty() || UnzipArchive(archive, GetFolderPath(folder)) == 0)
        return;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt("LastUpdated", name, ValueAt<int32_t>(pPacket, kArchiveStampAt));
}

void MergeIniSection(const char* lpszSection, const CString& path, const char* text, int nLength)
{
    CStringArray keys;
    ReadIniBuffer(lpszSection, nullptr, nullptr, &keys, text, nLength);
    for (int i = 0; i < keys.GetSize(); ++i) {
        CString value;
        ReadIniBuffer(lpszSection, keys[i], &value, nullptr, text, nLength);
        ::WritePrivateProfileStringA(lpszSection, keys[i], value, path);
    }
}

void MergeSiteSettings(const uint8_t* pPacket, int nLength)
{
    if (pPacket == nullptr || !FitsIn(nLength, kSettingsLengthAt, 4))
        return;
    const int32_t size = ValueAt<int32_t>(pPacket, kSettingsLengthAt);
    if (size < 0 || !FitsIn(nLength, kSettingsDataAt, static_cast<size_t>(size))) {
        Drop(__LINE__, "站点配置应答的长度超出收到的字节，已丢弃");
        return;
    }
    const CString path = SettingsFileOf(FieldText(pPacket, kSettingsPathAt, kSettingsPathSize));
    if (path.IsEmpty()) {
        Drop(__LINE__, "站点配置应答的文件不在配置目录中，已丢弃");
        return;
    }
    const char* text = reinterpret_cast<const char*>(pPacket + kSettingsDataAt);
    CString version;
    CString forced;
    ReadIniBuffer(kSiteSection, "当前版本号", &version, nullptr, text, size);
    ReadIniBuffer(kSiteSection, "强制使用服务器配置", &forced, nullptr, text, size);
    if (!forced.IsEmpty() && std::atoi(forced) != 0) {
        const CString backup = path + "Bak";
        if (!::MoveFileA(path, backup))
            return;  // no local file, or the backup name is taken: nothing written
        if (!WriteFileAside(path, text, static_cast<size_t>(size)))
            ::MoveFileA(backup, path);
        return;
    }
    ::WritePrivateProfileStringA(kSiteSection, "当前版本号", version, path);
    CStringArray received;
    ReadIniBuffer(nullptr, nullptr, nullptr, &received, text, size);
    std::vector<bool> merged(static_cast<size_t>(received.GetSize()), false);
    char names[32768] = {};
    const DWORD got = ::GetPrivateProfileSectionNamesA(names, sizeof(names), path);
    for (const char* local = names; local < names + got && *local != 0; local += std::strlen(local) + 1) {
        if (CString(local).CompareNoCase(kSiteSection) == 0)
            continue;
        for (int i = 0; i < received.GetSize(); ++i)
            if (!merged[static_cast<size_t>(i)] && received[i].CompareNoCase(local) == 0) {
                MergeIniSection(received[i], path, text, size);
                merged[static_cast<size_t>(i)] = true;
            }
    }
    for (int i = 0; i < received.GetSize(); ++i)
        if (!merged[static_cast<size_t>(i)])
            MergeIniSection(received[i], path, text, size);
}
