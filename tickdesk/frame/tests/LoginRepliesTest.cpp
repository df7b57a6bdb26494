// Login replies: what they record, the hand-over to the market worker, the kinds whose
// initialisation follows, and the order and bytes of the initialisation batch.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/DownloadStamps.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/SyncRequests.h"
#include "tickdesk/frame/tests/FrameFixture.h"

namespace {

// Feeds hand-built login replies to a frame and checks what they leave behind: server flags,
// served kinds, the Hong Kong delay, prompts and worker jobs. The frame under test records jobs,
// initialisation calls and prompts instead of acting on them, so a test can stop between the reply
// and the worker's end and then continue by hand. Other tests build the request batch itself and
// compare its order and bytes, or run the connect step with the settings dialog replaced. Flags,
// rights and channels are process-wide, so each test has to restore what it changes.
class LoginFrame : public CZqChildFrame {
public:
    void StartMarketInitWorker(MarketInitJob* job) override { jobs.emplace_back(job); }
    int SendInitRequests(int mode, int kind) override
    {
        initKinds.push_back(kind);
        modes.push_back(mode);
        return 0;
    }
    void ShowOpenPrompt(const CString& text) override { prompts.emplace_back(text.GetString(), text.GetLength()); }
    std::vector<std::unique_ptr<MarketInitJob>> jobs;
    std::vector<int> initKinds;
    std::vector<int> modes;
    std::vector<std::string> prompts;
};

// Builds a 40-byte reply with the type at 0, the delay factor at 3, the server kind at 8, the
// flags at 10 and the mark at 16. The tests use mark 0 for ordinary replies and -1 for replies
// that carry a message.
std::vector<uint8_t> LoginReply(uint16_t type, uint16_t kind, uint16_t flags, int16_t mark, uint8_t delay = 0)
{
    std::vector<uint8_t> reply = MakeAnswer(type, 40, 0);
    reply[3] = delay;
    WriteI32(reply, 4, 0x00012345);
    WriteU16(reply, 8, kind);
    WriteU16(reply, 10, flags);
    WriteU16(reply, 16, static_cast<uint16_t>(mark));
    return reply;
}

class LoginReplies : public ::testing::Test {
protected:
    // Reply values and served kinds outlive a frame, so they are cleared before each case as well
    // as after it. Otherwise one case's login would show up in the next.
    void SetUp() override
    {
        ResetLoginReplyValues();
        frame = new LoginFrame;
        ASSERT_TRUE(frame->Create(NULL, "login", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                                  World().main));
        GetCommDataManager().GetCommConnection(kChannelQuotes, &quotes);
        ASSERT_NE(quotes, nullptr);
        quotes->SetServedKinds(0);
    }
    void TearDown() override
    {
        quotes->SetServedKinds(0);
        SetServedKinds(-1, 0);
        ResetLoginReplyValues();
        frame->DestroyWindow();
    }
    // Delivers the packet as a data notice of the given session. The default is the quotes
    // session, and Hong Kong replies are sent under a stray one, so they do not count as the
    // quotes channel's.
    int Reply(std::vector<uint8_t>& packet, uint32_t session = kQuotesSession)
    {
        CommNotify notice = DataNotice(session, packet);
        return frame->OnLoginReply(&notice);
    }
    // Handles what is queued for the frame, at most 100 messages, so a message that keeps posting
    // itself cannot hang the test.
    void Pump()
    {
        MSG msg;
        for (int i = 0; i < 100 && ::PeekMessageA(&msg, frame->GetSafeHwnd(), 0, 0, PM_REMOVE); ++i)
            ::DispatchMessageA(&msg);
    }
    LoginFrame* frame = nullptr;
    CommThreadData* quotes = nullptr;
};

TEST_F(LoginReplies, QuotesReplyLeadsToTheBatchesOfEveryServedKindInOrder)
{
    // Flags 0x0009 have bits 0 and 3 set, which stand for quotes and futures. That is why exactly
    // these two kinds are asked for once the worker is done.
    auto reply = LoginReply(0x0102, kServerQuotes, 0x0009, 0);
    EXPECT_EQ(Reply(reply), 0);
    EXPECT_EQ(GetQuotesServerFlags(), 0x0009);
    EXPECT_EQ(quotes->ServedKinds(), 0x09);
    EXPECT_EQ(GetServedKinds(kChannelQuotes), 0x09);
    ASSERT_EQ(frame->jobs.size(), 1u);
    // The job is released from the frame's list because OnInitJobDone takes it over below. Left in
    // the list, it would have two owners.
    MarketInitJob* job = frame->jobs[0].release();
    EXPECT_TRUE(job->quotes);
    EXPECT_TRUE(job->hasData);
    EXPECT_EQ(job->packet, reply) << "the worker gets the reply's bytes";
    EXPECT_TRUE(frame->initKinds.empty()) << "nothing is asked before the worker is done";
    frame->OnInitJobDone(job);
    Pump();
    EXPECT_EQ(frame->initKinds, (std::vector<int>{kServerQuotes, kServerFutures}));
    EXPECT_EQ(frame->modes, (std::vector<int>{0, 0}));
}

TEST_F(LoginReplies, NoCapabilityBitsAsksForTheRepliesOwnKind)
{
    // With no bits set the reply's own kind is the answer. Otherwise the bits are read from the
    // lowest up, so 0x1F gives five kinds in bit order.
    EXPECT_EQ(InitKindsOfCapabilities(kServerForex, 0), (std::vector<int>{kServerForex}));
    EXPECT_EQ(InitKindsOfCapabilities(kServerQuotes, 0x1F),
              (std::vector<int>{kServerQuotes, kServerHongKong, kServerOuter, kServerFutures, kServerForex}));
}

TEST_F(LoginReplies, HongKongDelayAndAcknowledgeOnlyReplies)
{
    struct Case {
        uint16_t flags;
        uint8_t factor;
        int32_t delay;
    };
    // With flag 0x80 the delay is ten times the factor, so 3 gives 30. The factors 0 and 0xFE both
    // give 1, and without the flag the delay is 0 whatever the factor.
    for (const Case& c : {Case{0x80, 3, 30}, Case{0x80, 0, 1}, Case{0x80, 0xFE, 1}, Case{0x00, 3, 0}}) {
        auto reply = LoginReply(0x0107, kServerHongKong, c.flags, 0, c.factor);
        Reply(reply, kStraySession);
        EXPECT_EQ(GetHongKongDelayValue(), c.delay) << "flags " << c.flags << " factor " << int(c.factor);
    }
    auto quotesReply = LoginReply(0x0102, kServerQuotes, 0x0001, 0);
    Reply(quotesReply);
    auto delayed = LoginReply(0x0107, kServerHongKong, 0x80, 0, 2);
    Reply(delayed, kStraySession);
    const size_t jobs = frame->jobs.size();
    // Flag 0x20 marks the reply as acknowledge-only. Its factor 9 would otherwise give a delay of
    // 90 and its 0x08 bit would add futures, so the unchanged 20 and 0x0001 show that nothing else
    // in it was read.
    auto acknowledge = LoginReply(0x0107, kServerQuotes, 0x20 | 0x80 | 0x08, 0, 9);
    EXPECT_EQ(Reply(acknowledge), 1);
    EXPECT_EQ(GetQuotesServerFlags(), 0x0001);
    EXPECT_EQ(GetHongKongDelayValue(), 20);
    EXPECT_EQ(quotes->ServedKinds(), 0x0001);
    EXPECT_EQ(frame->jobs.size(), jobs) << "an acknowledge-only reply starts no worker";
}

// The rights word and the star switch belong to one login: the quotes server's next login reply
// drops them, so a login whose server sends no settings block has none; another server's
// login leaves them.
TEST_F(LoginReplies, ANewQuotesLoginDropsThePreviousUsersRights)
{
    // The rights object is shared by the whole process, which is why the class word is cleared
    // again at the end.
    CInfoGradeRights& rights = GetInfoGradeRights();
    rights.SetClassWord(0x50000000u);
    rights.SetStarSwitch(1);
    auto hongKong = LoginReply(0x0107, kServerHongKong, 0x00, 0);
    Reply(hongKong, kStraySession);
    EXPECT_EQ(rights.GetClassBits(), 0x50000000u);
    EXPECT_EQ(rights.GetStarSwitch(), 1);
    auto login = LoginReply(0x0102, kServerQuotes, 0x0001, 0);
    Reply(login);
    EXPECT_EQ(rights.GetClassBits(), 0u);
    EXPECT_EQ(rights.GetStarSwitch(), 0);
    rights.SetClassWord(0);
}

TEST_F(LoginReplies, MessageIsReadOnlyAsFarAsItArrived)
{
    // Mark -1 announces a message whose length is at 20 and whose text starts at 24. In a 40-byte
    // reply that leaves room for 16 bytes, so a claimed length of 100000 still yields 16
    // characters.
    auto reply = LoginReply(0x0102, kServerQuotes, 0x0001, -1);
    WriteI32(reply, 20, 12);
    std::memcpy(reply.data() + 24, "hello server", 12);
    Reply(reply);
    auto lying = LoginReply(0x0102, kServerQuotes, 0x0001, -1);
    WriteI32(lying, 20, 100000);
    std::memcpy(lying.data() + 24, "0123456789abcdef", 16);
    Reply(lying);
    ASSERT_EQ(frame->prompts.size(), 2u);
    EXPECT_EQ(frame->prompts[0], "hello server");
    EXPECT_EQ(frame->prompts[1], "0123456789abcdef") << "the claimed length is cut to the bytes received";
    // A message reply still starts a worker job, but one without data.
    EXPECT_FALSE(frame->jobs.back()->hasData);

    // Twelve bytes do not reach the mark at 16, so the job count must stay at the two from the
    // replies above.
    auto shortReply = MakeAnswer(0x0102, 12, 0);
    EXPECT_EQ(Reply(shortReply), 0);
    EXPECT_EQ(frame->jobs.size(), 2u) << "a reply shorter than its head is ignored";
}

uint16_t U16(const uint8_t* p) { return ReadU16(p); }
uint32_t U32(const uint8_t* p) { return ReadU32(p); }

TEST_F(LoginReplies, BatchOrderAndArchiveRequests)
{
    // The builder fills in raw packets with their lengths at the same index. The caller owns them
    // and frees each with delete[].
    std::vector<uint8_t*> requests;
    std::vector<uint16_t> lengths;
    int out = -1;
    const int n = frame->BuildLoginRequests(7, &out, requests, lengths, 0, kServerQuotes);
    ASSERT_EQ(n, static_cast<int>(requests.size()));
    ASSERT_EQ(lengths.size(), requests.size());
    std::vector<uint16_t> types;
    for (uint8_t* packet : requests)
        types.push_back(U16(packet));
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), 0x0101);
    // Gives the position of a type's first packet, or the list's size when there is none. Each
    // type on the left of a comparison must therefore be present, and the presence of 0x0808 is
    // shown by the count of nine below.
    const auto at = [&](uint16_t type) { return std::find(types.begin(), types.end(), type) - types.begin(); };
    EXPECT_LT(at(0x0505), at(0x0103));
    EXPECT_LT(at(0x0103), at(0x0806));
    EXPECT_LT(at(0x0806), at(0x0803));
    EXPECT_LT(at(0x0803), at(0x0801));
    EXPECT_LT(at(0x0801), at(0x0808));
    EXPECT_EQ(std::count(types.begin(), types.end(), 0x0505), 16);
    const char* archives[] = {"selfBlock.zip", "_selfSetting.zip", "_selfSelfDir.zip", "_selfFace.zip",
                              "_selfSplitDir.zip", "_selfSplitRestoreDir.zip", "_selfSplitSetting.zip",
                              "_selfExternDll.zip", "_selfSplitStockPoolDir.zip"};
    // Each folder number belongs to the archive name at the same index, so the two lists must be
    // changed together.
    const uint32_t folders[] = {27, 4, 5, 28, 24, 25, 26, 23, 30};
    size_t k = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        const uint8_t* p = requests[i];
        if (U16(p) != 0x0808)
            continue;
        ASSERT_LT(k, 9u);
        // The name field runs from 24 to 280, which is 256 bytes, and the four-byte folder number
        // after it makes 284.
        EXPECT_EQ(lengths[i], 284);
        EXPECT_EQ(p[2], 7);
        // The channel sits above the two low bits of byte 3, so the shift drops those bits before
        // the comparison.
        EXPECT_EQ(p[3] >> 2, kChannelQuotes);
        EXPECT_EQ(U16(p + 16), 33);
        EXPECT_EQ(U32(p + 20), 0u) << "no archive file: time 0";
        EXPECT_STREQ(reinterpret_cast<const char*>(p + 24), archives[k]);
        EXPECT_EQ(U32(p + 280), folders[k]);
        ++k;
    }
    EXPECT_EQ(k, 9u);
    for (uint8_t* packet : requests)
        delete[] packet;

    // The packets have just been freed, so the lists are emptied before the builder gets them
    // again.
    requests.clear();
    lengths.clear();
    EXPECT_EQ(frame->BuildLoginRequests(7, &out, requests, lengths, 0, kServerInfo), 0)
        << "the information server gets no batch";
}

}  // namespace

namespace {

// Stands in for the settings dialog: the default answer 0 means cancelled. It counts the questions
// and the closes, and closing does not end the test program.
class ConnectFrame : public CZqChildFrame {
public:
    int AskCommSettings(CommConnection*) override
    {
        ++asked;
        return answer;
    }
    void CloseProgram() override { ++closes; }
    int answer = 0;
    int asked = 0;
    int closes = 0;
};

TEST(ConnectToServers, CancelledSettingsCloseTheProgramTheNormalWay)
{
    auto* frame = new ConnectFrame;
    ASSERT_TRUE(frame->Create(NULL, "connect", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                              World().main));
    CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
    ASSERT_NE(quotes, nullptr);
    // A known value set beforehand, so that any change made after the cancel would show.
    SetServedKinds(kChannelQuotes, 0x09);
    std::vector<std::pair<CommThreadData*, bool>> waiting;
    for (CommThreadData* data : GetCommDataManager().Channels())
        if (data->Connection() != nullptr) {
            // Each flag is remembered and then cleared, so a true value found afterwards can only
            // have been set by ConnectToServers.
            waiting.emplace_back(data, data->AwaitingStart());
            data->SetAwaitingStart(false);
        }
    frame->ConnectToServers();
    EXPECT_EQ(frame->asked, 1);
    EXPECT_EQ(frame->closes, 1) << "a cancel leaves through the program's close";
    EXPECT_EQ(GetServedKinds(kChannelQuotes), 0x09) << "nothing else happens after a cancel";
    EXPECT_EQ(quotes->SessionHandle(), kQuotesSession) << "no channel is dropped";
    for (const auto& [data, before] : waiting) {
        EXPECT_TRUE(data->AwaitingStart()) << "the timers were stopped first";
        data->SetAwaitingStart(before);
    }
    SetServedKinds(-1, 0);
    frame->DestroyWindow();
}


// The login's modal loop may outlive the frame: the program closed meanwhile.
class ClosingConnectFrame : public CZqChildFrame {
public:
    // Destroys the window while ConnectToServers is still waiting for the answer, then returns 0,
    // the answer that closes the program when the frame is still there.
    int AskCommSettings(CommConnection*) override
    {
        DestroyWindow();
        return 0;
    }
    void CloseProgram() override { ++closes; }
    void PostNcDestroy() override {}  // kept alive, so that a call after the close is seen
    static int closes;
};
int ClosingConnectFrame::closes = 0;

TEST(ConnectToServers, AFrameClosedDuringTheLoginIsNotTouchedAfterIt)
{
    auto* frame = new ClosingConnectFrame;
    ASSERT_TRUE(frame->Create(NULL, "connect", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                              World().main));
    // The handle is copied first, because the frame's own m_hWnd is cleared when the window is
    // destroyed.
    const HWND hWnd = frame->m_hWnd;
    std::vector<std::pair<CommThreadData*, bool>> waiting;
    for (CommThreadData* data : GetCommDataManager().Channels())
        if (data->Connection() != nullptr)
            waiting.emplace_back(data, data->AwaitingStart());
    ClosingConnectFrame::closes = 0;
    frame->ConnectToServers();
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(ClosingConnectFrame::closes, 0) << "nothing runs on the closed frame after the login";
    for (const auto& [data, before] : waiting)
        data->SetAwaitingStart(before);
    // PostNcDestroy is overridden to do nothing, so destroying the window did not free the object
    // and the test must.
    delete frame;
}

}  // namespace

namespace {

// The 0x0505 request of the batch for the file name; null when there is none.
const uint8_t* FileRequestOf(const std::vector<uint8_t*>& requests, const char* name)
{
    // The file name is a zero-terminated text at byte 228 of the packet. The result points into
    // the caller's packet and is valid only until that packet is freed.
    for (const uint8_t* packet : requests)
        if (U16(packet) == 0x0505 && std::strcmp(reinterpret_cast<const char*>(packet + 228), name) == 0)
            return packet;
    return nullptr;
}

}  // namespace

TEST_F(LoginReplies, SynchronisedFilesCarryTheirStampsUnlessForced)
{
    const CString setting = GetFolderPath(kFolderSetting);
    // Sixteen distinct bytes, so a shifted or shortened copy would show in the comparison.
    const DownloadStamp stamp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (const char* name : {"dynnews.ini", "stockclock.ini"}) {
        HANDLE file = ::CreateFileA(setting + name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::CloseHandle(file);
        ASSERT_TRUE(WriteDownloadStamp(setting + name, stamp));
    }
    // condition.ini stands for a file never received: another program of the test folder
    // (the screening road) may have left one.
    ::DeleteFileA(setting + "condition.ini");
    // Mode 0 sends stamps so that files can be compared, and mode 1 forces them by sending sixteen
    // zero bytes.
    for (int mode : {0, 1}) {
        std::vector<uint8_t*> requests;
        std::vector<uint16_t> lengths;
        int out = -1;
        frame->BuildLoginRequests(7, &out, requests, lengths, mode, kServerQuotes);
        const uint8_t* dynnews = FileRequestOf(requests, "dynnews.ini");
        const uint8_t* clock = FileRequestOf(requests, "stockclock.ini");
        ASSERT_NE(dynnews, nullptr);
        ASSERT_NE(clock, nullptr);
        const std::vector<uint8_t> none(16, 0);
        // Only the first twelve stamp bytes travel, followed by the four-byte flag 1. The request
        // therefore holds 1 to 12 and then 1, 0, 0, 0, and the stamp's own 13 to 16 are not sent.
        std::vector<uint8_t> sent(stamp.begin(), stamp.begin() + 12);
        sent.insert(sent.end(), {1, 0, 0, 0});
        EXPECT_EQ(std::vector<uint8_t>(dynnews + 20, dynnews + 36), mode == 0 ? sent : none) << "mode " << mode;
        // This file has a stamp too, yet its request carries zeros in both modes.
        EXPECT_EQ(std::vector<uint8_t>(clock + 20, clock + 36), none) << "always forced";
        // A file never received asks for comparison too: a zero stamp with the flag.
        const uint8_t* condition = FileRequestOf(requests, "condition.ini");
        ASSERT_NE(condition, nullptr);
        // Zeros followed by the flag differ from a forced request, where the flag is zero as well.
        std::vector<uint8_t> unstamped(12, 0);
        unstamped.insert(unstamped.end(), {1, 0, 0, 0});
        EXPECT_EQ(std::vector<uint8_t>(condition + 20, condition + 36), mode == 0 ? unstamped : none) << "mode " << mode;
        for (uint8_t* packet : requests)
            delete[] packet;
    }
    for (const char* name : {"dynnews.ini", "stockclock.ini", "DownLoadCfg.cfg"})
        ::DeleteFileA(setting + name);
}
