// The request dispatcher: numbering and answer checks, the composites it builds byte for
// byte, the server kinds, the push registrations and the 150 ms pending batch.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/RequestChecks.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"

namespace {

// Tests the request dispatcher by replacing its sender with one that keeps a copy of each
// composite, so the exact bytes, flags and server kind can be compared. Request and Registration
// build input packets and expected push registrations, and Entries takes a recorded composite
// apart again. The fixture flushes pending requests and sets the global switches around each test,
// because the dispatcher's state outlives a single test. Batches marked for sending at once can be
// checked directly; the others wait for a timer, so their tests pump messages or flush.
struct Sent {
    std::vector<uint8_t> bytes;
    uint32_t flags;
    int kind;
};

// The sender callback gets no context argument, so it and the tests meet at this one list.
std::vector<Sent>& Record()
{
    static std::vector<Sent> sent;
    return sent;
}

void RecordSend(const void* composite, int length, uint32_t flags, int kind)
{
    const auto* p = static_cast<const uint8_t*>(composite);
    // The bytes are copied, so the record does not depend on how long the dispatcher keeps its
    // buffer.
    Record().push_back({std::vector<uint8_t>(p, p + length), flags, kind});
}

// The entries of a composite, by its length table.
std::vector<std::vector<uint8_t>> Entries(const std::vector<uint8_t>& c, size_t subHeader = 0)
{
    std::vector<std::vector<uint8_t>> out;
    const size_t n = ValueAt<uint16_t>(c.data(), 16);
    // The count stands at offset 16 and the two-byte lengths start at 18, so the first entry
    // follows the table: with 7 entries it begins at 18 + 14 = 32.
    size_t at = 18 + 2 * n;
    for (size_t i = 0; i < n; ++i) {
        const size_t len = static_cast<size_t>(ValueAt<int16_t>(c.data(), 18 + 2 * i));
        // A length that runs past the end gives an empty list, so the test fails on the number of
        // entries and does not read outside the buffer.
        if (at + len > c.size())
            return {};
        out.emplace_back(c.begin() + static_cast<std::ptrdiff_t>(at + (len > 0 ? subHeader : 0)),
                         c.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    }
    return out;
}

// Builds a zero-filled packet: the type in bytes 0 and 1, the sequence in byte 2, the requester
// from byte 4. Advancing by 0 reads the current sequence without changing it, so a test must
// advance first if it wants a new one. The marker in byte 20 tells otherwise equal requests apart,
// and is written only when the length exceeds 20. The length must be at least 8.
uint8_t* Request(uint16_t type, int length, uint32_t requester, uint8_t byte3 = 0, uint8_t marker = 0)
{
    auto* p = new uint8_t[length]();
    WriteU16(p, type);
    p[2] = AdvanceRequestSequence(0);
    p[3] = byte3;
    WriteU32(p + 4, requester);
    if (length > 20)
        p[20] = marker;
    return p;
}

// Expected bytes of a push registration: the server kind shifted left by two in byte 3, the key
// count at 16 and the keys from 20, eight bytes each. Without keys it is 28 bytes long; with two
// it is 44, and the last eight stay zero.
std::vector<uint8_t> Registration(uint16_t type, uint8_t sequence, int kind, const std::vector<StockKey>& keys)
{
    std::vector<uint8_t> p(28 + 8 * keys.size(), 0);
    WriteU16(p.data(), type);
    p[2] = sequence;
    p[3] = static_cast<uint8_t>(kind << 2);
    WriteU16(p.data() + 16, static_cast<uint16_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        PutValue(p.data(), 20 + 8 * i, keys[i]);
    return p;
}

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Flushed before the list is cleared, so a batch left by an earlier test cannot turn up in
        // this one's record.
        FlushPendingRequests();
        Record().clear();
        SetDataRequestSender(RecordSend);
        SetMultiServerSwitch(0);
        SetSubHeaderSwitch(0);
    }
    void TearDown() override
    {
        // Flushed while the recording sender is still set, so leftovers end in the list and not at
        // the sender that follows.
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        SetMultiServerSwitch(1);
        SetSubHeaderSwitch(0);
    }
    StockEntry* Stock(MarketType word, const char* code)
    {
        // Each entry has its own allocation, so pointers handed out earlier stay valid when the
        // vector grows.
        stocks.push_back(std::make_unique<StockEntry>());
        stocks.back()->key.type = word;
        stocks.back()->key.SetCode(code);
        return stocks.back().get();
    }
    // Composites that carry a request of the type, in order.
    std::vector<Sent> WithType(uint16_t type)
    {
        std::vector<Sent> out;
        for (const Sent& s : Record())
            for (const auto& e : Entries(s.bytes))
                if (e.size() >= 2 && ValueAt<uint16_t>(e.data(), 0) == type) {
                    out.push_back(s);
                    // A composite is listed once even if several of its entries have the type.
                    break;
                }
        return out;
    }
    // The pending batch is sent from a timer message, so waiting has to dispatch messages.
    static void Pump(DWORD ms)
    {
        const DWORD end = ::GetTickCount() + ms;
        while (static_cast<int>(end - ::GetTickCount()) > 0) {
            MSG msg;
            while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::Sleep(5);
        }
    }
    std::vector<std::unique_ptr<StockEntry>> stocks;
};

}  // namespace

TEST(RequestChecks, SequenceWrapsAndPushedAnswersPassAnySequence)
{
    // Brings the counter to 255 from wherever other tests left it, so the next step shows the wrap
    // to 0.
    AdvanceRequestSequence(255 - AdvanceRequestSequence(0));
    ASSERT_EQ(AdvanceRequestSequence(0), 255);
    EXPECT_EQ(AdvanceRequestSequence(1), 0);
    const uint8_t current = AdvanceRequestSequence(0);
    uint8_t answer[20] = {};
    WriteU16(answer, 0x0A3C);
    // A sequence that does not match. Type 0x0A3C is accepted with it and 0x0B00 is refused, until
    // the byte is set to the current value.
    answer[2] = static_cast<uint8_t>(current + 9);
    EXPECT_EQ(IsAnswerForCurrentRequest(answer), 1);
    WriteU16(answer, 0x0B00);
    EXPECT_EQ(IsAnswerForCurrentRequest(answer), 0);
    answer[2] = current;
    EXPECT_EQ(IsAnswerForCurrentRequest(answer), 1);
    EXPECT_EQ(IsAnswerForCurrentRequest(nullptr), 0);
    EXPECT_EQ(IsAnswerSequenceChecked(), 1);

    WriteU16(answer, 0x0A01);
    // A wanted type of 0 sets no condition on this packet, while 0x0A06 asks for an exact match. A
    // null packet is refused even with 0.
    EXPECT_EQ(IsAnswerOfType(answer, 0), 1);
    EXPECT_EQ(IsAnswerOfType(answer, 0x0A06), 0);
    EXPECT_EQ(IsAnswerType0A06(answer), 0);
    WriteU16(answer, 0x0A06);
    EXPECT_EQ(IsAnswerType0A06(answer), 1);
    EXPECT_EQ(IsAnswerOfType(nullptr, 0), 0);

    StockEntry a, b, c;
    a.key.type = b.key.type = 0x1101;
    a.key.SetCode("ab0001");
    b.key.SetCode("AB0001");
    c.key.type = 0x1201;
    c.key.SetCode("ab0001");
    EXPECT_EQ(ContainsStock({&a}, &b), 1);  // letter case aside
    EXPECT_EQ(ContainsStock({&a}, &c), 0);  // another market
    EXPECT_EQ(ContainsStock({&a}, nullptr), 0);
}

TEST(RequestChecks, DataNoticesAreCompletedReceivesOrAnswersHandedWhole)
{
    // The same zero-filled buffer serves every case, so the result turns only on the event, the
    // sub-kind and the total.
    uint8_t packet[24] = {};
    struct Case {
        int32_t event, subKind, total;
        bool data;
    } cases[] = {
        {kCommReceived, kCommComplete, 24, true},   // how sessions and the local store hand answers
        {kCommLoggedIn, 0, 24, true},               // an answer handed over whole
        {kCommReceived, kCommBegun, 24, false},     // the start of a receive: no bytes yet
        {kCommReceived, kCommProgressing, 24, false},
        {kCommSent, kCommComplete, 24, false},      // our own request going out
        {kCommClosed, 0, 24, false},
        {kCommReceived, kCommComplete, 19, false},  // shorter than a packet head
        {kCommReceived, kCommComplete, -8, false},  // a negative length is no packet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.event << " sub-kind " << c.subKind << " total " << c.total);
        CommNotify notice{};
        notice.event = c.event;
        notice.subKind = c.subKind;
        notice.total = notice.done = c.total;
        notice.data = packet;
        const uint8_t* read = nullptr;
        int length = 0;
        EXPECT_EQ(ReadDataNotice(&notice, &read, &length), c.data);
        if (c.data) {
            EXPECT_EQ(read, packet);
            EXPECT_EQ(length, c.total);
        }
    }
}

TEST_F(DispatchTest, ImmediateBatchSendsThePushResetThenOneCompositeWhole)
{
    StockEntry* sh = Stock(0x1101, "600000");
    StockEntry* sz = Stock(0x1201, "000001");
    DispatchArgs args(AdvanceRequestSequence(1), kDispatchAtOnce);
    const uint8_t seq = static_cast<uint8_t>(args.sequence);
    ASSERT_TRUE(args.AddPacket(Request(0x0402, 40, 1234, 1 << 2), 40));
    // The first stock is given twice; the registrations below must list it once, with the keys in
    // order of first appearance.
    args.stocks = {sh, sz, sh};
    EXPECT_EQ(DispatchDataRequests(args), 1);
    // Sending empties the slots but keeps them, so both lists still have one element each.
    EXPECT_EQ(args.packets, std::vector<uint8_t*>{nullptr});
    EXPECT_EQ(args.lengths, std::vector<int16_t>{0});
    ASSERT_EQ(Record().size(), 2u);

    const Sent& reset = Record()[0];
    EXPECT_EQ(reset.kind, 1);
    const auto resetEntries = Entries(reset.bytes);
    ASSERT_EQ(resetEntries.size(), 6u);
    // The reset is a set of registrations with sequence 0 and no keys, five of one type and one of
    // the other.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(resetEntries[i], Registration(0x0A01, 0, 1, {})) << i;
    EXPECT_EQ(resetEntries[5], Registration(0x0A0A, 0, 1, {}));

    std::vector<uint8_t> expected(18 + 14, 0);
    WriteU16(expected.data(), 0x8FFE);
    WriteU16(expected.data() + 16, 7);
    // 40 is the request itself, 44 a registration with two keys (28 + 2 * 8), and 28 the futures
    // registration, which stays empty because neither stock is a future.
    const int16_t lengths[] = {40, 44, 44, 44, 44, 44, 28};
    for (int i = 0; i < 7; ++i)
        PutValue(expected.data(), 18 + 2 * i, lengths[i]);
    std::vector<uint8_t> request(40, 0);
    WriteU16(request.data(), 0x0402);
    request[2] = seq;
    WriteU32(request.data() + 4, 1234);  // byte 3 keeps only the flag field
    expected.insert(expected.end(), request.begin(), request.end());
    const auto push = Registration(0x0A01, seq, 1, {sh->key, sz->key});
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), push.begin(), push.end());
    const auto futures = Registration(0x0A0A, seq, 1, {});
    expected.insert(expected.end(), futures.begin(), futures.end());
    EXPECT_EQ(Record()[1].bytes, expected);
    EXPECT_EQ(Record()[1].kind, 1);
}

TEST_F(DispatchTest, SubHeadersFlagBitsAndRefusedLengths)
{
    SetSubHeaderSwitch(1);
    DispatchArgs args(AdvanceRequestSequence(1), kDispatchAtOnce | kDispatchNoPushHandling);
    args.AddPacket(Request(0x0402, 40, 1, 0, 0xA1), 40);
    args.AddPacket(Request(0x0201, 30, 1, 0, 0xB2), 30);
    DispatchDataRequests(args);
    ASSERT_EQ(Record().size(), 1u);
    const std::vector<uint8_t>& c = Record()[0].bytes;
    // The head, two lengths and both requests, plus a 16-byte sub-header for each. The length
    // table counts those too: 40 becomes 56 and 30 becomes 46.
    ASSERT_EQ(c.size(), 18u + 4 + 40 + 30 + 32);
    EXPECT_EQ(c[3], 0);
    EXPECT_EQ(ValueAt<uint16_t>(c.data(), 16), 2);
    EXPECT_EQ(ValueAt<int16_t>(c.data(), 18), 56);
    EXPECT_EQ(ValueAt<int16_t>(c.data(), 20), 46);
    EXPECT_EQ(ValueAt<uint16_t>(c.data(), 22), 0x0904);
    // Offset 26 is four bytes into the first sub-header, which starts at 18 + 2 * 2 = 22. It holds
    // the request's own length, without the 16.
    EXPECT_EQ(ValueAt<int32_t>(c.data(), 26), 40);
    EXPECT_EQ(ValueAt<uint16_t>(c.data(), 22 + 16), 0x0402);
    EXPECT_EQ(c[22 + 16 + 20], 0xA1);
    EXPECT_EQ(ValueAt<uint16_t>(c.data(), 22 + 56), 0x0904);
    EXPECT_EQ(ValueAt<int32_t>(c.data(), 22 + 56 + 4), 30);
    EXPECT_EQ(c[22 + 56 + 16 + 20], 0xB2);
    SetSubHeaderSwitch(0);

    // A flag field of 2 sets every bit but the lowest; flag 0x0200 makes the byte 1.
    Record().clear();
    DispatchArgs two(AdvanceRequestSequence(1), kDispatchAtOnce | kDispatchNoPushHandling);
    // Byte 3 holds two things: the low two bits are the flag field, here 2, and the server kind 3
    // sits above them. Only the flag field shows in what is sent.
    two.AddPacket(Request(0x0402, 40, 1, 0x02 | (3 << 2)), 40);
    DispatchDataRequests(two);
    ASSERT_EQ(Record().size(), 1u);
    EXPECT_EQ(Record()[0].bytes[3], 0xFE);
    // The same value is written to the request inside the composite, not just to its head.
    EXPECT_EQ(Entries(Record()[0].bytes)[0][3], 0xFE);
    Record().clear();
    DispatchArgs one(AdvanceRequestSequence(1), kDispatchAtOnce | kDispatchNoPushHandling | kDispatchHeaderBitsOne);
    one.AddPacket(Request(0x0402, 40, 1, 0x02), 40);
    DispatchDataRequests(one);
    ASSERT_EQ(Record().size(), 1u);
    EXPECT_EQ(Record()[0].bytes[3], 1);

    // Lengths are int16: 32,768 bytes would wrap negative.
    DispatchArgs big(1, 0);
    EXPECT_FALSE(big.AddPacket(new uint8_t[32768](), 32768));
    EXPECT_TRUE(big.AddPacket(new uint8_t[32767](), 32767));
    EXPECT_EQ(big.packets.size(), 1u);
}

TEST_F(DispatchTest, SpreadOverServerKindsAndAStocksOnlyBatch)
{
    SetMultiServerSwitch(1);
    DispatchArgs args(AdvanceRequestSequence(1), kDispatchAtOnce | kDispatchNoPushHandling | 0x0400);
    // Added in the order 5, 1, none, but sent by ascending kind, so the composite for kind 1 is
    // recorded first. The requester numbers show which request went where.
    args.AddPacket(Request(0x0402, 40, 1, 5 << 2), 40);
    args.AddPacket(Request(0x0402, 40, 2, 1 << 2), 40);
    args.AddPacket(Request(0x0402, 40, 3, 0), 40);  // no channel and no stock: no server
    DispatchDataRequests(args);
    ASSERT_EQ(Record().size(), 2u);
    EXPECT_EQ(Record()[0].kind, 1);
    EXPECT_EQ(Record()[1].kind, 5);
    EXPECT_EQ(Record()[0].flags, 0x0400u);  // the dispatcher's own flags stay here
    ASSERT_EQ(Entries(Record()[0].bytes).size(), 1u);
    EXPECT_EQ(ValueAt<uint32_t>(Entries(Record()[0].bytes)[0].data(), 4), 2u);
    EXPECT_EQ(ValueAt<uint32_t>(Entries(Record()[1].bytes)[0].data(), 4), 1u);

    Record().clear();
    StockEntry* hk = Stock(0x2100, "00700");
    StockEntry* sh = Stock(0x1101, "600000");
    DispatchArgs only(0, kDispatchAfterSortedPage);
    only.stocks = {hk, sh};
    DispatchDataRequests(only);
    // Without any request packet, each of the five kinds still gets its registrations. Those
    // without a matching stock are sent empty: 0x2100 goes to kind 5 and 0x1101 to kind 1.
    ASSERT_EQ(Record().size(), 5u);  // no push reset before them
    const int kinds[] = {1, 2, 4, 5, 6};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Record()[i].kind, kinds[i]);
        EXPECT_EQ(Record()[i].flags, kDispatchAfterSortedPage);
        const auto entries = Entries(Record()[i].bytes);
        ASSERT_EQ(entries.size(), 6u);
        const std::vector<StockKey> expected = kinds[i] == 1 ? std::vector<StockKey>{sh->key}
                                                : kinds[i] == 5 ? std::vector<StockKey>{hk->key}
                                                                : std::vector<StockKey>{};
        EXPECT_EQ(entries[0], Registration(0x0A01, 0, kinds[i], expected)) << kinds[i];
    }
    // The batch went out directly although kDispatchAtOnce was not given.
    EXPECT_FALSE(HasPendingRequests());
}

TEST_F(DispatchTest, FuturesRegistrationTakesOnlyFuturesMarkets)
{
    StockEntry* future = Stock(0x4501, "IF2501");
    StockEntry* notFuture = Stock(0x4502, "IF2502");  // low nibble 2
    StockEntry* commodity = Stock(0x4401, "CU2501");
    std::vector<CompositeEntry> none;
    std::vector<uint8_t> out;
    // The first future is passed again at the end. The result keeps it once, drops the 0x4502
    // entry and leaves the rest in order.
    ASSERT_EQ(PackAndSend(7, none, {future->key, notFuture->key, commodity->key, future->key}, 1, 0, 2, 0, &out), 1);
    const auto entries = Entries(out);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[5], Registration(0x0A0A, 7, 2, {future->key, commodity->key}));
    EXPECT_TRUE(Record().empty());  // handed back, not sent
}

TEST_F(DispatchTest, BatchesOfOneRequesterWithin150MsSendOnlyTheLast)
{
    DispatchArgs first(AdvanceRequestSequence(1), 0);
    first.AddPacket(Request(0x0402, 40, 77, 0, 1), 40);
    DispatchDataRequests(first);
    DispatchArgs second(AdvanceRequestSequence(1), 0);
    // The same requester as before, so this batch replaces the waiting one; marker 2 identifies it
    // later.
    second.AddPacket(Request(0x0402, 40, 77, 0, 2), 40);
    DispatchDataRequests(second);
    EXPECT_TRUE(WithType(0x0402).empty());  // nothing yet
    // Well beyond the 150 ms delay, to leave room for a slow machine.
    Pump(400);
    const auto sent = WithType(0x0402);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Entries(sent[0].bytes)[0][20], 2);
    EXPECT_FALSE(HasPendingRequests());
}

TEST_F(DispatchTest, KeepPendingFlagKeepsTheFirstOfOneSequence)
{
    const int sequence = AdvanceRequestSequence(1);
    DispatchArgs first(sequence, 0);
    first.AddPacket(Request(0x0402, 40, 77, 0, 1), 40);
    DispatchDataRequests(first);
    // The sequence is shared with the first batch, and the flag turns the replacement round: the
    // waiting batch stays and this one is dropped.
    DispatchArgs second(sequence, kDispatchKeepPending);
    second.AddPacket(Request(0x0402, 40, 77, 0, 2), 40);
    DispatchDataRequests(second);
    Pump(400);
    const auto sent = WithType(0x0402);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Entries(sent[0].bytes)[0][20], 1);
}

TEST_F(DispatchTest, AnotherRequestersBatchSendsThePendingOneAtOnce)
{
    DispatchArgs report(AdvanceRequestSequence(1), 0);
    report.AddPacket(Request(0x0201, 40, 10, 0, 1), 40);
    DispatchDataRequests(report);
    DispatchArgs chart(AdvanceRequestSequence(1), 0);
    // A different requester, so the waiting report batch must not be thrown away: it is sent first
    // and the chart batch takes its place.
    chart.AddPacket(Request(0x0402, 40, 11, 0, 2), 40);
    DispatchDataRequests(chart);
    EXPECT_EQ(WithType(0x0201).size(), 1u);  // at once, not lost
    EXPECT_TRUE(WithType(0x0402).empty());
    Pump(400);
    EXPECT_EQ(WithType(0x0402).size(), 1u);
    // Still one: the timer sends only the chart batch and does not repeat the report.
    EXPECT_EQ(WithType(0x0201).size(), 1u);
}

TEST_F(DispatchTest, ForeignTimerIdsSendNothing)
{
    DispatchArgs args(AdvanceRequestSequence(1), 0);
    args.AddPacket(Request(0x0402, 40, 5), 40);
    DispatchDataRequests(args);
    ASSERT_TRUE(HasPendingRequests());
    HWND window = static_cast<HWND>(GetRequestTimerWindow());
    ASSERT_NE(window, nullptr);
    for (WPARAM id : {WPARAM{0}, WPARAM{999999}, WPARAM{0x7FFFFFFF}})
        ::PostMessageA(window, WM_TIMER, id, 0);
    MSG msg;
    // The queue is emptied at once and without waiting, so that the batch's own timer is not yet
    // due and only the posted ids are handled.
    while (::PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_TRUE(WithType(0x0402).empty());
    EXPECT_TRUE(HasPendingRequests());
    // Sending the batch now shows that the foreign ids neither released it nor lost it.
    FlushPendingRequests();
    EXPECT_EQ(WithType(0x0402).size(), 1u);
}
