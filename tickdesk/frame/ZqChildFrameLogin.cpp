// Login replies, the hand-over to the market-initialisation worker and the initialisation
// batch each served kind gets once its markets are in place.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/FileRequest.h"
#include "shared/market/InitPacketItem.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/RunLog.h"
#include "shared/market/ServerSettingsJob.h"
#include "tickdesk/frame/InitFolderAside.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ConnectProgress.h"
#include "tickdesk/frame/DecompressPacket.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/frame/SyncRequests.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/WatchRequests.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/tools/DlgWaitProgress.h"

namespace {

constexpr uint16_t kHongKongReplyType = 0x0107;
constexpr uint16_t kFlagAcknowledgeOnly = 0x20;
constexpr uint16_t kFlagHongKongDelayed = 0x80;
constexpr uint16_t kAccountNoticeType = 0x0103;
constexpr int kSmallRequestLength = 28;
constexpr int kMessageAt = 24;
constexpr uint32_t kInitBatchDispatchFlags = 0x1001;  // at once; the local data store gets it too
constexpr uint16_t kRelayConnectOption = 4096;

uint16_t g_quotesServerFlags = 0;
int32_t g_hongKongDelay = 0;

bool FileInSetting(const char* name)
{
    CString path = GetFolderPath(kFolderSetting);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path += "\\";
    return ::GetFileAttributesA(path + name) != INVALID_FILE_ATTRIBUTES;
}

class Batch {
public:
    Batch(std::vector<uint8_t*>& requests, std::vector<uint16_t>& lengths, int serverKind)
        : m_requests(requests), m_lengths(lengths), m_kind(serverKind)
    {
    }
    // Takes the packet; nothing for null or an empty length.
    void Add(uint8_t* packet, int length)
    {
        if (packet == nullptr || length <= 0 || length > 0xFFFF) {
            delete[] packet;
            return;
        }
        SetPacketChannel(packet, static_cast<uint32_t>(length), m_kind);
        m_requests.push_back(packet);
        m_lengths.push_back(static_cast<uint16_t>(length));
    }
    uint8_t* Last() { return m_requests.empty() ? nullptr : m_requests.back(); }

private:
    std::vector<uint8_t*>& m_requests;
    std::vector<uint16_t>& m_lengths;
    int m_kind;
};

struct SyncFile {
    const char* name;
    bool forcedInMode0;
};
constexpr SyncFile kSyncFiles[] = {
    {"dynnews.ini", false},     {"welcome.htm", true},       {"clientversion.ini", false},
    {"sjsxxn.ini", false},      {"stockstar.ini", true},     {"stockclock.ini", true},
    {"AlarmCondition.dat", true}, {"xieyi.htm", true},       {"AlarmCondition.dat", true},
    {"NewTechList.ini", true},  {"info.cfg", true},          {"TechList.ini", true},
    {"AdvanceFile.cfg", true},  {"pyjc.dat", true},          {"condition.ini", false},
    {"SelectStockTree.ini", false},
};

// A forced request carries no download stamp: the server sends the file whatever it has.
uint8_t* FileRequestFor(const CString& name, uint8_t sequence, int* length, bool forced)
{
    int16_t shortLength = 0;
    uint8_t* packet = BuildFileRequest(name, sequence, &shortLength, forced, 0);
    *length = shortLength;
    return packet;
}

// The data-file requests 0x0806, 0x0803, 0x0801.
uint8_t* DataFileRequest(uint16_t type, const char* localFile, const char* updatedKey, int mode)
{
    auto* packet = new uint8_t[kSmallRequestLength]();
    std::memcpy(packet, &type, 2);
    const bool missing = !FileInSetting(localFile);
    packet[2] = missing ? 1 : 0;
    const uint16_t one = 1;
    std::memcpy(packet + 16, &one, 2);
    uint32_t last = 0;
    CWinApp* app = AfxGetApp();
    if (!missing && mode != kInitRequestModeFull && app != nullptr)
        last = app->GetProfileInt("LastUpdated", updatedKey, 0);
    std::memcpy(packet + 20, &last, 4);
    return packet;
}

// Files named by the negative-index table, each a plain file name.
std::vector<CString> NegativeIndexFiles()
{
    std::vector<CString> names;
    CString path = GetFolderPath(kFolderSetting);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path += "\\";
    path += "NegativeIndex.ini";
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return names;
    std::vector<char> section(32768);
    const DWORD got = ::GetPrivateProfileSectionA("SHOWVALUE", section.data(), static_cast<DWORD>(section.size()), path);
    for (const char* p = section.data(); p < section.data() + got && *p != '\0'; p += std::strlen(p) + 1) {
        CString line(p);
        const int eq = line.Find('=');
        CString key = eq >= 0 ? line.Left(eq) : line;
        CString value = eq >= 0 ? line.Mid(eq + 1) : CString();
        key.TrimLeft();
        key.TrimRight();
        value.TrimLeft();
        value.TrimRight();
        CString name = value.IsEmpty() ? key + ".ini" : value;
        if (!key.IsEmpty())
            names.push_back(name);
    }
    return names;
}

}  // namespace

uint16_t GetQuotesServerFlags() { return g_quotesServerFlags; }
int32_t GetHongKongDelayValue() { return g_hongKongDelay; }
void ResetLoginReplyValues()
{
    g_quotesServerFlags = 0;
    g_hongKongDelay = 0;
}

UINT GetServiceMessage()
{
    static const UINT id = AfxRegisterWindowMessage("VEL_GET_VELMAIN");
    return id;
}

std::vector<int> InitKindsOfCapabilities(int serverKind, unsigned capabilities)
{
    static const std::pair<unsigned, int> order[] = {
        {0x01, kServerQuotes}, {0x02, kServerHongKong}, {0x04, kServerOuter}, {0x08, kServerFutures}, {0x10, kServerForex}};
    std::vector<int> kinds;
    for (const auto& [bit, kind] : order)
        if ((capabilities & bit) != 0)
            kinds.push_back(kind);
    if (kinds.empty())
        kinds.push_back(serverKind);
    return kinds;
}

int CZqChildFrame::OnLoginReply(CommNotify* pNotify)
{
    if (pNotify == nullptr || pNotify->data == nullptr || pNotify->done <= 0)
        return 0;
    CommNotify record = *pNotify;  // inflation must not change the caller's record
    std::vector<uint8_t> inflated;
    bool allocated = false;
    const uint8_t* packet = DecompressPacket(record, inflated, allocated);
    const int length = record.done;
    if (packet == nullptr || length < static_cast<int>(kPacketHeaderSize))
        return 0;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    const uint32_t identity = ValueAt<uint32_t>(packet, 4);
    const int serverKind = ValueAt<uint16_t>(packet, 8);
    const uint16_t flags = ValueAt<uint16_t>(packet, 10);
    const int16_t dataMark = ValueAt<int16_t>(packet, 16);
    const bool quotes = serverKind == kServerQuotes;

    uint16_t channel = 0;
    CommThreadData* data = nullptr;
    CommConnection* connection = GetCommDataManager().FindChannelByHandle(record.session, &channel, &data);
    if (connection != nullptr) {
        connection->Info().answerValue = static_cast<int16_t>(identity & 0xFFFF);
        const CString site = SiteNameOf(connection);
        if (!site.IsEmpty() && AfxGetApp() != nullptr)
            AfxGetApp()->WriteProfileInt("服务器标识", site, static_cast<int>(identity));
    }
    if ((flags & kFlagAcknowledgeOnly) != 0) {
        // With a status of 0 or more the answer carries the server's settings block.
        if (dataMark >= 0) {
            int channelKind = serverKind;
            if (connection != nullptr)
                channelKind = connection->Info().serverKind;  // a packed field: copied, never referenced
            StartServerSettings(packet, length, channelKind);
        }
        return 1;
    }
    if (quotes) {
        g_quotesServerFlags = flags;
        // A new login holds no rights until its own settings block grants them: a login whose
        // server sends none must not keep the previous user's publishing rights or star ranks.
        GetInfoGradeRights().SetClassWord(0);
        GetInfoGradeRights().SetStarSwitch(0);
    }
    if (type == kHongKongReplyType) {
        const int8_t factor = static_cast<int8_t>(packet[3]);
        g_hongKongDelay = (flags & kFlagHongKongDelayed) == 0 ? 0 : (factor > 0 ? factor * 10 : 1);
    }
    if (data != nullptr) {
        data->SetServedKinds(flags);
        SetServedKinds(static_cast<int16_t>(channel), flags);
    }
    auto job = std::make_unique<MarketInitJob>();
    job->packet.assign(packet, packet + length);
    job->frame = this;
    job->record = *pNotify;
    job->record.data = nullptr;
    job->quotes = quotes;
    job->hasData = dataMark >= 0;
    StartMarketInitWorker(job.release());
    if (dataMark < 0 && length >= kMessageAt) {
        // The message is read only as far as it arrived.
        const int32_t claimed = ValueAt<int32_t>(packet, 20);
        const int room = length - kMessageAt;
        const int take = claimed < 0 ? 0 : std::min<int>(claimed, room);
        ShowOpenPrompt(CString(reinterpret_cast<const char*>(packet + kMessageAt), take));
    }
    return 0;
}

namespace {
// The frame's job owns what the worker hands back.
struct FrameSettingsJob : ServerSettingsJob {
    FrameSettingsJob()
    {
        out.homePage = &homePage;
        out.express = &express;
        out.group = &group;
        out.userClass = &userClass;
        out.starSwitch = &starSwitch;
    }
    CString homePage;
    CStringArray express;
    CStringArray group;
    int userClass = 0;
    int starSwitch = 0;
};

std::vector<CString> ListOf(const CStringArray& items)
{
    std::vector<CString> list;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        list.push_back(items[i]);
    return list;
}
}  // namespace

void CZqChildFrame::StartServerSettings(const uint8_t* pBlock, int nLength, int nServerKind)
{
    if (pBlock == nullptr || nLength < kServerSettingsHead)
        return;
    const int32_t claimed = ValueAt<int32_t>(pBlock, 20);
    if (claimed < 0 || claimed > nLength - kServerSettingsHead) {
        WriteRunLog("settings block longer than its answer: dropped");
        return;
    }
    auto job = std::make_unique<FrameSettingsJob>();
    job->block = pBlock;
    job->blockBytes = kServerSettingsHead + claimed;
    job->senderKind = nServerKind;
    job->notifyWindow = m_hWnd;
    job->message = AfxRegisterWindowMessage("VEL Server Settings");
    void* const id = static_cast<ServerSettingsJob*>(job.get());
    m_settingsJobs.push_back(id);
    if (StartServerSettingsThread(job.get())) {
        job.release();  // the worker's, until its notice hands it back
        return;
    }
    m_settingsJobs.pop_back();
}

LRESULT CZqChildFrame::OnServerSettingsDone(WPARAM, LPARAM lParam)
{
    // The address is acted on only when it is one this frame handed out.
    auto known = std::find(m_settingsJobs.begin(), m_settingsJobs.end(), reinterpret_cast<void*>(lParam));
    if (lParam == 0 || known == m_settingsJobs.end())
        return 0;
    std::unique_ptr<FrameSettingsJob> job(static_cast<FrameSettingsJob*>(static_cast<ServerSettingsJob*>(*known)));
    if (!job->homePage.IsEmpty())
        m_strServerHomePage = job->homePage;
    m_serverExpress = ListOf(job->express);
    m_serverGroups = ListOf(job->group);
    m_nServerUserClass = job->userClass;
    // The login's class word is the user's rights word: maintenance, publishing and star ranks.
    GetInfoGradeRights().SetClassWord(static_cast<uint32_t>(job->userClass));
    GetInfoGradeRights().SetStarSwitch(job->starSwitch);
    m_settingsJobs.erase(known);
    return 1;
}

void CZqChildFrame::StartMarketInitWorker(MarketInitJob* pJob)
{
    do {
        pJob->tag = ++m_lastInitJobTag;
    } while (pJob->tag == 0);
    m_initJobs.push_back(pJob);
    // The item takes its own copy of the reply.
    InitPacketItem* item = NewInitPacketItem(pJob->record.session, pJob->record.serverKind, m_hWnd, pJob->packet.data(),
                                             static_cast<int>(pJob->packet.size()), pJob->tag);
    StartDataInitThread(item);
}

// The worker is done with one item, applied or not: its own job comes back, once.
LRESULT CZqChildFrame::OnDataInitApply(WPARAM wParam, LPARAM)
{
    uint32_t tag = 0;
    if (HandleDataInitApply(wParam, m_hWnd, &tag) == 0)
        return 0;
    auto job = std::find_if(m_initJobs.begin(), m_initJobs.end(),
                            [tag](MarketInitJob* j) { return j->tag == tag && !j->returned; });
    if (job == m_initJobs.end())
        return 0;
    (*job)->returned = true;
    ::PostMessageA(m_hWnd, GetServiceMessage(), GetServiceMessage() + kInitJobDoneSubCommand,
                   reinterpret_cast<LPARAM>(*job));
    return 1;
}

void CZqChildFrame::ShowOpenPrompt(const CString& text)
{
    WriteRunLog(text);
    if (PageFrameShell* shell = GetPageFrameShell())
        shell->ShowOpeningPrompt(text);
}

void CZqChildFrame::OnInitJobDone(MarketInitJob* pJob)
{
    std::unique_ptr<MarketInitJob> job(pJob);
    if (job == nullptr || !job->hasData)
        return;
    GetInitFolderAside().Commit();  // the new initialisation is filed
    CommThreadData* data = nullptr;
    CommConnection* connection = GetCommDataManager().FindChannelByHandle(job->record.session, nullptr, &data);
    SetCommActivity(1.0f);
    if (CDlgWaitProgress* progress = GetConnectProgressWindow()) {
        const CString prefix = connection != nullptr ? SiteNameOf(connection) + ":" : CString();
        progress->AddDetailText(prefix + "连接成功");
        progress->SetProgress(1.0f);
        SendMessage(WM_COMMAND, kHomePageCommand, 0);
    }
    if (data != nullptr) {
        const LPARAM word = static_cast<LPARAM>((static_cast<uint32_t>(job->record.serverKind) << 16) |
                                                (data->ServedKinds() & 0x1F));
        ::PostMessageA(m_hWnd, GetServiceMessage(), GetServiceMessage() + kInitKindsSubCommand, word);
    }
    if (connection != nullptr)
        connection->SetExtraData(nullptr, 0, 0);
}

void CZqChildFrame::OnHomePage()
{
    // No re-initialisation (30104) here: the login that runs the home page has just sent the
    // initialisation batch, and a second one would set InitDat aside and ask for it all again.
    CWinApp* pApp = AfxGetApp();
    const CString webHome = pApp != nullptr ? pApp->GetProfileString("启用网站", "启用网站", "1") : CString("1");
    if (webHome != "1") {
        OpenMenuHomePage();
        return;
    }
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, kHomePageMainCommand, 0);
    CZqChildFrame* pActive = GetActiveChildFrame();
    if (pActive == nullptr || pActive->GetActiveCutPage() == nullptr)
        return;
    pActive->MDIActivate();
    pActive->RefreshPageData();
}

int CZqChildFrame::SendInitRequests(int nMode, int nServerKind)
{
    PageOpenMode = 1;
    const int channel = ServerKindToChannel(nServerKind);
    const int progressChannel = nServerKind == kServerInfo ? kChannelInfo : kChannelQuotes;
    CommConnection* live = GetCommDataManager().GetLiveConnection(static_cast<uint16_t>(channel));
    if (live == nullptr || !live->HasSession() || !live->IsConnected())
        return 0;
    if (nMode != 0 && GetLinkIndicator(progressChannel) != 0)
        EnsureConnectProgressWindow(this);
    if (CDlgWaitProgress* progress = GetConnectProgressWindow()) {
        CommConnection* own = GetCommDataManager().GetCommConnection(static_cast<uint16_t>(progressChannel));
        const CString site = own != nullptr && !SiteNameOf(own).IsEmpty() ? SiteNameOf(own) : CString("未知");
        progress->m_nStopMode = kWaitProgressInitMode;
        progress->AddDetailText(site + ":正在传输初始化数据...");
    }
    const uint8_t sequence = AdvanceRequestSequence(0);
    std::vector<uint8_t*> requests;
    std::vector<uint16_t> lengths;
    std::vector<uint8_t*> pushRequests;
    std::vector<uint16_t> pushLengths;
    int outLength = 0;
    // With a transfer relay of the kind, the initialisation data travels on the relay's own
    // connection; the push registrations stay on this channel.
    const bool relayed = GetSettingsDialogServices().HasTransferRelay(channel);
    const int count = BuildLoginRequests(sequence, &outLength, requests, lengths, nMode, nServerKind,
                                         relayed ? &pushRequests : nullptr, relayed ? &pushLengths : nullptr);
    if (relayed)
        HandInitRequestsToRelay(sequence, channel, requests, lengths);
    auto dispatch = [sequence](std::vector<uint8_t*>& packets, const std::vector<uint16_t>& sizes) {
        if (packets.empty())
            return;
        // Every packet of the batch carries its kind's channel bits.
        DispatchArgs args(sequence, kInitBatchDispatchFlags);
        for (size_t i = 0; i < packets.size(); ++i)
            args.AddPacket(packets[i], i < sizes.size() ? sizes[i] : 0);
        packets.clear();
        DispatchDataRequests(args);
    };
    if (count > 0) {
        dispatch(requests, lengths);
        dispatch(pushRequests, pushLengths);
    }
    for (uint8_t* packet : requests)
        delete[] packet;
    for (uint8_t* packet : pushRequests)
        delete[] packet;
    return count;
}

void CZqChildFrame::HandInitRequestsToRelay(uint8_t sequence, int nChannel, std::vector<uint8_t*>& requests,
                                            std::vector<uint16_t>& lengths)
{
    DispatchArgs args(sequence, kInitBatchDispatchFlags);
    for (size_t i = 0; i < requests.size(); ++i)
        args.AddPacket(requests[i], i < lengths.size() ? lengths[i] : 0);
    requests.clear();
    lengths.clear();
    std::vector<uint8_t> packet;
    if (BuildRequestPacket(args, nChannel, packet) == 0)
        return;
    const int length = static_cast<int>(packet.size());
    if (GetSettingsDialogServices().QueueRelayRequest(nChannel, packet.data(), length, kRelayConnectOption)) {
        // The local store sees the batch as it would after a good send.
        HandRelayedRequestToLocalStore(packet.data(), length);
        return;
    }
    // The relay refused it: the batch goes on this channel after all.
    SendRequestToServer(packet.data(), length, kInitBatchDispatchFlags & ~kDispatchOwnFlags, nChannel);
}

int CZqChildFrame::BuildLoginRequests(uint8_t sequence, int* pOutLength, std::vector<uint8_t*>& requests,
                                      std::vector<uint16_t>& lengths, int nMode, int nServerKind,
                                      std::vector<uint8_t*>* pPushRequests, std::vector<uint16_t>* pPushLengths)
{
    if (pOutLength != nullptr)
        *pOutLength = 0;
    if (nServerKind == kServerInfo)
        return static_cast<int>(requests.size());
    Batch batch(requests, lengths, nServerKind);
    int length = 0;
    auto init = BuildInitRequest(sequence, &length, nMode, nServerKind, m_requesterId);
    batch.Add(init.release(), length);
    const bool mainServer = IsMainServer(nServerKind, kAnyPosition);
    if (mainServer) {
        for (const SyncFile& file : kSyncFiles) {
            uint8_t* packet = FileRequestFor(file.name, sequence, &length, file.forcedInMode0 || nMode != 0);
            const bool clientVersion = std::strcmp(file.name, "clientversion.ini") == 0;
            batch.Add(packet, length);
            if (clientVersion && packet != nullptr && batch.Last() == packet)
                std::memset(packet + 20, 0, 4);
        }
        BuildExternLibraryRequests(ExternLibraryList(), requests, lengths, nServerKind, 13, 0);
        for (const CString& name : NegativeIndexFiles()) {
            uint8_t* packet = FileRequestFor(name, sequence, &length, nMode != 0);
            batch.Add(packet, length);
        }
        // The watched securities' packets carry their own kinds in byte 3.
        BuildWatchRequests(requests, lengths);
    }
    auto* notice = new uint8_t[kSmallRequestLength]();
    std::memcpy(notice, &kAccountNoticeType, 2);
    batch.Add(notice, kSmallRequestLength);
    if (mainServer) {
        batch.Add(DataFileRequest(0x0806, "sysblock", "sysblock", nMode), kSmallRequestLength);
        batch.Add(DataFileRequest(0x0803, "default.PWR", "exright.dat", nMode), kSmallRequestLength);
        batch.Add(DataFileRequest(0x0801, "curfinance.fin", "curfinance.fin", nMode), kSmallRequestLength);
        BuildArchiveSyncRequests(sequence, requests, lengths, nServerKind);
    }
    if (pPushRequests != nullptr && pPushLengths != nullptr) {
        BuildPushRequests(*pPushRequests, *pPushLengths);
        return static_cast<int>(requests.size() + pPushRequests->size());
    }
    BuildPushRequests(requests, lengths);
    return static_cast<int>(requests.size());
}
