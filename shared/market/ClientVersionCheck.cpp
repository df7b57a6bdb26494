#include "shared/market/ClientVersionCheck.h"
#include <cstdlib>
#include <string>
#include "platform/classlib/StringArray.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/RunLog.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
constexpr char kVersionSection[] = "version";
constexpr char kLowestSection[] = "最低版本";
constexpr char kExtraSection[] = "EXTRA";
constexpr char kDataFileSection[] = "站点公共信息";
constexpr char kDataFileKey[] = "当前版本号";
constexpr char kDataFileDefault[] = "4.00.00.00";
// The stamp's kind letter and two characters stand before the version.
constexpr int kStampPrefix = 3;
constexpr size_t kVersionBytes = 15;

// The parts joined without their dots, and how many there were (empty parts dropped).
std::string JoinedParts(const char* version, int& parts)
{
    std::string joined;
    parts = 0;
    bool inPart = false;
    for (const char* p = version != nullptr ? version : ""; *p != 0; ++p) {
        if (*p == '.') {
            inPart = false;
            continue;
        }
        if (!inPart)
            ++parts;
        inPart = true;
        joined += *p;
    }
    return joined;
}

CString ExtensionOf(const CString& name)
{
    const int dot = name.Find('.');
    return dot >= 0 ? name.Mid(dot + 1) : name;
}

// The names come from the server: one that is no plain file name is neither read as a file
// of the setting folder nor handed to the update.
bool IsAcceptedName(const char* section, const CString& key)
{
    CString name = key;
    name.Trim();
    if (IsPlainFileName(name))
        return true;
    WriteRunLog(CString("升级列表[") + section + "]中的文件名称不正确，已忽略：" + key);
    return false;
}

// An [EXTRA] sub-folder stays inside the program folder: relative, without a drive, a
// stream or a ".." step.
bool IsInsideFolder(const CString& folder)
{
    if (folder.IsEmpty())
        return true;
    if (folder[0] == '\\' || folder[0] == '/' || folder.Find(':') >= 0)
        return false;
    CString rest = folder;
    rest.Replace('/', '\\');
    int start = 0;
    while (start <= rest.GetLength()) {
        int end = rest.Find('\\', start);
        if (end < 0)
            end = rest.GetLength();
        CString step = rest.Mid(start, end - start);
        step.Trim();
        if (step == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::vector<UpdateFileVersion> ReadSection(const char* section, const char* file)
{
    std::vector<UpdateFileVersion> entries;
    CStringArray keys;
    ReadProfileKeys(section, keys, file);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        if (!IsAcceptedName(section, keys[i]))
            continue;
        CString value;
        ReadProfileString(section, keys[i], value, file);
        entries.push_back(MakeUpdateFileVersion(keys[i], value.Left(static_cast<int>(kVersionBytes))));
    }
    return entries;
}

bool IsOutOfDate(const UpdateFileVersion& offered, const char* settingFolder,
                 const std::vector<UpdateFileVersion>& modules)
{
    CString name = offered.name;
    name.Trim();
    if (name.CompareNoCase("Communication.ini") == 0)
        return false;
    const CString extension = ExtensionOf(name);
    if (extension.CompareNoCase("dll") == 0 || extension.CompareNoCase("exe") == 0) {
        for (const UpdateFileVersion& module : modules)
            if (module.name.CompareNoCase(name) == 0) {
                const CString stamped = module.version;
                return IsInstalledVersionOlder(stamped.Mid(kStampPrefix), offered.version);
            }
        return true;  // not installed
    }
    const CString installed =
        ReadProfileStringOr(kDataFileSection, kDataFileKey, kDataFileDefault, CString(settingFolder) + name);
    return IsInstalledVersionOlder(installed, offered.version);
}
}  // namespace

bool IsInstalledVersionOlder(const char* installed, const char* offered)
{
    int installedParts = 0, offeredParts = 0;
    const std::string a = JoinedParts(installed, installedParts);
    const std::string b = JoinedParts(offered, offeredParts);
    if (installedParts != offeredParts)
        return true;
    return std::atof(a.c_str()) < std::atof(b.c_str());
}

ClientVersionOutcome CompareClientVersions(const char* versionList, const char* settingFolder,
                                           const std::vector<UpdateFileVersion>& modules, UpdateFileLists& lists)
{
    CStringArray sections;
    if (versionList == nullptr || !ReadProfileKeys(nullptr, sections, versionList))
        return ClientVersionOutcome::NoList;
    std::vector<UpdateFileVersion> offered = ReadSection(kVersionSection, versionList);
    std::vector<UpdateFileVersion> lowest = ReadSection(kLowestSection, versionList);
    std::vector<CString> names;
    for (const UpdateFileVersion& entry : offered)
        if (IsOutOfDate(entry, settingFolder, modules))
            names.push_back(entry.name);
    if (names.empty())
        return ClientVersionOutcome::UpToDate;
    CStringArray extra;
    ReadProfileKeys(kExtraSection, extra, versionList);
    for (INT_PTR i = 0; i < extra.GetSize(); ++i) {
        if (!IsAcceptedName(kExtraSection, extra[i]))
            continue;
        CString folder;
        ReadProfileString(kExtraSection, extra[i], folder, versionList);
        if (!IsInsideFolder(folder)) {
            WriteRunLog("升级列表[EXTRA]中的目录不正确，已忽略：" + extra[i] + "=" + folder);
            continue;
        }
        names.push_back(extra[i]);
    }
    lists.installed = modules;
    lists.offered = std::move(offered);
    lists.lowest = std::move(lowest);
    lists.names = std::move(names);
    return ClientVersionOutcome::Updates;
}
