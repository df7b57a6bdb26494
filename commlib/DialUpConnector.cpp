#include "commlib/DialUpConnector.h"

#include <cstring>
#include "commlib/DialUpPrompt.h"
#include "shared/market/BrowserNetworkSettings.h"

namespace {

std::string Trimmed(const char* text, size_t size)
{
    size_t n = strnlen(text, size);
    size_t b = 0;
    while (b < n && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (n > b && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        --n;
    return std::string(text + b, n - b);
}

bool SameName(const char* listed, size_t size, const std::string& name)
{
    std::string a = Trimmed(listed, size);
    std::string b = Trimmed(name.c_str(), name.size());
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

template <size_t N>
void CopyName(char (&field)[N], const std::string& text)
{
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    memcpy(field, text.data(), n);
    field[n] = 0;
}

} // namespace

std::string ChooseDialEntry(bool withExtra, int useBrowser, const SiteCommonInfo& settings,
                            const std::function<std::string()>& browserEntry)
{
    if (withExtra)
        return useBrowser ? browserEntry() : std::string();
    if (settings.useBrowserSettings)
        return browserEntry();
    if (settings.useDialUp)
        return std::string(settings.dialEntry, strnlen(settings.dialEntry, sizeof settings.dialEntry));
    return std::string();
}

std::string BrowserDialEntry()
{
    uint32_t noNetAutodial = 0;
    std::string name;
    if (!ReadBrowserAutodial(&noNetAutodial, name))
        name.clear();
    return name;
}

HRASCONN& LibraryDialUpLink()
{
    static HRASCONN link = nullptr;
    return link;
}

DialUpConnector::DialUpConnector(const DialUpApi& api, DialUpPrompt& prompt, HRASCONN& ownLink)
    : api_(api), prompt_(prompt), ownLink_(ownLink)
{
}

bool DialUpConnector::Prepare(const std::string& name)
{
    if (name.empty())
        return true;
    // Without the dial-up library there is no phone book, so nothing can be dialled.
    if (!api_.Complete())
        return true;
    std::string entry = FindEntry(name);
    if (entry.empty())
        return true;
    if (HasConnectedLink(entry))
        return true;
    return Dial(entry);
}

std::string DialUpConnector::FindEntry(const std::string& name)
{
    RASENTRYNAMEA entries[kMaxListed] = {};
    entries[0].dwSize = sizeof entries[0];
    DWORD bytes = sizeof entries;
    DWORD count = 0;
    if (api_.enumEntries(nullptr, nullptr, entries, &bytes, &count) != 0)
        return std::string();
    if (count > kMaxListed)
        count = kMaxListed;
    for (DWORD i = 0; i < count; ++i) {
        if (SameName(entries[i].szEntryName, sizeof entries[i].szEntryName, name))
            return Trimmed(entries[i].szEntryName, sizeof entries[i].szEntryName);
    }
    return std::string();
}

bool DialUpConnector::IsConnected(HRASCONN link)
{
    RASCONNSTATUSA status = {};
    status.dwSize = sizeof status;
    return api_.getConnectStatus(link, &status) == 0 && status.rasconnstate == RASCS_Connected;
}

bool DialUpConnector::HasConnectedLink(const std::string& entry)
{
    RASCONNA links[kMaxListed] = {};
    links[0].dwSize = sizeof links[0];
    DWORD bytes = sizeof links;
    DWORD count = 0;
    if (api_.enumConnections(links, &bytes, &count) != 0)
        return false;
    if (count > kMaxListed)
        count = kMaxListed;
    bool connected = false;
    for (DWORD i = 0; i < count; ++i) {
        if (!SameName(links[i].szEntryName, sizeof links[i].szEntryName, entry))
            continue;
        if (IsConnected(links[i].hrasconn)) {
            connected = true;
        } else {
            // A half-made link of the entry would keep the new dial from starting.
            api_.hangUp(links[i].hrasconn);
            if (links[i].hrasconn == ownLink_)
                ownLink_ = nullptr;
        }
    }
    return connected;
}

bool DialUpConnector::Dial(const std::string& entry)
{
    RASDIALPARAMSA params = {};
    params.dwSize = sizeof params;
    CopyName(params.szEntryName, entry);
    BOOL savePassword = FALSE;
    if (api_.getEntryDialParams(nullptr, &params, &savePassword) != 0) {
        memset(&params, 0, sizeof params);
        params.dwSize = sizeof params;
        CopyName(params.szEntryName, entry);
        savePassword = FALSE;
    }
    bool dialled = false;
    if (prompt_.AskDialParams(params, savePassword)) {
        if (ownLink_) {
            api_.hangUp(ownLink_);
            ownLink_ = nullptr;
        }
        api_.setEntryDialParams(nullptr, &params, savePassword ? FALSE : TRUE);
        HRASCONN link = prompt_.Dial(params);
        if (link) {
            ownLink_ = link;
            dialled = true;
        }
    }
    SecureZeroMemory(&params, sizeof params);
    return dialled;
}

void DialUpConnector::OfferHangUp()
{
    if (!ownLink_ || !api_.Complete() || !IsConnected(ownLink_))
        return;
    if (prompt_.AskHangUp()) {
        api_.hangUp(ownLink_);
        ownLink_ = nullptr;
    }
}
