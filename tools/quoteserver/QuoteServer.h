// The loopback quote server: listens on 127.0.0.1 only, logs clients in, answers their
// requests from the demo market through the local data store, pushes a random walk of
// their stocks every second, and takes test commands on a control port of its own.
// Everything runs on one thread of its own (the store's answer buffers are static);
// WSAPoll waits on every socket at once, so sessions are not capped at 64.
#pragma once
#include <winsock2.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "shared/market/StockKey.h"
#include "tools/demodata/DemoMarket.h"
#include "tools/quoteserver/UserTable.h"

class QuoteSession;

struct QuoteServerConfig {
    uint16_t port = 0;         // 0: a free port
    uint16_t controlPort = 0;  // 0: a free port
    std::string dataFolder;    // the server's own copy of the market (ending in a backslash)
    std::string updateFolder;  // the update files the prompt fetches (ending in a backslash; empty: none)
    DemoMarketOptions demo;    // written there when it has no market
    UserTable users;
    bool acceptAny = false;
    std::string proofText;     // the clients' proof-text setting
    std::string settingsFile;  // ini text sent as the settings block after each login; empty: none
    uint16_t settingsWord = 0x0102;  // the sender kind the block claims (tests: another server's)
    bool pollMode = false;
    uint32_t seed = 1;
    uint32_t checkWordChange = 0;  // nonzero: mixed into every market's check word (a market made anew)
    uint32_t mutateUpdates = 0;  // tests: nonzero changes bytes of each served update file, seeded from it
    uint32_t serverId = 20261217;
    int pushIntervalMs = 1000;
    int commentaryIntervalMs = 60000;  // one commentary item to every session this often
    bool forwardTarget = false;     // takes a download window's 0x0406 forwarding envelopes
    bool checkForwardPassword = false;
    uint32_t forwardPassword = 0;   // the send password a forwarding target expects
    std::function<void(const std::string&)> log;  // server log lines (no passwords)
    // The control lines "http WORDS" for the report web port; none: refused.
    std::function<std::string(const std::string&)> httpControl;
    // Each push as it leaves for a session, uncompressed (tests); called on the server thread.
    std::function<void(int session, const std::vector<uint8_t>& push)> pushed;
};

class QuoteServer {
public:
    QuoteServer();
    ~QuoteServer();
    QuoteServer(const QuoteServer&) = delete;
    QuoteServer& operator=(const QuoteServer&) = delete;

    // Binds both ports and starts the thread; returns once the market is loaded (false, with
    // the reason, when something failed).
    bool Start(QuoteServerConfig config, std::string& error);
    void Stop();
    uint16_t Port() const { return port_; }
    uint16_t ControlPort() const { return controlPort_; }

    // What the server saw of one session (tests).
    struct SessionInfo {
        int id = 0;
        bool loggedIn = false;
        std::string user;
        std::vector<uint16_t> requestTypes;
        std::vector<StockKey> pushKeys;  // the stocks of the newest 0x0A02 registration
        std::vector<StockKey> watchKeys; // of the 0x0A03 registrations
        std::vector<std::string> gradedTexts;  // the tables of its graded requests, 0x01 kept
    };
    std::vector<SessionInfo> Sessions() const;
    int Pushes() const { return pushes_; }

private:
    struct ControlClient;
    struct Shared;

    void Run();
    bool PollOnce();
    void Accept();
    void AcceptControl();
    void Serve(QuoteSession& session);
    void HandleLogin(QuoteSession& session, const std::vector<uint8_t>& frame);
    void SendSettingsBlock(QuoteSession& session);
    void HandlePacket(QuoteSession& session, const uint8_t* packet, size_t length);
    void HandleRequest(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerFinance(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerFinanceReports(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerFinanceRecords(QuoteSession& session, const uint8_t* packet, size_t length);
    void LogBarUpload(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerMinuteBars(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerDataDownload(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerForwarded(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerBlockMembers(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerSharedQuotes(QuoteSession& session, const uint8_t* packet, size_t length);
    // The session's alert stocks in the 0x8000 answer; empty without any.
    std::vector<uint8_t> BuildSharedQuotes(const QuoteSession& session) const;
    // The composite ranking page's nine rankings of the market the request names.
    void AnswerRanking(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerFromStore(QuoteSession& session, const uint8_t* packet, size_t length);
    void ServeControl(ControlClient& client);
    std::string RunCommand(const std::string& line);
    void PushAll();
    void RegisterWatch(QuoteSession& session, const uint8_t* packet, size_t length);
    std::string SetPrice(const std::string& arguments);
    void PushCommentary(uint16_t category = 1);  // 1: the demo commentary column
    // A 0x0906 notice to every logged-in session; the number of sessions.
    int PushNotice(const std::string& title);
    // The current announcements (when there are any) to one session or to every logged-in one.
    void SendAnnouncements(QuoteSession& session);
    int SendAnnouncementsToAll();
    void AnswerFile(QuoteSession& session, const uint8_t* packet, size_t length);
    // 0x0408: the stocks of a screening condition of the served condition.ini.
    void AnswerCondition(QuoteSession& session, const uint8_t* packet, size_t length);
    void AnswerUpdate(QuoteSession& session, const uint8_t* packet, size_t length);
    void Publish();
    void Log(const std::string& line);
    void LogOnce(const std::string& key, const std::string& line);

    QuoteServerConfig config_;
    SOCKET listen_ = INVALID_SOCKET;
    SOCKET controlListen_ = INVALID_SOCKET;
    uint16_t port_ = 0;
    uint16_t controlPort_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> pushes_{0};

    // Server-thread state.
    std::vector<std::unique_ptr<QuoteSession>> sessions_;
    std::vector<std::unique_ptr<ControlClient>> controls_;
    std::unique_ptr<Shared> shared_;
    std::set<std::string> logged_;
    std::string refuseText_;
    bool refusing_ = false;
    uint64_t stallUntil_ = 0;
    uint64_t nextPush_ = 0;
    uint64_t nextCommentary_ = 0;
    int commentaryNumber_ = 0;
    int32_t noticeNumber_ = 9000;
    int announcementCount_ = 0;  // announcements sent after each login ("announce N")
    uint32_t updateAnswers_ = 0;  // update files answered, for the seeded changes
    uint64_t nextPublish_ = 0;
    int nextId_ = 1;

    mutable std::mutex infoLock_;
    std::vector<SessionInfo> info_;
};
