// The answer road: notices and answers sent to a page frame as the main window relays them
// reach the frame's view and the registered notify windows exactly as they should.
#include <random>
#include "FrameFixture.h"
#include <algorithm>
#include <cstdio>
#include <functional>
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/CommTestSupport.h"
#include "shared/market/MarketDisplayTexts.h"
#include "tickdesk/frame/ConnectProgress.h"
#include "tickdesk/tools/DlgWaitProgress.h"
#include "datastore/SharedQuoteArea.h"

namespace {

class AnswerRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = MakeFrame("");
        ASSERT_NE(frame, nullptr);
        hFrame = frame->GetSafeHwnd();
        view = AddRecordingView(frame);
        ASSERT_NE(view, nullptr);
        AddNotifyWindow(&sink);
        CloseConnectProgressWindow();
        SetCommActivity(-1.0f);
    }
    void TearDown() override
    {
        RemoveNotifyWindow(&sink);
        CloseConnectProgressWindow();
        if (::IsWindow(hFrame)) {  // a test may have let the frame go
            EXPECT_EQ(view->unregistered, 0) << "an answer reached the view without the in-process send";
            frame->DestroyWindow();
        }
    }

    LRESULT Send(const std::vector<uint8_t>& packet, uint32_t session = kQuotesSession)
    {
        CommNotify record = DataNotice(session, packet);
        return SendToFrame(frame, record);
    }
    LRESULT SendEvent(int32_t event, uint32_t session, const void* data = nullptr, int32_t subKind = 0)
    {
        CommNotify record = {};
        record.size = kCommNotifyTextSize;
        record.session = session;
        record.event = event;
        record.serverKind = kServerQuotes;
        record.subKind = subKind;
        record.data = data;
        return SendToFrame(frame, record);
    }
    static std::vector<uint16_t> TypesOf(const std::vector<ReceivedAnswer>& answers)
    {
        std::vector<uint16_t> types;
        for (const ReceivedAnswer& answer : answers)
            types.push_back(TypeOf(answer));
        return types;
    }
    void ExpectNothingDelivered()
    {
        EXPECT_TRUE(view->answers.empty()) << "first type 0x" << std::hex << (view->answers.empty() ? 0 : TypeOf(view->answers[0]));
        EXPECT_TRUE(sink.answers.empty());
    }

    TestPageFrame* frame = nullptr;
    HWND hFrame = NULL;
    RecordingView* view = nullptr;
    AnswerSink sink;
};

using Types = std::vector<uint16_t>;

}  // namespace

TEST_F(AnswerRoad, StreamOfNoticesReachesViewAndNotifyWindowOncePerPiece)
{
    const char reason[] = "密码错误";
    SendEvent(kCommConnecting, kQuotesSession);
    ASSERT_NE(GetConnectProgressWindow(), nullptr) << "a channel's first attempt opens the progress window";
    EXPECT_EQ(GetConnectProgressWindow()->GetCaptionLine(), CString(":正在尝试连接...")) << "site prefix, then the text";
    EXPECT_EQ(GetConnectProgressWindow()->GetLog(), CString(":正在尝试连接...\r\n"));
    SendEvent(kCommFailed, kQuotesSession, reason);
    ASSERT_EQ(frame->failureMessages.size(), 1u);
    EXPECT_EQ(frame->failureMessages[0], "登陆失败,服务器::密码错误") << "site prefix (empty site) and the reason";
    EXPECT_EQ(GetCommActivity(), -1.0f);

    const auto plain = MakeAnswer(0x0301, 40, 0x11);
    const auto inner = MakeAnswer(0x0302, 300, 0x22);
    const auto second = MakeAnswer(0x0303, 24, 0x33);
    const auto composite = MakeComposite({Compress(inner), second});
    auto kindReply = MakeAnswer(0x0206, 20, 0);
    WriteU16(kindReply, 16, 264);
    auto otherReply = MakeAnswer(0x0206, 20, 0);
    WriteU16(otherReply, 16, 100);
    CommThreadData* futures = nullptr;
    ASSERT_NE(GetCommDataManager().FindChannelByHandle(kFuturesSession, nullptr, &futures), nullptr);
    futures->SetTimerActive(0);
    Send(plain);
    Send(composite);
    Send(kindReply);
    EXPECT_NE(futures->TimerId(), 0u) << "0x0206 naming the futures kind starts its reconnect timer";
    futures->SetTimerActive(0);
    Send(otherReply);

    const std::vector<uint16_t> expected = {0x0301, 0x0302, 0x0303, 0x0206};
    EXPECT_EQ(TypesOf(view->answers), expected);
    EXPECT_EQ(TypesOf(sink.answers), expected);
    ASSERT_EQ(view->answers.size(), 4u);
    EXPECT_EQ(view->answers[1].bytes, inner) << "the compressed piece arrives inflated";
    EXPECT_EQ(view->answers[1].record.done, 300);
    EXPECT_EQ(view->answers[1].record.total, 300);
    EXPECT_EQ(view->answers[2].bytes, second);
    EXPECT_EQ(view->answers[2].record.subKind, kCommComplete);
    EXPECT_EQ(sink.answers[3].bytes, otherReply) << "0x0206 with another word is an answer like any other";
    for (const ReceivedAnswer& answer : view->answers)
        EXPECT_EQ(answer.wParam, 0u) << "answers of the quotes channel go to the views with wParam 0";
}

TEST_F(AnswerRoad, ViewsGetWParamOneForAnswersOfAnotherSession)
{
    Send(MakeAnswer(0x0301, 24, 0), kFuturesSession);
    ASSERT_EQ(view->answers.size(), 1u);
    EXPECT_EQ(view->answers[0].wParam, 1u);
    ASSERT_EQ(sink.answers.size(), 1u);
    EXPECT_EQ(sink.answers[0].wParam, 0u) << "the notify windows always get wParam 0";
}

TEST_F(AnswerRoad, InflatedAnswerLeavesTheRecordAsItCame)
{
    const auto packed = Compress(MakeAnswer(0x0310, 500, 7));
    CommNotify record = DataNotice(kQuotesSession, packed);
    SendToFrame(frame, record);
    EXPECT_EQ(record.data, packed.data());
    EXPECT_EQ(record.done, static_cast<int32_t>(packed.size()));
    EXPECT_EQ(record.total, static_cast<int32_t>(packed.size()));
    ASSERT_EQ(view->answers.size(), 1u);
    EXPECT_EQ(view->answers[0].bytes.size(), 500u);
}

TEST_F(AnswerRoad, TruncatedAndLyingAnswersAreDropped)
{
    std::vector<std::vector<uint8_t>> bad;
    auto lyingLengths = MakeComposite({MakeAnswer(0x0301, 30, 1), MakeAnswer(0x0302, 30, 2)});
    WriteU16(lyingLengths, 20, 31);  // the second piece claims a byte more than arrived
    bad.push_back(lyingLengths);
    auto hugeCount = MakeComposite({MakeAnswer(0x0301, 30, 1)});
    WriteU16(hugeCount, 16, 0x7FFF);  // the length table runs past the packet
    bad.push_back(hugeCount);
    auto negativePiece = MakeComposite({MakeAnswer(0x0301, 30, 1), MakeAnswer(0x0302, 30, 2)});
    WriteU16(negativePiece, 18, 0xFFF0);
    bad.push_back(negativePiece);
    // A middle piece of -30 would deliver the first piece again as the third.
    auto negativeMiddle =
        MakeComposite({MakeAnswer(0x0301, 30, 1), MakeAnswer(0x0302, 30, 2), MakeAnswer(0x0303, 30, 3)});
    WriteU16(negativeMiddle, 20, static_cast<uint16_t>(-30));
    bad.push_back(negativeMiddle);
    auto overLimit = Compress(MakeAnswer(0x0301, 100, 1));
    WriteI32(overLimit, 8, 104857600);  // the frame limit
    bad.push_back(overLimit);
    auto wrongLength = Compress(MakeAnswer(0x0301, 100, 1));
    WriteI32(wrongLength, 8, 99);  // does not inflate to its stated length
    bad.push_back(wrongLength);
    auto cutStream = Compress(MakeAnswer(0x0301, 400, 1));
    WriteI32(cutStream, 4, static_cast<int32_t>(cutStream.size()));  // more stream than arrived
    bad.push_back(cutStream);
    auto garbage = Compress(MakeAnswer(0x0301, 100, 1));
    for (size_t i = 12; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 37);
    bad.push_back(garbage);
    bad.push_back(MakeAnswer(0x8001, 12, 0));      // a compressed head without a stream
    bad.push_back(MakeAnswer(0x0301, 19, 0));      // shorter than the packet head
    bad.push_back(MakeAnswer(0x0301, 1, 0));       // not even a type
    bad.push_back(MakeComposite({}));               // count 0
    auto negativeCount = MakeComposite({MakeAnswer(0x0301, 30, 1)});
    WriteU16(negativeCount, 16, 0xFFFF);
    bad.push_back(negativeCount);
    bad.push_back(MakeAnswer(0x00FF, 30, 0));  // below the answer types
    bad.push_back(MakeAnswer(0x9000, 30, 0));  // above them
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        Send(bad[i]);
        ExpectNothingDelivered();
        view->answers.clear();
        sink.answers.clear();
    }
    const auto whole = MakeAnswer(0x0301, 40, 0);
    CommNotify lying = DataNotice(kQuotesSession, whole);
    lying.total = 80;  // "complete", yet half of it arrived
    SendToFrame(frame, lying);
    ExpectNothingDelivered();
}

TEST_F(AnswerRoad, OnlyCompleteAnswersAreHandled)
{
    const auto packet = MakeAnswer(0x0301, 24, 0);
    for (int32_t subKind : {kCommBegun, kCommProgressing}) {
        CommNotify record = DataNotice(kQuotesSession, packet);
        record.subKind = subKind;
        SendToFrame(frame, record);
    }
    CommNotify record = DataNotice(kQuotesSession, packet);
    frame->SendMessage(GetCommDataMessage(), 5, reinterpret_cast<LPARAM>(&record));  // wParam not 0
    ExpectNothingDelivered();
}

TEST_F(AnswerRoad, LoginRepliesAndNoticesGoTheirOwnWay)
{
    Send(MakeAnswer(0x0102, 24, 0));
    Send(MakeAnswer(0x0107, 24, 0));
    ExpectNothingDelivered();
    ASSERT_EQ(frame->loginReplies.size(), 2u);
    EXPECT_EQ(TypeOf(frame->loginReplies[1]), 0x0107);

    Send(MakeAnswer(0x0103, 24, 0));  // a server notice is handled and distributed
    EXPECT_EQ(TypesOf(view->answers), (Types{0x0103}));
    EXPECT_TRUE(frame->relayed.empty()) << "notices are not filed by the local store";

    const auto login = MakeAnswer(0x0102, 30, 5);
    CommNotify record = {};
    record.size = kCommNotifyTextSize;
    record.session = kQuotesSession;
    record.event = kCommLoggedIn;
    record.total = static_cast<int32_t>(login.size());
    record.data = login.data();
    EXPECT_EQ(SendToFrame(frame, record), 7) << "event 4 answers with the login reply's result";
    ASSERT_EQ(frame->loginReplies.size(), 3u);
    EXPECT_EQ(frame->loginReplies[2].bytes, login);
}

TEST_F(AnswerRoad, LocalStoreFilesOnlyTheServersOrdinaryAnswers)
{
    Send(MakeAnswer(0x0301, 24, 0));
    Send(MakeAnswer(0x0C0A, 24, 0));
    Send(MakeAnswer(0x0A02, 24, 0));
    Send(MakeAnswer(0x0302, 24, 0), GetLocalStoreSession());
    EXPECT_EQ(frame->relayed, (Types{0x0301}));
    EXPECT_EQ(TypesOf(view->answers), (Types{0x0301, 0x0C0A, 0x0A02, 0x0302})) << "all are distributed";
}

TEST_F(AnswerRoad, SharedQuoteRecordsWithoutTheAreaAreDropped)
{
    auto records = MakeAnswer(0x8000, 64, 0);
    WriteI32(records, 20, 2);
    Send(records);
    auto none = MakeAnswer(0x8000, 64, 0);
    Send(none);
    // The area's name is one for the whole desktop: a test program running beside this one
    // may have made it meanwhile, and then the records rightly went on.
    if (HANDLE area = ::OpenFileMappingA(FILE_MAP_READ, FALSE, kSharedQuoteAreaName)) {
        ::CloseHandle(area);
        GTEST_SKIP() << "another program holds the shared quote area";
    }
    ExpectNothingDelivered();
}

// (One progress window for the whole test: hiding a top-level window costs seconds here.)
// Gives every channel a current site for the case's length: a channel with nothing to connect
// to waits for no first connection.
class EverySiteSet {
public:
    EverySiteSet() : ini_(CommDataManager::CommIniPath())
    {
        had_ = ::GetFileAttributesA(ini_) != INVALID_FILE_ATTRIBUTES;
        if (had_)
            ::CopyFileA(ini_, ini_ + ".every-site", FALSE);
        CommSiteSettings settings;
        SiteCommonInfo common = {};
        settings.ReadSiteCommonInfo(&common, ini_);
        // A site's name begins with the word of its channel's kind.
        static const char* const kKinds[6] = {"行情", "期货", "资讯", "外汇", "港股", "外盘"};
        for (int channel = 1; channel <= 6; ++channel) {
            char name[32];
            std::snprintf(name, sizeof name, "%s-站点%d", kKinds[channel - 1], channel);
            ConnectInfo site = MakeSite(name, "127.0.0.1", static_cast<uint16_t>(7000 + channel));
            settings.WriteSiteRecord(site.siteName, &site, ini_);
            if (common.currentSite[channel - 1][0] == '\0')
                lstrcpyA(common.currentSite[channel - 1], name);
        }
        settings.WriteSiteCommonInfo(&common, ini_);
    }
    ~EverySiteSet()
    {
        if (had_) {
            ::CopyFileA(ini_ + ".every-site", ini_, FALSE);
            ::DeleteFileA(ini_ + ".every-site");
        } else {
            ::DeleteFileA(ini_);
        }
    }

private:
    CString ini_;
    bool had_ = false;
};

TEST_F(AnswerRoad, ProgressWindowFollowsTransfersAndClosesWhenNoChannelWaits)
{
    EverySiteSet sites;
    GetCommDataManager().EnableReconnectTimer(0, -1, 0);  // every channel waits for its start again
    SendEvent(kCommConnecting, kQuotesSession);
    CDlgWaitProgress* progress = GetConnectProgressWindow();
    ASSERT_NE(progress, nullptr);
    progress->SetProgress(0.0f);
    const auto tick = MakeAnswer(0x0A02, 40, 0);
    CommNotify partial = DataNotice(kQuotesSession, tick);
    partial.subKind = kCommProgressing;
    partial.done = 10;
    SendToFrame(frame, partial);
    EXPECT_EQ(progress->GetProgressPermille(), 0) << "pushed ticks leave the bar";
    EXPECT_FLOAT_EQ(GetCommActivity(), 0.25f);
    const auto answer = MakeAnswer(0x0301, 40, 0);
    CommNotify half = DataNotice(kQuotesSession, answer);
    half.subKind = kCommProgressing;
    half.done = 20;
    SendToFrame(frame, half);
    EXPECT_EQ(progress->GetProgressPermille(), 500);

    int sent = 0;
    while (GetConnectProgressWindow() != nullptr && sent < 10) {
        Send(answer);
        ++sent;
    }
    EXPECT_EQ(GetConnectProgressWindow(), nullptr);
    EXPECT_EQ(sent, 5) << "the four channels without a session waited, and one answer found none";
}

TEST_F(AnswerRoad, LoginFailureTextAndStopFlagOfTheChannel)
{
    CommThreadData* data = nullptr;
    ASSERT_NE(GetCommDataManager().FindChannelByHandle(kFuturesSession, nullptr, &data), nullptr);
    SendEvent(kCommFailed, kFuturesSession, "超时");
    EXPECT_EQ(data->FailureText(), CString("超时"));
    EXPECT_TRUE(frame->failureMessages.empty()) << "no progress window: no box";
    SetCommActivity(0.5f);
    SendEvent(kCommFailed, kFuturesSession, nullptr);
    EXPECT_TRUE(data->FailureText().IsEmpty());
    EXPECT_EQ(GetCommActivity(), -1.0f);

    data->SetTimerActive(1);
    CommNotify stop = {};
    stop.size = kCommNotifyTextSize;
    stop.session = kFuturesSession;
    stop.event = kCommFailed;
    stop.serverKind = kServerFutures;
    stop.subKind = 1;  // stop retrying this server
    stop.data = "账号已停用";
    SendToFrame(frame, stop);
    EXPECT_EQ(data->TimerId(), 0u);
    EXPECT_EQ(data->FailureText(), CString("账号已停用"));
}

TEST_F(AnswerRoad, InformationChannelAndStraySessions)
{
    CommConnection* info = GetCommDataManager().GetCommConnection(kChannelInfo);
    ASSERT_NE(info, nullptr);
    info->SetSessionHandle(0x5103);
    EXPECT_EQ(SendEvent(kCommConnecting, 0x5103), 1) << "the information channel's sink answers 1";
    EXPECT_EQ(GetConnectProgressWindow(), nullptr);
    Send(MakeAnswer(0x0301, 24, 0), 0x5103);
    ExpectNothingDelivered();
    info->SetSessionHandle(0);

    SendEvent(kCommConnecting, kStraySession);
    EXPECT_EQ(GetConnectProgressWindow(), nullptr) << "a session of no channel opens no progress window";
    Send(MakeAnswer(0x0301, 24, 0), kStraySession);
    EXPECT_EQ(TypesOf(view->answers), (Types{0x0301}));
}

TEST_F(AnswerRoad, ServerFileMarksTheMarketTextsToLoadAgain)
{
    const std::string setting = World().folder->File("Setting\\");
    ::WritePrivateProfileStringA("SHOWVALUE", "1100", "FOO.DAT.ini", (setting + "NegativeIndex.ini").c_str());
    const std::string market = setting + "FOO.DAT.ini";
    ::WritePrivateProfileStringA("INFO", "k", "a=旧", market.c_str());
    LoadNegativeIndexList();
    LoadMarketDisplayTexts(0x1100, true);
    CString text;
    GetMarketDisplayText("k-a", 0x1100, text);
    ASSERT_EQ(text, CString("旧"));
    ::WritePrivateProfileStringA("INFO", "k", "a=新", market.c_str());
    LoadMarketDisplayTexts(0x1100, true);
    GetMarketDisplayText("k-a", 0x1100, text);
    ASSERT_EQ(text, CString("旧")) << "loaded texts stay until marked";

    auto file = MakeAnswer(0x0505, 300, 0);
    const char path[] = "D:\\data\\Foo.dat";
    std::memcpy(&file[224], path, sizeof path);
    auto unterminated = file;
    std::memset(&unterminated[224], 'x', unterminated.size() - 224);
    Send(unterminated);
    LoadMarketDisplayTexts(0x1100, true);
    GetMarketDisplayText("k-a", 0x1100, text);
    EXPECT_EQ(text, CString("旧")) << "a path without its end in the packet is not read";
    Send(file);
    LoadMarketDisplayTexts(0x1100, true);
    GetMarketDisplayText("k-a", 0x1100, text);
    EXPECT_EQ(text, CString("新"));
    EXPECT_EQ(TypesOf(view->answers), (Types{0x0505, 0x0505}));
}

TEST_F(AnswerRoad, MutatedAnswersNeverReachBeyondTheirBytes)
{
    std::mt19937 random(26);
    const auto packed = MakeComposite({Compress(MakeAnswer(0x0302, 200, 4)), MakeAnswer(0x0303, 24, 5),
                                       MakeComposite({MakeAnswer(0x0304, 20, 6)})});
    // Without a compressed piece, every answer delivered lies inside the packet.
    const auto plain = MakeComposite({MakeAnswer(0x0302, 40, 4), MakeAnswer(0x0303, 24, 5),
                                      MakeComposite({MakeAnswer(0x0304, 20, 6)}), MakeAnswer(0x0305, 30, 7)});
    for (int round = 0; round < 6000; ++round) {
        const bool inflates = round % 2 == 0;
        std::vector<uint8_t> packet = inflates ? packed : plain;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < edits; ++i)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        if (random() % 4 == 0)
            packet.resize(random() % packet.size());
        if (packet.size() < 2)
            packet.resize(2);
        const uint8_t* begin = packet.data();
        const uint8_t* end = begin + packet.size();
        view->answers.clear();
        CommNotify record = DataNotice(kQuotesSession, packet);
        // The view records where each answer lies: inside the packet, or in a buffer of
        // exactly the length a compressed piece stated.
        SendToFrame(frame, record);
        ASSERT_EQ(record.data, begin);
        for (const ReceivedAnswer& answer : view->answers) {
            ASSERT_GE(answer.record.done, 20);
            const auto* data = static_cast<const uint8_t*>(answer.record.data);
            if (data >= begin && data < end) {
                ASSERT_LE(data + answer.record.done, end) << "round " << round;
            } else {
                ASSERT_TRUE(inflates) << "round " << round << ": an answer outside the packet";
            }
        }
    }
}

TEST_F(AnswerRoad, ServerClosesThePageAfterItsNotice)
{
    SendEvent(16, kQuotesSession);
    EXPECT_TRUE(::IsWindow(hFrame)) << "not destroyed under the notice";
    MSG msg;
    for (int i = 0; i < 100 && ::PeekMessageA(&msg, hFrame, 0, 0, PM_REMOVE); ++i)
        ::DispatchMessageA(&msg);
    EXPECT_FALSE(::IsWindow(hFrame));
}

TEST_F(AnswerRoad, KeepAliveNoticePumpsOneMessageAtATime)
{
    AnswerSink target;
    ::PostMessageA(target.GetSafeHwnd(), GetCommDataMessage(), 99, 0);
    int calls = 0;
    while (target.answers.empty() && calls < 50) {
        ASSERT_EQ(SendEvent(512, kQuotesSession), 1) << "a message was waiting, so one was pumped";
        ++calls;
    }
    ASSERT_EQ(target.answers.size(), 1u);
    EXPECT_EQ(target.answers[0].wParam, 99u);
}

namespace {

// A page frame that shows the real login-failure box and counts the reconnects after it.
class BoxFrame : public TestPageFrame {
public:
    void ReportLoginFailure(const CString& message) override { CZqChildFrame::ReportLoginFailure(message); }
    void Reconnect() override { ++reconnects; }
    int reconnects = 0;
};

// The "请重新登录" boxes of this thread on the screen.
std::vector<HWND> LoginFailureBoxes()
{
    std::vector<HWND> boxes;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            char text[64] = "";
            ::GetWindowTextA(hWnd, text, sizeof text);
            if (::IsWindowVisible(hWnd) && std::strcmp(text, "请重新登录") == 0)
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

// What the thread timer does under the boxes' modal loops: the first tick that sees a box
// lets a reconnect attempt fail again; a later one counts the boxes and closes them all.
struct BoxWatch {
    std::function<void()> failAgain;
    bool failedAgain = false;
    size_t mostBoxes = 0;
} g_boxWatch;

void CALLBACK WatchBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    const std::vector<HWND> boxes = LoginFailureBoxes();
    g_boxWatch.mostBoxes = std::max(g_boxWatch.mostBoxes, boxes.size());
    if (boxes.empty())
        return;
    if (!g_boxWatch.failedAgain && g_boxWatch.failAgain) {
        g_boxWatch.failedAgain = true;
        g_boxWatch.failAgain();  // under a second box this returns only once it is closed
        return;
    }
    for (HWND box : boxes)
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
}

}  // namespace

TEST_F(AnswerRoad, FailedReconnectsUnderTheLoginFailureBoxStackNoSecondOne)
{
    auto* boxFrame = new BoxFrame;
    ASSERT_TRUE(boxFrame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                                 World().main));
    World().main->MDIActivate(boxFrame);
    auto fail = [&] {
        CommNotify connecting = {};
        connecting.size = kCommNotifyTextSize;
        connecting.session = kQuotesSession;
        connecting.event = kCommConnecting;
        connecting.serverKind = kServerQuotes;
        SendToFrame(boxFrame, connecting);
        CommNotify failed = connecting;
        failed.event = kCommFailed;
        SendToFrame(boxFrame, failed);
    };
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, WatchBoxes);
    ASSERT_NE(timer, 0u);
    g_boxWatch = {};
    g_boxWatch.failAgain = fail;
    fail();
    EXPECT_EQ(g_boxWatch.mostBoxes, 1u) << "a failure while the box is up stacks a box of its own";
    EXPECT_TRUE(g_boxWatch.failedAgain) << "the box never showed";
    EXPECT_EQ(boxFrame->reconnects, 1) << "closing the one box connects again, once";
    // Once it is closed, the next failure shows its box again.
    g_boxWatch = {};
    fail();
    EXPECT_EQ(g_boxWatch.mostBoxes, 1u);
    EXPECT_EQ(boxFrame->reconnects, 2);
    ::KillTimer(NULL, timer);
    boxFrame->DestroyWindow();
}
