/*
 * Logs in to an in-process server and checks its 0x0403 download answers against the bar files in
 * the local store. One helper packs a request, the other reads back the file a key's bars come
 * from. The test asks for the market list, then for full bars using a market taken from that list,
 * then for bars bounded by dates, and last sends a false key count. The client keeps the packets
 * it receives, so later steps count on from those already there.
 */
#include <fstream>
#include <iterator>
#include "datastore/LocalDataFolders.h"
#include "tools/quoteserver/tests/QuoteServerFixture.h"

namespace {

// The keys start at +46 behind their count at +42, and 16 zero bytes follow the last one: 62 bytes
// without keys, 70 with one.
Bytes DownloadRequest(uint16_t operation, uint32_t kind, uint32_t first, uint32_t last, const std::vector<StockKey>& keys)
{
    Bytes p(62 + 8 * keys.size(), 0);
    WriteU16(&p[0], 0x0403);
    WriteU32(&p[4], 0x51);
    WriteU16(&p[16], static_cast<uint16_t>(keys.size() + 5));
    WriteU16(&p[20], operation);
    WriteU32(&p[22], kind);
    WriteU32(&p[26], first);
    WriteU32(&p[30], last);
    WriteU32(&p[42], static_cast<uint32_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) std::memcpy(&p[46 + 8 * i], &keys[i], 8);
    return p;
}

Bytes StoreBars(const StockKey& key)
{
    CString path;
    // 16 is also the kind the test asks the server for. A file that cannot be opened gives no
    // bytes.
    GetLocalDataFilePath(path, &key, 16, 0, "", nullptr);
    std::ifstream in(path.GetString(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The market list, then the day bars of every security of a market and of a single key, the
// store's bytes within the asked dates, and the end answer last.
TEST(QuoteServer, AnswersTheDownloadWindow)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    ASSERT_TRUE(c.Send(DownloadRequest(128, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, {})));
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x0403).empty(); }));
    const Bytes list = c.OfType(0x0403)[0];
    ASSERT_GE(list.size(), 26u);
    EXPECT_EQ(ReadU32(&list[4]), 0x51u);
    EXPECT_EQ(ReadU16(&list[16]), 128);
    const uint32_t markets = ReadU32(&list[22]);
    ASSERT_GT(markets, 0u);
    ASSERT_EQ(list.size(), 26 + 66 * markets);
    const MarketType first = ReadU16(&list[26]);
    EXPECT_NE(list[28], 0);

    // A key with a type and no code asks for the whole market.
    StockKey market{};
    market.type = first;
    ASSERT_TRUE(c.Send(DownloadRequest(1, 16, 0xFFFFFFFFu, 0xFFFFFFFFu, {market, ShenzhenShare()})));
    ASSERT_TRUE(c.WaitFor([&] {
        const auto all = c.OfType(0x0403);
        return !all.empty() && ReadU16(&all.back()[16]) == 0x1000;
    }, 20000));
    const auto all = c.OfType(0x0403);
    size_t bars = 0;
    bool sawSingle = false;
    // The first packet is the market list and the last the end answer, so both are left out.
    for (size_t i = 1; i + 1 < all.size(); ++i) {
        const Bytes& a = all[i];
        ASSERT_EQ(ReadU16(&a[16]), 1);
        StockKey key;
        std::memcpy(&key, &a[8], 8);
        ASSERT_EQ(a.size(), 26 + ReadU32(&a[22]));
        EXPECT_EQ(Bytes(a.begin() + 26, a.end()), StoreBars(key)) << key.GetCode().GetString();
        sawSingle = sawSingle || key == ShenzhenShare();
        ++bars;
    }
    EXPECT_TRUE(sawSingle);
    EXPECT_GT(bars, 1u);

    // Dates bound the bars.
    const Bytes whole = StoreBars(ShareA());
    ASSERT_GE(whole.size(), 80u);
    // The date found 80 bytes before the end starts the range, so just those 80 bytes should come
    // back.
    const uint32_t from = ReadU32(&whole[whole.size() - 80]);
    const size_t before = c.OfType(0x0403).size();
    ASSERT_TRUE(c.Send(DownloadRequest(1, 16, from, 0xFFFFFFFFu, {ShareA()})));
    // Two more packets: the bars and the end answer.
    ASSERT_TRUE(c.WaitFor([&] { return c.OfType(0x0403).size() == before + 2; }));
    const Bytes recent = c.OfType(0x0403)[before];
    EXPECT_EQ(ReadU16(&recent[16]), 8) << "a range of dates is merged, not written over the file";
    EXPECT_EQ(Bytes(recent.begin() + 26, recent.end()), Bytes(whole.end() - 80, whole.end()));

    // A lying key count is refused with a log line.
    Bytes lying = DownloadRequest(1, 16, 0xFFFFFFFFu, 0xFFFFFFFFu, {ShareA()});
    WriteU32(&lying[42], 1000);
    ASSERT_TRUE(c.Send(lying));
    ASSERT_TRUE(c.WaitFor([&] { return server.LogCount("more keys than bytes") == 1; }));
}

}  // namespace
