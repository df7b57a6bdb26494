#include "datastore/DownloadedFiles.h"
#include "shared/market/InfoFavorites.h"
#include <windows.h>
#include <shellapi.h>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>
#include "shared/market/PacketBytes.h"
#include "datastore/ReceivedDataFiling.h"
#include "datastore/ReceivedTables.h"
#include "datastore/SystemBlockConversion.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/DownloadStamps.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FixedText.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/PathParts.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {

const char kModule[] = "ZqDiskLib";
const char kSource[] = "ZqDiskDownload";
const char kCommentaryFolder[] = "实时解盘";
constexpr int kStampAt = 16;
constexpr int kKeyTextAt = 32;
constexpr int kKeyTextSize = 128;
constexpr int kNamePrefixAt = 160;
constexpr int kNamePrefixSize = 64;
constexpr int kServerPathAt = 224;
constexpr int kServerPathSize = 192;
constexpr int kDataLengthAt = 416;
constexpr int kServerKinds[] = {263, 264, 265, 258, 267, 266};
constexpr int kInfoTextAt = 264;
constexpr int kInfoTextMax = 255;

std::mutex& HandlerLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

void DefaultBlockHandler(const void* packet, int length)
{
    OnSystemBlockFile(packet, length);
}

SystemBlockHandler& BlockHandler()
{
    static auto* handler = new SystemBlockHandler(DefaultBlockHandler);
    return *handler;
}

void ShellOpen(const char* path)
{
    CWnd* main = AfxGetMainWnd();
    HWND owner = main != nullptr && main->GetSafeHwnd() != nullptr ? main->GetSafeHwnd() : ::GetDesktopWindow();
    ::ShellExecuteA(owner, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

DownloadedFileOpener& Opener()
{
    static auto* opener = new DownloadedFileOpener(ShellOpen);
    return *opener;
}

void Refuse(int line, const char* what, const char* text)
{
    CString description;
    description.Format("%s:%s", what, text);
    WriteErrorLog(kModule, kSource, line, description);
}

// The system trims trailing dots and blanks of a path element.
CString SystemTrimmed(const CString& element)
{
    int end = element.GetLength();
    while (end > 0 && (element[end - 1] == '.' || element[end - 1] == ' '))
        --end;
    return element.Left(end);
}

// The elements of a relative server path; false unless every element is a plain name
// (no drive, no leading separator, no "..", no device).
bool SplitRelativePath(const CString& text, std::vector<CString>& elements)
{
    elements.clear();
    int start = 0;
    const int length = text.GetLength();
    for (int i = 0; i <= length; ++i) {
        if (i < length && ::IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < length) {
            ++i;
            continue;
        }
        if (i < length && text[i] != '\\' && text[i] != '/')
            continue;
        const CString element = SystemTrimmed(text.Mid(start, i - start));
        if (element.IsEmpty() || !IsPlainFileName(element))
            return false;
        elements.push_back(element);
        start = i + 1;
    }
    return !elements.empty();
}

CString FullPath(const CString& path)
{
    char full[MAX_PATH * 2] = {};
    const DWORD n = ::GetFullPathNameA(path, sizeof(full), full, nullptr);
    return n == 0 || n >= sizeof(full) ? CString() : CString(full);
}

// Whether path lies inside folder (which ends with a backslash) once both are resolved.
bool StaysInside(const CString& folder, const CString& path)
{
    const CString root = FullPath(folder), target = FullPath(path);
    return !root.IsEmpty() && target.GetLength() > root.GetLength() &&
           target.Left(root.GetLength()).CompareNoCase(root) == 0;
}

bool HasExtension(const CString& name, const char* extension)
{
    const int n = static_cast<int>(std::strlen(extension));
    return name.GetLength() >= n && name.Right(n).CompareNoCase(extension) == 0;
}

CString BaseName(const CString& name)
{
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

struct Destination {
    CString folder;            // ends with a backslash
    std::vector<CString> path; // below the folder; the last element is the file name
    bool open = false;
};

// The 0x0505 destination by name; false when the answer is dropped or not written here.
bool SyncFileDestination(const uint8_t* packet, const std::vector<CString>& elements, Destination& out)
{
    const CString& name = elements.back();
    if (name.CompareNoCase("welcome.htm") == 0)
        return false;
    const int32_t size = ValueAt<int32_t>(packet, kDataLengthAt);
    if (name.CompareNoCase("curfinance.fin") == 0 || name.CompareNoCase("exright.dat") == 0) {
        std::vector<uint8_t> table(packet + kFileAnswerHead, packet + kFileAnswerHead + size);
        InstallReceivedTable(table.data(), size, name);
        return false;
    }
    const bool setting = HasExtension(name, ".cfg") || HasExtension(name, ".htm") || HasExtension(name, ".ini") ||
                         BaseName(name).CompareNoCase("sysblock") == 0 || name.CompareNoCase("hkstatic.dat") == 0;
    out.open = HasExtension(name, ".chm");
    out.folder = GetFolderPath(setting || out.open ? kFolderSetting : kFolderDownloadDataTemp);
    out.path = elements;
    return true;
}

bool InfoFileDestination(uint16_t type, const uint8_t* packet, int length, const CString& name, Destination& out)
{
    out.path = {name};
    if (type == 0x0504) {
        out.folder = GetFolderPath(kFolderInfoData) + "UsrDefInfo\\";
        return CreateFolderPath(out.folder, true) != 0;
    }
    // An answer without a security (an information tree's item) is filed by its key alone.
    StockEntry* stock = FindAnswerStock(packet, length);
    const StockKey zero{};
    if (stock == nullptr && FitsIn(length, 8, sizeof(StockKey)) && std::memcmp(packet + 8, &zero, sizeof zero) != 0)
        return false;
    CString pattern, section, key, ini;
    ReadInfoPath(FixedFieldText(reinterpret_cast<const char*>(packet) + kKeyTextAt, kKeyTextSize), pattern, section,
                 key, ini);
    if (!GetStockInfoFolder(stock != nullptr ? &stock->key : nullptr, pattern, section, key, out.folder))
        return false;
    if (type == 0x0503) {
        const CString named =
            FixedFieldText(reinterpret_cast<const char*>(packet) + kNamePrefixAt, kNamePrefixSize) + "-" + name;
        if (!IsPlainFileName(named)) {
            Refuse(__LINE__, "名称不合法", named);
            return false;
        }
        out.path = {named};
    }
    return true;
}

CString JoinedPath(const Destination& destination)
{
    CString path = destination.folder;
    for (size_t i = 0; i < destination.path.size(); ++i)
        path += (i == 0 ? "" : "\\") + destination.path[i];
    return path;
}

}  // namespace

void SetSystemBlockHandler(SystemBlockHandler handler)
{
    std::lock_guard<std::mutex> guard(HandlerLock());
    BlockHandler() = handler ? std::move(handler) : SystemBlockHandler(DefaultBlockHandler);
}

void SetDownloadedFileOpener(DownloadedFileOpener opener)
{
    Opener() = opener ? std::move(opener) : DownloadedFileOpener(ShellOpen);
}

void FileDownloadedFile(const void* packet, int length)
{
    if (!FitsIn(length, 0, kFileAnswerHead))
        return;
    const auto* bytes = static_cast<const uint8_t*>(packet);
    const int32_t size = ValueAt<int32_t>(bytes, kDataLengthAt);
    if (size < 0 || !FitsIn(length, kFileAnswerHead, static_cast<size_t>(size)))
        return;
    const uint16_t type = ValueAt<uint16_t>(bytes, 0);
    const CString serverPath = FixedFieldText(reinterpret_cast<const char*>(bytes) + kServerPathAt, kServerPathSize);
    std::vector<CString> elements;
    // An information answer's web address is reduced to its file-name part.
    const bool address = type != 0x0505 && (serverPath.Left(7).CompareNoCase("http://") == 0 ||
                                            serverPath.Left(8).CompareNoCase("https://") == 0);
    const CString infoName = address ? SystemTrimmed(PathLastElement(serverPath)) : CString();
    if (address && IsPlainFileName(infoName))
        elements = {infoName};
    else if (!SplitRelativePath(serverPath, elements)) {
        Refuse(__LINE__, "路径不合法", serverPath);
        return;
    }
    Destination destination;
    const bool placed = type == 0x0505 ? SyncFileDestination(bytes, elements, destination)
                                       : InfoFileDestination(type, bytes, length, elements.back(), destination);
    if (!placed || destination.folder.IsEmpty())
        return;
    const CString path = JoinedPath(destination);
    if (!StaysInside(destination.folder, path)) {
        Refuse(__LINE__, "路径不合法", path);
        return;
    }
    const int folderEnd = path.GetLength() - destination.path.back().GetLength();
    if (!CreateFolderPath(path.Left(folderEnd), true) || !WriteFileAside(path, bytes + kFileAnswerHead, size)) {
        WriteErrorLog(kModule, kSource, __LINE__, path);
        return;
    }
    DownloadStamp stamp;
    std::memcpy(stamp.data(), bytes + kStampAt, stamp.size());
    WriteDownloadStamp(path, stamp);
    if (type == 0x0505) {
        SystemBlockHandler handler;
        {
            std::lock_guard<std::mutex> guard(HandlerLock());
            handler = BlockHandler();
        }
        if (handler)
            handler(packet, length);
    }
    // Only the file just written, by its checked path, and only a help file by its final name.
    if (destination.open && HasExtension(SystemTrimmed(destination.path.back()), ".chm"))
        Opener()(path);
}

CString LoadServerSettingItems(int key, CStringArray* list, int* serverKind)
{
    if (serverKind != nullptr)
        *serverKind = -1;
    const CString file = GetFolderPath(kFolderSetting) + "serversetting.ini";
    const auto firstField = [](const char* value) {
        CString text(value);
        const int semicolon = text.Find(';');
        if (semicolon >= 0)
            text = text.Left(semicolon);
        text.TrimLeft();
        text.TrimRight();
        return text;
    };
    if (list != nullptr)
        list->RemoveAll();
    std::vector<char> buffer(32768);
    for (int kind : kServerKinds) {
        CString section;
        section.Format("%s-%d", kCommentaryFolder, kind);
        if (list != nullptr) {
            const DWORD got = ::GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()), file);
            for (const char* p = buffer.data(); p < buffer.data() + got && *p != '\0'; p += std::strlen(p) + 1) {
                const char* eq = std::strchr(p, '=');
                list->Add(firstField(eq != nullptr ? eq + 1 : ""));
            }
            continue;
        }
        CString name;
        name.Format("%d", key);
        const DWORD got = ::GetPrivateProfileStringA(section, name, "", buffer.data(), static_cast<DWORD>(buffer.size()), file);
        if (got > 0) {
            if (serverKind != nullptr)
                *serverKind = kind;
            return firstField(buffer.data());
        }
    }
    return CString();
}

namespace {

// "%sF10资讯路径;实时解盘;<folder>; " cut to the field on a character boundary.
void PutInfoText(uint8_t* index, const CString& folder)
{
    const CString text = CString("%sF10资讯路径;") + kCommentaryFolder + ";" + folder + "; ";
    int end = 0;
    for (int i = 0; i < text.GetLength();) {
        const int step = ::IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.GetLength() ? 2 : 1;
        if (i + step > kInfoTextMax)
            break;
        i += step;
        end = i;
    }
    std::memcpy(index + kInfoTextAt, text.GetString(), static_cast<size_t>(end));
}

bool IsIndexed(const std::vector<uint8_t>& file, const uint8_t* index)
{
    for (size_t at = 0; at + kFavoriteItemSize <= file.size(); at += kFavoriteItemSize)
        if (std::memcmp(file.data() + at + 3, index + 3, 8 + 64) == 0)  // issue, item, title
            return true;
    return false;
}

void LogFileError(int line, const CString& path)
{
    CString description;
    description.Format("File:%s, cause:%d, Oserror:%d", static_cast<const char*>(path), 0,
                       static_cast<int>(::GetLastError()));
    WriteErrorLog(kModule, kSource, line, description);
}

int StoreCommentaryItem(const uint8_t* item, int itemLength, const char* folderName, int serverKind)
{
    if (item == nullptr || !FitsIn(itemLength, 0, kCommentaryItemHead))
        return 0;
    const int textLength = ValueAt<uint16_t>(item, 74);
    if (!FitsIn(itemLength, kCommentaryItemHead, static_cast<size_t>(textLength)))
        return 0;
    const uint8_t* text = item + kCommentaryItemHead;
    CString folder = folderName != nullptr ? folderName : "";
    if (folder.IsEmpty())
        folder = "none";
    if (!IsPlainFileName(folder)) {
        Refuse(__LINE__, "目录不合法", folder);
        return 0;
    }
    const CString favorites = GetFavoritesFolder(kCommentaryFolder);
    const CString itemFolder = favorites + folder + "\\";
    if (favorites.IsEmpty() || !CreateFolderPath(itemFolder, true)) {
        LogFileError(__LINE__, itemFolder);
        return 0;
    }
    const uint16_t kind = ValueAt<uint16_t>(item, 72);
    const int32_t issue = ValueAt<int32_t>(item, 0);
    uint8_t index[kFavoriteItemSize] = {};
    index[1] = static_cast<uint8_t>(kind & 0xFF);
    std::memcpy(index + 3, item, 8);
    PutValue<uint16_t>(index, 254, static_cast<uint16_t>(serverKind));
    PutInfoText(index, folder);
    if (kind == 1) {
        std::memcpy(index + 11, item + 8, 64);
        std::memcpy(index + 75, text, static_cast<size_t>(textLength < 80 ? textLength : 80));
    } else {
        if (item[8] != 0)
            std::memcpy(index + 11, item + 8, 64);
        else
            std::memcpy(index + 11, text, static_cast<size_t>(textLength < 64 ? textLength : 64));
        CString content;
        content.Format("%d%d.cnt", static_cast<int>(issue), static_cast<int>(ValueAt<int32_t>(item, 4)));
        std::memcpy(index + 75, content.GetString(), static_cast<size_t>(content.GetLength() < 79 ? content.GetLength() : 79));
        if (!WriteFileAside(itemFolder + content, text, static_cast<size_t>(textLength))) {
            LogFileError(__LINE__, itemFolder + content);
            return 0;
        }
    }
    const CString indexPath = favorites + folder + ".fav";
    int held = 0;
    std::vector<uint8_t> file = LoadFavoriteFile(&held, indexPath);  // a damaged index starts anew
    if (IsIndexed(file, index))
        return 1;
    if (!file.empty() && ValueAt<int32_t>(file.data(), 3) != issue)
        file.clear();  // a new issue starts a new index
    file.insert(file.end(), index, index + kFavoriteItemSize);
    if (!WriteFileAside(indexPath, file.data(), file.size())) {
        LogFileError(__LINE__, indexPath);
        return 0;
    }
    return 1;
}

}  // namespace

int SaveCommentaryItem(const void* item, int itemLength, const char* folderName, int serverKind)
{
    try {
        return StoreCommentaryItem(static_cast<const uint8_t*>(item), itemLength, folderName, serverKind);
    } catch (const std::bad_alloc&) {
        WriteErrorLog(kModule, kSource, __LINE__, "MemoryException");
    }
    return 0;
}

void FileCommentaryAnswer(const void* packet, int length)
{
    if (!FitsIn(length, 16, 4))
        return;
    const int key = ValueAt<uint16_t>(packet, 16);
    const int count = ValueAt<uint16_t>(packet, 18);
    if (count < 1)
        return;
    // The whole walk must lie in the packet before any item is stored.
    std::vector<std::pair<size_t, int>> items;
    size_t at = 20;
    for (int i = 0; i < count; ++i) {
        if (!FitsIn(length, at, kCommentaryItemHead))
            return;
        const int textLength = ValueAt<uint16_t>(packet, at + 74);
        if (!FitsIn(length, at, static_cast<size_t>(kCommentaryItemHead + textLength)))
            return;
        items.emplace_back(at, kCommentaryItemHead + textLength);
        at += textLength == 0 ? kCommentaryItemHead + 1 : kCommentaryItemHead + textLength;
    }
    int serverKind = -1;
    const CString folder = LoadServerSettingItems(key, nullptr, &serverKind);
    for (const auto& [offset, size] : items)
        SaveCommentaryItem(static_cast<const uint8_t*>(packet) + offset, size, folder, serverKind);
}
