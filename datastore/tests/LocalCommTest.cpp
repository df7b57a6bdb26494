/*
 * Checks that requests sent to a LocalCommLibrary session are answered from bar files on disk and
 * not by a server. Most tests write day bars to a test folder, send a request packet, and look at
 * the notices that reach a test window. Success of Send only means that the request was accepted:
 * many cases return 1 and post nothing, so both the result and the notices are checked. The last
 * two tests cover the error texts and the range of session handles.
 */
#include <functional>
#include <cstring>
#include <string>
#include <gtest/gtest.h>
#include "StoreFixture.h"
#include "datastore/LocalCommLibrary.h"
#include "datastore/LocalDataSource.h"

namespace {

// Members are destroyed in reverse order, so the library goes before the window it notifies and
// before the folders it reads.
class LocalCommTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectInfo info{};
        // Window handles have only 32 significant bits on Windows, so the cast loses nothing in a
        // 64-bit build.
        info.notifyWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window_.Handle()));
        // Open returns only success or failure; the session handle arrives through this pointer.
        info.handleVariable = &handle_;
        ASSERT_EQ(1, library_.Open(&info));
        ASSERT_NE(0u, handle_);
    }
    void TearDown() override { library_.Disconnect(handle_); }

    // The command points into packet without copying it, so the packet has to live until Send
    // returns. A flag other than 0 forces an answer.
    int Send(int16_t code, const std::vector<uint8_t>& packet, int32_t flag)
    {
        LocalCommand command{};
        command.code = code;
        command.length = static_cast<int32_t>(packet.size());
        command.packet = packet.data();
        command.flag = flag;
        return library_.Send(handle_, &command, 4);
    }
    std::string LastError()
    {
        char text[64] = {};
        // An empty string stands for no error, which the library reports by returning 0.
        return library_.GetLastError(text, sizeof(text)) ? std::string(text) : std::string();
    }
    // Every answer came as a start notice, then a complete one, on one copy of the answer.
    void ExpectPairs(size_t answers)
    {
        auto& notices = window_.Notices();
        // Counts everything since the window was last cleared. Answer k has its start notice at
        // index 2k and its complete one at 2k + 1, which is why tests read the bytes at 1 and 3.
        ASSERT_EQ(2 * answers, notices.size());
        for (size_t i = 0; i < notices.size(); i += 2) {
            const CommNotify& start = notices[i].record;
            const CommNotify& done = notices[i + 1].record;
            EXPECT_EQ(kCommNotifyDataSize, start.size);
            EXPECT_EQ(handle_, start.session);
            EXPECT_EQ(handle_, done.session);
            EXPECT_EQ(0x20, start.event);
            EXPECT_EQ(0, start.serverKind);
            EXPECT_EQ(1, start.subKind);
            EXPECT_EQ(4, done.subKind);
            EXPECT_EQ(0, start.done);
            EXPECT_EQ(start.total, done.done);
            EXPECT_EQ(start.data, done.data);
            EXPECT_EQ(notices[i].bytes, notices[i + 1].bytes);
        }
    }

    StoreFolders folders_;
    NoticeWindow window_;
    LocalCommLibrary library_;
    uint32_t handle_ = 0;
    const StockKey key_ = MakeKey(0x1101, "600000");
};

TEST_F(LocalCommTest, HistoryRequestAnswersTwoNoticesWithThirtyTwoBytesABar)
{
    const std::vector<BarRecord> bars = MakeBars(3);
    folders_.WriteDayBars(key_, bars);
    EXPECT_EQ(1, Send(kLocalAnswer, HistoryRequest(key_), 1));
    ExpectPairs(1);
    const std::vector<uint8_t>& answer = window_.Notices()[1].bytes;
    // 20 bytes before the bars and 3 * 32 for them make 116.
    ASSERT_EQ(116u, answer.size());
    EXPECT_EQ(0x02, answer[0]);
    EXPECT_EQ(0x04, answer[1]);
    EXPECT_EQ(0x5A, answer[2]);  // sequence kept
    EXPECT_EQ(0x00, answer[3]);  // channel cleared
    // The request's word 0x11223344 comes back unchanged, lowest byte first.
    EXPECT_EQ(0, std::memcmp(answer.data() + 4, "\x44\x33\x22\x11", 4));
    EXPECT_EQ(0, std::memcmp(answer.data() + 8, &key_, 8));
    int32_t count = 0;
    std::memcpy(&count, answer.data() + 16, 4);
    EXPECT_EQ(3, count);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, std::memcmp(answer.data() + 20 + 32 * i, &bars[i], 32)) << i;
}

TEST_F(LocalCommTest, CompositeAnswersEachPartThatHasData)
{
    const StockKey other = MakeKey(0x1201, "000001");
    folders_.WriteDayBars(key_, MakeBars(3));
    folders_.WriteDayBars(other, MakeBars(5));
    const StockKey missing = MakeKey(0x1101, "600999");

    // One part has a file, the other none: one answer.
    EXPECT_EQ(1, Send(kLocalAnswer, Composite({HistoryRequest(key_), HistoryRequest(missing)}), 1));
    ExpectPairs(1);
    EXPECT_EQ(116u, window_.Notices()[1].bytes.size());

    // ExpectPairs counts from the first notice held, so the earlier answer has to go.
    window_.Notices().clear();
    EXPECT_EQ(1, Send(kLocalAnswer, Composite({HistoryRequest(key_), HistoryRequest(other)}), 1));
    ExpectPairs(2);
    EXPECT_EQ(116u, window_.Notices()[1].bytes.size());
    EXPECT_EQ(20u + 5 * 32, window_.Notices()[3].bytes.size());
}

TEST_F(LocalCommTest, CompositeWhosePartsPassItsEndIsRefusedWhole)
{
    folders_.WriteDayBars(key_, MakeBars(3));
    std::vector<uint8_t> packet = Composite({HistoryRequest(key_), HistoryRequest(key_)});
    // One byte short hits only the second part. The first is complete, yet it must not be answered
    // either.
    packet.resize(packet.size() - 1);
    EXPECT_EQ(0, Send(kLocalAnswer, packet, 1));
    EXPECT_EQ(kLocalErrorGeneral, LastError());
    // A negative part length cannot make the sum fit.
    packet = Composite({HistoryRequest(key_), HistoryRequest(key_)});
    // The sum is 24, less than the bytes present, so a check of the sum alone would let these
    // lengths through.
    const int16_t lengths[2] = {44, -20};
    std::memcpy(packet.data() + 18, lengths, 4);
    EXPECT_EQ(0, Send(kLocalAnswer, packet, 1));
    EXPECT_TRUE(window_.Notices().empty());

    EXPECT_EQ(1, Send(kLocalAnswer, Composite({}), 1));  // count 0
    EXPECT_TRUE(window_.Notices().empty());
}

TEST_F(LocalCommTest, WithoutForceOnlyInformationRequestsPass)
{
    folders_.WriteDayBars(key_, MakeBars(3));
    EXPECT_EQ(1, Send(kLocalAnswer, HistoryRequest(key_), 0));
    EXPECT_TRUE(window_.Notices().empty());
    // Any code but 3089, 3090 and 3091 answers with force.
    EXPECT_EQ(1, Send(1234, HistoryRequest(key_), 0));
    ExpectPairs(1);
}

TEST_F(LocalCommTest, BarFilesThatAreNoWholeNumberOfBarsAnswerNothing)
{
    const std::vector<BarRecord> bars = MakeBars(10);
    std::string bytes(reinterpret_cast<const char*>(bars.data()), 400);
    // 400 bytes for ten bars and one more: the whole file is rejected, not just the odd byte.
    bytes.push_back('x');
    WriteFileBytes(folders_.DayFile(key_), bytes.data(), bytes.size());
    EXPECT_EQ(1, Send(kLocalAnswer, HistoryRequest(key_), 1));
    EXPECT_TRUE(window_.Notices().empty());
    // Asks the session's source directly, since a missing notice alone would not show whether the
    // bars were refused when the file was read.
    LocalDataSource* source = LocalCommLibrary::FindSource(handle_);
    ASSERT_NE(nullptr, source);
    const std::vector<uint8_t> packet = HistoryRequest(key_, 0, 4);
    BarRequest body;
    // The request body starts at byte 20 of the packet. Copying it out avoids reading a struct
    // from an address that may not be aligned for it.
    std::memcpy(&body, packet.data() + 20, sizeof(body));
    for (int mode : {0, 1, 2})
        EXPECT_TRUE(source->ReadBars(packet.data(), &body, mode, 0).empty()) << mode;
}

TEST_F(LocalCommTest, HistoryRequestsThatAskForNothingOrMinuteBarsAreNotAnswered)
{
    folders_.WriteDayBars(key_, MakeBars(3));
    // No case clears the window, so a notice from any of them makes all later checks fail as well;
    // the first failure names the cause.
    const struct {
        std::vector<uint8_t> packet;
        const char* what;
    } cases[] = {
        {HistoryRequest(key_, 0, 0), "nothing wanted"},
        {HistoryRequest(key_, 1, 5), "bars held"},
        {HistoryRequest(key_, 0, 5, 48), "five-minute kind"},
        {HistoryRequest(key_, 0, 5, 192), "one-minute kind"},
        {HistoryRequest(key_, 0, 5, 16, 1, 2), "count too small for the body"},
        {HistoryRequest(key_, 0, 5, 16, 1, -19), "negative count too small"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(1, Send(kLocalAnswer, c.packet, 1)) << c.what;
        EXPECT_TRUE(window_.Notices().empty()) << c.what;
    }
    // A negative count that claims the body, in a packet that stops before it ends.
    std::vector<uint8_t> shortPacket = HistoryRequest(key_, 0, 5, 16, 1, -20);
    // The body starts at byte 20, so only its first 10 bytes are left.
    shortPacket.resize(30);
    EXPECT_EQ(1, Send(kLocalAnswer, shortPacket, 1));
    EXPECT_TRUE(window_.Notices().empty());
}

TEST(LocalCommErrors, LastErrorTexts)
{
    StoreFolders folders;
    LocalCommLibrary library;
    char text[64];
    uint32_t handle = 0;
    ConnectInfo info{};
    info.handleVariable = &handle;
    ASSERT_EQ(1, library.Open(&info));
    EXPECT_EQ(0, library.GetLastError(text, sizeof(text)));

    const std::vector<uint8_t> packet = HistoryRequest(MakeKey(0x1101, "600000"));
    LocalCommand command{kLocalFileData, 0, 44, packet.data(), 44};
    // The calls run in this order and share state by reference: the 3091 case changes
    // command.code, which the last case does not use.
    const struct {
        const char* what;
        std::function<int()> call;
        const char* error;
    } cases[] = {
        {"IsOpen of an unknown handle", [&] { return library.IsOpen(handle + 1000); }, kLocalErrorHandle},
        {"Disconnect of an unknown handle", [&] { return library.Disconnect(handle + 1000); }, kLocalErrorHandle},
        {"Send on an unknown handle", [&] { return library.Send(0, &command, 4); }, kLocalErrorHandle},
        {"Send 3089", [&] { return library.Send(handle, &command, 4); }, kLocalErrorGeneral},
        {"Send 3091", [&] { command.code = kLocalNothing; return library.Send(handle, &command, 4); }, kLocalErrorGeneral},
        {"SendFile", [&] { return library.SendFile(nullptr, nullptr); }, kLocalErrorUnsupported},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, c.call()) << c.what;
        ASSERT_EQ(1, library.GetLastError(text, sizeof(text))) << c.what;
        EXPECT_STREQ(c.error, text) << c.what;
    }
    // Size 1 takes only the terminating zero; Close of an unknown handle keeps the error.
    text[0] = 'x';
    EXPECT_EQ(1, library.GetLastError(text, 1));
    EXPECT_EQ('\0', text[0]);
    // The error still set here is the one left by SendFile, the last case. Reading an error does
    // not clear it.
    library.Close(handle + 1000);
    EXPECT_EQ(1, library.GetLastError(nullptr, 0));

    // A successful call clears the last error, so the next GetLastError returns 0.
    EXPECT_EQ(1, library.IsOpen(handle));
    EXPECT_EQ(0, library.GetLastError(text, sizeof(text)));
    std::strcpy(text, "kept");
    EXPECT_EQ(0, library.GetLastError(text, sizeof(text)));
    // Without an error the buffer is left as it was, so callers must look at the result before
    // using the text.
    EXPECT_STREQ("kept", text);

    EXPECT_EQ(1, library.Disconnect(handle));
    EXPECT_EQ(0, library.IsOpen(handle));
    EXPECT_EQ(nullptr, LocalCommLibrary::FindSource(handle));
}

// The page frame tells local answers from server answers by handle: a local handle is never
// one that the communication library hands out (1 to 0x7FFFFFFF, the first session 1).
TEST(LocalCommHandles, NeverOneOfTheCommunicationLibrarysSessions)
{
    StoreFolders folders;
    LocalCommLibrary library;
    // Sized before the loop, so the addresses given to the library stay valid. All three sessions
    // are open at once when their handles are compared.
    std::vector<uint32_t> handles(3, 0);
    for (uint32_t& handle : handles) {
        ConnectInfo info{};
        info.handleVariable = &handle;
        ASSERT_EQ(1, library.Open(&info));
        // Any value above 0x7FFFFFFF has its top bit set, which keeps it out of the other range;
        // 0xFFFFFFFF is excluded separately.
        EXPECT_GT(handle, 0x7FFFFFFFu);
        EXPECT_NE(0xFFFFFFFFu, handle);
    }
    EXPECT_NE(handles[0], handles[1]);
    EXPECT_NE(handles[1], handles[2]);
    for (uint32_t handle : handles)
        EXPECT_EQ(1, library.Disconnect(handle));
}

}  // namespace
