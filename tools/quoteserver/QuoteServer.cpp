/*
 * Runs a quote server on two loopback ports, one for clients' framed packets and one for text
 * commands, with a single thread doing the work. Start opens the listeners and the stores and
 * hands over to Run, which polls the sockets, answers requests, pushes moved quotes on a timer and
 * removes closed connections. A frame goes through Serve to HandleLogin until its session is
 * logged in, then through HandlePacket to HandleRequest, which picks an answer builder or the
 * local store. Registrations kept in a session decide what PushAll sends it later. Sessions,
 * control clients and stores belong to the server thread; other threads read the snapshot guarded
 * by infoLock_.
 */
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/InfoCommandLog.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include "commlib/PacketCompression.h"
#include "commlib/PacketForms.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/KLineRequestBody.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "tools/quoteserver/ConditionAnswer.h"
#include "tools/quoteserver/FinanceAnswers.h"
#include "tools/quoteserver/FinanceReportsAnswer.h"
#include "shared/market/TextTableCodec.h"
#include "tools/quoteserver/GradedTables.h"
#include "tools/quoteserver/InfoFileAnswer.h"
#include "tools/quoteserver/InfoPublishStore.h"
#include "tools/quoteserver/SelectStockAnswer.h"
#include "tools/demodata/DemoFinanceFigures.h"
#include "tools/demodata/DemoFinanceReports.h"
#include "tools/quoteserver/MinuteBarsAnswer.h"
#include "tools/quoteserver/DataDownloadAnswer.h"
#include "tools/quoteserver/QuoteSession.h"
#include "tools/quoteserver/RankingAnswer.h"
#include "tools/quoteserver/ServerFiles.h"
#include "tools/quoteserver/ServerLogin.h"
#include "tools/quoteserver/ServerMarket.h"
#include "tools/quoteserver/ServerRequests.h"
#include "tools/quoteserver/SharedQuotesAnswer.h"
#include "tools/quoteserver/UpdateFiles.h"

namespace {

constexpr uint16_t kInitRequest = 0x0101;
constexpr uint16_t kQuoteList = 0x0201;
constexpr uint16_t kSortedReport = 0x0203;
constexpr uint16_t kPushRegistration = 0x0A02;
// The client's registrations of the stocks on its screen; an empty one forgets them.
constexpr uint16_t kScreenRegistration = 0x0A01;
constexpr uint16_t kFuturesRegistration = 0x0A0A;
constexpr uint16_t kInfoFileRequest = 0x0503;
constexpr uint16_t kAttachmentRequest = 0x0507;  // an item's attachment: the same echo, its bytes from 420
// The alarm watch: its stocks are pushed in the quote answer's form, one set per server kind.
constexpr uint16_t kWatchRegistration = 0x0A03;
// Bounds the request types and graded texts kept for each session. Past 4096 entries nothing more
// is recorded, but requests are still answered. PushAll also looks into the recorded types to
// choose who gets pushed trades.
constexpr size_t kMaxTypesKept = 4096;
constexpr uint16_t kRelayMarkType = 0x1905;
constexpr uint16_t kForwardEnvelope = 0x0406;  // a forwarding window's envelope of a download answer
constexpr uint16_t kDataDownloadRequest = 0x0403;  // a download window's list, bars and deletions  // a transfer relay's 4-byte mark, echoed
constexpr size_t kOutputLimit = 16u << 20;  // a client that reads nothing is dropped
// The longest wait of one poll outside a stall. It also bounds how late an idle loop notices a due
// push, a posted window message or the stop flag.
constexpr int kPollWaitMs = 20;
const char kOwnerClass[] = "QuoteServerOwner";
const char kBadLogin[] = "用户名或密码错误";

uint64_t Now()
{
    return GetTickCount64();
}

// Returns a listening, non-blocking socket with its real port in bound, or INVALID_SOCKET with
// error filled. Port 0 lets the system choose a free port, which is why the port is read back with
// getsockname instead of copied from the argument.
SOCKET ListenOnLoopback(uint16_t port, uint16_t& bound, std::string& error)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        error = "cannot create a socket";
        return s;
    }
    // A restarted server takes its port back while old connections linger.
    BOOL on = TRUE;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    int len = sizeof addr;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s, SOMAXCONN) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        closesocket(s);
        return INVALID_SOCKET;
    }
    // Accept and AcceptControl call accept until it fails. On a blocking listener the last of
    // those calls would wait for the next client and hold up the whole server thread.
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    bound = ntohs(addr.sin_port);
    return s;
}

// The full size of an information request. AnswerFromStore logs its path field of 192 bytes at
// 228, and 228 + 192 = 420, so a shorter packet must not be read that far.
constexpr size_t kInformationRequestSize = 420;

// A text field of a packet, up to its NUL or its width.
std::string FixedText(const uint8_t* at, size_t width)
{
    // A width of 0 gives an empty string without reading a byte. HandleRequest passes 0 when a
    // packet is too short to hold the field.
    const char* text = reinterpret_cast<const char*>(at);
    return std::string(text, strnlen(text, width));
}

// " 1101:600000 1201:000001".
std::string KeysText(const std::vector<StockKey>& keys)
{
    std::string line;
    for (const StockKey& key : keys) {
        // A blank, four hexadecimal digits, a colon and a six-character code take 12 characters
        // and the NUL, so 24 bytes hold them; snprintf cuts anything longer.
        char text[24];
        std::snprintf(text, sizeof text, " %04X:%s", key.type, key.GetCode().GetString());
        line += text;
    }
    return line;
}

std::string Hex(uint16_t type)
{
    // The result is six characters and a NUL, such as 0x0402, which fits the 8 bytes.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", type);
    return text;
}

} // namespace

// One connection of the control port, with the bytes read but not yet run as commands and the
// replies not yet sent. The object owns its socket. Code that closes the socket early must set it
// to INVALID_SOCKET: that keeps the destructor from closing it again and tells Run to remove the
// client.
struct QuoteServer::ControlClient {
    SOCKET socket = INVALID_SOCKET;
    std::string in;
    std::string out;
    ~ControlClient()
    {
        if (socket != INVALID_SOCKET)
            closesocket(socket);
    }
};

// What lives on the server thread: the market, the local store's source and its window.
struct QuoteServer::Shared {
    ServerMarket market;
    ServerFiles files;
    GradedTables graded;
    InfoPublishStore publish;
    HWND window = nullptr;
    UINT message = 0;
    std::unique_ptr<LocalDataSource> source;
    std::vector<std::vector<uint8_t>> answers;  // caught while one request is answered

    // Receives the local store's notifications and keeps the data of the completed ones in
    // answers, where AnswerFromStore picks them up. Other messages go to the default procedure.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        // The pointer is null for the messages Windows sends while the window is still being
        // created, because Create sets it afterwards.
        auto* self = reinterpret_cast<Shared*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && msg == self->message && lp) {
            const auto* n = reinterpret_cast<const CommNotify*>(lp);
            if (n->subKind == kCommComplete && n->data && n->total > 0) {
                const auto* d = static_cast<const uint8_t*>(n->data);
                // The bytes are copied because AnswerFromStore reads them only after the
                // notification has returned.
                self->answers.emplace_back(d, d + n->total);
            }
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }

    // Must run on the server thread: a window belongs to the thread that creates it, and Run's
    // message loop serves the windows of its own thread. Returns false when there is no window,
    // and source is then left null.
    bool Create()
    {
        message = RegisterWindowMessageA("VEL Comm Data");
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kOwnerClass;
        // The result is not tested. When the server is started again in the same process, the
        // class is already registered and this call fails, yet the window can still be created
        // from the existing class. CreateWindowExA below decides about success.
        RegisterClassA(&wc);
        // A message-only window: it is not shown and gets no broadcast messages, and serves just
        // as the address for the store's notifications.
        window = CreateWindowExA(0, kOwnerClass, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        if (!window)
            return false;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        source = std::make_unique<LocalDataSource>(window, message);
        source->SetHandle(1);
        return true;
    }
    ~Shared()
    {
        // The source was given this window, so it goes first, while the window still exists.
        // DestroyWindow works only on the thread that created the window, which is why the server
        // thread itself resets shared_.
        source.reset();
        if (window)
            DestroyWindow(window);
    }
};

// Windows counts the WSAStartup calls of a process, so each server object pairs its own call with
// the WSACleanup in its destructor.
QuoteServer::QuoteServer()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

QuoteServer::~QuoteServer()
{
    // The thread must have ended and the sockets must be closed before WSACleanup takes Winsock
    // away.
    Stop();
    WSACleanup();
}

// Ends an earlier run, opens both ports and waits until the thread has opened its stores. On
// false, error says why, both listeners are closed and no thread is left running, so Start may be
// called again with another configuration.
bool QuoteServer::Start(QuoteServerConfig config, std::string& error)
{
    Stop();
    config_ = std::move(config);
    // Without accounts and without acceptAny no login could succeed, so this is reported at the
    // start and not at the first client.
    if (!config_.acceptAny && config_.users.Size() == 0) {
        error = "no account: name a users file, or accept any user";
        return false;
    }
    listen_ = ListenOnLoopback(config_.port, port_, error);
    if (listen_ == INVALID_SOCKET)
        return false;
    controlListen_ = ListenOnLoopback(config_.controlPort, controlPort_, error);
    // The first listener is already open at this point and has to be given back, or its port would
    // stay taken after the failed start.
    if (controlListen_ == INVALID_SOCKET) {
        closesocket(listen_);
        listen_ = INVALID_SOCKET;
        return false;
    }
    // Shared with the thread: it may still be inside set_value when Start returns.
    auto ready = std::make_shared<std::promise<std::string>>();
    std::future<std::string> started = ready->get_future();
    // The Stop call above left the flag set. It has to be cleared before the thread exists, or Run
    // could end at once.
    stop_ = false;
    // Everything in Shared is created, used and destroyed inside this function, because its window
    // is bound to the thread.
    thread_ = std::thread([this, ready] {
        shared_ = std::make_unique<Shared>();
        std::string why;
        // The chain ends at the first step that fails. A store that fails without giving a text
        // gets a general one here, since an empty why stands for success from here on.
        if (!shared_->Create())
            why = "cannot create the answer window";
        else if (!shared_->market.Open(config_.dataFolder, config_.demo, why))
            why = why.empty() ? "cannot open the market" : why;
        else if (!shared_->files.Open(config_.dataFolder, why))
            why = why.empty() ? "cannot write the served files" : why;
        else if (!shared_->graded.Open(config_.dataFolder, why))
            why = why.empty() ? "cannot write the graded tables" : why;
        else if (!shared_->publish.Open(config_.dataFolder, why))
            why = why.empty() ? "cannot write the publishing store" : why;
        shared_->market.Reseed(config_.seed);
        shared_->market.ChangeCheckWords(config_.checkWordChange);
        const bool ok = why.empty();
        // Releases the waiting Start with the result. From here the caller may go on while this
        // thread runs, so the seed and check words are set before this line and the first login
        // already finds them.
        ready->set_value(why);
        if (ok)
            Run();
        // Sessions and control clients are dropped here on the server thread, which alone uses
        // them, and their stores go last.
        sessions_.clear();
        controls_.clear();
        shared_.reset();
    });
    // Blocks until the thread has reported, then holds its error text, empty on success.
    error = started.get();
    if (!error.empty()) {
        // The thread has skipped Run and is on its way out. It is joined first, and Stop then
        // closes the two listeners it might still have used.
        thread_.join();
        Stop();
        return false;
    }
    return true;
}

// The flag comes first, then the join, then the listeners: the thread polls both sockets until it
// ends, so closing them earlier would pull them away under a running poll. Calling Stop again, or
// before any Start, does nothing more, because the thread is no longer joinable and the sockets
// are INVALID_SOCKET.
void QuoteServer::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    for (SOCKET* s : {&listen_, &controlListen_}) {
        if (*s != INVALID_SOCKET)
            closesocket(*s);
        *s = INVALID_SOCKET;
    }
}

// Gives a copy of the snapshot that Publish last stored, so any thread may call it. It can lag the
// live sessions by about 50 ms or by the length of one loop turn, and the caller's copy does not
// change afterwards.
std::vector<QuoteServer::SessionInfo> QuoteServer::Sessions() const
{
    std::lock_guard<std::mutex> guard(infoLock_);
    return info_;
}

// In this file the callback runs on the server thread, so a slow one delays every session, and one
// that calls Stop would make the thread join itself.
void QuoteServer::Log(const std::string& line)
{
    if (config_.log)
        config_.log(line);
}

// Writes the line for the first use of a key and drops later ones, so a client that repeats a
// request does not flood the log. Sites that share a key share the one line: both refusals in
// AnswerFinance use finance-unknown, and AnswerFromStore makes one key for each type, such as
// none0x0402.
void QuoteServer::LogOnce(const std::string& key, const std::string& line)
{
    if (logged_.insert(key).second)
        Log(line);
}

// One turn polls the sockets, dispatches window messages, sends what is due, removes closed
// connections and refreshes the snapshot. The stop flag is looked at once a turn, so a stop waits
// for the turn under way.
void QuoteServer::Run()
{
    nextPush_ = Now() + static_cast<uint64_t>(config_.pushIntervalMs);
    nextCommentary_ = Now() + static_cast<uint64_t>(config_.commentaryIntervalMs);
    while (!stop_) {
        PollOnce();
        MSG msg;
        // Messages posted to the thread's windows are delivered here. An answer that Proc stores
        // at this point is cleared before the next store request is made, so it cannot be taken
        // for that request's answer.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (Now() >= nextPush_) {
            // The next time is counted from now, not from the time that was missed, so a long turn
            // is followed by one push and not by a burst. With an interval of 1000 ms and a turn
            // that ends 2500 ms late, one push goes out and the next follows 1000 ms later.
            nextPush_ = Now() + static_cast<uint64_t>(config_.pushIntervalMs);
            // A push that falls due during a stall is skipped, not kept for later; the timer goes
            // on as usual.
            if (Now() >= stallUntil_)
                PushAll();
        }
        if (Now() >= nextCommentary_) {
            nextCommentary_ = Now() + static_cast<uint64_t>(config_.commentaryIntervalMs);
            if (Now() >= stallUntil_)
                PushCommentary();
        }
        // Closed sessions are removed here and nowhere else during a run. PollOnce and the pushes
        // can therefore close a socket while they walk the list, and their indices and references
        // stay valid.
        sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(),
                                       [](const std::unique_ptr<QuoteSession>& s) { return !s->IsOpen(); }),
                        sessions_.end());
        controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                       [](const std::unique_ptr<ControlClient>& c) { return c->socket == INVALID_SOCKET; }),
                        controls_.end());
        if (Now() >= nextPublish_) {
            // The snapshot copies the key lists and request types of every session, so it is taken
            // at most once in 50 ms and not on each turn.
            nextPublish_ = Now() + 50;
            Publish();
        }
    }
}

// Waits for the sockets once and serves those that are ready. The places in fds carry the meaning:
// 0 is the client listener, 1 the control listener, then come the control clients in the order of
// controls_, then the sessions in the order of sessions_. Returns false on a timeout or a failed
// poll.
bool QuoteServer::PollOnce()
{
    // Read once for the whole call, so that building fds and walking it agree. A stall command run
    // further down takes effect from the next call. The control port stays in the poll during a
    // stall, so the stall can still be changed or ended.
    const bool stalled = Now() < stallUntil_;
    std::vector<WSAPOLLFD> fds;
    fds.push_back({listen_, POLLRDNORM, 0});
    fds.push_back({controlListen_, POLLRDNORM, 0});
    const size_t controlCount = controls_.size();  // accepting below may add more
    // Writability is asked for only while output waits. A socket with room to send counts as ready
    // at once, so asking for it without need would turn the loop into a busy one.
    for (const auto& c : controls_)
        fds.push_back({c->socket, static_cast<SHORT>(POLLRDNORM | (c->out.empty() ? 0 : POLLWRNORM)), 0});
    // With three control clients, places 2 to 4 are theirs and the first session sits at 5.
    const size_t firstSession = fds.size();
    if (!stalled)
        for (const auto& s : sessions_)
            fds.push_back({s->Socket(), static_cast<SHORT>(POLLRDNORM | (s->HasOutput() ? POLLWRNORM : 0)), 0});
    const int ready = WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), stalled ? 5 : kPollWaitMs);
    if (ready <= 0)
        return false;
    if (fds[0].revents)
        Accept();
    if (fds[1].revents)
        AcceptControl();
    for (size_t i = 0; i < controlCount; ++i)
        if (fds[2 + i].revents)
            ServeControl(*controls_[i]);
    if (!stalled) {
        // Accept above may have appended sessions that have no place in fds. They stand at the end
        // of the list, so stopping at the polled number leaves them for the next call.
        const size_t count = std::min(sessions_.size(), fds.size() - firstSession);
        for (size_t i = 0; i < count; ++i) {
            QuoteSession& s = *sessions_[i];
            const SHORT ev = fds[firstSession + i].revents;
            // A control command served just before, such as drop, may have closed the session
            // although its socket was polled as ready.
            if (!s.IsOpen() || !ev)
                continue;
            // A hang-up or an error is read like data, and Receive then reports the end of the
            // connection by returning false.
            if ((ev & (POLLRDNORM | POLLHUP | POLLERR)) && !s.Receive()) {
                Log("session " + std::to_string(s.Id()) + " closed by the client");
                s.CloseSocket();
                continue;
            }
            Serve(s);
            // What Serve queued goes out in the same turn where the socket takes it. Any rest
            // waits in the session, and the next poll asks for writability.
            if (s.IsOpen() && !s.Flush())
                s.CloseSocket();
            // A refused login is closed here, after its refusal has left the queue. Closing it in
            // HandleLogin would cut the answer off.
            if (s.IsOpen() && s.closeWhenFlushed && !s.HasOutput())
                s.CloseSocket();
        }
    }
    return true;
}

// Takes all waiting connections in one go. The loop ends when the non-blocking accept has nobody
// left to give.
void QuoteServer::Accept()
{
    for (;;) {
        SOCKET s = accept(listen_, nullptr, nullptr);
        if (s == INVALID_SOCKET)
            return;
        u_long nonBlocking = 1;
        // The one thread serves every session, so no read or write on this socket may wait.
        ioctlsocket(s, FIONBIO, &nonBlocking);
        BOOL on = TRUE;
        // Small packets are sent at once and not held back to be joined with later ones, as TCP
        // would otherwise do.
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
        sessions_.push_back(std::make_unique<QuoteSession>(s, nextId_++));
    }
}

void QuoteServer::AcceptControl()
{
    for (;;) {
        SOCKET s = accept(controlListen_, nullptr, nullptr);
        if (s == INVALID_SOCKET)
            return;
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        // The client object takes over the socket, and its destructor closes it when the client is
        // removed from the list.
        auto client = std::make_unique<ControlClient>();
        client->socket = s;
        controls_.push_back(std::move(client));
    }
}

// Handles the frames received so far in their order. The login state is tested for each frame, so
// a client may send its login and its first requests together: the login frame sets loggedIn, and
// the frames behind it are taken as requests.
void QuoteServer::Serve(QuoteSession& session)
{
    for (const std::vector<uint8_t>& frame : session.TakeFrames()) {
        // An earlier frame of the same batch may have closed the session; the remaining frames are
        // then dropped.
        if (!session.IsOpen())
            return;
        if (!session.loggedIn)
            HandleLogin(session, frame);
        else
            HandlePacket(session, frame.data(), frame.size());
    }
    // Tested after the whole batch, so the queue can pass 16777216 bytes for a moment before the
    // session is dropped.
    if (session.Pending() > kOutputLimit) {
        Log("session " + std::to_string(session.Id()) + " dropped: it reads nothing");
        session.CloseSocket();
    }
}

// Reads one frame as a login attempt. A refusal queues its answer and marks the session to be
// closed once that has been sent. A success queues the reply, the settings block and the
// announcements, in that order. A frame that is no login changes nothing, and the client may still
// log in afterwards.
void QuoteServer::HandleLogin(QuoteSession& session, const std::vector<uint8_t>& frame)
{
    // The session is already refused and waits for its refusal to be sent. Further attempts get no
    // second answer.
    if (session.closeWhenFlushed)
        return;
    std::vector<uint8_t> packet = frame;
    std::vector<uint8_t> inflated;
    // Any other result leaves the packet as it came, and ReadLoginAttempt then decides whether it
    // is a login.
    if (InflatePacket(frame.data(), frame.size(), inflated) == InflateResult::Inflated)
        packet.swap(inflated);
    const LoginAttempt attempt = ReadLoginAttempt(packet.data(), packet.size());
    if (attempt.form == LoginAttempt::None) {
        LogOnce("prelogin", "a packet before the login was ignored");
        return;
    }
    const std::string who = "session " + std::to_string(session.Id()) + " user \"" + attempt.user + "\"";
    // The refusal set by the control port comes before the check of the user, so it also holds for
    // correct logins and shows its own text.
    if (refusing_) {
        session.SendPacket(BuildLoginRefusal(refuseText_));
        session.closeWhenFlushed = true;
        Log(who + " refused (control)");
        return;
    }
    if (!CheckLoginAttempt(attempt, config_.users, config_.acceptAny, config_.proofText)) {
        session.SendPacket(BuildLoginRefusal(kBadLogin));
        session.closeWhenFlushed = true;
        Log(who + " refused: unknown user or wrong password");
        return;
    }
    // Has to be set before SendAnnouncements is called, which sends nothing to a session that is
    // not logged in.
    session.loggedIn = true;
    session.pollMode = config_.pollMode;
    session.user = attempt.user;
    // The reply carries the quotes markets, as an initialisation answer's records.
    const uint8_t ask[20] = {0, 0, 0, 1 << 2};
    const std::vector<uint8_t> markets = shared_->market.BuildInitAnswer(ask, sizeof ask);
    // The initialisation answer holds its record count at 16 and its records from 20 on; both are
    // carried over into the login reply. With an empty answer the login still succeeds, with a
    // count of 0 and no records.
    const int16_t count = markets.empty() ? 0 : static_cast<int16_t>(ReadU16(&markets[16]));
    const std::vector<uint8_t> records = markets.empty() ? std::vector<uint8_t>() : std::vector<uint8_t>(markets.begin() + 20, markets.end());
    session.SendPacket(BuildLoginReply(config_.serverId, config_.pollMode, count, records));
    Log(who + " logged in");
    SendSettingsBlock(session);
    SendAnnouncements(session);
}

// Sends the settings file with its placeholders filled in, or nothing when no file is configured.
// The file is read again at each login, so an edited file reaches the next client without a
// restart.
void QuoteServer::SendSettingsBlock(QuoteSession& session)
{
    if (config_.settingsFile.empty())
        return;
    std::string text;
    std::ifstream in(config_.settingsFile, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed but not at its end, and no block is
    // sent then. An empty file passes and gives an empty text.
    if (!in.good() && !in.eof()) {
        LogOnce("settings", "the settings file " + config_.settingsFile + " cannot be read");
        return;
    }
    // The search goes on from the place just replaced. The digits put in cannot form the
    // placeholder again, so the loop ends. With port 8001, a line x=$port becomes x=8001.
    for (size_t at = text.find("$port"); at != std::string::npos; at = text.find("$port", at))
        text.replace(at, 5, std::to_string(port_));
    // The user's class word: the rights his publishers.ini line grants, 0 for anyone else.
    const std::string rights = std::to_string(shared_->publish.RightsOf(session.user));
    // The same replacement with the six characters of $class. The rights word is written in
    // decimal, although publishers.ini may give it in hexadecimal.
    for (size_t at = text.find("$class"); at != std::string::npos; at = text.find("$class", at))
        text.replace(at, 6, rights);
    session.SendPacket(BuildSettingsBlock(config_.serverId, text, config_.settingsWord));
    Log("settings block sent: " + std::to_string(text.size()) + " bytes");
}

// Unpacks one frame of a logged-in session: inflates it if it is compressed, echoes the two 4-byte
// forms, and passes a single request, or each part of a composite, to HandleRequest.
void QuoteServer::HandlePacket(QuoteSession& session, const uint8_t* packet, size_t length)
{
    std::vector<uint8_t> inflated;
    const InflateResult r = InflatePacket(packet, length, inflated);
    if (r == InflateResult::Bad) {
        LogOnce("bad8001", "a compressed packet that does not inflate was dropped");
        return;
    }
    if (r == InflateResult::Inflated) {
        // From here packet points into inflated, which therefore has to live until the end of the
        // method. The same goes for the parts of a composite, which are pointers into these bytes
        // and not copies.
        packet = inflated.data();
        length = inflated.size();
    }
    // A poll is echoed only to a session that logged in while poll mode was set; otherwise it is
    // dropped without an answer. Both 4-byte forms are tested before the header length, which
    // would throw them away.
    if (length == 4 && ReadU16(packet) == kPollType) {
        if (session.pollMode)
            session.SendPacket(std::vector<uint8_t>(packet, packet + 4), false);
        return;
    }
    if (length == 4 && ReadU16(packet) == kRelayMarkType) {
        // A transfer relay's end-of-batch mark: echoed, so the relay knows its batch arrived.
        Log("session " + std::to_string(session.Id()) + " relay mark 0x1905 echoed");
        session.SendPacket(std::vector<uint8_t>(packet, packet + 4), false);
        return;
    }
    if (length < kPacketHeaderSize)
        return;
    if (ReadU16(packet) != kCompositeType) {
        HandleRequest(session, packet, length);
        return;
    }
    std::vector<std::pair<const uint8_t*, size_t>> parts;
    if (!SplitComposite(packet, length, parts)) {
        LogOnce("badcomposite", "a composite packet whose lengths do not fit was dropped");
        return;
    }
    // One line per composite: what a batch of the client held (runs of a type counted).
    std::string line = "session " + std::to_string(session.Id()) + " composite:";
    for (size_t i = 0; i < parts.size();) {
        // A part too short for a type is listed as 0x0000.
        const uint16_t type = parts[i].second >= 2 ? ReadU16(parts[i].first) : 0;
        size_t run = 1;
        while (i + run < parts.size() && parts[i + run].second >= 2 && ReadU16(parts[i + run].first) == type)
            ++run;
        // Two parts of type 0x0402 followed by one of 0x0201 are logged as 0x0402x2 0x0201. Only
        // neighbours are joined, so the line keeps the order of the batch.
        line += " " + Hex(type) + (run > 1 ? "x" + std::to_string(run) : "");
        i += run;
    }
    Log(line);
    for (const auto& [part, size] : parts)
        if (session.IsOpen())
            HandleRequest(session, part, size);
}

// Finds the answer for one request by trying, in order, the publishing store, the HTML dialog's
// commands, the switch over the known types and the single tests below it. What none of them
// finishes goes to AnswerFromStore. A branch that returns has dealt with the request, even when no
// answer was sent; one that only logs falls through to the store.
void QuoteServer::HandleRequest(QuoteSession& session, const uint8_t* packet, size_t length)
{
    if (length < 2)
        return;
    const uint16_t type = ReadU16(packet);
    // Recorded before the header test, so the snapshot also shows types whose packets are too
    // short to be answered.
    if (session.requestTypes.size() < kMaxTypesKept)
        session.requestTypes.push_back(type);
    if (length < kPacketHeaderSize)
        return;
    // Has to come before the switch: an information content or attachment request that names the
    // column section would otherwise be taken by the general file answer below.
    if (InfoPublishStore::Handles(packet, length)) {
        // The publishing side: the login's user is the one whose items may change.
        std::string what;
        const std::vector<uint8_t> answer = shared_->publish.Answer(packet, length, session.user, what);
        if (!what.empty())
            Log("session " + std::to_string(session.Id()) + " " + what);
        if (!answer.empty())
            session.SendPacket(answer);
        return;
    }
    // The HTML command dialog's commands are logged by their fields and never answered.
    const std::string infoCommand = DescribeInfoCommand(packet, length);
    if (!infoCommand.empty()) {
        Log("session " + std::to_string(session.Id()) + " " + infoCommand);
        return;
    }
    switch (type) {
    case kInitRequest: {
        // The number of entries stands at 20 and takes two bytes, so a packet under 22 bytes is
        // logged with 0.
        Log("session " + std::to_string(session.Id()) + " init request: " + std::to_string(length) + " bytes, " +
            std::to_string(length >= 22 ? ReadU16(packet + 20) : 0) + " entries");
        const std::vector<uint8_t> answer = shared_->market.BuildInitAnswer(packet, length);
        if (answer.empty())
            LogOnce("init-known", "an initialisation request named every market: no records sent");
        else
            session.SendPacket(answer);
        return;
    }
    case kPushRegistration:
        session.pushKeys = RequestKeys(packet, length);
        // The index answers carry the registration's number; the quote pushes keep that of
        // the newest quote request, which the client's tables check them against.
        session.indexSequence = packet[2];
        return;
    case kScreenRegistration:
        session.screenKeys = RequestKeys(packet, length);  // the five copies set one list
        return;
    case kFuturesRegistration:
        session.futuresKeys = RequestKeys(packet, length);
        return;
    case kWatchRegistration:
        RegisterWatch(session, packet, length);
        return;
    case kQuoteList: {
        session.listKeys = RequestKeys(packet, length);
        session.sequence = packet[2];
        Log("session " + std::to_string(session.Id()) + " quote list: " + std::to_string(session.listKeys.size()) +
            " stocks from " + std::to_string(ValueAt<uint32_t>(packet, 4)));
        // The watch's own quote request (the alarms ask for their stocks' quotes at once).
        const std::vector<StockKey> watched = session.WatchStocks();
        // Both lists are tested for being empty first, because all_of is true for an empty list
        // and would log a watch request that never was.
        if (!watched.empty() && !session.listKeys.empty() &&
            std::all_of(session.listKeys.begin(), session.listKeys.end(), [&](const StockKey& key) {
                return std::find(watched.begin(), watched.end(), key) != watched.end();
            }))
            Log("session " + std::to_string(session.Id()) + " watch quotes:" + KeysText(session.listKeys));
        // Leaves the switch without returning. The list is only remembered for later pushes here;
        // its quotes are answered by the store at the end of the method.
        break;
    }
    case kDataDownloadRequest:
        AnswerDataDownload(session, packet, length);
        return;
    case kForwardEnvelope:
        AnswerForwarded(session, packet, length);
        return;
    case kFileRequest:
        AnswerFile(session, packet, length);
        return;
    case kConditionRequest:
        AnswerCondition(session, packet, length);
        return;
    case kUpdateFileType:
        AnswerUpdate(session, packet, length);
        return;
    case kLimitRequest:
    case kFiguresRequest:
        AnswerFinance(session, packet, length);
        return;
    case kBlockMembersRequest:
        AnswerBlockMembers(session, packet, length);
        return;
    case kSharedQuotesRequest:
        AnswerSharedQuotes(session, packet, length);
        return;
    case kFinanceReportRequest:
        AnswerFinanceReports(session, packet, length);
        return;
    case kFinanceRecordsRequest:
        AnswerFinanceRecords(session, packet, length);
        return;
    case kRankingRequest:
        AnswerRanking(session, packet, length);
        return;
    case kInfoTextPacketType: {
        // The log names the function only: the fields hold the user's contact data.
        uint16_t function = 0;
        std::string text;
        const std::vector<uint8_t> answer = shared_->graded.Answer(packet, length, function, &text);
        // Kept for the snapshot under the same bound as the request types. The answer does not
        // depend on whether the text was kept.
        if (session.gradedTexts.size() < kMaxTypesKept)
            session.gradedTexts.push_back(text);
        Log("session " + std::to_string(session.Id()) + " graded function " + std::to_string(function) +
            (answer.empty() ? " (no answer)" : ""));
        if (!answer.empty())
            session.SendPacket(answer);
        return;
    }
    case kSelectStockType: {
        int32_t conditionLength = 0;
        const std::vector<uint8_t> answer = BuildSelectStockAnswer(packet, length, kDemoSelectionLines, &conditionLength);
        // The condition is logged by its length only.
        Log("session " + std::to_string(session.Id()) + " stock selection, condition of " +
            std::to_string(conditionLength) + " bytes");
        if (!answer.empty())
            session.SendPacket(answer);
        return;
    }
    case kInfoFileRequest:
    case kAttachmentRequest: {
        const std::vector<uint8_t> answer = BuildInfoFileAnswer(packet, length);
        // The name field covers 64 bytes from 164, so it is read only when the packet reaches 228;
        // a shorter packet is logged with an empty name.
        Log("session " + std::to_string(session.Id()) + " information file: " +
            FixedText(packet + 164, length >= 228 ? 64 : 0));
        if (!answer.empty())
            session.SendPacket(answer);
        return;
    }
    default:
        break;
    }
    if (type == 0x0402 && length >= kPacketHeaderSize + 20) {
        // What a chart asked for: the period block of its bar request.
        const int16_t multiplier = ValueAt<int16_t>(packet, 20);
        const int16_t kind = ValueAt<int16_t>(packet, 30);
        const StockKey key = ValueAt<StockKey>(packet, 32);
        // How many bars it asked for and how many it already held.
        const int16_t count = ValueAt<int16_t>(packet, 28);
        const uint16_t held = ValueAt<uint16_t>(packet, 22);
        char text[128];
        std::snprintf(text, sizeof text, " bars: multiplier %d kind %d key %04X:%s count %d held %u", multiplier, kind,
                      key.type, key.GetCode().GetString(), count, held);
        Log("session " + std::to_string(session.Id()) + text);
        // Bars of this kind are cut from the security's file by AnswerMinuteBars. A request for
        // another kind has only been logged and goes on to the store.
        if (kind == kDataMinuteBars) {
            AnswerMinuteBars(session, packet, length);
            return;
        }
    }
    if (type == 0x0C14) {
        // A user's feedback: only its length is logged, never its text.
        Log("session " + std::to_string(session.Id()) + " feedback: length " + std::to_string(length));
        return;
    }
    if (type == 0x0805 && length >= kPacketHeaderSize) {
        // A broker seat queue query: the seats it names, bounded by the bytes.
        const int16_t seats = ValueAt<int16_t>(packet, 16);
        Log("session " + std::to_string(session.Id()) + " broker queues: seats " + std::to_string(seats) + " length " +
            std::to_string(length));
        return;
    }
    if (type == 0x0C01) {
        // A client's corrected bars: logged, not answered and not filed. The count is read
        // only as far as the bytes go.
        LogBarUpload(session, packet, length);
        return;
    }
    if (type == 0x0301 && length >= kPacketHeaderSize + 8) {
        // What a minute chart asked for: its security.
        const StockKey key = ValueAt<StockKey>(packet, kPacketHeaderSize);
        char text[64];
        std::snprintf(text, sizeof text, " minutes: key %04X:%s", key.type, key.GetCode().GetString());
        Log("session " + std::to_string(session.Id()) + text);
    }
    if (type >= 0x0702 && type <= 0x0706 && length >= 28) {
        // What an index minute pane asked for: the answer type, its security and requester.
        const StockKey key = ValueAt<StockKey>(packet, 8);
        char text[96];
        std::snprintf(text, sizeof text, " index minutes: %s key %04X:%s from %d", Hex(type).c_str(), key.type,
                      key.GetCode().GetString(), ValueAt<int32_t>(packet, 4));
        Log("session " + std::to_string(session.Id()) + text);
    }
    if (type == 0x0603 && length >= 30) {
        // What a tick-detail table asked for: its security and the rows it shows.
        const StockKey key = ValueAt<StockKey>(packet, kPacketHeaderSize);
        char text[80];
        std::snprintf(text, sizeof text, " ticks: key %04X:%s rows %u", key.type, key.GetCode().GetString(),
                      static_cast<unsigned>(ValueAt<uint16_t>(packet, 28)));
        Log("session " + std::to_string(session.Id()) + text);
    }
    // The types without a branch of their own arrive here, and so do those that were only logged
    // above: quote lists, the other bar kinds, minute charts, index minutes and ticks.
    AnswerFromStore(session, packet, length);
}

// Logs an upload from its head without trusting the count in it: the dates are read only from bars
// that lie completely in the packet.
void QuoteServer::LogBarUpload(QuoteSession& session, const uint8_t* packet, size_t length)
{
    constexpr size_t kHead = kPacketHeaderSize + 20;
    if (length < kHead) {
        Log("session " + std::to_string(session.Id()) + " bar upload: short packet of " + std::to_string(length) +
            " bytes");
        return;
    }
    const unsigned count = ValueAt<uint16_t>(packet, kPacketHeaderSize + 8);
    const unsigned kind = ValueAt<uint16_t>(packet, kPacketHeaderSize + 10);
    const StockKey key = ValueAt<StockKey>(packet, kPacketHeaderSize + 12);
    // Each bar takes 40 bytes. A packet that claims 10 bars but holds 100 bytes behind its head
    // gives min(10, 2) = 2 whole bars, and the line ends with (2 in the bytes).
    const size_t whole = std::min<size_t>(count, (length - kHead) / 40);
    char text[192];
    std::snprintf(text, sizeof text, " bar upload: %u bars kind %u key %04X:%s length %u", count, kind, key.type,
                  key.GetCode().GetString(), static_cast<unsigned>(length));
    std::string line = text;
    if (whole > 0) {
        // The date is the first field of a bar. The last whole bar starts (whole - 1) * 40 bytes
        // behind the first, at 40 in the case of two bars. With no whole bar this must be skipped,
        // as whole - 1 would wrap around.
        std::snprintf(text, sizeof text, " dates %u to %u", ValueAt<uint32_t>(packet, kHead),
                      ValueAt<uint32_t>(packet, kHead + (whole - 1) * 40));
        line += text;
    }
    if (whole < count)
        line += " (" + std::to_string(whole) + " in the bytes)";
    Log("session " + std::to_string(session.Id()) + line);
}

// Answers an envelope only when the server is configured as a forwarding target.
// BuildForwardTargetAnswer tests the password if that is switched on and supplies the log line; an
// empty answer means that nothing is sent.
void QuoteServer::AnswerForwarded(QuoteSession& session, const uint8_t* packet, size_t length)
{
    if (!config_.forwardTarget) {
        Log("session " + std::to_string(session.Id()) + " forwarding envelope ignored (not a forwarding target)");
        return;
    }
    std::string line;
    const std::vector<uint8_t> answer =
        BuildForwardTargetAnswer(packet, length, config_.checkForwardPassword, config_.forwardPassword, &line);
    Log("session " + std::to_string(session.Id()) + " " + line);
    if (!answer.empty() && session.IsOpen()) session.SendPacket(answer);
}

// One request can bring several answers, which are sent in the order built. The function handed to
// the builder reads the local data file of a security and kind as a whole; a file that cannot be
// opened gives an empty list of bytes.
void QuoteServer::AnswerDataDownload(QuoteSession& session, const uint8_t* packet, size_t length)
{
    std::string line;
    const auto answers = BuildDataDownloadAnswers(packet, length, shared_->market.Words(),
                                                  [](const StockKey& key, uint16_t kind) {
                                                      CString path;
                                                      GetLocalDataFilePath(path, &key, static_cast<int16_t>(kind), 0, "", nullptr);
                                                      std::ifstream in(path.GetString(), std::ios::binary);
                                                      return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                                                                  std::istreambuf_iterator<char>());
                                                  },
                                                  &line);
    Log("session " + std::to_string(session.Id()) + " " + line + ", " + std::to_string(answers.size()) + " answers");
    for (const auto& answer : answers)
        if (session.IsOpen())
            session.SendPacket(answer);
}

// Reads the whole five-minute file of the security and lets BuildMinuteBarsAnswer cut the window
// out of it.
void QuoteServer::AnswerMinuteBars(QuoteSession& session, const uint8_t* packet, size_t length)
{
    // The caller must have made sure that the period block lies in the packet: it is copied here
    // before BuildMinuteBarsAnswer makes its own length test.
    KLineRequestBody body{};
    std::memcpy(&body, packet + kKLineRequestBodyOffset, sizeof(body));
    // The whole five-minute file of the security; the answer takes its window from it.
    uint8_t request[kKLineRequestBodyOffset + sizeof(KLineRequestBody)] = {};
    const int16_t keys = 3;
    std::memcpy(request + 16, &keys, sizeof(keys));
    // The store gets a changed copy of the period block, with multiplier 1 and nothing held. The
    // client's own block stays as it was, because the window is worked out from it below.
    KLineRequestBody whole = body;
    whole.multiplier = 1;
    whole.held = 0;
    std::memcpy(request + kKLineRequestBodyOffset, &whole, sizeof(whole));
    const BarBlock file = shared_->source->ReadBars(request, &whole, kBarsWholeFile, 0);
    // The client's packet goes in here, not the request made for the store: its count, multiplier
    // and start offset choose the bars. An empty result covers a missing file as well as a refused
    // multiplier.
    const std::vector<uint8_t> answer = BuildMinuteBarsAnswer(packet, length, std::vector<BarRecord>(file.begin(), file.end()));
    if (answer.empty()) {
        LogOnce("minute-bars-none", "a five-minute bar request found no bars to answer");
        return;
    }
    session.SendPacket(answer);
}

// Serves two request types. The limit request may name several stocks and is answered from the
// market tables alone. The figures request names one stock at 20 and joins its current quote with
// its daily history.
void QuoteServer::AnswerFinance(QuoteSession& session, const uint8_t* packet, size_t length)
{
    if (length < 28)
        return;
    if (ReadU16(packet) == kLimitRequest) {
        // The order bar asks for several stocks at once, the finance table for one.
        const std::vector<uint8_t> answer = BuildLimitAnswer(
            packet, length, [](const StockKey& key) -> const StockEntry* { return FindStock(&key, false); },
            PriceTick);
        if (answer.empty())
            LogOnce("finance-unknown", "a finance request named a stock the market does not list");
        else
            session.SendPacket(answer);
        return;
    }
    const StockKey key = ValueAt<StockKey>(packet, 20);
    // The stock has to be listed before its figures are looked up; an unlisted one gets no answer
    // and one log line.
    if (FindStock(&key, false) == nullptr) {
        LogOnce("finance-unknown", "a finance request named a stock the market does not list");
        return;
    }
    FiguresQuote quote;
    shared_->market.CurrentFigures(key, &quote.price, &quote.volume, &quote.amount);
    quote.minutes = GetTotalTradeMinutes(key.type);
    // The daily bars come from the local store, which takes the security from the request packet
    // itself.
    const std::vector<BarRecord> days = LoadHistoryRecords(*shared_->source, packet);
    session.SendPacket(BuildFiguresAnswer(packet, length, quote, days));
}

void QuoteServer::AnswerFinanceRecords(QuoteSession& session, const uint8_t* packet, size_t length)
{
    // Every share and fund of the quote markets, whatever the client's stamp: the demo's
    // figures never change, so the latest are always the whole set.
    std::vector<StockKey> stocks;
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        // The top four bits of a market word choose the quote markets: 0x1101 & 0xF000 is 0x1000
        // and is kept, while 0x2101 gives 0x2000 and is passed over. AnswerCondition makes the
        // same choice.
        if ((word & 0xF000) != 0x1000)
            return true;
        for (int i = 0; i < market->GetStockCount(); ++i) {
            const StockEntry* stock = market->GetStock(i);
            if (stock != nullptr && !IsIndexMarketType(stock->key.type))
                stocks.push_back(stock->key);
        }
        return true;
    });
    const std::vector<uint8_t> answer = BuildFinanceRecordsAnswer(packet, length, stocks, DemoFinanceItems);
    if (answer.empty())
        return;
    // The record count is read back from offset 16 of the finished answer, so the log shows what
    // was really built.
    Log("session " + std::to_string(session.Id()) + " finance records: " + std::to_string(ValueAt<int16_t>(answer.data(), 16)));
    session.SendPacket(answer);
}

void QuoteServer::AnswerFinanceReports(QuoteSession& session, const uint8_t* packet, size_t length)
{
    if (length < 28)
        return;
    const StockKey key = ValueAt<StockKey>(packet, 20);
    if (FindStock(&key, false) == nullptr) {
        LogOnce("reports-unknown", "a finance report request named a stock the market does not list");
        return;
    }
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // Last year is handed over, so the reports depend on the machine's clock as well as on the
    // stock.
    session.SendPacket(BuildFinanceReportsAnswer(packet, length, DemoFinanceReports(key, now.wYear - 1)));
}

// The figures come from the market's current quotes through MemberFigures. The log sets the number
// of members answered, at 16 of the answer, against the number asked for, at 30 of the request. A
// request too short for its keys is logged with 0.
void QuoteServer::AnswerBlockMembers(QuoteSession& session, const uint8_t* packet, size_t length)
{
    const ServerMarket& market = shared_->market;
    const std::vector<uint8_t> answer = BuildBlockMembersAnswer(
        packet, length, [&market](const StockKey& key, MemberQuote& quote) { return market.MemberFigures(key, quote); });
    Log("session " + std::to_string(session.Id()) + " block members " +
        std::to_string(answer.empty() ? 0 : ValueAt<uint16_t>(answer.data(), 16)) + " of " +
        std::to_string(length >= kBlockMembersKeysAt ? ValueAt<uint16_t>(packet, 30) : 0));
    if (!answer.empty())
        session.SendPacket(answer);
}

// Builds the shared-quotes answer from what the session has stored, so that the first answer and
// the later ones of PushAll are made the same way. For each stock the daily bars on file are
// joined with a bar for today made from the current quote.
std::vector<uint8_t> QuoteServer::BuildSharedQuotes(const QuoteSession& session) const
{
    SharedQuotesRequest request;
    request.keys = session.sharedKeys;
    request.batch = session.sharedBatch;
    request.sequence = session.sharedSequence;
    request.requester = session.sharedRequester;
    const ServerMarket& market = shared_->market;
    LocalDataSource& source = *shared_->source;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const int32_t date = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
    return BuildSharedQuotesAnswer(request, [&](const StockKey& key, int batch) -> std::vector<BarRecord> {
        MemberQuote quote;
        // A stock without figures or without a latest price gives no bars at all, not even those
        // on file.
        if (!market.MemberFigures(key, quote) || quote.latest <= 0)
            return {};
        uint8_t packet[kKLineRequestBodyOffset + sizeof(KLineRequestBody)] = {};
        const int16_t keys = 3;
        std::memcpy(packet + 16, &keys, sizeof(keys));
        KLineRequestBody body{};
        body.multiplier = 1;
        body.count = static_cast<int16_t>(batch);
        body.kind = kDataDayBars;
        body.key = key;
        std::memcpy(packet + kKLineRequestBodyOffset, &body, sizeof(body));
        // The request in packet exists only for this call. It asks for the whole daily file, and
        // DayBarsWithToday then takes the batch from it.
        const BarBlock file = source.ReadBars(packet, &body, kBarsWholeFile, 0);
        BarRecord today{};
        today.date = date;
        // Before there is an opening price the latest one stands in for it, so the bar does not
        // start at 0.
        today.open = quote.open > 0 ? quote.open : quote.latest;
        // High and low are taken from the open and the latest price alone. An open of 1000 and a
        // latest price of 1020 give a high of 1020 and a low of 1000, even if the price was lower
        // in between.
        today.high = std::max(today.open, quote.latest);
        today.low = std::min(today.open, quote.latest);
        today.close = quote.latest;
        // The amount is stored in thousands, which also lets a large turnover fit the 32-bit
        // field: 5000000 becomes 5000.
        today.amount = static_cast<int32_t>(quote.amount / 1000);
        // A negative volume is raised to 0 before the cast; as an unsigned number, -1 would turn
        // into 4294967295.
        today.volume = static_cast<uint32_t>(std::max(quote.volume, 0));
        return DayBarsWithToday(std::vector<BarRecord>(file.begin(), file.end()), today, batch);
    });
}

void QuoteServer::AnswerSharedQuotes(QuoteSession& session, const uint8_t* packet, size_t length)
{
    SharedQuotesRequest request;
    if (!ParseSharedQuotesRequest(packet, length, request))
        return;
    // The session keeps the request, and PushAll repeats its answer with each push from now on. A
    // new request replaces the old one, while one that cannot be parsed leaves it in place.
    session.sharedKeys = request.keys;
    session.sharedBatch = request.batch;
    session.sharedSequence = request.sequence;
    session.sharedRequester = request.requester;
    const std::vector<uint8_t> answer = BuildSharedQuotes(session);
    Log("session " + std::to_string(session.Id()) + " shared quotes: " + std::to_string(request.keys.size()) +
        " stocks, " + std::to_string(answer.empty() ? 0 : ValueAt<int32_t>(answer.data(), 20)) + " records, batch " +
        std::to_string(request.batch));
    if (!answer.empty())
        session.SendPacket(answer);
}

// Collects the stocks with a current price and lets BuildRankingAnswer rank them. Each stock lands
// in one of two lists, depending on whether it belongs to the asked category.
void QuoteServer::AnswerRanking(QuoteSession& session, const uint8_t* packet, size_t length)
{
    if (length < 26)
        return;
    // The category the page shows; a word no category has ranks every stock with a quote.
    const MarketType word = ValueAt<uint16_t>(packet, 8);
    std::vector<RankedStock> all, category;
    const ServerMarket& market = shared_->market;
    ForEachMarket([&](MarketType, MarketInfo* info) {
        for (int i = 0; i < info->GetStockCount(); ++i) {
            const StockEntry* stock = info->GetStock(i);
            RankedStock ranked;
            // The order of the tests matters: the entry may be null, and latest has a meaning only
            // after MemberFigures has succeeded.
            if (stock == nullptr || !market.MemberFigures(stock->key, ranked.quote) || ranked.quote.latest <= 0)
                continue;
            ranked.key = stock->key;
            ranked.previousClose = stock->previousClose;
            ranked.averageVolume = stock->averageVolume;
            (RanksInCategory(word, stock->key.type) ? category : all).push_back(ranked);
        }
        return true;
    });
    // If the category has any stock, its list replaces the other. If it has none, every stock went
    // into all, which is then already the complete market. The log line below counts the list that
    // was chosen.
    if (!category.empty())
        all.swap(category);
    const std::vector<uint8_t> answer = BuildRankingAnswer(packet, length, all);
    Log("session " + std::to_string(session.Id()) + " ranking of " + Hex(word) + ": " + std::to_string(all.size()) +
        " stocks");
    if (!answer.empty())
        session.SendPacket(answer);
}

// Hands the request to the local store and sends on what it answers. The store delivers through
// the window's Proc, which fills shared_->answers while AnswerRequest runs, so the list is cleared
// before the call and emptied after it.
void QuoteServer::AnswerFromStore(QuoteSession& session, const uint8_t* packet, size_t length)
{
    const uint16_t type = ReadU16(packet);
    // The store takes the length as an int, so a larger packet could not be passed on.
    if (length > 0x7FFFFFFF)
        return;
    // The store writes the rows it sent back into a sorted request: it gets a copy.
    std::vector<uint8_t> request(packet, packet + length);
    shared_->answers.clear();
    shared_->source->AnswerRequest(request.data(), static_cast<int>(request.size()), 1);
    std::vector<std::vector<uint8_t>> answers;
    // The answers are moved out of the shared list, which leaves it empty for the next request.
    answers.swap(shared_->answers);
    if (type >= 0x0501 && type <= 0x0507 && length >= kInformationRequestSize)
        Log("session " + std::to_string(session.Id()) + " information " + Hex(type) + " " +
            FixedText(packet + 36, 128) + " path " + FixedText(packet + 228, 192) + ": " +
            std::to_string(answers.size()) + " answer(s)");
    if (answers.empty()) {
        LogOnce("none" + Hex(type), "requests of type " + Hex(type) + " get no answer");
        return;
    }
    for (const std::vector<uint8_t>& answer : answers) {
        // The store chooses the rows of a sorted report, so the stocks to push later are known
        // only from its answer. The sequence byte of the request is kept with them for those
        // pushes.
        if (type == kSortedReport) {
            session.reportKeys = ReportAnswerKeys(answer.data(), answer.size());
            session.sequence = packet[2];
        }
        session.SendPacket(answer);
    }
}

// Sends a served file, or only logs the outcome when the client already has it or the server does
// not hold it. The content starts at 420 of the answer, so the logged size leaves the head out.
void QuoteServer::AnswerFile(QuoteSession& session, const uint8_t* packet, size_t length)
{
    std::vector<uint8_t> answer;
    std::string name;
    const ServerFiles::Outcome outcome = shared_->files.Answer(packet, length, answer, name);
    const std::string who = "session " + std::to_string(session.Id()) + " file \"" + name + "\"";
    switch (outcome) {
    case ServerFiles::Outcome::kAnswered:
        session.SendPacket(answer);
        Log(who + " answered, " + std::to_string(answer.size() - 420) + " bytes");
        break;
    case ServerFiles::Outcome::kUnchanged:
        Log(who + " unchanged: not sent again");
        break;
    case ServerFiles::Outcome::kUnknown:
        Log(who + " not held: no answer");
        break;
    }
}

// Sends a file of the update folder. A refused name and a file that is not held are logged and get
// no answer.
void QuoteServer::AnswerUpdate(QuoteSession& session, const uint8_t* packet, size_t length)
{
    std::vector<uint8_t> answer;
    std::string name;
    const UpdateFileOutcome outcome = AnswerUpdateFile(config_.updateFolder, packet, length, answer, name);
    const std::string who = "session " + std::to_string(session.Id()) + " update file \"" + name + "\"";
    switch (outcome) {
    case UpdateFileOutcome::kAnswered:
        // With a value other than 0 each answer is altered before it is sent, and the running
        // number of answers is added so that they differ: a setting of 5 gives 5, then 6, then 7,
        // when the counter starts at 0.
        if (config_.mutateUpdates != 0) {
            MutateUpdateAnswer(answer, config_.mutateUpdates + updateAnswers_);
            Log(who + " changed on purpose");
        }
        ++updateAnswers_;
        session.SendPacket(answer);
        Log(who + " answered, " + std::to_string(answer.size() - kUpdateAnswerDataAt) + " bytes");
        break;
    case UpdateFileOutcome::kBadRequest:
        Log(who + " refused: no plain file name or no update folder");
        break;
    case UpdateFileOutcome::kNotHeld:
        Log(who + " not held: no answer");
        break;
    }
}

// Sends one commentary item to the first open, logged-in session of each user. The packets are
// only queued; the poll loop sends them.
void QuoteServer::PushCommentary(uint16_t category)
{
    SYSTEMTIME today;
    GetLocalTime(&today);
    const int32_t day = today.wYear * 10000 + today.wMonth * 100 + today.wDay;
    // The time is packed as decimal digits: 9:05:30 becomes 90530. The day is packed the same way
    // from year, month and day.
    const int32_t time = today.wHour * 10000 + today.wMinute * 100 + today.wSecond;
    int sent = 0;
    std::vector<uint8_t> push;
    // One item a client: its channels log in with one user name each.
    std::set<std::string> users;
    for (const auto& s : sessions_) {
        // The user is entered as the last of the three tests, so a closed session or one not
        // logged in does not use up the place of another session with the same name.
        if (!s->IsOpen() || !s->loggedIn || !users.insert(s->user).second)
            continue;
        // Built for the first receiver and used again for the rest, so all get the same number,
        // and the number does not go up when nobody is there.
        if (push.empty())
            push = ServerFiles::CommentaryPush(day, ++commentaryNumber_, category, time);
        s->SendPacket(push);
        ++sent;
    }
    if (sent > 0)
        Log("commentary item " + std::to_string(commentaryNumber_) + " pushed to " + std::to_string(sent) +
            " session(s)");
}

// Sends the notice to every logged-in session, several of one user included, and returns their
// number. Unlike a commentary item it uses up a number even when nobody receives it.
int QuoteServer::PushNotice(const std::string& title)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::vector<uint8_t> push = ServerFiles::NoticePush(
        ++noticeNumber_, now.wYear * 10000 + now.wMonth * 100 + now.wDay, now.wHour * 10000 + now.wMinute * 100 + now.wSecond,
        title);
    int sent = 0;
    for (const auto& s : sessions_) {
        if (!s->IsOpen() || !s->loggedIn)
            continue;
        s->SendPacket(push);
        ++sent;
    }
    return sent;
}

namespace {
int32_t Today()
{
    SYSTEMTIME today;
    GetLocalTime(&today);
    return today.wYear * 10000 + today.wMonth * 100 + today.wDay;
}
}  // namespace

// Sends the current list to one session, or nothing while the count is 0. Called at the end of a
// login and, after an announce command, for the sessions already there.
void QuoteServer::SendAnnouncements(QuoteSession& session)
{
    if (announcementCount_ > 0 && session.IsOpen() && session.loggedIn)
        session.SendPacket(ServerFiles::AnnouncementList(Today(), announcementCount_));
}

int QuoteServer::SendAnnouncementsToAll()
{
    int sent = 0;
    for (const auto& s : sessions_)
        if (s->IsOpen() && s->loggedIn) {
            SendAnnouncements(*s);
            ++sent;
        }
    return sent;
}

// Replaces, adds or ends the watch of one kind. The other kinds keep their stocks unless the empty
// registration of kind 0 clears them all.
void QuoteServer::RegisterWatch(QuoteSession& session, const uint8_t* packet, size_t length)
{
    // The kind sits in the upper six bits of byte 3, above the two low ones: 0x0C gives 3.
    const int kind = packet[3] >> 2;
    std::vector<StockKey> keys = RequestKeys(packet, length);
    const std::string who = "session " + std::to_string(session.Id()) + " watch";
    if (keys.empty()) {
        // The client's road clears the channel bits of a packet without a stock: an empty
        // registration of no kind ends every kind's watch.
        const size_t ended = kind == 0 ? session.watchKeys.size() : session.watchKeys.erase(kind);
        if (kind == 0)
            session.watchKeys.clear();
        if (ended != 0)
            Log(who + " ended");
        return;
    }
    Log(who + ":" + KeysText(keys));
    session.watchKeys[kind] = std::move(keys);
    // One sequence number serves all kinds, since PushAll sends their stocks together in one
    // answer: the newest registration's number holds.
    session.watchSequence = packet[2];
}

void QuoteServer::AnswerCondition(QuoteSession& session, const uint8_t* packet, size_t length)
{
    // The demo shares (indices have no condition) on their current quotes.
    std::vector<ConditionQuote> quotes;
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if ((word & 0xF000) != 0x1000)
            return true;
        for (int i = 0; i < market->GetStockCount(); ++i) {
            const StockEntry* stock = market->GetStock(i);
            // A type whose last hexadecimal digit is 0 is an index and is left out: 0x1101 stays,
            // 0x1100 does not.
            if (stock == nullptr || (stock->key.type & 0xF) == 0)
                continue;
            ConditionQuote quote;
            quote.key = stock->key;
            // CurrentFigures fills in the volume as well, but the condition quote takes only the
            // price and the amount from it.
            int32_t volume = 0;
            if (!shared_->market.CurrentFigures(stock->key, &quote.price, &volume, &quote.amount))
                continue;
            quote.previousClose = shared_->market.PreviousClose(stock->key);
            quotes.push_back(quote);
        }
        return true;
    });
    std::string name;
    const std::vector<uint8_t> answer = BuildConditionAnswer(packet, length, quotes, &name);
    std::vector<StockKey> keys;
    // The chosen stocks are read back from offset 56 of the answer for the log. The loop stops
    // when less than a whole key remains, and an empty answer gives no pass at all.
    for (size_t at = 56; at + sizeof(StockKey) <= answer.size(); at += sizeof(StockKey))
        keys.push_back(ValueAt<StockKey>(answer.data(), at));
    Log("session " + std::to_string(session.Id()) + " condition " + name + ":" +
        (answer.empty() ? std::string(" no answer") : " " + std::to_string(keys.size()) + " stocks" + KeysText(keys)));
    if (!answer.empty())
        session.SendPacket(answer);
}

// Moves the quotes once for all sessions and then builds each session's pushes from the moved
// market. Up to five packets go to a session: indices, watched stocks, shared quotes, the stocks
// on its screen and trades.
void QuoteServer::PushAll()
{
    std::vector<StockKey> all;
    for (const auto& s : sessions_)
        if (s->IsOpen() && s->loggedIn) {
            // Every list that a push below is built from has to be added here, or its quotes would
            // be sent again without having moved. A stock can appear more than once when several
            // sessions or lists name it.
            const std::vector<StockKey> mine = s->PushStocks();
            all.insert(all.end(), mine.begin(), mine.end());
            all.insert(all.end(), s->pushKeys.begin(), s->pushKeys.end());  // the indices move too
            const std::vector<StockKey> watched = s->WatchStocks();
            all.insert(all.end(), watched.begin(), watched.end());
            all.insert(all.end(), s->sharedKeys.begin(), s->sharedKeys.end());
        }
    if (all.empty())
        return;
    // Done before any packet is built, so all sessions see the same prices in one round.
    shared_->market.Walk(all);
    for (const auto& s : sessions_) {
        if (!s->IsOpen() || !s->loggedIn)
            continue;
        // The status bar's indices get their own answer with the market breadth.
        const std::vector<uint8_t> indices = shared_->market.BuildIndexPush(s->pushKeys, s->indexSequence);
        if (!indices.empty())
            s->SendPacket(indices);
        const std::vector<uint8_t> watch =
            shared_->market.BuildPush(s->WatchStocks(), s->watchSequence, kWatchRegistration);
        if (!watch.empty())
            s->SendPacket(watch);
        // The alerts' slots follow the moved quotes.
        const std::vector<uint8_t> shared = BuildSharedQuotes(*s);
        if (!shared.empty())
            s->SendPacket(shared);
        const std::vector<uint8_t> push = shared_->market.BuildPush(s->PushStocks(), s->sequence);
        if (push.empty()) {
            // Without stocks on the screen, the other packets are sent off here, and the rest of
            // the round is left out for this session: no trades, no count and no callback.
            if ((!indices.empty() || !watch.empty() || !shared.empty()) && !s->Flush())
                s->CloseSocket();
            continue;
        }
        s->SendPacket(push);
        // A session that asked for the big-order list also gets the pushed trades.
        if (std::find(s->requestTypes.begin(), s->requestTypes.end(), uint16_t{0x0901}) != s->requestTypes.end()) {
            // The minute runs from 1 to 240 and starts over: with pushes_ at 239 it is 240, with
            // 240 it is 1 again.
            const int16_t minute = static_cast<int16_t>(std::min<int>(240, 1 + pushes_ % 240));
            const std::vector<uint8_t> trades =
                shared_->market.BuildTradePush(s->PushStocks(), minute, static_cast<uint32_t>(pushes_));
            if (!trades.empty())
                s->SendPacket(trades);
        }
        if (!s->Flush())
            s->CloseSocket();
        // Counts pushes to sessions and not rounds, so with several sessions the minute above
        // moves on by more than one in a round.
        ++pushes_;
        if (config_.pushed)
            config_.pushed(s->Id(), push);
    }
}

// Reads what the control client has sent, runs each complete line and sends the replies. It is
// also called when the socket is merely writable, to send the rest of earlier replies.
void QuoteServer::ServeControl(ControlClient& client)
{
    char buffer[4096];
    for (;;) {
        const int n = recv(client.socket, buffer, sizeof buffer, 0);
        if (n > 0) {
            client.in.append(buffer, static_cast<size_t>(n));
            if (client.in.size() > 65536) {  // no line that long is a command
                closesocket(client.socket);
                client.socket = INVALID_SOCKET;
                return;
            }
            continue;
        }
        // A read that would block means that everything has been taken so far. An end of the
        // connection or any other error closes the client, and Run removes it afterwards.
        if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) {
            closesocket(client.socket);
            client.socket = INVALID_SOCKET;
            return;
        }
        break;
    }
    // Works through the complete lines in order. A last piece without a line end stays in the
    // buffer until the rest of it arrives.
    for (size_t eol; (eol = client.in.find('\n')) != std::string::npos;) {
        std::string line = client.in.substr(0, eol);
        client.in.erase(0, eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        client.out += RunCommand(line) + "\n";
    }
    // What the socket does not take stays in out. PollOnce then asks for writability and comes
    // back here.
    while (!client.out.empty()) {
        const int n = send(client.socket, client.out.data(), static_cast<int>(client.out.size()), 0);
        if (n <= 0)
            break;
        client.out.erase(0, static_cast<size_t>(n));
    }
}

// Runs one command on the server thread, between two packets, so it may change sessions and stores
// without a lock. The returned text is the reply without its line end.
std::string QuoteServer::RunCommand(const std::string& line)
{
    // A line without a blank is a command word alone: substr with npos takes the whole line, and
    // rest stays empty.
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "drop") {
        int n = 0;
        for (const auto& s : sessions_)
            if (s->IsOpen()) {
                // Only the socket is closed here. Run takes the session out of the list later in
                // the turn.
                s->CloseSocket();
                ++n;
            }
        Log("control: dropped " + std::to_string(n) + " sessions");
        return "ok " + std::to_string(n);
    }
    if (word == "commentary") {
        // "commentary [CATEGORY]": one commentary item at once, to every logged-in session.
        long category = kDemoCommentaryKey;
        if (!rest.empty()) {
            char* end = nullptr;
            category = std::strtol(rest.c_str(), &end, 10);
            if (*end || category < 0 || category > 65535)
                return "error: commentary takes a category number (0 to 65535)";
        }
        PushCommentary(static_cast<uint16_t>(category));
        Log("control: a commentary item pushed");
        return "ok";
    }
    if (word == "notice") {
        // "notice TITLE": an information notice to every logged-in session.
        if (rest.empty())
            return "error: notice takes a title";
        const int sent = PushNotice(rest);
        Log("control: notice \"" + rest + "\" to " + std::to_string(sent) + " sessions");
        return "ok " + std::to_string(sent);
    }
    if (word == "announce") {
        // "announce N": N current announcements, now and after every later login.
        char* end = nullptr;
        const long n = std::strtol(rest.c_str(), &end, 10);
        if (rest.empty() || *end || n < 0 || n > 100)
            return "error: announce takes a count (0 to 100)";
        // Stored before anything is sent, because SendAnnouncements reads the count from here, now
        // and at later logins. A count of 0 ends the announcements and sends nothing.
        announcementCount_ = static_cast<int>(n);
        const int sent = announcementCount_ > 0 ? SendAnnouncementsToAll() : 0;
        Log("control: " + rest + " announcements to " + std::to_string(sent) + " sessions");
        return "ok " + std::to_string(sent);
    }
    if (word == "stall") {
        char* end = nullptr;
        const long ms = std::strtol(rest.c_str(), &end, 10);
        if (rest.empty() || *end || ms < 0 || ms > 600000)
            return "error: stall takes milliseconds (0 to 600000)";
        // A new stall replaces the earlier one and is not added to it, so a stall of 0 ends a
        // running one.
        stallUntil_ = Now() + static_cast<uint64_t>(ms);
        Log("control: stalled for " + std::to_string(ms) + " ms");
        return "ok";
    }
    if (word == "badframe") {
        // A marker with a length no frame may have; good frames follow as usual.
        uint8_t head[8];
        // The head announces 2147483647 bytes. SendRaw puts these 8 bytes into the stream as they
        // are, without a frame of their own.
        WriteFramePrefix(head, 0x7FFFFFFFu);
        int n = 0;
        for (const auto& s : sessions_)
            if (s->IsOpen() && s->loggedIn) {
                s->SendRaw(head, sizeof head);
                ++n;
            }
        Log("control: a bad frame head to " + std::to_string(n) + " sessions");
        return "ok " + std::to_string(n);
    }
    if (word == "refuse") {
        // A refuse command without a text lifts the refusal. Sessions already logged in are not
        // touched, since the flag is read only in HandleLogin.
        refusing_ = !rest.empty();
        refuseText_ = rest;
        Log(refusing_ ? "control: logins are refused" : "control: logins are accepted again");
        return "ok";
    }
    if (word == "seed") {
        char* end = nullptr;
        const unsigned long seed = std::strtoul(rest.c_str(), &end, 10);
        if (rest.empty() || *end)
            return "error: seed takes a number";
        shared_->market.Reseed(static_cast<uint32_t>(seed));
        Log("control: seed " + rest);
        return "ok";
    }
    if (word == "checkword") {
        char* end = nullptr;
        const unsigned long change = std::strtoul(rest.c_str(), &end, 10);
        if (rest.empty() || *end)
            return "error: checkword takes a number";
        shared_->market.ChangeCheckWords(static_cast<uint32_t>(change));
        Log("control: check words changed by " + rest);
        return "ok";
    }
    if (word == "price")
        return SetPrice(rest);
    if (word == "http") {
        // The next answer of the report web port: "redirect" or "nolength".
        if (!config_.httpControl)
            return "error: no http port";
        const std::string reply = config_.httpControl(rest);
        Log("control: http " + rest + " -> " + reply);
        return reply;
    }
    if (word == "graded") {
        // "FUNCTION FLAG TEXT": the next answer of the function carries the flag and text.
        char* end = nullptr;
        const unsigned long function = std::strtoul(rest.c_str(), &end, 10);
        char* flagEnd = nullptr;
        // Reading goes on where the first number ended. For 12 3 no data the function is 12, the
        // flag 3 and the text no data. If no second number follows, strtol leaves flagEnd at end,
        // which the test below catches.
        const long flag = end != nullptr ? std::strtol(end, &flagEnd, 10) : 0;
        if (function == 0 || function > 0xFFFF || flagEnd == end || flag == 0)
            return "error: graded takes FUNCTION FLAG TEXT (a flag other than 0)";
        // Just the one separating blank is removed; further blanks belong to the text.
        const std::string text = *flagEnd == ' ' ? std::string(flagEnd + 1) : std::string(flagEnd);
        shared_->graded.SetNextError(static_cast<uint16_t>(function), static_cast<int32_t>(flag), text);
        Log("control: the next graded answer of " + std::to_string(function) + " carries flag " +
            std::to_string(flag));
        return "ok";
    }
    if (word == "audit" || word == "return") {
        // "audit N", "return N TEXT": the published item N (from 1) audited or returned.
        char* end = nullptr;
        const long number = std::strtol(rest.c_str(), &end, 10);
        if (end == rest.c_str())
            return "error: " + word + " takes N" + (word == "return" ? " TEXT" : "");
        // For return 3 wrong column the number is 3 and the note is wrong column. An audit ignores
        // the note.
        const std::string note = *end == ' ' ? std::string(end + 1) : std::string(end);
        const std::string result = word == "audit" ? shared_->publish.Audit(static_cast<int>(number))
                                                   : shared_->publish.Return(static_cast<int>(number), note);
        Log("control: " + word + " " + std::to_string(number) + ": " + result);
        return result;
    }
    return "error: unknown command (drop, stall MS, badframe, refuse TEXT, seed N, checkword N, "
           "price MARKET CODE VALUE, graded FUNCTION FLAG TEXT, audit N, return N TEXT)";
}

// "MARKET CODE VALUE": the market word in hexadecimal, the six-character code, and the latest
// price in price units or +N% / -N% of the previous close.
std::string QuoteServer::SetPrice(const std::string& arguments)
{
    char market[16] = {}, code[16] = {}, value[32] = {}, tail = 0;
    // The widths leave room for the NUL in each buffer. The last conversion is there to fail: a
    // fourth argument would fill tail and make the result 4, which is refused like a missing one.
    if (std::sscanf(arguments.c_str(), "%15s %15s %31s %c", market, code, value, &tail) != 3)
        return "error: price takes MARKET CODE VALUE";
    char* end = nullptr;
    const unsigned long word = std::strtoul(market, &end, 16);
    // A character that is not hexadecimal leaves end before the NUL, so a word such as 11x1 is
    // refused as a whole.
    if (*end != 0 || word == 0 || word > 0xFFFF)
        return "error: the market is a hexadecimal word";
    if (std::strlen(code) != 6)
        return "error: the code has six characters";
    const StockKey key = [&] {
        StockKey k{};
        k.type = static_cast<MarketType>(word);
        k.SetCode(code);
        return k;
    }();
    const size_t length = std::strlen(value);
    double price = 0.0;
    // The sign is needed to mark a change, and the length test makes sure that at least one
    // character stands between it and the percent sign.
    if (length > 2 && (value[0] == '+' || value[0] == '-') && value[length - 1] == '%') {
        value[length - 1] = 0;
        const double percent = std::strtod(value + 1, &end);
        // The test is written in the negative so that a value that is not a number, which fails
        // every comparison, is refused too. The price test further down works the same way.
        if (*end != 0 || !(percent >= 0.0 && percent <= 1000.0))
            return "error: the change is +N% or -N%";
        const int32_t close = shared_->market.PreviousClose(key);
        if (close <= 0)
            return "error: the stock has no previous close";
        // With a previous close of 1000, +5% gives 1050 and -2.5% gives 975.
        price = close * (1.0 + (value[0] == '+' ? percent : -percent) / 100.0);
    } else {
        price = std::strtod(value, &end);
        if (*end != 0 || length == 0)
            return "error: the value is a price or +N% / -N%";
    }
    if (!(price >= 1.0 && price <= 2.0e9))
        return "error: the price is out of range";
    // Adding a half rounds to the nearest whole unit, as the price is positive here: 1049.6
    // becomes 1050. The upper limit of 2.0e9 keeps the result within 32 bits.
    const int32_t units = static_cast<int32_t>(price + 0.5);
    std::string why;
    if (!shared_->market.SetLatestPrice(key, units, why))
        return "error: " + why;
    char text[64];
    std::snprintf(text, sizeof text, "control: price %04lX:%s %d", word, code, units);
    Log(text);
    return "ok";
}

// Copies what Sessions may show into a new list. The copying is done without the lock, which is
// held just for the swap, so a reader waits only briefly. The guard is declared after info and is
// released first, so the old list is freed outside the lock.
void QuoteServer::Publish()
{
    std::vector<SessionInfo> info;
    for (const auto& s : sessions_) {
        SessionInfo i;
        i.id = s->Id();
        i.loggedIn = s->loggedIn;
        i.user = s->user;
        i.requestTypes = s->requestTypes;
        i.pushKeys = s->pushKeys;
        i.watchKeys = s->WatchStocks();
        i.gradedTexts = s->gradedTexts;
        info.push_back(std::move(i));
    }
    std::lock_guard<std::mutex> guard(infoLock_);
    info_.swap(info);
}
