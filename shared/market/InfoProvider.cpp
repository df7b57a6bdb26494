#include "shared/market/InfoProvider.h"
#include <mutex>
#include "platform/classlib/StringArray.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

const char kProviderSection[] = "资讯商配置";

// The process-wide current provider: read and set on the application thread, cleared by the
// settings worker when the quote server pushes new settings.
std::recursive_mutex& ProviderLock()
{
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

CString& CurrentProvider()
{
    static auto* provider = new CString;
    return *provider;
}

CString CurrentQuoteServer()
{
    CString server;
    ReadProfileString("行情站点信息", "Socket/Http/Https_Cur_Server", server,
                      GetFolderPath(kFolderSetting) + "Communication.ini");
    return server;
}

void StoreProvider(const CString& server, const char* name)
{
    // A nameless key would be written as "=value": without a server nothing is stored.
    if (!server.IsEmpty())
        WriteProfileString(kProviderSection, server, name, GetApplicationProfilePath());
}

CStringArray& ProviderSections(CStringArray& sections)
{
    ReadProfileKeys(nullptr, sections, GetFolderPath(kFolderSetting) + "infopath.ini");
    return sections;
}

}  // namespace

CString GetInfoProvider()
{
    std::lock_guard<std::recursive_mutex> guard(ProviderLock());
    CString& current = CurrentProvider();
    if (!current.IsEmpty())
        return current;
    const CString server = CurrentQuoteServer();
    CString named;
    if (!server.IsEmpty())
        ReadProfileString(kProviderSection, server, named, GetApplicationProfilePath());
    named.Trim();
    CStringArray sections;
    ProviderSections(sections);
    if (!named.IsEmpty()) {
        current = named;
        bool known = false;
        for (INT_PTR i = 0; i < sections.GetSize() && !known; ++i)
            known = sections[i].CompareNoCase(named) == 0;
        if (!known && sections.GetSize() > 0)
            SetInfoProvider(sections[0], true);
    } else if (sections.GetSize() > 0) {
        current = sections[0];
        StoreProvider(server, current);
    }
    return current;
}

void SetInfoProvider(const char* name, bool save)
{
    std::lock_guard<std::recursive_mutex> guard(ProviderLock());
    CurrentProvider() = name != nullptr ? name : "";
    if (save)
        StoreProvider(CurrentQuoteServer(), CurrentProvider());
}

bool IsInfoProviderResolved()
{
    std::lock_guard<std::recursive_mutex> guard(ProviderLock());
    return !CurrentProvider().IsEmpty();
}
