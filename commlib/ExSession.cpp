#include "commlib/ExSession.h"
#include "commlib/DlgCommStatus.h"

#include <algorithm>
#include <cstring>
#include "commlib/DataSocket.h"
#include "commlib/DeferredSessionWork.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/HttpTunnel.h"
#include "commlib/ProxyHandshake.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/SingleLock.h"
#include "shared/market/RunLog.h"

namespace {

constexpr uint8_t kKeepAlive[4] = {0, 0, 0, 0};
constexpr uint8_t kPollPacket[4] = {0x05, 0x09, 0xFF, 0xFF};

CSession* UnframedSender()
{
    return reinterpret_cast<CSession*>(static_cast<uintptr_t>(kSenderUnframed));
}

// The head every notice record starts with; the rest is filled by its event.
CommNotify NoticeHead(const CSession* owner, int32_t size, int32_t event)
{
    CommNotify record = {};
    record.size = size;
    record.session = owner ? owner->Handle() : 0;
    record.event = event;
    record.serverKind = owner ? owner->ServerKind() : 0;
    return record;
}

} // namespace

CExSession::CExSession(HWND client, UINT message, CSession* owner)
    : CSession(client, message), owner_(owner)
{
    commDataOption_ = ReadLibraryProfileInt("行情站点信息", "写通信", 0);
}

CExSession::~CExSession()
{
    StopHandshakeTimer();
    if (socket_)
        socket_->CloseSocket();
}

int CExSession::Connect(const char* host, UINT port, const char* user, const char* password,
                        uint16_t flags, const ProxyInfo* proxy, const ConnectInfo* info)
{
    flags_ = flags;
    host_ = host ? host : "";
    port_ = port;
    user_ = user ? user : "";
    password_ = password ? password : "";
    if (info)
        info_ = *info;
    wouldBlock_ = false;
    proxy_.reset();
    EndHandshake();
    if (proxy) {
        // Texts with line breaks or control bytes would change the requests sent.
        if (!proxy->IsTunnel() && !ProxyRecordUsable(*proxy, host_))
            return 0;
        proxy_ = std::make_unique<ProxyInfo>(*proxy);
    }
    std::string target = proxy_ ? proxy_->host : host_;
    UINT targetPort = proxy_ ? static_cast<UINT>(proxy_->port) : port_;

    RetireSocket();
    socket_ = std::make_unique<CDataSocket>(this);
    bool completed = false;
    if (!socket_->CreateStream() || !socket_->StartConnect(target.c_str(), targetPort, completed)) {
        RetireSocket();
        return 0;
    }
    status_ = kStatusConnecting;
    NotifyConnecting();
    if (completed)
        OnConnect(1);
    return 1;
}

void CExSession::OnConnect(int success)
{
    if (success) {
        if (status_ != kStatusConnecting)
            return;
        status_ = kStatusConnected;
        if (proxy_ && proxy_->IsTunnel()) {
            StartTunnel();
        } else if (proxy_) {
            StartHandshake();
        } else {
            StartLoginStep();
        }
    } else {
        const char* text = proxy_ ? "无法连接SOCKS代理服务器。" : "连接站点失败";
        if (flags_ & kFlagPullMode)
            AnnouncePullText(text);
        status_ = kStatusIdle;
        NotifyFailed(0, text);
        closePending_ = true;
    }
    if (closePending_) {
        if (CanClose())
            Close();
        else
            ScheduleSessionWork(owner_);
    }
}

void CExSession::OnReceive()
{
    if (!socket_ || (status_ != kStatusConnected && status_ != kStatusLoggedIn))
        return;
    readBlock_.resize(kReadBlockSize);
    int error = 0;
    int n = socket_->ReadAvailable(readBlock_.data(), kReadBlockSize, error);
    if (n < 0 && error == WSAEWOULDBLOCK)
        return;
    if (n <= 0) {
        OnClose();
        return;
    }
    if (handshake_)
        OnHandshakeBytes(readBlock_.data(), n);
    else if (owner_ && proxy_ && proxy_->IsTunnel())
        OnTunnelBlock(readBlock_.data(), n);
    else if (owner_ && (flags_ & kFlagPullMode))
        OnPullBlock(readBlock_.data(), n);
    else if (owner_)
        OnBytesReceived(readBlock_.data(), n);
    if (closePending_ && CanClose())
        Close();
}

int CExSession::Send(const void* data, int length, CSession* sender)
{
    if (!data && length == -1)
        return SendKeepAlive();
    if (sender == this)
        return 0;
    if (!owner_ || !data || length <= 0)
        return 0;
    if (proxy_ && proxy_->IsTunnel())
        return SendThroughTunnel(static_cast<const uint8_t*>(data), length);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> queued;
    if (proxy_ || sender == UnframedSender() || (flags_ & kFlagRaw))
        queued.assign(bytes, bytes + length);
    else
        PrepareOutgoing(bytes, length, queued);
    return Queue(std::move(queued), false);
}

int CExSession::Queue(std::vector<uint8_t> queued, bool secret)
{
    if (queued.empty())
        return 0;
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(queued));
    bool wasSending = false;
    {
        CSingleLock guard(&queueLock_, TRUE);
        wasSending = sending_;
        queue_.push_back({shared, 0, secret});
    }
    int size = static_cast<int>(shared->size());
    NotifyTransfer(kCommSent, kCommBegun, proxy_ ? proxy_->kind : 0, size, size, secret ? nullptr : shared->data());
    if (!wasSending)
        OnSendData();
    return 1;
}

int CExSession::SendUnframed(const void* data, int length)
{
    return Send(data, length, UnframedSender());
}

int CExSession::SendSecretUnframed(const void* data, int length)
{
    if (!owner_ || !data || length <= 0)
        return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return Queue(std::vector<uint8_t>(bytes, bytes + length), true);
}

int CExSession::SendKeepAlive()
{
    {
        CSingleLock guard(&queueLock_, TRUE);
        if (!queue_.empty())
            return 1;
    }
    if (!pollFlag_) {
        Send(kKeepAlive, sizeof kKeepAlive, nullptr);
        return 1;
    }
    time_t now = time(nullptr);
    if (pollTime_ == 0)
        pollTime_ = now;
    if (now >= pollTime_ && now - pollTime_ > kPollSilenceLimit)
        return 0;
    Send(kPollPacket, sizeof kPollPacket, nullptr);
    return 1;
}

void CExSession::OnSendData()
{
    try {
        if (closePending_ && CanClose())
            Close();
        if (!socket_)
            return;
        std::shared_ptr<std::vector<uint8_t>> piece;
        int total = 0, done = 0;
        bool finished = false, more = false, broken = false, secret = false;
        {
            CSingleLock guard(&queueLock_, TRUE);
            if (queue_.empty()) {
                sending_ = false;
                return;
            }
            sending_ = true;
            SendItem& item = queue_.front();
            int n = static_cast<int>(std::min<size_t>(kSendPieceSize, item.bytes->size() - item.sent));
            int error = 0;
            int sent = socket_->SendPiece(item.bytes->data() + item.sent, n, error);
            if (sent > 0) {
                wouldBlock_ = false;
                item.sent += static_cast<size_t>(sent);
                piece = item.bytes;
                secret = item.secret;
                total = static_cast<int>(item.bytes->size());
                done = static_cast<int>(item.sent);
                finished = item.sent >= item.bytes->size();
                if (finished) {
                    queue_.pop_front();
                    more = !queue_.empty();
                    if (!more)
                        sending_ = false;
                }
            } else {
                sending_ = false;
                time_t now = time(nullptr);
                if (error == WSAEWOULDBLOCK) {
                    if (!wouldBlock_) {
                        wouldBlock_ = true;
                        wouldBlockSince_ = now;
                    } else if (now - wouldBlockSince_ > kWouldBlockLimit || now < wouldBlockSince_) {
                        broken = true;
                    }
                } else {
                    broken = true;
                }
            }
        }
        if (broken) {
            LinkBroken();
            return;
        }
        if (!piece)
            return;
        int proxyKind = proxy_ ? proxy_->kind : 0;
        NotifyTransfer(kCommSent, finished ? kCommComplete : kCommProgressing, proxyKind, total, done,
                       secret ? nullptr : piece->data());
        if (!finished || more)
            ReselectEvents();
    } catch (...) {
    }
}

void CExSession::LinkBroken()
{
    DropQueue();
    closePending_ = true;
    if (CanClose())
        Close();
    else
        ScheduleSessionWork(owner_);
}

void CExSession::DropQueue()
{
    CSingleLock guard(&queueLock_, TRUE);
    queue_.clear();
    sending_ = false;
}

size_t CExSession::QueuedItems() const
{
    CSingleLock guard(&queueLock_, TRUE);
    return queue_.size();
}

void CExSession::ReselectEvents()
{
    if (socket_)
        socket_->SelectAllEvents();
}

void CExSession::OnClose()
{
    closedByServer_ = true;
    if (CanClose()) {
        Close();
    } else {
        closePending_ = true;
        ScheduleSessionWork(owner_);
    }
}

int CExSession::CloseConnection()
{
    closedByServer_ = false;
    closePending_ = false;
    if (CanClose()) {
        Close();
        return 0;
    }
    closePending_ = true;
    ScheduleSessionWork(owner_);
    return 1;
}

BOOL CExSession::CanClose()
{
    return reentry_ <= 0;
}

void CExSession::Close()
{
    EndHandshake();
    bool hadConnection = socket_ != nullptr;
    RetireSocket();
    closePending_ = false;
    DropQueue();
    if (!hadConnection)
        return;  // one closed notice per connection
    if (flags_ & kFlagPullMode)
        NotifyClient(ClientWindow(), MessageId(), MessageId() + 3, 0);
    status_ = kStatusIdle;
    PostClosedNotice();
}

void CExSession::RetireSocket()
{
    if (!socket_)
        return;
    // The socket may be closing from inside one of its own notifications: its object is
    // kept until the session goes.
    socket_->CloseSocket();
    retired_.push_back(std::move(socket_));
}

void CExSession::PostClosedNotice()
{
    CommNotify record = NoticeHead(owner_, kCommNotifyClosedSize, kCommClosed);
    record.subKind = closedByServer_ ? 1 : 0;
    if (IsWindow(ClientWindow())) {
        void* posted = HeapAlloc(GetProcessHeap(), 0, sizeof(CommNotify));
        if (posted) {
            memcpy(posted, &record, sizeof record);
            if (!AfxPostInProcess(ClientWindow(), MessageId(), 0, reinterpret_cast<LPARAM>(posted)))
                HeapFree(GetProcessHeap(), 0, posted);
        }
    }
    if (HWND status = GetStatusWindow())
        AfxSendInProcess(status, MessageId(), reinterpret_cast<WPARAM>(ClientWindow()),
                     reinterpret_cast<LPARAM>(&record));
}

int CExSession::IsConnect()
{
    if (!socket_)
        return 0;
    if (!socket_->HandleValid()) {
        WriteRunLog("BOOL CExSession::IsConnect()");
        OnClose();
        return 0;
    }
    return status_ == kStatusLoggedIn ? 1 : 0;
}

void CExSession::SetOption(int value)
{
    if (value == 0) {
        CloseCommStatusWindow();
        return;
    }
    commDataOption_ = value;
}

int CExSession::ReadRecvData(void* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const ByteBuffer& source = proxy_ && proxy_->IsTunnel() ? httpBody_ : receive_;
    return static_cast<int>(source.CopyTo(buffer, static_cast<size_t>(size)));
}

LRESULT CExSession::NotifyClient(HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HWND status = GetStatusWindow())
        AfxSendInProcess(status, message, reinterpret_cast<WPARAM>(client), lParam);
    if (!IsWindow(client))
        return 0;
    ++reentry_;
    ++busy_;
    LRESULT result = 0;
    if (!(flags_ & kFlagMute))
        result = AfxSendInProcess(client, message, wParam, lParam);  // the host acts only on its own process's
    --busy_;
    --reentry_;
    return result;
}

void CExSession::NotifyConnecting()
{
    CommNotify record = NoticeHead(owner_, kCommNotifyBasicSize, kCommConnecting);
    NotifyClient(ClientWindow(), MessageId(), 0, reinterpret_cast<LPARAM>(&record));
}

void CExSession::NotifyFailed(int subKind, const char* text)
{
    CommNotify record = NoticeHead(owner_, kCommNotifyTextSize, kCommFailed);
    record.subKind = subKind;
    record.data = text;
    NotifyClient(ClientWindow(), MessageId(), 0, reinterpret_cast<LPARAM>(&record));
}

LRESULT CExSession::NotifyLoggedIn(const void* packet, int length)
{
    CommNotify record = NoticeHead(owner_, kCommNotifyTextSize, kCommLoggedIn);
    record.total = length;
    record.data = packet;
    return NotifyClient(ClientWindow(), MessageId(), 0, reinterpret_cast<LPARAM>(&record));
}

void CExSession::NotifyTransfer(int event, int subKind, int marker, int total, int done, const void* data)
{
    CommNotify record = NoticeHead(owner_, kCommNotifyDataSize, event);
    record.subKind = subKind;
    record.marker = marker;
    record.total = total;
    record.done = done;
    record.data = data;
    if (status_ == kStatusLoggedIn) {
        NotifyClient(ClientWindow(), MessageId(), 0, reinterpret_cast<LPARAM>(&record));
    } else if (HWND status = GetStatusWindow()) {
        AfxSendInProcess(status, MessageId(), reinterpret_cast<WPARAM>(ClientWindow()),
                     reinterpret_cast<LPARAM>(&record));
    }
}

void CExSession::NotifyConnectedMessage()
{
    NotifyClient(ClientWindow(), MessageId(), MessageId(), 0);
}
