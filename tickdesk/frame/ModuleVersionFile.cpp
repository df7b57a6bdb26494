/*
 * Collects the versions of the program folder's executables and libraries and writes them as three
 * key sections behind a comment head. One pass over the list fills all three sections, each keyed
 * by file name, and the whole text is then written at once. The function takes over every entry in
 * the list, including those the caller had put there before, and frees them even when the write
 * fails.
 */
#include "tickdesk/frame/ModuleVersionFile.h"
#include <windows.h>
#include <cstring>
#include <string>
#include "platform/classlib/WinApp.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/skin/ModuleStamp.h"

namespace {

constexpr UINT kHeadString = 30877;
constexpr UINT kUpdateAddressString = 30872;
// The head when the program's strings are not at hand.
constexpr char kDefaultHead[] =
    ";说明\r\n;按Ctrl+Shift+Alt+F11快键产生此版本信息文件\r\n;如使用HTTP升级方式，那么请正确设置其URL路径\r\n"
    ";如果全用TCP方式下载，那么可直接将此文件内容使用到升级配置中\r\n";
// The stamp's kind letter and two characters stand before the version.
constexpr int kStampPrefix = 3;

CString LoadProgramString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

void AppendKey(std::string& section, const CString& key, const CString& value)
{
    section.append(key.GetString()).append("=").append(value.GetString()).append("\r\n");
}

}  // namespace

CString DownloadBaseOf(const CString& address)
{
    // "a/b/c.ini" gives "a/b/". Without a slash the base is empty, and the [HTTP] values are then
    // bare file names.
    const int slash = address.ReverseFind('/');
    return slash >= 0 ? address.Left(slash + 1) : CString();
}

int BuildModuleVersionFile(CPtrArray& list, bool interactive, const VersionFileTeller& tell)
{
    // Messages go out only in an interactive run, so an unattended one never stops at a box; the
    // write failure still reaches the run log.
    auto say = [&](const CString& text) {
        if (!interactive)
            return;
        if (tell)
            tell(text);
        else
            AfxMessageBox(text, MB_OK);
    };
    const CString path = GetFolderPath(kFolderSetting) + "HqVersion.dat";
    CString head = LoadProgramString(kHeadString);
    if (head.IsEmpty())
        head = kDefaultHead;
    const CString folder = GetModuleFolder();
    for (const char* pattern : {"*.exe", "*.dll"})
        ListModuleVersions(folder + pattern, list);
    const CString base = DownloadBaseOf(LoadProgramString(kUpdateAddressString));
    std::string version = "[version]\r\n", http = "[HTTP]\r\n", tcp = "[TCP]\r\n";
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        auto* entry = static_cast<ModuleVersionEntry*>(list[i]);
        if (entry == nullptr)
            continue;
        // One byte longer than the version field and zeroed, so the copy ends in a null even when
        // the field is filled to its last byte.
        char stamped[sizeof entry->version + 1] = {};
        std::memcpy(stamped, entry->version, sizeof entry->version);
        const CString text = stamped;
        // A stamp of three characters or fewer has nothing behind its prefix; its key is still
        // written, with an empty value.
        AppendKey(version, entry->fileName, text.GetLength() > kStampPrefix ? text.Mid(kStampPrefix) : CString());
        AppendKey(http, entry->fileName, base + entry->fileName);
        AppendKey(tcp, entry->fileName, entry->fileName);
        delete entry;
    }
    // The pointers are dangling since the deletes above, so the list must be emptied before the
    // caller sees it again.
    list.RemoveAll();
    const std::string bytes = std::string(head.GetString()) + version + http + tcp;
    // Aside and then over the old file: a failed write leaves the old one whole.
    if (!WriteFileAside(path, bytes.data(), bytes.size())) {
        WriteRunLog("版本信息文件写入失败: " + path);
        say("文件产生失败: " + path);
        return 0;
    }
    say("文件产生成功: " + path);
    return static_cast<int>(list.GetSize());
}
