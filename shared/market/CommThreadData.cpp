#include "shared/market/CommThreadData.h"

#include <cstring>
#include <mutex>
#include <set>
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/RunLog.h"

namespace {

// The live channels: a timer message names its channel by address, so only an address
// found here is acted on.
std::mutex g_liveLock;
std::set<const CommThreadData*>& LiveChannels()
{
    // Never destroyed: the process-wide manager, made before the first channel, deletes its
    // channels at exit after function-local statics made later are gone.
    static auto* live = new std::set<const CommThreadData*>;
    return *live;
}

bool IsLive(const CommThreadData* data)
{
    std::lock_guard<std::mutex> guard(g_liveLock);
    return LiveChannels().count(data) != 0;
}

// The connection status words of the library that mean "wait".
constexpr int kStatusConnected = 1;
constexpr int kStatusConnecting = 2;

constexpr uint16_t kDefaultSessionFlags = 8;

void CopyText(char* to, size_t width, const char* from)
{
    std::memcpy(to, from, width);
}

} // namespace

CommThreadData::CommThreadData(uint16_t channel, HWND owner, uint32_t serverKind, uint16_t prerequisite,
                               const LoginRecord* login, CommDataManager* manager)
    : owner_(owner), channel_(channel), serverKind_(serverKind), prerequisite_(prerequisite), manager_(manager)
{
    {
        std::lock_guard<std::mutex> guard(g_liveLock);
        LiveChannels().insert(this);
    }
    if (owner_ && serverKind_) {
        CreateConnection(login);
        if (manager_ && !manager_->AnyThread() && manager_->TimersEnabled())
            SetTimerActive(1);
    }
}

CommThreadData::~CommThreadData()
{
    {
        std::lock_guard<std::mutex> guard(g_liveLock);
        LiveChannels().erase(this);
    }
    Stop();
    connection_.reset();
}

int CommThreadData::CreateConnection(const LoginRecord* login)
{
    if (connection_)
        return 1;
    if (!owner_)
        return 0;
    connection_ = std::make_unique<CommConnection>();
    ConnectInfo& info = connection_->Info();
    info.notifyWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner_));
    info.flags = kDefaultSessionFlags;
    info.saveSiteMarker = 0;
    info.port = 0;
    info.serverKind = static_cast<int32_t>(serverKind_);
    if (manager_ && manager_->AnyThread())
        return 1;

    CString commIni = CommDataManager::CommIniPath();
    if (!connection_->CommInit(commIni)) {
        connection_.reset();
        return 0;
    }
    CommSiteSettings settings;
    int result = settings.LoadCurrentSite(&info, channel_, nullptr, commIni);
    if (login) {
        CopyText(info.userId, sizeof info.userId, login->userId);
        CopyText(info.password, sizeof info.password, login->password);
        CopyText(info.host, sizeof info.host, login->host);
        info.port = login->port;
        GetCommSettingsRecord().autoReconnect = 1;
    }
    return result;
}

UINT_PTR CommThreadData::SetTimerActive(int on)
{
    if (timerId_) {
        KillTimer(owner_, timerId_);
        timerId_ = 0;
    }
    if (on && owner_)
        timerId_ = SetTimer(owner_, reinterpret_cast<UINT_PTR>(this), kChannelTimerMs, TimerProc);
    if (IsProcessWide())
        SetLinkIndicator(static_cast<int16_t>(channel_),
                         connection_ && connection_->HasSession() && connection_->IsConnected() ? 1 : 0);
    return timerId_;
}

void CommThreadData::Stop()
{
    if (timerId_) {
        KillTimer(owner_, timerId_);
        timerId_ = 0;
    }
}

void CALLBACK CommThreadData::TimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    auto* data = reinterpret_cast<CommThreadData*>(id);
    if (!window || !id || !IsLive(data))
        return;
    data->OnTimerTick();
}

void CommThreadData::OnTimerTick()
{
    try {
        Tick();
    } catch (...) {
        WriteErrorLog("ReDadov", ".\\CommDataManager", 432, "CommThreadData::TimerProc->这里出错了");
    }
}

bool CommThreadData::IsProcessWide() const
{
    return manager_ && manager_->IsProcessWide();
}

void CommThreadData::ShowLink(int on) const
{
    if (IsProcessWide())
        SetLinkIndicator(static_cast<int16_t>(channel_), on);
}

bool CommThreadData::PrerequisiteDown() const
{
    if (prerequisite_ == kNoPrerequisite)
        return false;
    CommConnection* other = GetCommDataManager().GetCommConnection(prerequisite_);
    return other && !other->IsConnected();
}

void CommThreadData::Tick()
{
    if (!owner_ || PrerequisiteDown())
        return;
    if (!connection_ || connection_->Info().port == 0 || connection_->Info().host[0] == '\0')
        return;
    if (countdown_ > 0) {
        --countdown_;
        return;
    }
    int status = connection_->GetConnectStatus(0);
    if (status == kStatusConnected || status == kStatusConnecting)
        return;
    if (connection_->HasSession() && connection_->IsConnected()) {
        countdown_ = 10;
        if (connection_->SendData(nullptr, -1)) {
            ShowLink(1);
            return;
        }
        // The next tick reconnects.
        countdown_ = 0;
        connection_->Disconnect();
        ShowLink(0);
        return;
    }
    ShowLink(0);
    if (!siteListStarted_ && GetCommSettingsRecord().autoLogin) {
        ChooseFirstSite();
        return;
    }
    WalkToNextSite();
}

void CommThreadData::ChooseFirstSite()
{
    siteListStarted_ = 1;
    SiteCommonInfo& common = GetCommSettingsRecord();
    CString commIni = CommDataManager::CommIniPath();
    CommSiteSettings settings;
    ConnectInfo& info = connection_->Info();
    if (channel_ >= 1 && channel_ <= 6 && common.autoSite[channel_ - 1]) {
        ConnectInfo drawn = {};
        if (settings.PickRandomSite(&drawn, channel_, commIni)) {
            CommSiteSettings::ApplySite(&info, &drawn, &common);
            CString name(drawn.siteName, static_cast<int>(strnlen(drawn.siteName, sizeof drawn.siteName)));
            settings.SaveCurrentSite(name, channel_, commIni);
        }
        SecureZeroMemory(&drawn, sizeof drawn);
    } else if (!settings.LoadCurrentSite(&info, channel_, nullptr, commIni)) {
        return;
    }
    Reconnect(3);
}

void CommThreadData::WalkToNextSite()
{
    SiteCommonInfo& common = GetCommSettingsRecord();
    CString commIni = CommDataManager::CommIniPath();
    if (currentSiteName_.IsEmpty())
        currentSiteName_ = CommSiteSettings::GetCurrentSiteName(&common, channel_);
    CommSiteSettings settings;
    ConnectInfo next = {};
    if (settings.NextSite(currentSiteName_, &next, channel_, commIni)) {
        currentSiteName_ = CString(next.siteName, static_cast<int>(strnlen(next.siteName, sizeof next.siteName)));
        CommSiteSettings::ApplySite(&connection_->Info(), &next, &common);
        settings.SaveCurrentSite(currentSiteName_, channel_, commIni);
    }
    SecureZeroMemory(&next, sizeof next);
    Reconnect(10);
    firstAttempt_ = 0;
}

void CommThreadData::Reconnect(int countdown)
{
    // A failed or closed session is still held by the library until it is released; each
    // retry would otherwise leave one more behind.
    if (connection_->HasSession())
        connection_->Disconnect();
    countdown_ = static_cast<int8_t>(countdown);
    connection_->Connect();
}
