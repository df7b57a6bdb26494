/*
 * Builds download jobs for the information service and submits them. Each Add function encodes the
 * whole request packet as letters and appends it as a form field, keyed by a stock code, a name
 * from the packet or a fixed title; AddInfoRequestFields picks the function from the packet's type
 * word. SubmitDownloadJob fills in the address and folders and passes the job to one shared
 * library object, loaded and initialised on first use.
 */
#include "tickdesk/frame/InfoDownloads.h"
#include <cstring>
#include "datastore/MarkedLetterText.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/DownloadLibrary.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockKey.h"
#include "tickdesk/frame/ZqChildFrame.h"

// Filled by GetDownloadLibrary, which is why BuildInfoServiceUrl calls that function before it
// looks the site up.
char InfoSiteName[128] = {};
char InfoSiteGroup[64] = {};

namespace {

constexpr char kLoopback[] = "http://127.0.0.1";
constexpr int kNameBytes = 16;
constexpr int kRequestNameAt = 16;
constexpr int kInfoRequestNameAt = 23;

// Holds the one library object. Once it has been reset, the next GetDownloadLibrary loads and
// initialises a new one.
std::unique_ptr<DownloadLibrary>& Binder()
{
    static std::unique_ptr<DownloadLibrary> binder;
    return binder;
}

// Reads at most 16 bytes and stops at a zero byte, so a name that fills its field needs no
// terminator. Callers check beforehand that the packet reaches that far.
CString NameAt(const uint8_t* packet, int at)
{
    const char* name = reinterpret_cast<const char*>(packet + at);
    return CString(name, static_cast<int>(strnlen(name, kNameBytes)));
}

bool AddField(DownloadJob* job, const CString& key, const char* prefix, const uint8_t* packet, int length)
{
    auto field = std::make_unique<FormField>();
    field->key = key;
    field->value = CString(prefix != nullptr ? prefix : "") + EncodeMarkedLetterPairs(packet, length);
    job->formFields.push_back(std::move(field));
    return true;
}

bool Usable(const DownloadJob* job, const uint8_t* packet, int length)
{
    return job != nullptr && packet != nullptr && length > 0;
}

}  // namespace

DownloadLibrary& GetDownloadLibrary()
{
    std::unique_ptr<DownloadLibrary>& binder = Binder();
    if (binder)
        return *binder;
    binder = std::make_unique<DownloadLibrary>();
    binder->Load();  // missing: stays unbound, without a word
    // Copying at most one byte less than the array leaves its last byte zero, so the text stays
    // terminated.
    std::strncpy(InfoSiteName, "资讯站点", sizeof InfoSiteName - 1);
    std::strncpy(InfoSiteGroup, "资讯", sizeof InfoSiteGroup - 1);
    // Initialisation goes through the same call as a download: the flag marks the job, and its url
    // field carries the profile's path instead of an address.
    DownloadJob start;
    CWinApp* app = AfxGetApp();
    start.url = app != nullptr && app->m_pszProfileName != nullptr ? app->m_pszProfileName : "";
    start.siteName = InfoSiteName;
    start.flags = kDownloadJobInitialise;
    binder->OperatorA(&start);
    return *binder;
}

void ResetDownloadLibraryForTests() { Binder().reset(); }

CString BuildInfoServiceUrl(const char* command, const char* path)
{
    GetDownloadLibrary();
    if (AfxGetApp() == nullptr)
        return CString(kLoopback) + "/info/Info.dll?GetInfo&";
    CommSiteSettings settings;
    SiteEntry entry;
    if (settings.ReadSiteEntry(InfoSiteName, &entry, 0) < 0)
        return CString(kLoopback) + "/info/Info.dll?Info&";
    const CString word = command != nullptr ? command : "";
    // The site entry's own path wins over the caller's. With place "a/" and command "Get" the
    // address ends in "a/Get&"; without a command it ends at the place, with no "&".
    const CString place = !entry.virtualPath.IsEmpty() ? entry.virtualPath : CString(path != nullptr ? path : "");
    const CString root = "http://" + entry.host + "/";
    if (place.IsEmpty())
        return root;
    if (word.IsEmpty())
        return root + place;
    return root + place + word + "&";
}

bool AddFormulaDownloadField(DownloadJob* job, const char* prefix, const uint8_t* packet, int length)
{
    return Usable(job, packet, length) && AddField(job, "下载公式", prefix, packet, length);
}

bool AddNamedRequestField(DownloadJob* job, const char* prefix, const uint8_t* packet, int length)
{
    // The name takes bytes 16 to 31, so a packet shorter than 32 bytes is refused.
    if (!Usable(job, packet, length) || length < kRequestNameAt + kNameBytes)
        return false;
    return AddField(job, NameAt(packet, kRequestNameAt), prefix, packet, length);
}

bool AddNamedInfoRequestField(DownloadJob* job, const char* prefix, const uint8_t* packet, int length)
{
    // Here the name starts at byte 23, so at least 39 bytes are needed. The type check below looks
    // at bits 8 to 11 alone: 0x1B02 passes and 0x1A02 does not.
    if (!Usable(job, packet, length) || length < kInfoRequestNameAt + kNameBytes)
        return false;
    if ((ValueInside<uint16_t>(packet, static_cast<size_t>(length), 0) & 0x0F00) != 0x0B00)
        return false;
    return AddField(job, NameAt(packet, kInfoRequestNameAt), prefix, packet, length);
}

// Overwrites the job's address, folders, mode and notify window, so callers need to set only the
// remaining members, such as the form fields. The library's own result is returned; a null job
// gives 0.
int SubmitDownloadJob(DownloadJob* job, const char* address)
{
    if (job == nullptr)
        return 0;
    DownloadLibrary& library = GetDownloadLibrary();
    const CString temporary = GetFolderPath(kFolderDownloadDataTemp);
    CWnd* main = AfxGetMainWnd();
    job->mode = 1;
    job->url = address != nullptr ? address : "";
    job->targetFolder = temporary;
    job->notifyWindow = main != nullptr ? main->GetSafeHwnd() : NULL;
    job->option = 1;
    job->programFolder = GetModuleFolder();
    job->tempFolder = temporary;
    return library.OperatorA(job);
}

CString WriteTextFile(const void* data, int length, const char* fileName)
{
    if (data == nullptr || length <= 0)
        return CString();
    // Texts without a name share one file, temp.txt. A refused name and a failed write both return
    // an empty path.
    const bool unnamed = fileName == nullptr || *fileName == 0;
    // Names come from server answers: only a plain name, and only in the Setting folder.
    if (!unnamed && !IsPlainFileName(fileName))
        return CString();
    const CString path = GetFolderPath(kFolderSetting) + (unnamed ? "temp.txt" : fileName);
    if (!WriteFileAside(path, data, static_cast<size_t>(length)))
        return CString();
    return path;
}

// Maps the server kind to a connection channel, so kind 264 asks channel 2. An unlisted kind and a
// connection without a site name give the same placeholder text.
CString GetChannelSiteName(int serverKind)
{
    static const struct {
        int kind;
        uint16_t channel;
    } kChannels[] = {{258, 1}, {264, 2}, {267, 3}, {265, 4}, {263, 5}, {266, 6}};
    for (const auto& entry : kChannels) {
        if (entry.kind != serverKind)
            continue;
        CommConnection* connection = GetCommDataManager().GetCommConnection(entry.channel);
        const CString name = SiteNameOf(connection);
        return name.IsEmpty() ? CString("未知") : name;
    }
    return "未知";
}

// Adds one field for each stock key in the packet, each holding the whole packet again. If the
// count says 5 but the bytes end after two keys, two fields are added; a zero or negative count
// adds none.
bool AddStockCodeFields(DownloadJob* job, const char* prefix, const uint8_t* packet, int length)
{
    constexpr size_t kCountAt = 20;
    constexpr size_t kKeysAt = 22;
    if (!Usable(job, packet, length))
        return false;
    // A packet too short to hold the count is accepted without adding a field.
    if (!FitsIn(length, kCountAt, 2))
        return true;
    const int count = ValueAt<int16_t>(packet, kCountAt);
    // The count comes from the packet: only the keys whose bytes arrived.
    for (int i = 0; i < count && FitsIn(length, kKeysAt + sizeof(StockKey) * static_cast<size_t>(i), sizeof(StockKey)); ++i)
        AddField(job, ValueAt<StockKey>(packet, kKeysAt + sizeof(StockKey) * static_cast<size_t>(i)).GetCode(), prefix,
                 packet, length);
    return true;
}

// Reads a single key at byte 16 and, unlike the list version, returns false when the packet is too
// short for it.
bool AddStockCodeField(DownloadJob* job, const char* prefix, const uint8_t* packet, int length)
{
    constexpr size_t kKeyAt = 16;
    if (!Usable(job, packet, length) || !FitsIn(length, kKeyAt, sizeof(StockKey)))
        return false;
    return AddField(job, ValueAt<StockKey>(packet, kKeyAt).GetCode(), prefix, packet, length);
}

bool AddInfoRequestFields(DownloadJob* job, const char* prefix, const uint8_t* packet, int length)
{
    if (!Usable(job, packet, length) || !FitsIn(length, 0, 2))
        return false;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    const uint16_t group = type & 0x0F00;
    const uint16_t kind = type & 0x000F;
    // The order of the tests matters: type 0x0909 has kind 9, yet its group 0x0900 sends it to the
    // named request, while 0x0109 reaches the formula branch. Type 0x0102 goes to the list of
    // stock keys and 0x0202 to the single key.
    if (group == 0x0900 || group == 0x0A00)
        return AddNamedRequestField(job, prefix, packet, length);
    if (group == 0x0B00)
        return AddNamedInfoRequestField(job, prefix, packet, length);
    if (kind == 2 && group == 0x0100)
        return AddStockCodeFields(job, prefix, packet, length);
    if (kind == 2 && group == 0x0200)
        return AddStockCodeField(job, prefix, packet, length);
    if (kind == 9)
        return AddFormulaDownloadField(job, prefix, packet, length);
    // A type that matches no branch counts as success, although no field was added.
    return true;
}
