#include "shared/market/CommSiteSettings.h"

#include "shared/market/FileWriteAside.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SavedPasswords.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <ctime>

DialUpFunctions g_dialUp = {};
const char kSiteKeyPrefix[] = "Socket/Http/Https";

namespace {

const char kCommonSection[] = "站点公共信息";
const char kProxyPrefix[] = "代理";
constexpr int kValueChars = 4096;
// Protected records are longer than their plain letter pairs.
constexpr int kRecordValueChars = 16384;

const char* const kKindWords[7] = {"行情", "期货", "资讯", "外汇", "港股", "外盘", "交易"};

bool FileExists(const char* file)
{
    DWORD a = file ? GetFileAttributesA(file) : INVALID_FILE_ATTRIBUTES;
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool StartsWith(const char* text, const char* prefix)
{
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A text field of a record, never read past its width.
CString FieldText(const char* field, size_t width)
{
    size_t n = 0;
    while (n < width && field[n])
        ++n;
    return CString(field, static_cast<int>(n));
}

void CopyField(char* to, const char* from, size_t width)
{
    std::memcpy(to, from, width);
}

void SetField(char* to, size_t width, const char* text)
{
    std::memset(to, 0, width);
    size_t n = text ? std::strlen(text) : 0;
    std::memcpy(to, text, n < width ? n : width);
}

std::vector<CString> SectionNames(const char* file)
{
    std::vector<CString> names;
    std::vector<char> buf(8192);
    for (;;) {
        DWORD n = GetPrivateProfileSectionNamesA(buf.data(), static_cast<DWORD>(buf.size()), file);
        if (n + 2 < buf.size() || buf.size() >= (1u << 24)) {
            for (const char* p = buf.data(); p < buf.data() + n && *p; p += std::strlen(p) + 1)
                names.emplace_back(p);
            return names;
        }
        buf.resize(buf.size() * 4);
    }
}

} // namespace

std::vector<CString> ListProfileSections(const char* file)
{
    return SectionNames(file);
}

const char* GetSiteKindWord(int kind)
{
    return kind >= 1 && kind <= 7 ? kKindWords[kind - 1] : nullptr;
}

CommSiteSettings::CommSiteSettings() = default;

CommSiteSettings::~CommSiteSettings() = default;

CString CommSiteSettings::GetFileName()
{
    if (fileName_.IsEmpty())
        fileName_ = GetFolderPath(kFolderSetting) + "Communication.ini";
    return fileName_;
}

CString CommSiteSettings::FileOrDefault(const char* file)
{
    return file ? CString(file) : GetFileName();
}

int CommSiteSettings::ReadInt(const char* section, const char* key, int defaultValue)
{
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, GetFileName()));
}

BOOL CommSiteSettings::WriteInt(const char* section, const char* key, int value)
{
    char text[16];
    wsprintfA(text, "%d", value);
    return WritePrivateProfileStringA(section, key, text, GetFileName());
}

CString CommSiteSettings::ReadString(const char* section, const char* key, const char* defaultValue)
{
    std::vector<char> buf(kValueChars);
    DWORD n = GetPrivateProfileStringA(section, key, defaultValue ? defaultValue : "", buf.data(), kValueChars,
                                       GetFileName());
    return CString(buf.data(), static_cast<int>(n));
}

BOOL CommSiteSettings::WriteString(const char* section, const char* key, const char* text)
{
    return WritePrivateProfileStringA(section, key, text, GetFileName());
}

int CommSiteSettings::ReadBytes(const char* section, const char* key, uint8_t** bytes, int* length)
{
    if (bytes)
        *bytes = nullptr;
    if (length)
        *length = 0;
    CString text = ReadString(section, key, nullptr);
    if (text.IsEmpty() || !bytes || !length)
        return 0;
    int n = text.GetLength() / 2;
    *bytes = new uint8_t[n + 1];
    *length = DecodeLetterPairs(text, text.GetLength(), *bytes, n + 1);
    return 1;
}

BOOL CommSiteSettings::WriteBytes(const char* section, const char* key, const uint8_t* bytes, int length)
{
    return WriteString(section, key, EncodeLetterPairsUnsigned(bytes, length));
}

int CommSiteSettings::ReadRecordValue(const char* section, const char* key, void* record, int size,
                                      const char* file)
{
    std::memset(record, 0, static_cast<size_t>(size));
    std::vector<char> text(kRecordValueChars);
    int chars = static_cast<int>(GetPrivateProfileStringA(section, key, "", text.data(), kRecordValueChars, file));
    if (chars <= 0)
        return 0;
    if (IsProtectedValue(text.data())) {
        std::vector<uint8_t> bytes;
        if (!UnprotectValue(text.data(), bytes))
            return 0;
        std::memcpy(record, bytes.data(), bytes.size() < static_cast<size_t>(size) ? bytes.size() : size);
        SecureZeroMemory(bytes.data(), bytes.size());
        return chars;
    }
    // The older form: plain letter pairs, read as through the 4096-character buffer.
    if (chars >= kValueChars)
        chars = kValueChars - 1;
    std::vector<uint8_t> bytes(static_cast<size_t>(chars / 2) + 1);
    int n = DecodeLetterPairs(text.data(), chars, bytes.data(), static_cast<int>(bytes.size()));
    std::memcpy(record, bytes.data(), static_cast<size_t>(n < size ? n : size));
    return chars;
}

BOOL CommSiteSettings::WriteRecordValue(const char* section, const char* key, const void* record, int size,
                                        const char* file)
{
    CString text = ProtectBytes(static_cast<const uint8_t*>(record), size);
    if (text.IsEmpty())
        return FALSE;  // never fall back to storing the secrets in the clear
    return WriteProfileText(section, key, text, file);
}

BOOL CommSiteSettings::WriteProfileText(const char* section, const char* key, const char* text, const char* file)
{
    return WritePrivateProfileStringA(section, key, text, file);
}

BOOL CommSiteSettings::DeleteSection(const char* section, const char* file)
{
    if (!section || !*section)
        return FALSE;
    return WriteProfileText(section, nullptr, nullptr, FileOrDefault(file));
}

int CommSiteSettings::ReadSiteCommonInfo(SiteCommonInfo* info, const char* file)
{
    CString path = FileOrDefault(file);
    if (!info)
        return 0;
    if (!FileExists(path))
        return 1;
    int chars = ReadRecordValue(kCommonSection, kCommonSection, info, sizeof *info, path);
    if (chars <= 0)
        return 0;
    if (info->proxyMoved == 0) {
        info->proxyMoved = 1;
        ProxyEntry& p = info->defaultProxy;
        CopyField(p.userId, info->oldProxyUser, sizeof p.userId);
        CopyField(p.password, info->oldProxyPassword, sizeof p.password);
        SetField(p.host, sizeof p.host, FieldText(info->oldProxyHost, sizeof info->oldProxyHost));
        p.port = info->oldProxyPort;
        p.type = info->oldProxyType;
    }
    uint8_t sum = 0;
    for (uint8_t m : info->mainLogin)
        sum = static_cast<uint8_t>(sum + m);
    if (sum == 0)
        info->mainLogin[0] = 1;
    if (!dialUpLibrary_)
        BindDialUp();
    return chars;
}

BOOL CommSiteSettings::WriteSiteCommonInfo(const SiteCommonInfo* info, const char* file)
{
    if (!info)
        return FALSE;
    return WriteRecordValue(kCommonSection, kCommonSection, info, sizeof *info, FileOrDefault(file));
}

int CommSiteSettings::ReadSiteRecord(const char* section, ConnectInfo* record, int kind, const char* file)
{
    if (!section || !record)
        return 0;
    if (lstrcmpiA(section, kCommonSection) == 0 || StartsWith(section, kProxyPrefix))
        return 0;
    if (ReadRecordValue(section, section, record, static_cast<int>(kConnectInfoStoredSize), FileOrDefault(file)) <= 0)
        return 0;
    if (kind == kSiteKindAny)
        return 1;
    const char* word = GetSiteKindWord(kind);
    return word && StartsWith(FieldText(record->siteName, sizeof record->siteName), word) ? 1 : 0;
}

BOOL CommSiteSettings::WriteSiteRecord(const char* siteName, const ConnectInfo* record, const char* file)
{
    if (!siteName || !*siteName || !record)
        return FALSE;
    // Addresses mean nothing once stored.
    ConnectInfo stored;
    std::memcpy(&stored, record, kConnectInfoStoredSize);
    stored.handleAddress = 0;
    stored.extraAddress = 0;
    BOOL ok = WriteRecordValue(siteName, siteName, &stored, static_cast<int>(kConnectInfoStoredSize),
                               FileOrDefault(file));
    SecureZeroMemory(&stored, sizeof stored);
    return ok;
}

int CommSiteSettings::ListSites(std::vector<CString>& names, int kind, const char* file)
{
    names.clear();
    CString path = FileOrDefault(file);
    if (!FileExists(path))
        return 0;
    ConnectInfo scratch;
    for (const CString& section : SectionNames(path)) {
        if (ReadSiteRecord(section, &scratch, kind, path))
            names.push_back(section);
    }
    SecureZeroMemory(&scratch, sizeof scratch);
    return static_cast<int>(names.size());
}

CString CommSiteSettings::GetCurrentSiteName(const SiteCommonInfo* info, int kind)
{
    if (!info)
        return CString();
    if (kind >= 1 && kind <= 6)
        return FieldText(info->currentSite[kind - 1], sizeof info->currentSite[0]);
    if (kind == kSiteKindTrading)
        return FieldText(info->currentTradingSite, sizeof info->currentTradingSite);
    return CString();
}

BOOL CommSiteSettings::SaveCurrentSite(const char* siteName, int kind, const char* file)
{
    CString path = FileOrDefault(file);
    SiteCommonInfo info;
    std::memset(&info, 0, sizeof info);
    if (!ReadSiteCommonInfo(&info, path))
        return FALSE;
    if (kind >= 1 && kind <= 6)
        SetField(info.currentSite[kind - 1], sizeof info.currentSite[0], siteName);
    BOOL ok = WriteSiteCommonInfo(&info, path);
    SecureZeroMemory(&info, sizeof info);
    return ok;
}

int CommSiteSettings::LoadCurrentSite(ConnectInfo* target, int kind, SiteCommonInfo* common, const char* file)
{
    if (!target)
        return 0;
    CString path = FileOrDefault(file);
    if (!FileExists(path))
        return target->host[0] && target->port ? 1 : 0;
    SiteCommonInfo temp;
    SiteCommonInfo* info = common;
    if (!info) {
        std::memset(&temp, 0, sizeof temp);
        info = &temp;
    }
    int result = 0;
    ConnectInfo scratch;
    std::memset(&scratch, 0, sizeof scratch);
    if (ReadSiteCommonInfo(info, path) &&
        ReadSiteRecord(GetCurrentSiteName(info, kind), &scratch, kind, path)) {
        ApplySite(target, &scratch, info);
        result = 1;
    }
    SecureZeroMemory(&scratch, sizeof scratch);
    SecureZeroMemory(&temp, sizeof temp);
    return result;
}

int CommSiteSettings::ApplySite(ConnectInfo* target, const ConnectInfo* site, const SiteCommonInfo* common)
{
    if (!target || !site)
        return 0;
    CopyField(target->siteName, site->siteName, sizeof target->siteName);
    CopyField(target->host, site->host, sizeof target->host);
    target->port = site->port;
    if (common && common->unifiedLogin) {
        CopyField(target->userId, common->savedUser, sizeof target->userId);
        CopyField(target->password, common->savedPassword, sizeof target->password);
        target->savePassword = common->savePassword;
    } else {
        CopyField(target->userId, site->userId, sizeof target->userId);
        CopyField(target->password, site->password, sizeof target->password);
        target->savePassword = site->savePassword;
    }
    return 1;
}

int CommSiteSettings::PickRandomSite(ConnectInfo* record, int kind, const char* file)
{
    CString path = FileOrDefault(file);
    std::vector<CString> names;
    if (ListSites(names, kind, path) == 0)
        return 0;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    size_t index = static_cast<size_t>(std::rand()) % names.size();
    return ReadSiteRecord(names[index], record, kind, path);
}

int CommSiteSettings::NextSite(const char* currentName, ConnectInfo* record, int kind, const char* file)
{
    if (!currentName)
        return 0;
    CString path = FileOrDefault(file);
    std::vector<CString> names;
    ListSites(names, kind, path);
    for (size_t i = 0; i < names.size(); ++i) {
        if (lstrcmpiA(names[i], currentName) == 0)
            return ReadSiteRecord(names[(i + 1) % names.size()], record, kind, path);
    }
    return 0;
}

int CommSiteSettings::ReadProxyEntry(const char* section, ProxyEntry* entry, const char* file)
{
    CString path = FileOrDefault(file);
    if (!section || !entry || !FileExists(path) || !StartsWith(section, kProxyPrefix))
        return 0;
    return ReadRecordValue(section, section, entry, sizeof *entry, path);
}

BOOL CommSiteSettings::WriteProxyEntry(const char* section, const ProxyEntry* entry, const char* file)
{
    if (!section || !entry || !StartsWith(section, kProxyPrefix))
        return FALSE;
    return WriteRecordValue(section, section, entry, sizeof *entry, FileOrDefault(file));
}

CString CommSiteSettings::ResolveCurrentServer(const char* section, int& index)
{
    if (index >= 0)
        return CString(section);
    char key[64];
    wsprintfA(key, "%s_Cur_Server", kSiteKeyPrefix);
    CString current = ReadString(section, key, nullptr);
    if (current.GetLength() > 127)
        current = current.Left(127);
    index = 0;
    return current;
}

int CommSiteSettings::ReadSiteEntry(const char* section, SiteEntry* entry, int index)
{
    if (!section || !entry)
        return -1;
    CString sec = ResolveCurrentServer(section, index);
    char key[64];
    wsprintfA(key, "%s_Name%d", kSiteKeyPrefix, index);
    entry->name = ReadString(sec, key, nullptr);
    wsprintfA(key, "%s_Address%d", kSiteKeyPrefix, index);
    entry->host = ReadString(sec, key, nullptr);
    if (entry->host.IsEmpty())
        return -1;
    wsprintfA(key, "%s_Port%d", kSiteKeyPrefix, index);
    entry->port = ReadInt(sec, key, 8001);
    wsprintfA(key, "%s_HttpVirtualPath%d", kSiteKeyPrefix, index);
    entry->virtualPath = ReadString(sec, key, nullptr);
    return index;
}

int CommSiteSettings::ReadProxySettings(const char* section, ProxySettings* proxy)
{
    if (!section || !proxy)
        return 0;
    char key[64];
    wsprintfA(key, "%s_ProxyAddr", kSiteKeyPrefix);
    proxy->host = ReadString(section, key, nullptr);
    wsprintfA(key, "%s_ProxyPort", kSiteKeyPrefix);
    proxy->port = ReadInt(section, key, 1080);
    wsprintfA(key, "%s_ProxyUser", kSiteKeyPrefix);
    proxy->user = ReadString(section, key, nullptr);
    wsprintfA(key, "%s_ProxyType", kSiteKeyPrefix);
    proxy->type = ReadInt(section, key, 0);
    proxy->password.Empty();
    if (!proxy->user.IsEmpty()) {
        wsprintfA(key, "%s_ProxyPwd", kSiteKeyPrefix);
        proxy->password = DecodeSavedPassword(ReadString(section, key, nullptr));
    }
    wsprintfA(key, "%s_UseProxy", kSiteKeyPrefix);
    return ReadInt(section, key, 0);
}

int CommSiteSettings::ReadSavedUser(const char* section, SavedUser* user, int index)
{
    if (!section || !user)
        return 0;
    CString sec = ResolveCurrentServer(section, index);
    char key[64];
    wsprintfA(key, "%s_UserID%d", kSiteKeyPrefix, index);
    user->user = ReadString(sec, key, nullptr);
    if (user->user.IsEmpty())
        return 1;
    wsprintfA(key, "%s_SavePwd%d", kSiteKeyPrefix, index);
    user->savePassword = ReadInt(sec, key, 0);
    user->password.Empty();
    if (user->savePassword) {
        wsprintfA(key, "%s_Pwd%d", kSiteKeyPrefix, index);
        user->password = DecodeSavedPassword(ReadString(sec, key, nullptr));
    }
    return 1;
}

int CommSiteSettings::BindDialUp()
{
    // Only the system's own copy: a file of that name beside the program is not loaded.
    char path[MAX_PATH] = "";
    UINT n = GetSystemDirectoryA(path, sizeof path);
    if (n == 0 || n + sizeof "\\RasAPI32.DLL" > sizeof path)
        return 0;
    lstrcatA(path, "\\RasAPI32.DLL");
    HMODULE lib = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!lib)
        return 0;
    static const char* const kNames[8] = {"RasEnumEntriesA", "RasGetEntryDialParamsA", "RasSetEntryDialParamsA",
                                          "RasDialA", "RasHangUpA", "RasGetErrorStringA",
                                          "RasEnumConnectionsA", "RasGetConnectStatusA"};
    FARPROC* slots[8] = {&g_dialUp.enumEntries, &g_dialUp.getEntryDialParams, &g_dialUp.setEntryDialParams,
                         &g_dialUp.dial, &g_dialUp.hangUp, &g_dialUp.getErrorString,
                         &g_dialUp.enumConnections, &g_dialUp.getConnectStatus};
    g_dialUp = DialUpFunctions{};
    for (int i = 0; i < 8; ++i) {
        *slots[i] = GetProcAddress(lib, kNames[i]);
        if (!*slots[i]) {
            g_dialUp = DialUpFunctions{};
            FreeLibrary(lib);
            dialUpLibrary_ = nullptr;
            return 0;
        }
    }
    dialUpLibrary_ = lib;
    return 1;
}

void CommSiteSettings::ReleaseDialUp()
{
    if (dialUpLibrary_)
        FreeLibrary(dialUpLibrary_);
    dialUpLibrary_ = nullptr;
}

namespace {

// A file cut into its text before the first section and one piece per section (header line
// through the byte before the next header).
struct SectionPiece {
    CString name;
    std::string text;
};

std::vector<SectionPiece> CutIntoSections(const std::string& bytes)
{
    std::vector<SectionPiece> pieces(1);
    size_t line = 0;
    while (line < bytes.size()) {
        size_t end = bytes.find('\n', line);
        end = end == std::string::npos ? bytes.size() : end + 1;
        size_t p = line;
        while (p < end && (bytes[p] == ' ' || bytes[p] == '\t'))
            ++p;
        const size_t close = bytes.find(']', p);
        if (p < end && bytes[p] == '[' && close != std::string::npos && close < end) {
            pieces.push_back({CString(bytes.substr(p + 1, close - p - 1).c_str()), std::string()});
        }
        pieces.back().text.append(bytes, line, end - line);
        line = end;
    }
    return pieces;
}

bool ReadWholeFile(const char* path, std::string& bytes)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart < (64 << 20);
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = bytes.empty() || (::ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size());
    }
    ::CloseHandle(file);
    return ok;
}

}  // namespace

BOOL CommSiteSettings::ReorderSites(int kind, const std::vector<CString>& order, const char* file)
{
    const CString path = FileOrDefault(file);
    std::vector<CString> sites;
    if (ListSites(sites, kind, path) == 0)
        return TRUE;
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return FALSE;
    std::vector<SectionPiece> pieces = CutIntoSections(bytes);
    auto isSite = [&](const CString& name) {
        for (const CString& site : sites)
            if (lstrcmpiA(site, name) == 0)
                return true;
        return false;
    };
    // The kind's pieces in the new order: the named ones first, then the rest as they stood.
    std::vector<size_t> slots, ordered;
    std::vector<bool> taken(pieces.size(), false);
    for (size_t i = 1; i < pieces.size(); ++i)
        if (isSite(pieces[i].name))
            slots.push_back(i);
    for (const CString& name : order)
        for (size_t i : slots)
            if (!taken[i] && lstrcmpiA(pieces[i].name, name) == 0) {
                taken[i] = true;
                ordered.push_back(i);
            }
    for (size_t i : slots)
        if (!taken[i])
            ordered.push_back(i);
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const bool slot = i > 0 && isSite(pieces[i].name);
        std::string text = slot ? pieces[ordered[next++]].text : pieces[i].text;
        // A last section without a line end that moves up keeps the next header on its own line.
        if (i + 1 < pieces.size() && !text.empty() && text.back() != '\n')
            text += "\r\n";
        out += text;
    }
    return WriteFileAside(path, out.data(), out.size()) ? TRUE : FALSE;
}
