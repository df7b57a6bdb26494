#include "tickdesk/frame/ClientVersionCommand.h"
#include <cstring>
#include <vector>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/ClientVersionCheck.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/skin/ModuleStamp.h"
#include "tickdesk/frame/PageFrameShell.h"

namespace {
constexpr char kUpToDateText[] = "您的程序已经是最新版本，无需升级！";
constexpr char kUpToDateTitle[] = "自动升级提示";
constexpr char kNoListText[] = "所连接的服务器目前不支持自动升级或网络传输失败！";
constexpr char kNoListTitle[] = "自动升级失败";

std::vector<UpdateFileVersion> InstalledModules()
{
    std::vector<UpdateFileVersion> modules;
    CPtrArray entries;
    const CString folder = GetModuleFolder();
    for (const char* pattern : {"*.exe", "*.dll"})
        ListModuleVersions(folder + pattern, entries);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        auto* entry = static_cast<ModuleVersionEntry*>(entries[i]);
        char version[sizeof entry->version + 1] = {};
        std::memcpy(version, entry->version, sizeof entry->version);
        modules.push_back(MakeUpdateFileVersion(entry->fileName, version));
        delete entry;
    }
    return modules;
}

}  // namespace

int CheckClientVersion(CWnd* frame, bool interactive, const VersionCheckTeller& tell)
{
    auto Tell = [&tell](CWnd* owner, bool asked, const char* text, const char* title) {
        if (!asked)
            return;
        if (tell)
            tell(text, title);
        else
            ::MessageBoxA(owner != nullptr ? owner->GetSafeHwnd() : NULL, text, title, MB_OK | MB_ICONINFORMATION);
    };
    PageFrameShell* shell = GetPageFrameShell();
    // The running prompt reads the lists without a lock: they stay as they are.
    if (shell != nullptr && shell->IsUpdatePromptRunning()) {
        WriteRunLog("升级提示仍在进行，本次版本检查未执行");
        return 0;
    }
    const CString setting = GetFolderPath(kFolderSetting);
    UpdateFileLists found;
    switch (CompareClientVersions(setting + "clientversion.ini", setting, InstalledModules(), found)) {
    case ClientVersionOutcome::NoList:
        Tell(frame, interactive, kNoListText, kNoListTitle);
        return -1;
    case ClientVersionOutcome::UpToDate:
        Tell(frame, interactive, kUpToDateText, kUpToDateTitle);
        return 0;
    case ClientVersionOutcome::Updates:
        break;
    }
    GetUpdateFileLists() = std::move(found);
    if (shell != nullptr)
        shell->StartUpdatePrompt();
    return 1;
}
