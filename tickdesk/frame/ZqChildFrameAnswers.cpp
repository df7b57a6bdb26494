// The answer road: notices of the connection channels and the complete answers they carry.
#include <algorithm>
#include <cstring>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/String.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/MarketDisplayTexts.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RunLog.h"
#include "tickdesk/frame/InitFolderAside.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ConnectProgress.h"
#include "tickdesk/frame/DecompressPacket.h"
#include "tickdesk/frame/RelaySessions.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/HisFrameWnd.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/tools/DlgWaitProgress.h"

namespace {

// The previous close and average volume of stocks (0x0105).
constexpr uint16_t kStockUpdateType = 0x0105;

constexpr uint16_t kFirstAnswerType = 0x0100;
constexpr uint16_t kLastAnswerType = 0x8FFF;
constexpr uint16_t kSharedQuoteType = 0x8000;
constexpr uint16_t kCompositeType = 0x8FFE;
constexpr uint16_t kChannelReplyType = 0x0206;
constexpr uint16_t kServerFileType = 0x0505;
constexpr uint16_t kPushedTickType = 0x0A02;
constexpr int kCompositeHead = 18;      // type ... count at +16, piece lengths from +18
constexpr int kServerFilePathAt = 224;  // NUL-terminated path of a file the server sent
// Composites and compressed answers may nest; deeper nesting is no real answer and would
// only cost stack and memory.
constexpr int kMaxNesting = 8;

int idleCount = 0;

bool IsServerKind(int word)
{
    return word == kServerQuotes || (word >= kServerHongKong && word <= kServerInfo);
}

bool IsLoginReplyType(uint16_t type)
{
    return type == 0x0102 || (type >= 0x0107 && type <= 0x010A);
}

constexpr uint16_t kInfoNoticeType = 0x0906;

bool IsNoticeType(uint16_t type) { return type == 0x0103 || type == 0x0104 || type == 0x010E; }

// Answers the local data store must not file away.
bool IsKeptFromLocalStore(uint16_t type)
{
    switch (type) {
    case 0x0C0A:
    case 0x010F:
    case 0x0403:
    case 0x0A01:
    case 0x0A02:
    case 0x0A03:
    case 0x0A04:
    case 0x0A09:
        return true;
    default:
        return false;
    }
}

// The record's packet bytes, its total and received length, put back when the answer was
// inflated into a buffer of the road's own.
class RecordRestore {
public:
    explicit RecordRestore(CommNotify& record)
        : m_record(record), m_data(record.data), m_total(record.total), m_done(record.done)
    {
    }
    ~RecordRestore()
    {
        m_record.data = m_data;
        m_record.total = m_total;
        m_record.done = m_done;
    }
    RecordRestore(const RecordRestore&) = delete;
    RecordRestore& operator=(const RecordRestore&) = delete;

private:
    CommNotify& m_record;
    const void* m_data;
    int32_t m_total;
    int32_t m_done;
};

// Sets a value for the length of a scope and puts the old one back.
class ScopedValue {
public:
    ScopedValue(int& value, int during) : m_value(value), m_old(value) { m_value = during; }
    ~ScopedValue() { m_value = m_old; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    int& m_value;
    int m_old;
};

// The name after the last path separator.
CString FileNameOfPath(const CString& path)
{
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

LRESULT SendCommData(HWND hWnd, WPARAM wParam, CommNotify* pNotify)
{
    // The record is an address: receivers act only on what this process registered.
    return AfxSendInProcess(hWnd, GetCommDataMessage(), wParam, reinterpret_cast<LPARAM>(pNotify));
}

}  // namespace

CString SiteNameOf(CommConnection* pConnection)
{
    if (pConnection == nullptr)
        return CString();
    const char* name = pConnection->Info().siteName;
    return CString(name, static_cast<int>(strnlen(name, sizeof pConnection->Info().siteName)));
}

UINT CZqChildFrame::GetClosePageMessage()
{
    static const UINT id = AfxRegisterWindowMessage("Tickdesk Close Page");
    return id;
}

LRESULT CZqChildFrame::OnClosePage(WPARAM, LPARAM)
{
    DestroyWindow();
    return 0;
}

int CZqChildFrame::FrameDataSink::OnQuoteNotify(WPARAM wParam, CommNotify* pNotify)
{
    return m_pFrame != nullptr ? m_pFrame->OnCommNotify(wParam, pNotify) : 0;
}

int CZqChildFrame::FrameDataSink::OnInfoNotify(WPARAM, CommNotify*) { return 1; }

LRESULT CZqChildFrame::OnCommDataMessage(WPARAM wParam, LPARAM lParam) { return OnCommMessage(wParam, lParam); }

LRESULT CZqChildFrame::OnCommMessage(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0 && lParam != 0) {
        const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
        if (notify->size >= kCommNotifyBasicSize) {
            const int kind = FindRelaySessionKind(notify->session);
            if (kind != 0)
                return OnRelayedNotice(*notify, kind);
        }
    }
    ScopedValue own(m_nRelayedAnswer, 0);
    return GetCommDataManager().OnCommNotify(&m_sink, wParam, lParam);
}

int CZqChildFrame::OnRelayedNotice(const CommNotify& notify, int nKind)
{
    // The relay passes on only complete answers; the rest of its session is its own.
    if (notify.event != kCommReceived || notify.size < kCommNotifyDataSize || notify.subKind != kCommComplete ||
        notify.data == nullptr || notify.done < 2 || notify.done != notify.total)
        return 0;
    CommConnection* channel = GetCommDataManager().GetLiveConnection(static_cast<uint16_t>(nKind));
    if (channel == nullptr || !channel->HasSession())
        return 0;
    // The relay logged in for itself: the answer road drops its login family, whole or as a
    // piece of a composite (HandleAnswer).
    CommNotify relayed = notify;
    relayed.session = channel->SessionHandle();
    ScopedValue during(m_nRelayedAnswer, 1);
    return m_sink.OnQuoteNotify(0, &relayed);
}

int CZqChildFrame::OnCommNotify(WPARAM wParam, CommNotify* pNotify)
{
    if (wParam != 0 || pNotify == nullptr)
        return 0;
    CommConnection* pChannel = GetCommDataManager().FindChannelByHandle(pNotify->session);
    CString sitePrefix;
    if (pChannel != nullptr)
        sitePrefix = SiteNameOf(pChannel) + ":";
    switch (pNotify->event) {
    case kCommConnecting:
        if (pChannel != nullptr)
            if (CDlgWaitProgress* pProgress = EnsureConnectProgressWindow(this))
                pProgress->AddDetailText(sitePrefix + "正在尝试连接...");
        return 0;
    case kCommFailed:
        GetInitFolderAside().Restore();
        OnLoginFailed(pNotify, sitePrefix);
        return 0;
    case kCommLoggedIn: {
        CommNotify reply = {};
        reply.size = pNotify->size;
        reply.session = pNotify->session;
        reply.event = pNotify->event;
        reply.serverKind = pNotify->serverKind;
        reply.subKind = kCommComplete;
        reply.total = pNotify->total;
        reply.done = pNotify->total;
        reply.data = pNotify->data;
        return OnLoginReply(&reply);
    }
    case kCommClosed:
        SetCommActivity(-1.0f);
        GetInitFolderAside().Restore();  // no new initialisation came: the old files return
        return 0;
    case 16:  // the server closes the page: after this notice, not under it
        ::PostMessageA(m_hWnd, GetClosePageMessage(), 0, 0);
        return 0;
    case kCommReceived: {
        const auto* packet = static_cast<const uint8_t*>(pNotify->data);
        const uint16_t type = packet != nullptr && pNotify->done >= 2 ? ReadU16(packet) : 0;
        if (pNotify->session != GetLocalStoreSession() && type >= kFirstAnswerType && type <= kLastAnswerType &&
            pNotify->total != 0) {
            const float fraction = static_cast<float>(pNotify->done) / static_cast<float>(pNotify->total);
            CDlgWaitProgress* pProgress = GetConnectProgressWindow();
            if (pProgress != nullptr && type != kPushedTickType)
                pProgress->SetProgress(fraction);
            else
                SetCommActivity(fraction);
        }
        OnCommData(pNotify);
        return 0;
    }
    case 512:
        return KeepInterfaceAlive();
    default:
        return 0;
    }
}

void CZqChildFrame::OnLoginFailed(CommNotify* pNotify, const CString& sitePrefix)
{
    const char* reason = static_cast<const char*>(pNotify->data);
    if (CDlgWaitProgress* pProgress = GetConnectProgressWindow()) {
        try {
            pProgress->SetProgress(1.0f);
            CString message;
            if (reason != nullptr)
                message.Format("登陆失败,服务器%s:%s", sitePrefix.GetString(), reason);
            else
                message.Format("登陆失败,服务器%s:请查看网络", sitePrefix.GetString());
            pProgress->AddDetailText(message);
            pProgress->SetProgress(0.0f);
            pProgress->ShowWindow(SW_HIDE);
            ReportLoginFailure(message);
        } catch (...) {
            WriteErrorLog("Tickdesk", "ZqChildFrameSocket2", __LINE__, "出错了");
        }
    }
    SetCommActivity(-1.0f);
    CommThreadData* pData = nullptr;
    if (GetCommDataManager().FindChannelByHandle(pNotify->session, nullptr, &pData) == nullptr || pData == nullptr)
        return;
    if (reason != nullptr) {
        pData->SetFailureText(reason);
        if (pNotify->subKind != 0)
            GetCommDataManager().EnableReconnectTimer(0, pNotify->serverKind, 1);  // this server stops retrying
    } else if (!pData->FailureText().IsEmpty()) {
        pData->SetFailureText("");
    }
}

void CZqChildFrame::ReportLoginFailure(const CString& message)
{
    // The box is modal: reconnect attempts go on failing under it, and each would stack a box
    // of its own. While one is up the next failures are skipped; closing it connects again.
    static bool boxShown = false;
    if (boxShown)
        return;
    boxShown = true;
    ::MessageBoxA(m_hWnd, message, "请重新登录", MB_OK);
    boxShown = false;
    // The main command handler of the active page connects again.
    if (CZqChildFrame* pActive = GetActiveChildFrame())
        pActive->SendMessage(WM_COMMAND, kReconnectCommand, 0);
}

int CZqChildFrame::KeepInterfaceAlive()
{
    CWinThread* pThread = AfxGetThread();
    MSG msg;
    while (!::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        const bool more = pThread != nullptr && pThread->OnIdle(idleCount) != FALSE;
        ++idleCount;
        if (!more)
            break;
    }
    if (!::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE))
        return 0;
    if (pThread != nullptr)
        pThread->PumpMessage();
    else if (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    idleCount = 0;
    return 1;
}

void CZqChildFrame::OnCommData(CommNotify* pNotify)
{
    if (pNotify == nullptr || pNotify->subKind != kCommComplete)
        return;
    const auto* first = static_cast<const uint8_t*>(pNotify->data);
    const uint16_t firstType = first != nullptr && pNotify->done >= 2 ? ReadU16(first) : 0;
    if (CDlgWaitProgress* pProgress = GetConnectProgressWindow()) {
        if (CommConnection* pChannel = GetCommDataManager().FindChannelByHandle(pNotify->session)) {
            CString line;
            line.Format("%s:初始化传输完成", SiteNameOf(pChannel).GetString());
            pProgress->AddDetailText(line);
        }
        if (firstType != kPushedTickType && GetCommDataManager().TakeUnstartedChannel() == kAllChannels)
            CloseConnectProgressWindow();
    }
    HandleAnswer(pNotify, 0);
}

void CZqChildFrame::HandleAnswer(CommNotify* pNotify, int nDepth)
{
    const auto* raw = static_cast<const uint8_t*>(pNotify->data);
    if (raw == nullptr || pNotify->done < 2)
        return;
    const uint16_t rawType = ReadU16(raw);
    if (rawType < kFirstAnswerType || rawType > kLastAnswerType)
        return;
    if (pNotify->done != pNotify->total) {  // a complete answer has arrived whole
        LogDroppedAnswer(__LINE__, "应答收到的长度与总长不符，已丢弃", *pNotify);
        return;
    }
    if (nDepth >= kMaxNesting) {
        LogDroppedAnswer(__LINE__, "应答嵌套过深，已丢弃", *pNotify);
        return;
    }
    RecordRestore restore(*pNotify);
    std::vector<uint8_t> inflated;
    bool allocated = false;
    const uint8_t* packet = DecompressPacket(*pNotify, inflated, allocated);
    if (packet == nullptr)
        return;
    const int length = pNotify->done;
    if (length < static_cast<int>(kPacketHeaderSize)) {
        LogDroppedAnswer(__LINE__, "应答短于包头，已丢弃", *pNotify);
        return;
    }
    const uint16_t type = ReadU16(packet);
    if (type == kSharedQuoteType) {
        if (length < 24 || ReadI32(packet + 20) <= 0)
            return;
        if (!WriteSharedQuoteRecords(packet, length))
            return;
    }
    if (type == kChannelReplyType && IsServerKind(ReadU16(packet + 16))) {
        GetCommDataManager().EnableReconnectTimer(1, ReadU16(packet + 16), 1);
        return;
    }
    if (IsNoticeType(type)) {
        OnServerNotice(packet, pNotify);
        DistributeCommData(pNotify);
        return;
    }
    if (type == kCompositeType) {
        SplitComposite(packet, length, pNotify, nDepth);
        return;
    }
    if (type == kInfoNoticeType) {
        if (PageFrameShell* shell = GetPageFrameShell())
            shell->ShowInfoNotice(pNotify);
    }
    // The information server's kind word with flag 0x20 is its settings block, which the login
    // reply road files like the others' (its other answers keep their own road).
    const bool infoSettings = type == kServerInfo && (ReadU16(packet + 10) & 0x20) != 0;
    if (IsLoginReplyType(type) || infoSettings) {
        // The login steps, the market initialisation and the settings block run once per
        // channel: a relay's own login family, passed on, is not the channel's.
        if (m_nRelayedAnswer == 0)
            OnLoginReply(pNotify);
        return;
    }
    HandleDefaultAnswer(packet, length, pNotify);
}

void CZqChildFrame::SplitComposite(const uint8_t* pPacket, int nLength, CommNotify* pNotify, int nDepth)
{
    const int count = ReadI16(pPacket + 16);
    if (count <= 0)
        return;
    // Every piece length must be in the packet and every piece inside it, or nothing is handled.
    const int firstPiece = kCompositeHead + 2 * count;
    if (firstPiece > nLength) {
        LogDroppedAnswer(__LINE__, "组合应答的长度表超出收到的字节，已丢弃", *pNotify);
        return;
    }
    int64_t end = firstPiece;
    for (int i = 0; i < count; ++i) {
        const int pieceLength = ReadI16(pPacket + kCompositeHead + 2 * i);
        end += pieceLength;
        if (pieceLength < 0 || end > nLength) {
            LogDroppedAnswer(__LINE__, "组合应答的分段超出收到的字节，已丢弃", *pNotify);
            return;
        }
    }
    int offset = firstPiece;
    for (int i = 0; i < count; ++i) {
        const int pieceLength = ReadI16(pPacket + kCompositeHead + 2 * i);
        CommNotify piece = {};
        piece.size = pNotify->size;
        piece.session = pNotify->session;
        piece.event = pNotify->event;
        piece.serverKind = pNotify->serverKind;
        piece.subKind = kCommComplete;
        piece.total = pieceLength;
        piece.done = pieceLength;
        piece.data = pPacket + offset;
        HandleAnswer(&piece, nDepth + 1);
        offset += pieceLength;
    }
}

void CZqChildFrame::HandleDefaultAnswer(const uint8_t* pPacket, int nLength, CommNotify* pNotify)
{
    const uint16_t type = ReadU16(pPacket);
    OnDefaultReply(pNotify, nLength, pNotify->session);
    if (type == kPushedTickType)
        HandlePushAnswer(pPacket, nLength);
    if (type == kStockUpdateType && nLength > 0)
        ApplyStockUpdates(pPacket, static_cast<size_t>(nLength));
    if (!IsKeptFromLocalStore(type) && pNotify->session != GetLocalStoreSession()) {
        RelayAnswerToLocalStore(pPacket, nLength, nLength);
        if (type == kServerFileType && nLength > kServerFilePathAt) {
            const char* path = reinterpret_cast<const char*>(pPacket + kServerFilePathAt);
            const size_t room = static_cast<size_t>(nLength - kServerFilePathAt);
            const size_t pathLength = strnlen(path, room);
            if (pathLength < room)  // a path without its NUL inside the packet is not read
                MarkMarketTextsStale(FileNameOfPath(CString(path, static_cast<int>(pathLength))));
        }
    }
    DistributeCommData(pNotify);
}

void CZqChildFrame::DistributeCommData(CommNotify* pNotify)
{
    if (pNotify == nullptr)
        return;
    CommConnection* pQuotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
    const WPARAM viewParam = pQuotes != nullptr && !pQuotes->IsSession(pNotify->session) ? 1 : 0;
    if (IsSplitFrame()) {
        // A copy: a receiver may change the list while it is walked.
        const auto views = m_answerViews;
        for (const auto& [pView, hView] : views)
            if (IsSameLiveWindow(pView, hView))
                SendCommData(hView, viewParam, pNotify);
    } else if (CZqBaseView* pBase = FindOwnerBaseView()) {
        SendCommData(pBase->GetSafeHwnd(), viewParam, pNotify);
    } else if (CViewCutPage* pPage = GetActiveCutPage()) {
        SendCommData(pPage->GetSafeHwnd(), viewParam, pNotify);
    }
    void* pBar = nullptr;
    if (m_barMap.Lookup(kDockedDialogBarId, pBar) && pBar != nullptr) {
        auto* pBarWnd = static_cast<CWnd*>(pBar);
        if (pBarWnd->IsWindow())
            SendCommData(pBarWnd->GetSafeHwnd(), reinterpret_cast<WPARAM>(pBarWnd), pNotify);
    }
    // The history window takes the answers while it is on screen.
    if (CHisFrameWnd* pHistory = GetHistoryFrame(0); pHistory != nullptr && pHistory != this && pHistory->IsWindow())
        SendCommData(pHistory->GetSafeHwnd(), 0, pNotify);
    // The program's other single dialogs (information browser, alarm list, linked analysis,
    // broker list) take their place here when they exist.
    BroadcastCommData(0, pNotify);
}
