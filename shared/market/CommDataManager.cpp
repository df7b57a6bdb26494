#include "shared/market/CommDataManager.h"
#include "shared/market/LocalStaticRecord.h"

#include <cstring>
#include <memory>
#include "shared/market/Channels.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

const char kStatusSeparator[] = "\r\n";

CString g_commIniPath;
CString g_programIniPath;
SiteCommonInfo g_settingsRecord = {};
CommDataManager* g_processWide = nullptr;

CString FieldText(const char* field, size_t width)
{
    return CString(field, static_cast<int>(strnlen(field, width)));
}

void CopyLogin(ConnectInfo& info, const LoginRecord& login)
{
    std::memcpy(info.userId, login.userId, sizeof info.userId);
    std::memcpy(info.password, login.password, sizeof info.password);
    std::memcpy(info.host, login.host, sizeof info.host);
    info.port = login.port;
}

bool IsLive(CommConnection* connection)
{
    return connection && connection->HasSession() && connection->IsConnected();
}

// Whether a notice was sent from another thread: a record in lParam then belongs to no
// session of this thread and is not read.
bool SentFromAnotherThread()
{
    return (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_REPLIED)) != 0;
}

} // namespace

SiteCommonInfo& GetCommSettingsRecord()
{
    return g_settingsRecord;
}

CommDataManager& GetCommDataManager()
{
    static CommDataManager manager;
    static const bool marked = (g_processWide = &manager, NoteLocalStaticBuilt("GetCommDataManager"), true);
    (void)marked;
    return manager;
}

// Derived from the program folder on every call unless set: a path kept from the first call
// would outlive a change of the program folder (the demo's and the tests' folders) and point
// into a folder that is gone.
CString CommDataManager::CommIniPath()
{
    return g_commIniPath.IsEmpty() ? GetFolderPath(kFolderSetting) + "Communication.ini" : g_commIniPath;
}

CString CommDataManager::ProgramIniPath()
{
    return g_programIniPath.IsEmpty() ? GetFolderPath(kFolderSetting) + "Peltomark.ini" : g_programIniPath;
}

void CommDataManager::SetSettingsPaths(const char* commIni, const char* programIni)
{
    g_commIniPath = commIni ? commIni : "";
    g_programIniPath = programIni ? programIni : "";
}

bool CommDataManager::HasCommIniPath() { return !g_commIniPath.IsEmpty(); }

bool CommDataManager::HasProgramIniPath() { return !g_programIniPath.IsEmpty(); }

CommDataManager::CommDataManager() : homeThread_(GetCurrentThreadId()) {}

CommDataManager::~CommDataManager()
{
    for (CommThreadData* data : Channels())
        delete data;
    channels_.RemoveAll();
    for (CommThreadData* data : retired_)
        delete data;
    retired_.clear();
    if (g_processWide == this)
        g_processWide = nullptr;
}

bool CommDataManager::IsProcessWide() const
{
    return g_processWide == this;
}

std::vector<CommThreadData*> CommDataManager::Channels() const
{
    std::vector<CommThreadData*> out;
    POSITION pos = channels_.GetStartPosition();
    while (pos) {
        WORD key = 0;
        void* value = nullptr;
        channels_.GetNextAssoc(pos, key, value);
        out.push_back(static_cast<CommThreadData*>(value));
    }
    return out;
}

bool CommDataManager::OwnsConnection(const CommConnection* connection) const
{
    if (!connection)
        return false;
    for (CommThreadData* data : Channels())
        if (data->Connection() == connection)
            return true;
    return false;
}

int CommDataManager::CreateMarketChannels(HWND owner, UINT, int quotes, int info, int futures, int forex,
                                          int hongKong, int outer, int anyThread, const LoginRecord* login)
{
    anyThread_ = anyThread ? 1 : 0;
    CString ini = ProgramIniPath();
    auto on = [&](int wanted, const char* key) {
        return wanted && (!key || ReadProfileInt(kChannelSwitchSection, key, 1, ini) != 0);
    };
    struct Wanted
    {
        int flag;
        uint16_t channel;
        uint32_t kind;
        const char* key;
    } order[] = {
        {quotes, kChannelQuotes, kServerQuotes, nullptr},
        {info, kChannelInfo, kServerInfo, "资讯"},
        {futures, kChannelFutures, kServerFutures, "期货"},
        {forex, kChannelForex, kServerForex, "外汇"},
        {hongKong, kChannelHongKong, kServerHongKong, "港股"},
        {outer, kChannelOuter, kServerOuter, "外盘"},
    };
    for (const Wanted& w : order)
        if (on(w.flag, w.key))
            AddChannel(w.channel, owner, w.kind, login);
    return static_cast<int>(channels_.GetCount());
}

int CommDataManager::AddChannel(uint16_t channel, HWND owner, uint32_t serverKind, const LoginRecord* login)
{
    if (!owner)
        return 0;
    void* existing = nullptr;
    if (channels_.Lookup(channel, existing))
        return 1;  // the channel keeps its first object
    auto data = std::make_unique<CommThreadData>(channel, owner, serverKind, kNoPrerequisite, login, this);
    channels_.SetAt(channel, data.release());
    return 1;
}

CommConnection* CommDataManager::GetCommConnection(uint16_t channel, CommThreadData** out)
{
    void* value = nullptr;
    if (!channels_.Lookup(channel, value) || !value)
        return nullptr;
    auto* data = static_cast<CommThreadData*>(value);
    if (out)
        *out = data;
    return data->Connection();
}

CommConnection* CommDataManager::FindChannelByKind(uint32_t serverKind, CommThreadData** out)
{
    for (CommThreadData* data : Channels()) {
        if (data->ServerKind() == serverKind) {
            if (out)
                *out = data;
            return data->Connection();
        }
    }
    return nullptr;
}

CommConnection* CommDataManager::FindChannelByHandle(uint32_t handle, uint16_t* channel, CommThreadData** out)
{
    if (!handle)
        return nullptr;
    for (CommThreadData* data : Channels()) {
        CommConnection* c = data->Connection();
        if (c && c->IsSession(handle)) {
            if (channel)
                *channel = data->Channel();
            if (out)
                *out = data;
            return c;
        }
    }
    return nullptr;
}

CommConnection* CommDataManager::GetLiveConnection(uint16_t channel, CommThreadData** out)
{
    CommThreadData* data = nullptr;
    CommConnection* own = GetCommConnection(channel, &data);
    if (IsLive(own)) {
        if (out)
            *out = data;
        return own;
    }
    for (CommThreadData* other : Channels()) {
        CommConnection* c = other->Connection();
        if (other->Channel() != channel && IsLive(c) &&
            ChannelKindBit(static_cast<int16_t>(channel), other->ServedKinds())) {
            if (out)
                *out = other;
            return c;
        }
    }
    return nullptr;
}

int CommDataManager::GetActiveChannels(uint16_t* pending)
{
    int active = 0;
    uint16_t waiting = 0;
    for (CommThreadData* data : Channels()) {
        if (GetLinkIndicator(data->Channel())) {
            ++active;
            continue;
        }
        CommConnection* c = data->Connection();
        if (c && c->Info().port && c->Info().siteName[0])
            ++waiting;
    }
    if (pending)
        *pending = waiting;
    return active;
}

namespace {
// What the channel's connect would read: a channel without a current site never connects.
bool HasSiteToConnect(CommConnection* c, uint16_t channel)
{
    ConnectInfo scratch = c->Info();
    CommSiteSettings settings;
    const bool has = settings.LoadCurrentSite(&scratch, channel, nullptr, CommDataManager::CommIniPath()) != 0;
    SecureZeroMemory(&scratch, sizeof scratch);
    return has;
}
}  // namespace

uint16_t CommDataManager::TakeUnstartedChannel()
{
    for (CommThreadData* data : Channels()) {
        CommConnection* c = data->Connection();
        if (c && !c->HasSession() && data->AwaitingStart()) {
            data->SetAwaitingStart(false);
            // A channel with no site to connect to waits for nothing.
            if (HasSiteToConnect(c, data->Channel()))
                return data->Channel();
        }
    }
    return kAllChannels;
}

int CommDataManager::IsFirstAttempt(uint16_t channel)
{
    CommThreadData* data = nullptr;
    return GetCommConnection(channel, &data) && data->FirstAttempt() ? 1 : 0;
}

int CommDataManager::IsFirstAttemptByHandle(uint32_t handle)
{
    CommThreadData* data = nullptr;
    return FindChannelByHandle(handle, nullptr, &data) && data->FirstAttempt() ? 1 : 0;
}

int CommDataManager::ConnectWithLogin(CommDataManager* manager, uint16_t channel, int skipPrerequisite, int,
                                      const LoginRecord* login, uint16_t optionFlags)
{
    if (!manager)
        return 0;
    CommThreadData* data = nullptr;
    CommConnection* c = manager->GetCommConnection(channel, &data);
    if (!c)
        return 0;
    (void)skipPrerequisite;  // no channel names a prerequisite
    if (c->HasSession())
        c->Disconnect();
    ConnectInfo& info = c->Info();
    if (login) {
        CopyLogin(info, *login);
        GetCommSettingsRecord().autoReconnect = 1;
    } else {
        CommSiteSettings settings;
        if (!settings.LoadCurrentSite(&info, channel, nullptr, CommIniPath()))
            return 0;
    }
    info.flags = static_cast<uint16_t>(info.flags | optionFlags);
    info.loginMarkA = kLoginMarkA;
    info.loginMarkB = kLoginMarkB;
    data->SetCountdown(3);
    return c->Connect();
}

int ConnectChannel(int channel, int, int disconnectAllFirst)
{
    CommDataManager& manager = GetCommDataManager();
    CommThreadData* data = nullptr;
    CommConnection* c = manager.GetCommConnection(static_cast<uint16_t>(channel), &data);
    if (!c)
        return 0;
    c->Info().loginMarkA = kLoginMarkA;
    c->Info().loginMarkB = kLoginMarkB;
    if (disconnectAllFirst) {
        for (CommThreadData* other : manager.Channels())
            if (other->Connection() && other->Connection()->HasSession())
                other->Connection()->Disconnect();
    }
    if (c->HasSession())
        c->Disconnect();
    CommSiteSettings settings;
    if (!settings.LoadCurrentSite(&c->Info(), channel, nullptr, CommDataManager::CommIniPath()))
        return 0;
    data->SetCountdown(3);
    return c->Connect();
}

int CommDataSink::ConnectChannel(int channel, int unused, int disconnectAllFirst)
{
    return ::ConnectChannel(channel, unused, disconnectAllFirst);
}

int ConnectConnectionWithLogin(CommDataManager*, CommConnection* connection, const LoginRecord* login)
{
    if (!connection)
        return 0;
    if (connection->HasSession())
        connection->Disconnect();
    ConnectInfo& info = connection->Info();
    if (login) {
        if (login->userId[0])
            std::memcpy(info.userId, login->userId, sizeof info.userId);
        if (login->password[0])
            std::memcpy(info.password, login->password, sizeof info.password);
        if (login->host[0])
            std::memcpy(info.host, login->host, sizeof info.host);
        if (login->port)
            info.port = login->port;
    }
    info.saveSiteMarker = kSaveSiteMarker;
    GetCommSettingsRecord().autoReconnect = 1;
    return connection->Connect();
}

int CommDataManager::Reconnect(uint16_t spec, const char* siteName)
{
    if (spec == kAllChannels) {
        for (CommThreadData* data : Channels()) {
            CommConnection* c = data->Connection();
            if (!c)
                continue;
            data->SetSiteListStarted(false);
            data->SetServedKinds(0);
            c->Disconnect();
            if (IsProcessWide())
                SetLinkIndicator(static_cast<int16_t>(data->Channel()), 0);
        }
        return 1;
    }
    uint16_t channel = spec & 0xF;
    CommThreadData* data = nullptr;
    CommConnection* c = GetCommConnection(channel, &data);
    if (!c)
        return 0;
    CString commIni = CommIniPath();
    ConnectInfo& info = c->Info();
    if (siteName) {
        CString current = FieldText(info.siteName, sizeof info.siteName);
        if (strstr(siteName, current) == nullptr) {
            if (c->HasSession())
                c->Disconnect();
            CommSiteSettings settings;
            ConnectInfo site = {};
            if (settings.ReadSiteRecord(siteName, &site, channel, commIni)) {
                data->SetCurrentSiteName(FieldText(site.siteName, sizeof site.siteName));
                CommSiteSettings::ApplySite(&info, &site, &GetCommSettingsRecord());
                settings.SaveCurrentSite(data->CurrentSiteName(), channel, commIni);
            }
            SecureZeroMemory(&site, sizeof site);
        }
    }
    if (IsLive(c)) {
        data->SetSiteListStarted(false);
        data->SetServedKinds(0);
        c->Disconnect();
        if (IsProcessWide())
            SetLinkIndicator(static_cast<int16_t>(channel), 0);
        return 1;
    }
    data->SetCountdown(3);
    int result = c->Connect();
    if (IsProcessWide())
        EnableReconnectTimer(1, channel, 0);
    return result;
}

void CommDataManager::EnableReconnectTimer(int on, int key, int keyIsServerKind)
{
    if (key == -1) {
        for (CommThreadData* data : Channels()) {
            if (!data->Connection())
                continue;
            data->SetTimerActive(on);
            data->SetAwaitingStart(true);
        }
        return;
    }
    CommThreadData* data = nullptr;
    if (keyIsServerKind)
        FindChannelByKind(static_cast<uint32_t>(key), &data);
    else
        GetCommConnection(static_cast<uint16_t>(key), &data);
    if (data)
        data->SetTimerActive(on);
}

void CommDataManager::RetireChannel(CommThreadData* data)
{
    if (data && data->Connection())
        data->Connection()->ReleaseSession(0);
}

int CommDataManager::OnCommNotify(CommDataSink* sink, WPARAM wParam, LPARAM lParam)
{
    if (!anyThread_ && GetCurrentThreadId() != homeThread_)
        return 0;
    if (!lParam)
        return 0;
    if (wParam == kCommConnectRequest || wParam == kCommIsConnectedRequest || wParam == kCommDisconnectRequest) {
        // Only a connection of this manager is acted on.
        auto* c = reinterpret_cast<CommConnection*>(lParam);
        if (!OwnsConnection(c))
            return 0;
        if (wParam == kCommConnectRequest)
            return c->Connect();
        if (wParam == kCommIsConnectedRequest)
            return IsLive(c) ? 1 : 0;
        return c->Disconnect();
    }
    if (!anyThread_ && SentFromAnotherThread())
        return 0;
    auto* notify = reinterpret_cast<CommNotify*>(lParam);
    bool posted = IsPostedCommNotify(wParam, notify);
    int result = RouteNotify(sink, wParam, notify);
    if (posted)
        ReleasePostedCommNotify(lParam);
    return result;
}

int CommDataManager::RouteNotify(CommDataSink* sink, WPARAM wParam, CommNotify* notify)
{
    if (anyThread_ && notify->event == kCommLoggedIn) {
        CommThreadData* data = nullptr;
        CommConnection* c = GetCommConnection(static_cast<uint16_t>(notify->serverKind), &data);
        if (c) {
            notify->serverKind = static_cast<int32_t>(data->ServerKind());
            notify->session = c->SessionHandle();
        }
    }
    if (!sink)
        return 0;
    uint16_t channel = 0;
    CommThreadData* data = nullptr;
    CommConnection* c = FindChannelByHandle(notify->session, &channel, &data);
    if (!c) {
        sink->OnQuoteNotify(wParam, notify);
        sink->OnInfoNotify(wParam, notify);
        return 0;
    }
    if (notify->event == kCommClosed && notify->subKind != 0)
        RetireChannel(data);
    if (notify->event == kCommLoggedIn && IsProcessWide())
        SetLinkIndicator(static_cast<int16_t>(channel), 1);
    if ((notify->event == kCommLoggedIn || notify->event == kCommReceived) &&
        c->Info().saveSiteMarker == kSaveSiteMarker) {
        c->Info().saveSiteMarker = 0;
        CommSiteSettings settings;
        CString name = FieldText(c->Info().siteName, sizeof c->Info().siteName);
        settings.WriteSiteRecord(name, &c->Info(), CommIniPath());
    }
    switch (channel) {
    case kChannelQuotes:
    case kChannelFutures:
    case kChannelForex:
    case kChannelHongKong:
    case kChannelOuter:
        return sink->OnQuoteNotify(wParam, notify);
    case kChannelInfo:
        return sink->OnInfoNotify(wParam, notify);
    default:
        return 0;
    }
}

void CommDataManager::ForEachCurrentSite(const std::function<void(CommThreadData*, CommConnection*)>& visit)
{
    CString commIni = CommIniPath();
    for (CommThreadData* data : Channels()) {
        CommConnection* c = data->Connection();
        if (!c)
            continue;
        CommSiteSettings settings;
        if (!settings.LoadCurrentSite(&c->Info(), data->Channel(), nullptr, commIni))
            continue;
        visit(data, c);
    }
}

CString CommDataManager::GetStatusText()
{
    CString text;
    ForEachCurrentSite([&text](CommThreadData* data, CommConnection* c) {
        if (!text.IsEmpty())
            text += kStatusSeparator;
        text += FieldText(c->Info().siteName, sizeof c->Info().siteName);
        text += "：";
        if (IsLive(c)) {
            text += "连接";
            int16_t value = c->Info().answerValue;
            if (value != 0)
                text.AppendFormat(" %i", static_cast<int>(value));
        } else {
            text += data->FailureText().IsEmpty() ? CString("断开") : data->FailureText();
        }
    });
    return text;
}

void CommDataManager::BuildSiteMenu(HMENU menu, CommThreadData* data, const char* itemText, const char* status)
{
    CommConnection* c = data->Connection();
    CString siteName = FieldText(c->Info().siteName, sizeof c->Info().siteName);
    std::vector<CString> sites;
    CommSiteSettings settings;
    settings.ListSites(sites, data->Channel(), CommIniPath());
    if (sites.size() < 2) {
        AppendMenuA(menu, MF_STRING, data->Channel(), CString(itemText) + siteName);
        return;
    }
    HMENU sub = CreatePopupMenu();
    for (size_t k = 0; k < sites.size(); ++k) {
        if (sites[k].IsEmpty())
            continue;
        UINT id = (kMenuSiteBase + 16 * static_cast<UINT>(k)) | data->Channel();
        bool current = lstrcmpiA(sites[k], siteName) == 0;
        AppendMenuA(sub, MF_STRING | (current ? MF_CHECKED : 0), id,
                    current ? CString(itemText) + sites[k] : sites[k]);
    }
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), siteName + status);
}

int CommDataManager::BuildConnectionMenu(HMENU* menu, int addCommands)
{
    if (!menu)
        return 0;
    *menu = CreatePopupMenu();
    int connected = 0;
    ForEachCurrentSite([this, menu, &connected](CommThreadData* data, CommConnection* c) {
        if (IsLive(c)) {
            ++connected;
            BuildSiteMenu(*menu, data, "断开", " 已连接");
        } else {
            BuildSiteMenu(*menu, data, "连接", " 没有连接");
        }
    });
    if (addCommands) {
        if (GetMenuItemCount(*menu) > 0)
            AppendMenuA(*menu, MF_SEPARATOR, 0, nullptr);
        if (connected > 1)
            AppendMenuA(*menu, MF_STRING, kMenuDisconnectAll, "断开所有");
        AppendMenuA(*menu, MF_STRING, kMenuCommSettings, "通讯设置...");
        AppendMenuA(*menu, MF_STRING, kMenuReconnectAll, "全部重新连接...");
    }
    return connected;
}

void CommDataManager::DisconnectAllChannels()
{
    for (CommThreadData* data : Channels()) {
        CommConnection* c = data->Connection();
        if (c != nullptr && c->HasSession()) c->Disconnect();
    }
}

void CommDataManager::CloseAllChannels()
{
    while (channels_.GetCount() > 0) {
        POSITION pos = channels_.GetStartPosition();
        WORD key = 0;
        void* value = nullptr;
        channels_.GetNextAssoc(pos, key, value);
        auto* data = static_cast<CommThreadData*>(value);
        CommConnection* c = data->Connection();
        if (c) {
            data->Stop();
            if (c->HasSession() && c->Disconnect() != 0)
                WriteErrorLog("ReDadov", ".\\CommDataManager", 1260,
                              FieldText(c->Info().siteName, sizeof c->Info().siteName));
        }
        channels_.RemoveKey(key);
        retired_.push_back(data);
    }
    for (CommThreadData* data : retired_)
        delete data;
    retired_.clear();
}

int GetMainLoginChannel()
{
    SiteCommonInfo record = {};
    CommSiteSettings settings;
    CString commIni = CommDataManager::CommIniPath();
    if (GetFileAttributesA(commIni) == INVALID_FILE_ATTRIBUTES || !settings.ReadSiteCommonInfo(&record, commIni))
        return 1;
    int sum = 0;
    for (uint8_t marker : record.mainLogin)
        sum += marker;
    SecureZeroMemory(&record, sizeof record);
    return sum;
}

int CountConfiguredChannels()
{
    CString ini = CommDataManager::ProgramIniPath();
    if (ini.IsEmpty() || ::GetFileAttributesA(ini) == INVALID_FILE_ATTRIBUTES)
        return 1;
    int count = 1;
    for (const char* key : kChannelSwitchKeys)
        count += ReadProfileInt(kChannelSwitchSection, key, 1, ini) != 0 ? 1 : 0;
    return count;
}
