#include "shared/market/ServerSettings.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "shared/market/CommSiteSettings.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/IniBuffer.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RestrictedMarkets.h"
#include "shared/market/RunLog.h"
#include "shared/market/TextFields.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

constexpr char kHomePageSection[] = "首页超文本";
constexpr char kExternalLinksSection[] = "外部超连接设置";
constexpr char kTitleButtonsSection[] = "标题按钮";
constexpr char kSitesSection[] = "行情服务器地址";
constexpr char kCommentarySection[] = "实时解盘";
constexpr char kUserGroupSection[] = "用户分组";
constexpr char kRightsSection[] = "用户权限";
constexpr char kRightsKey[] = "限制查看";
constexpr char kInfoPathPrefix[] = "资讯路径-";
constexpr char kSyncKey[] = "行情-客户端所有地址和服务器同步";

std::mutex g_userGroupLock;
CString g_userGroup;

using Keys = std::vector<std::pair<CString, CString>>;

CString SettingFile(const char* name)
{
    CString folder = GetFolderPath(kFolderSetting);
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += "\\";
    return folder + name;
}

// Splits at a one-byte separator found at character boundaries (a trail byte of a double-byte
// character may equal "|"); every piece is kept, empty ones too.
std::vector<CString> Split(const CString& text, char separator)
{
    const std::string bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
    const std::string mark(1, separator);
    std::vector<CString> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = FindAtCharacterBoundary(bytes, mark, start);
        if (at == std::string::npos) {
            pieces.emplace_back(bytes.c_str() + start);
            return pieces;
        }
        pieces.emplace_back(bytes.substr(start, at - start).c_str());
        start = at + 1;
    }
}

bool HasControlCharacters(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F)
            return true;
    return false;
}

// Copies at most size - 1 bytes, never splitting a double-byte character.
void PutField(char* field, size_t size, const CString& text)
{
    std::memset(field, 0, size);
    size_t take = 0;
    const size_t length = static_cast<size_t>(text.GetLength());
    while (take < length && take + 1 < size) {
        const bool lead = static_cast<unsigned char>(text[static_cast<int>(take)]) >= 0x81;
        const size_t width = lead && take + 1 < length ? 2 : 1;
        if (take + width >= size)
            break;
        take += width;
    }
    std::memcpy(field, static_cast<const char*>(text), take);
}

// The information files are rebuilt from the block alone: composed in memory and written
// aside once at the end (a profile write per key would rewrite the file every time), or
// removed when the block names nothing for them.
class RebuiltFile {
public:
    explicit RebuiltFile(const CString& path) : m_path(path) {}
    void Write(const CString& section, const CString& key, const CString& value)
    {
        IniBufferSection* target = nullptr;
        for (IniBufferSection& known : m_sections)
            if (known.name.CompareNoCase(section) == 0)
                target = &known;
        if (target == nullptr) {
            m_sections.push_back({section, {}});
            target = &m_sections.back();
        }
        target->keys.emplace_back(key, value);
    }
    void Finish()
    {
        if (m_sections.empty()) {
            ::DeleteFileA(m_path);
            return;
        }
        std::string text;
        for (const IniBufferSection& section : m_sections) {
            text += "[" + std::string(section.name) + "]\r\n";
            for (const auto& [key, value] : section.keys)
                text += std::string(key) + "=" + std::string(value) + "\r\n";
        }
        const DWORD attributes = ::GetFileAttributesA(m_path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
            ::SetFileAttributesA(m_path, attributes & ~FILE_ATTRIBUTE_READONLY);
        if (!WriteFileAside(m_path, text.data(), text.size()))
            WriteRunLog(FormatErrorLine("ReDadov", __FILE__, __LINE__, m_path + " could not be rebuilt"));
    }

private:
    CString m_path;
    std::vector<IniBufferSection> m_sections;
};

void FileHomePage(const Keys& keys, const ServerSettingsOut& out)
{
    for (const auto& [key, value] : keys) {
        if (key.CompareNoCase(kHomePageSection) != 0 || value.IsEmpty())
            continue;
        WriteProfileString(kHomePageSection, kHomePageSection, value, GetApplicationProfilePath());
        if (out.homePage != nullptr)
            *out.homePage = value;
        return;
    }
}

void FileExternalLinks(const Keys& keys)
{
    const CString profile = GetApplicationProfilePath();
    WriteProfileString(kExternalLinksSection, nullptr, nullptr, profile);
    for (const auto& [key, value] : keys)
        if (!value.IsEmpty())
            WriteProfileString(kExternalLinksSection, key, value, profile);
}

// Only the common record survives: the new file is written aside and moved in, so a stop on
// the way never leaves the user without a settings file.
void ResetSites(CommSiteSettings& sites, const CString& path)
{
    SiteCommonInfo common;
    std::memset(&common, 0, sizeof common);
    sites.ReadSiteCommonInfo(&common, path);
    ProfileWriteAside aside(path, ProfileWriteAside::Start::FromEmpty);
    if (aside.IsGood() && sites.WriteSiteCommonInfo(&common, aside.AsidePath()))
        aside.Commit();
    SecureZeroMemory(&common, sizeof common);
}

// A file without its common record yet (a first push): the record starts here.
void MakeCurrentWithoutCommonRecord(CommSiteSettings& sites, const CString& path, const CString& key, int kind)
{
    SiteCommonInfo common;
    std::memset(&common, 0, sizeof common);
    PutField(common.currentSite[kind - 1], sizeof common.currentSite[0], key);
    sites.WriteSiteCommonInfo(&common, path);
}

int SiteKindOfKey(const CString& key)
{
    if (key.GetLength() < 5 || key[4] != '-' || key.Find('-') != 4)
        return 0;
    for (int kind = 1; kind <= 6; ++kind)
        if (std::strncmp(key, GetSiteKindWord(kind), 4) == 0)
            return kind;
    return 0;
}

void FileSite(CommSiteSettings& sites, const CString& path, const CString& key, const CString& value)
{
    const int kind = SiteKindOfKey(key);
    if (kind == 0)
        return;
    const std::vector<CString> items = Split(value, ',');
    const std::vector<CString> address = Split(items[0], ':');
    if (address.size() < 2)
        return;
    char* end = nullptr;
    const long port = std::strtol(address[1], &end, 10);
    if (port < 1 || port > 65535)
        return;
    const CString user = items.size() > 2 ? items[2] : CString();
    const CString password = items.size() > 3 ? items[3] : CString();
    if (HasControlCharacters(address[0]) || HasControlCharacters(user) || HasControlCharacters(password))
        return;
    ConnectInfo site;
    std::memset(&site, 0, sizeof site);
    PutField(site.siteName, sizeof site.siteName, key);
    PutField(site.host, sizeof site.host, address[0]);
    PutField(site.userId, sizeof site.userId, user);
    PutField(site.password, sizeof site.password, password);
    site.port = static_cast<uint16_t>(port);
    const BOOL stored = sites.WriteSiteRecord(site.siteName, &site, path);
    SecureZeroMemory(&site, sizeof site);
    if (stored && items.size() > 1 && std::atoi(items[1]) != 0 && !sites.SaveCurrentSite(key, kind, path))
        MakeCurrentWithoutCommonRecord(sites, path, key, kind);
}

void FileSites(const Keys& keys)
{
    CommSiteSettings sites;
    const CString path = sites.GetFileName();
    for (const auto& [key, value] : keys) {
        if (key.CompareNoCase(kSyncKey) == 0 && !value.IsEmpty()) {
            ResetSites(sites, path);
            break;
        }
    }
    for (const auto& [key, value] : keys)
        if (!value.IsEmpty())
            FileSite(sites, path, key, value);
}

void FileCommentary(const Keys& keys, int senderKind)
{
    CString section;
    section.Format("%s-%d", kCommentarySection, senderKind);
    ProfileWriteAside aside(SettingFile("serversetting.ini"));
    aside.RemoveSection(section);
    for (const auto& [key, value] : keys)
        if (!value.IsEmpty())
            aside.WriteString(section, key, value);
    aside.Commit();
}

void FileUserGroup(const Keys& keys)
{
    for (const auto& [key, value] : keys) {
        if (key.CompareNoCase(kUserGroupSection) == 0) {
            std::lock_guard<std::mutex> guard(g_userGroupLock);
            g_userGroup = value;
            return;
        }
    }
}

// The class is the user's 32-bit class word: its top bits carry the rights, so the decimal
// text is read as an unsigned word (a value past 32 bits or no number gives 0).
int ClassNumber(const CString& text)
{
    const char* begin = text.GetString();
    char* end = nullptr;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    if (end == begin || *begin == '-' || value > 0xFFFFFFFFull)
        return 0;
    return static_cast<int>(static_cast<uint32_t>(value));
}

void FileRights(const Keys& keys, const ServerSettingsOut& out)
{
    std::vector<int> markets;
    for (const auto& [key, value] : keys) {
        if (key.CompareNoCase(kRightsKey) != 0)
            continue;
        for (const CString& pair : Split(value, '|')) {
            const std::vector<CString> parts = Split(pair, '=');
            if (parts.size() < 2 || parts[1].IsEmpty())
                continue;
            CString name = parts[0];
            name.Trim();
            bool first = true;
            for (CString item : Split(parts[1], ';')) {
                item.Trim();
                if (item.IsEmpty())
                    continue;
                if (name.CompareNoCase("market") == 0)
                    markets.push_back(std::atoi(item));
                else if (name.CompareNoCase("express") == 0 && out.express != nullptr)
                    out.express->Add(item);
                else if (name.CompareNoCase("group") == 0 && out.group != nullptr)
                    out.group->Add(item);
                else if (name.CompareNoCase("class") == 0 && first && out.userClass != nullptr)
                    *out.userClass = ClassNumber(item);
                else if (name.CompareNoCase("star") == 0 && first && out.starSwitch != nullptr)
                    *out.starSwitch = ClassNumber(item) != 0 ? 1 : 0;
                first = false;
            }
        }
        break;
    }
    ReplaceRestrictedMarkets(markets);
}

void CopyKeys(RebuiltFile& file, const char* section, const Keys& keys)
{
    for (const auto& [key, value] : keys)
        if (!value.IsEmpty())
            file.Write(section, key, value);
}

}  // namespace

int ApplyServerSettings(const uint8_t* block, int blockBytes, int senderKind, const ServerSettingsOut& out)
{
    if (block == nullptr || blockBytes < kServerSettingsHead || ValueAt<int16_t>(block, 16) < 0)
        return 0;
    const int32_t claimed = ValueAt<int32_t>(block, 20);
    if (claimed <= 0)
        return 1;
    const int length = claimed < blockBytes - kServerSettingsHead ? claimed : blockBytes - kServerSettingsHead;
    const int word = ValueAt<uint16_t>(block, 0);
    if (word != senderKind) {
        CString line;
        line.Format("settings block claims server kind %d on a channel of kind %d: filed under %d", word,
                    senderKind, senderKind);
        WriteRunLog(FormatErrorLine("ReDadov", __FILE__, __LINE__, line));
    }
    const bool quotes = senderKind == kServerKindQuotesSender;
    if (quotes)
        SetInfoProvider("", false);
    RebuiltFile tree(SettingFile(quotes ? "InfoTree.ini" : "baseinfotree.ini"));
    RebuiltFile paths(SettingFile(quotes ? "infopath.ini" : "secrettree.ini"));
    // Read in memory: no copy of the text (pushed passwords among it) reaches a file.
    const std::vector<IniBufferSection> sections =
        ReadIniSections(reinterpret_cast<const char*>(block + kServerSettingsHead), length);
    const int prefixLength = static_cast<int>(std::strlen(kInfoPathPrefix));
    for (const IniBufferSection& section : sections) {
        if (section.keys.empty())
            continue;
        CString name = section.name;
        name.TrimLeft();
        if (name == kHomePageSection)
            FileHomePage(section.keys, out);
        else if (name == kExternalLinksSection)
            FileExternalLinks(section.keys);
        else if (name == kTitleButtonsSection)
            continue;
        else if (name == kSitesSection)
            FileSites(section.keys);
        else if (name == kCommentarySection)
            FileCommentary(section.keys, senderKind);
        else if (name == kUserGroupSection)
            FileUserGroup(section.keys);
        else if (name == kRightsSection)
            FileRights(section.keys, out);
        else if (std::strncmp(name, kInfoPathPrefix, prefixLength) == 0)
            CopyKeys(paths, name.Mid(prefixLength), section.keys);
        else
            CopyKeys(tree, name, section.keys);
    }
    tree.Finish();
    paths.Finish();
    return 1;
}

CString GetServerUserGroup()
{
    std::lock_guard<std::mutex> guard(g_userGroupLock);
    return g_userGroup;
}
