#include "tickdesk/frame/SyncRequests.h"
#include <windows.h>
#include <cstring>
#include "platform/classlib/WinApp.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr int kInfoBlockSize = 285;
constexpr int kStampInBlock = 20;

struct ArchiveFolder {
    int32_t folderId;
    const char* name;
};
constexpr ArchiveFolder kArchives[] = {
    {kFolderBlockArchive, "selfBlock.zip"},
    {kFolderSetting, "_selfSetting.zip"},
    {kFolderSelfDir, "_selfSelfDir.zip"},
    {kFolderFace, "_selfFace.zip"},
    {kFolderSplitDir, "_selfSplitDir.zip"},
    {kFolderSplitRestoreDir, "_selfSplitRestoreDir.zip"},
    {kFolderSplitSetting, "_selfSplitSetting.zip"},
    {kFolderExternDll, "_selfExternDll.zip"},
    {kFolderSplitStockPoolDir, "_selfSplitStockPoolDir.zip"},
};

constexpr int kMainServerKinds[] = {258, 264, 267, 265, 263, 266};


bool FileExists(const CString& path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

CString WithSeparator(const CString& folder)
{
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] == '\\' || folder[folder.GetLength() - 1] == '/')
        return folder;
    return folder + "\\";
}

bool EndsWithDll(const CString& name)
{
    if (name.GetLength() < 4)
        return false;
    CString tail = name.Right(4);
    tail.MakeLower();
    return tail == ".dll";
}

// Library names come from formula files: a name with a path part is not looked up.
bool IsPlainName(const CString& name)
{
    return name.Find('\\') < 0 && name.Find('/') < 0 && name.Find(':') < 0 && name != "." && name != "..";
}

}  // namespace

bool IsMainServer(int serverKind, int16_t position)
{
    SiteCommonInfo record = {};
    CommSiteSettings settings;
    const CString commIni = CommDataManager::CommIniPath();
    if (!FileExists(commIni) || !settings.ReadSiteCommonInfo(&record, commIni))
        return true;
    uint8_t sum8 = 0;
    for (uint8_t choice : record.mainLogin)
        sum8 = static_cast<uint8_t>(sum8 + choice);
    SecureZeroMemory(&record, sizeof record);
    const int sum = static_cast<int8_t>(sum8);
    if (position != kAnyPosition)
        return position == sum;
    return sum >= 1 && sum <= 6 && kMainServerKinds[sum - 1] == serverKind;
}

uint8_t* BuildArchiveSyncRequest(uint16_t type, uint8_t sequence, const char* archiveName, const CString& folder,
                                 int32_t folderId, int* length)
{
    auto* packet = new uint8_t[kArchiveSyncLength]();
    WriteU16(packet, type);
    packet[2] = sequence;
    WriteU16(packet + 16, 33);
    const char* name = archiveName != nullptr ? archiveName : "";
    uint32_t time = 0;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && name[0] != '\0')
        time = app->GetProfileInt("LastUpdated", name, 0);
    if (!FileExists(WithSeparator(folder) + name))
        time = 0;
    WriteU32(packet + 20, time);
    std::strncpy(reinterpret_cast<char*>(packet + 24), name, 256);
    WriteU32(packet + 280, static_cast<uint32_t>(folderId));
    if (length != nullptr)
        *length = kArchiveSyncLength;
    return packet;
}

void BuildArchiveSyncRequests(uint8_t sequence, std::vector<uint8_t*>& requests, std::vector<uint16_t>& lengths,
                              int serverKind)
{
    const CString setting = GetFolderPath(kFolderSetting);
    for (const ArchiveFolder& archive : kArchives) {
        int length = 0;
        uint8_t* packet =
            BuildArchiveSyncRequest(kArchiveSyncType, sequence, archive.name, setting, archive.folderId, &length);
        if (packet == nullptr || length <= 0) {
            delete[] packet;
            continue;
        }
        SetPacketChannel(packet, static_cast<uint32_t>(length), serverKind);
        requests.push_back(packet);
        lengths.push_back(static_cast<uint16_t>(length));
    }
}

uint32_t ReadExternLibraryStamp(const char* libraryName)
{
    const CString name = libraryName != nullptr ? libraryName : "";
    if (!EndsWithDll(name) || !IsPlainName(name))
        return 0;
    const CString path = WithSeparator(GetFolderPath(kFolderExternDll)) + name;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    uint32_t stamp = 0;
    LARGE_INTEGER size = {};
    int32_t offset = 0;
    DWORD got = 0;
    if (::GetFileSizeEx(file, &size) && ::ReadFile(file, &offset, sizeof offset, &got, nullptr) && got == 4 &&
        offset > 0 && offset <= size.QuadPart) {
        uint8_t block[kInfoBlockSize] = {};
        LARGE_INTEGER at = {};
        at.QuadPart = 4LL + offset;
        if (::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ::ReadFile(file, block, sizeof block, &got, nullptr) &&
            got == sizeof block)
            std::memcpy(&stamp, block + kStampInBlock, sizeof stamp);
    }
    ::CloseHandle(file);
    return stamp;
}

uint8_t* BuildExternLibraryRequest(const char* libraryName, uint16_t code, uint32_t requester, int* length)
{
    if (libraryName == nullptr || libraryName[0] == '\0')
        return nullptr;
    auto* packet = new uint8_t[kExternLibraryLength]();
    WriteU16(packet, kExternLibraryType);
    WriteU32(packet + 4, requester);
    WriteU16(packet + 16, 272);
    WriteU16(packet + 20, code);
    WriteU32(packet + 24, ReadExternLibraryStamp(libraryName));
    std::strncpy(reinterpret_cast<char*>(packet + 36), libraryName, 255);
    if (length != nullptr)
        *length = kExternLibraryLength;
    return packet;
}

void BuildExternLibraryRequests(const std::vector<CString>& libraries, std::vector<uint8_t*>& requests,
                                std::vector<uint16_t>& lengths, int serverKind, uint16_t code, uint32_t requester)
{
    for (const CString& entry : libraries) {
        const int colon = entry.Find(':');
        const CString name = colon >= 0 ? entry.Left(colon) : entry;
        int length = 0;
        uint8_t* packet = BuildExternLibraryRequest(name, code, requester, &length);
        if (packet == nullptr)
            continue;
        SetPacketChannel(packet, static_cast<uint32_t>(length), serverKind);
        requests.push_back(packet);
        lengths.push_back(static_cast<uint16_t>(length));
    }
}

std::vector<CString>& ExternLibraryList()
{
    static auto* list = new std::vector<CString>;
    return *list;
}
