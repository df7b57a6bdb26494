// A page frame whose quotes channel goes over the real Linkwire.dll to a loopback server
// playing the quote server: the server answers the login with one market and keeps every
// later request whole (inflated when the library deflated it). The fixture puts the other
// tests' stand-in channels, settings and markets back afterwards.
#pragma once
#include "shared/market/tests/LoopbackServer.h"
#include <gtest/gtest.h>
#include <zlib.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/tests/CommTestSupport.h"
#include "shared/market/tests/InitAnswerBuilder.h"
#include "tickdesk/frame/ConnectProgress.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/tests/FrameFixture.h"

namespace loopback {

using Bytes = std::vector<uint8_t>;
constexpr DWORD kWait = 10000;

inline uint16_t U16(const uint8_t* p) { return ReadU16(p); }

// The words of the markets in the tables now.
inline std::vector<MarketType> MarketWords()
{
    std::vector<MarketType> words;
    ForEachMarket([&](MarketType word, MarketInfo*) {
        words.push_back(word);
        return true;
    });
    return words;
}

// Removes the markets that are not among those words.
inline void RemoveMarketsAddedSince(const std::vector<MarketType>& before)
{
    for (MarketType word : MarketWords())
        if (std::find(before.begin(), before.end(), word) == before.end())
            RemoveMarketInfo(word);
}

class QuoteServer {
public:
    explicit QuoteServer(uint16_t flags) : flags_(flags) {}
    uint16_t Port() const { return server_.Port(); }
    int Logins() const { return logins_; }
    // The type of the first packet, the login request.
    uint16_t LoginType() const { return loginType_; }
    const std::vector<Bytes>& Requests() const { return requests_; }
    // For each request, the number (from 0) of the composite with requests that carried it.
    const std::vector<int>& RequestBatches() const { return requestBatches_; }
    // The composites as they came, and the push registrations inside them.
    const std::vector<Bytes>& Composites() const { return composites_; }
    const std::vector<Bytes>& Registrations() const { return registrations_; }
    // The requests that followed login n (from 0), each login on a connection of its own.
    std::vector<Bytes> RequestsOfLogin(size_t n) const
    {
        return n < requestsByLogin_.size() ? requestsByLogin_[n] : std::vector<Bytes>();
    }
    size_t Peers() { return server_.Peers().size(); }
    // Sends an answer to the first client.
    void Answer(const Bytes& packet) { Send(0, packet); }
    // The replies of the next logins, in turn (the usual reply once they are used up).
    void ScriptReplies(std::vector<Bytes> replies) { scripted_ = std::move(replies); }
    // Closes the connection of the newest login: the client sees the link drop.
    void DropNewest()
    {
        if (!loginPeers_.empty())
            server_.ClosePeer(loginPeers_.back());
    }

    void Poll()
    {
        server_.Poll();
        for (size_t i = 0; i < server_.Peers().size(); ++i) {
            Bytes& stream = server_.Peers()[i].received;
            for (;;) {
                if (stream.size() >= 4 && std::memcmp(stream.data(), "\0\0\0\0", 4) == 0) {
                    stream.erase(stream.begin(), stream.begin() + 4);  // keep-alive
                    continue;
                }
                if (stream.size() < 8 || std::memcmp(stream.data(), "2010", 4) != 0)
                    break;
                uint32_t n = 0;
                std::memcpy(&n, &stream[4], 4);
                if (stream.size() < 8 + n)
                    break;
                Bytes packet(stream.begin() + 8, stream.begin() + 8 + n);
                stream.erase(stream.begin(), stream.begin() + 8 + n);
                Take(i, packet);
            }
        }
    }

private:
    void Take(size_t peer, const Bytes& packet)
    {
        if (packet.size() < 4)
            return;
        if (std::find(loginPeers_.begin(), loginPeers_.end(), peer) == loginPeers_.end()) {
            // A connection's first packet is its login.
            if (logins_ == 0)
                loginType_ = U16(packet.data());
            const size_t n = static_cast<size_t>(logins_++);
            loginPeers_.push_back(peer);
            requestsByLogin_.emplace_back();
            Send(peer, n < scripted_.size() ? scripted_[n] : Reply());
            return;
        }
        if (U16(packet.data()) != 0x8001) {
            Keep(peer, packet);
            return;
        }
        // The library deflates the longer requests: type 0x8001, deflated and whole sizes.
        uint32_t deflated = 0;
        uint32_t whole = 0;
        ASSERT_GE(packet.size(), 12u);
        std::memcpy(&deflated, &packet[4], 4);
        std::memcpy(&whole, &packet[8], 4);
        ASSERT_LE(deflated, packet.size() - 12);
        ASSERT_GE(whole, 4u);
        ASSERT_LE(whole, 1u << 20);
        Bytes inflated(whole);
        uLongf size = whole;
        ASSERT_EQ(uncompress(inflated.data(), &size, packet.data() + 12, deflated), Z_OK);
        ASSERT_EQ(size, whole);
        Keep(peer, inflated);
    }

    // A composite's requests are kept one by one, with the number of the composite that
    // carried them; its push registrations apart.
    void Keep(size_t peer, const Bytes& packet)
    {
        if (U16(packet.data()) != 0x8FFE) {
            KeepRequest(peer, packet);
            return;
        }
        composites_.push_back(packet);
        const size_t n = packet.size() >= 18 ? U16(packet.data() + 16) : 0;
        size_t at = 18 + 2 * n;
        bool carried = false;
        for (size_t i = 0; i < n && 18 + 2 * i + 2 <= packet.size(); ++i) {
            int16_t length = 0;
            std::memcpy(&length, &packet[18 + 2 * i], 2);
            if (length <= 0 || at + static_cast<size_t>(length) > packet.size())
                continue;
            const Bytes entry(packet.begin() + static_cast<std::ptrdiff_t>(at),
                              packet.begin() + static_cast<std::ptrdiff_t>(at + static_cast<size_t>(length)));
            at += static_cast<size_t>(length);
            const uint16_t type = entry.size() >= 2 ? U16(entry.data()) : 0;
            if (type == 0x0A01 || type == 0x0A0A) {
                registrations_.push_back(entry);
                continue;
            }
            carried = true;
            KeepRequest(peer, entry);
        }
        if (carried)
            ++batches_;
    }

    void KeepRequest(size_t peer, const Bytes& packet)
    {
        requests_.push_back(packet);
        requestBatches_.push_back(batches_);
        const auto login = std::find(loginPeers_.begin(), loginPeers_.end(), peer);
        requestsByLogin_[static_cast<size_t>(login - loginPeers_.begin())].push_back(packet);
    }

    // Type 0x0102, server kind 258, the flags, one market following.
    Bytes Reply() const
    {
        Bytes market = ShanghaiRecord(20261217, {{"600000", "浦发银行", 10000, 500}}).Bytes();
        Bytes reply(sizeof(PacketHeader), 0);
        WriteU16(reply, 0, 0x0102);
        WriteI32(reply, 4, 0x00012345);
        WriteU16(reply, 8, kServerQuotes);
        WriteU16(reply, 10, flags_);
        WriteU16(reply, 16, 1);
        reply.insert(reply.end(), market.begin(), market.end());
        return reply;
    }

    void Send(size_t peer, const Bytes& packet)
    {
        Bytes framed = {'2', '0', '1', '0', 0, 0, 0, 0};
        const uint32_t n = static_cast<uint32_t>(packet.size());
        std::memcpy(&framed[4], &n, 4);
        framed.insert(framed.end(), packet.begin(), packet.end());
        EXPECT_TRUE(server_.SendTo(peer, framed.data(), static_cast<int>(framed.size())));
    }

    LoopbackServer server_;
    uint16_t flags_;
    int logins_ = 0;
    uint16_t loginType_ = 0;
    std::vector<Bytes> requests_;
    std::vector<int> requestBatches_;
    std::vector<Bytes> composites_;
    std::vector<Bytes> registrations_;
    int batches_ = 0;
    std::vector<Bytes> scripted_;
    std::vector<size_t> loginPeers_;  // the peer of each login
    std::vector<std::vector<Bytes>> requestsByLogin_;
};

// The real frame, short of the settings pages and the failure box.
class Frame : public CZqChildFrame {
public:
    int AskCommSettings(CommConnection*) override { return 1; }
    void ReportLoginFailure(const CString& message) override { failures.push_back(message.GetString()); }
    std::vector<std::string> failures;
};

// Swaps the process-wide manager's channels over to the real library and one quotes site
// on a server of the test's; puts the fixture's stand-in channels back after.
class LibraryFixture : public ::testing::Test {
protected:
    explicit LibraryFixture(const char* site) : site_(site) {}
    // The quotes site's port, asked for once the case has its server.
    virtual uint16_t ServerPort() = 0;
    // Runs the server's side while the case pumps messages.
    virtual void PollServer() {}

    void SetUp() override
    {
        commIni = CommDataManager::CommIniPath();
        hadCommIni = ::GetFileAttributesA(commIni) != INVALID_FILE_ATTRIBUTES;
        if (hadCommIni) {
            savedCommIni = commIni + ".loopback-test";
            ::CopyFileA(commIni, savedCommIni, FALSE);
        }
        savedRecord = GetCommSettingsRecord();
        ResetLoginReplyValues();
        marketsBefore = MarketWords();
        SetDataInitPollInterval(10);
        CommDataManager& manager = GetCommDataManager();
        manager.CloseAllChannels();
        ASSERT_EQ(CommLibrary::Module(), nullptr) << "the stand-in library is released";
        const std::string real = ProgramFolderOfTest() + "Linkwire.dll";
        ASSERT_TRUE(::CopyFileA(real.c_str(), library.File("Linkwire.dll").c_str(), FALSE)) << real;
        CommLibrary::SetLibraryFolder(library.Path().c_str());

        CommSiteSettings settings;
        ConnectInfo site = MakeSite(site_, "127.0.0.1", ServerPort());
        settings.WriteSiteRecord(site.siteName, &site, commIni);
        SiteCommonInfo common = {};
        lstrcpyA(common.currentSite[0], site_);
        common.autoLogin = 1;
        settings.WriteSiteCommonInfo(&common, commIni);
        GetCommSettingsRecord() = common;

        frame = new Frame;
        ASSERT_TRUE(frame->Create(NULL, "loopback", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(0, 0, 600, 500), World().main));
        ASSERT_EQ(manager.CreateMarketChannels(frame->GetSafeHwnd(), GetCommDataMessage(), 1, 0, 0, 0, 0, 0, 0,
                                               nullptr),
                  1);
        ASSERT_NE(manager.GetCommConnection(kChannelQuotes), nullptr);
        ASSERT_NE(CommLibrary::Module(), nullptr) << "Linkwire.dll is beside the test program";
    }

    void TearDown() override
    {
        CommDataManager& manager = GetCommDataManager();
        manager.CloseAllChannels();
        // The worker may still hold a posted hand-over for the frame.
        PumpWhile([] { return false; }, 50);
        if (frame != nullptr && frame->IsWindow())
            frame->DestroyWindow();
        CloseConnectProgressWindow();
        EXPECT_EQ(CommLibrary::Module(), nullptr) << "the last channel released the library";
        SetDataInitPollInterval(1000);
        // The markets the reply brought go again: the other tests count markets.
        RemoveMarketsAddedSince(marketsBefore);
        CommLibrary::SetLibraryFolder(World().folder->Path().c_str());
        if (hadCommIni) {
            ::CopyFileA(savedCommIni, commIni, FALSE);
            ::DeleteFileA(savedCommIni);
        } else if (!commIni.IsEmpty()) {
            ::DeleteFileA(commIni);
        }
        GetCommSettingsRecord() = savedRecord;
        SetServedKinds(-1, 0);
        ResetLoginReplyValues();
        // The fixture's channels, as the first frame made them.
        manager.CreateMarketChannels(World().main->GetSafeHwnd(), GetCommDataMessage(), 1, 1, 1, 1, 1, 1, 0, nullptr);
        CommConnection* quotes = manager.GetCommConnection(kChannelQuotes);
        CommConnection* futures = manager.GetCommConnection(kChannelFutures);
        ASSERT_NE(quotes, nullptr);
        ASSERT_NE(futures, nullptr);
        quotes->SetSessionHandle(kQuotesSession);
        futures->SetSessionHandle(kFuturesSession);
    }

    bool Pump(const std::function<bool()>& done, DWORD timeout = kWait)
    {
        return PumpWhile(
            [&] {
                PollServer();
                return done();
            },
            timeout);
    }

    MarketTempFolder library;
    CString commIni;
    CString savedCommIni;
    bool hadCommIni = false;
    SiteCommonInfo savedRecord = {};
    Frame* frame = nullptr;
    std::vector<MarketType> marketsBefore;

private:
    const char* site_;
};

// The same over the loopback server playing the quote server in this process.
class Fixture : public LibraryFixture {
protected:
    Fixture(const char* site, uint16_t flags) : LibraryFixture(site), server(flags) {}
    uint16_t ServerPort() override { return server.Port(); }
    void PollServer() override { server.Poll(); }

    // The batch the frame sends for a kind after its login, packet by packet.
    std::vector<Bytes> LoginBatch(int kind)
    {
        std::vector<uint8_t*> requests;
        std::vector<uint16_t> lengths;
        int out = 0;
        frame->BuildLoginRequests(0, &out, requests, lengths, 0, kind);
        std::vector<Bytes> batch;
        for (size_t i = 0; i < requests.size(); ++i) {
            batch.emplace_back(requests[i], requests[i] + (i < lengths.size() ? lengths[i] : 0));
            delete[] requests[i];
        }
        return batch;
    }

    // Waits for the quotes batch after the login, so that a test's own requests come after
    // it however slowly the machine runs; anything more arrives while the server is polled.
    bool WaitForQuotesBatch()
    {
        // The batch grows once the frame has taken the login reply: size it each time.
        const bool arrived = Pump([&] {
            const size_t size = LoginBatch(kServerQuotes).size();
            return size > 0 && server.Requests().size() >= size;
        });
        // Then until nothing more has come for a while.
        size_t seen = 0;
        const DWORD start = GetTickCount();
        do {
            seen = server.Requests().size();
            Pump([] { return false; }, 300);
        } while (server.Requests().size() != seen && GetTickCount() - start < kWait);
        return arrived;
    }

    QuoteServer server;
};

}  // namespace loopback
