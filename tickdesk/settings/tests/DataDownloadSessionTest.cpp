/*
 * Drives DataDownloadSession without a window or a network. A DownloadChoice goes into Start,
 * which returns a refusal with the control to focus, a question to confirm, or the packet to send.
 * Hand-built server packets then go into OnAnswer, and the DownloadStep it returns is checked
 * together with the session's own state. Order matters: a transfer runs from a successful Start
 * until the end packet or Stop, and an end packet that comes after Stop must have no effect.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/settings/DataDownloadSession.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the four bytes out, since offsets such as 26 and 30 are not multiples of 4 and a cast
// pointer would read misaligned. The caller keeps at + 4 within the buffer.
uint32_t U32(const Bytes& b, size_t at) { uint32_t v; std::memcpy(&v, b.data() + at, 4); return v; }
void Put16(Bytes& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// An empty code makes the key stand for a whole market, a filled one for a single security.
StockKey Key(MarketType type, const char* code)
{
    StockKey key;
    key.Clear();
    key.type = type;
    key.SetCode(code);
    return key;
}

DataDownloadSession MakeSession()
{
    // Session number 77 comes back at offset 4 of the request. The function estimates the answers
    // per market: 3 for 0x1100 and 0 for another word.
    return DataDownloadSession(77, [](MarketType word) { return word == 0x1100 ? 3 : 0; });
}

TEST(DataDownloadSession, StartRefusesWithTheWindowsTexts)
{
    struct Case {
        const char* name;
        DownloadChoice choice;
        const char* message;
        DownloadFocus focus;
    };
    DownloadChoice base;
    base.hasRoot = true;
    // Start would accept this choice as it is, so a case below is refused for its own change and
    // nothing else.
    base.checked = {Key(0x1100, "")};
    auto with = [&](auto change) { DownloadChoice c = base; change(c); return c; };
    const Case cases[] = {
        {"no connection", with([](DownloadChoice& c) { c.hasConnection = false; }), "没有连接服务器，请关闭重新打开!", DownloadFocus::None},
        {"not live", with([](DownloadChoice& c) { c.connected = false; }), "没有连接服务器，请重新连接!", DownloadFocus::None},
        {"no operation", with([](DownloadChoice& c) { c.code = 0; }), "", DownloadFocus::Operation},
        {"dates reversed", with([](DownloadChoice& c) { c.fillAll = false; c.first = {2009, 3, 5}; c.last = {2009, 3, 2}; }), "起始终止日期不对", DownloadFocus::FirstDate},
        {"no root", with([](DownloadChoice& c) { c.hasRoot = false; }), "没有选中要下载的项,同时确认是否连接到服务器!", DownloadFocus::Tree},
        {"nothing checked", with([](DownloadChoice& c) { c.checked.clear(); }), "没有选中要下载的项!", DownloadFocus::Tree},
    };
    for (const Case& c : cases) {
        DataDownloadSession session = MakeSession();
        const DownloadStart start = session.Start(c.choice, false);
        EXPECT_FALSE(start.started) << c.name;
        EXPECT_STREQ(start.message, c.message) << c.name;
        EXPECT_EQ(start.focus, c.focus) << c.name;
        EXPECT_FALSE(session.Running()) << c.name;
    }
}

TEST(DataDownloadSession, StartBuildsTheRequestAndCounts)
{
    DataDownloadSession session = MakeSession();
    DownloadChoice choice;
    choice.hasRoot = true;
    choice.checked = {Key(0x1100, ""), Key(0x1200, "000001")};
    const DownloadStart start = session.Start(choice, false);
    ASSERT_TRUE(start.started);
    // The market 0x1100 counts as 3 by the estimate and the single stock 000001 as 1, so 3 + 1 =
    // 4. The stock does not put its market into Markets().
    EXPECT_EQ(start.expected, 4);
    ASSERT_EQ(start.packet.size(), 78u);
    EXPECT_EQ(U32(start.packet, 4), 77u);
    // With fillAll left on, the first date field holds all ones instead of a date.
    EXPECT_EQ(U32(start.packet, 26), 0xFFFFFFFFu);
    EXPECT_EQ(session.Markets(), (std::vector<MarketType>{0x1100}));

    // A deletion asks first, and sends its dates though "全部补充" is checked.
    DataDownloadSession deleting = MakeSession();
    choice.code = 107;
    choice.first = {2009, 3, 2};
    choice.last = {2009, 3, 5};
    const DownloadStart ask = deleting.Start(choice, false);
    EXPECT_TRUE(ask.needsConfirm);
    EXPECT_STREQ(ask.message, "您执行了删除服务器数据的操作，确认是否继续?");
    EXPECT_FALSE(deleting.Running());
    const DownloadStart sent = deleting.Start(choice, true);
    ASSERT_TRUE(sent.started);
    EXPECT_EQ(U32(sent.packet, 26), 20090302u);
    EXPECT_EQ(U32(sent.packet, 30), 20090305u);

    DataDownloadSession minutes = MakeSession();
    choice.code = 102;
    choice.fillAll = false;
    const DownloadStart minute = minutes.Start(choice, false);
    ASSERT_TRUE(minute.started);
    // Code 102 packs dates down to the minute: (2009 - 1990) * 100000000 + 3 * 1000000 + 2 * 10000
    // gives 1903020000. The last date ends in 2400, so the whole of 5 March is included.
    EXPECT_EQ(U32(minute.packet, 26), 1903020000u);
    EXPECT_EQ(U32(minute.packet, 30), 1903052400u);
}

// Common head of a server answer: 0x0403 at 0, the session number at 4, the sub-kind at 16. The
// rest is zero until the test fills it.
Bytes Answer(uint16_t sub, size_t size)
{
    Bytes out(size, 0);
    Put16(out, 0, 0x0403);
    Put32(out, 4, 77);
    Put16(out, 16, sub);
    return out;
}

TEST(DataDownloadSession, AnswersFileTheBarsAndEnd)
{
    MarketTempFolder folder;
    DownloadFiling filing;
    filing.dataFolder = folder.Path().c_str();
    DataDownloadSession session = MakeSession();

    // The market list is accepted before any Start. Its count sits at 22 and its 66-byte records
    // begin at 26, a market word followed by the name.
    Bytes list = Answer(128, 26 + 66);
    Put32(list, 22, 1);
    Put16(list, 26, 0x1100);
    std::memcpy(&list[28], "上证", 4);
    DownloadStep step = session.OnAnswer(list.data(), list.size(), filing);
    ASSERT_TRUE(step.markets);
    ASSERT_EQ(step.marketList.size(), 1u);
    EXPECT_STREQ(step.marketList[0].second, "上证");

    DownloadChoice choice;
    choice.hasRoot = true;
    choice.checked = {Key(0x1100, "")};
    ASSERT_TRUE(session.Start(choice, false).started);

    Bytes bars = Answer(1, 26 + 80);
    const StockKey key = Key(0x1100, "600000");
    std::memcpy(&bars[8], &key, 8);
    Put16(bars, 18, 16);
    // The length covers the two 40-byte bars after the 26-byte head; their dates lie at 26 and 26
    // + 40 = 66.
    Put32(bars, 22, 80);
    Put32(bars, 26, 20240102);
    Put32(bars, 66, 20240103);
    step = session.OnAnswer(bars.data(), bars.size(), filing);
    EXPECT_EQ(step.progress, 0);
    EXPECT_STREQ(step.counter, "600000");
    const std::string path = step.line.GetString();
    EXPECT_EQ(path.find(folder.Path()), 0u);
    // The file receives the 80 body bytes as they came, without the head.
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), std::string(bars.begin() + 26, bars.end()));

    // A lying length is dropped and changes nothing.
    Put32(bars, 22, 400);
    step = session.OnAnswer(bars.data(), bars.size(), filing);
    EXPECT_FALSE(step.lineSet);
    // Still 1 from the good packet: 400 is more than the 80 bytes present, so the answer is not
    // counted.
    EXPECT_EQ(session.Done(), 1);

    const Bytes end = Answer(0x1000, 26);
    step = session.OnAnswer(end.data(), end.size(), filing);
    EXPECT_TRUE(step.ended);
    EXPECT_STREQ(step.line, "顺利完成");
    // The end moves the progress to the full estimate for 0x1100, although one answer of the
    // expected 3 was filed.
    EXPECT_EQ(step.progress, 3);
    EXPECT_FALSE(session.Running());

    ASSERT_TRUE(session.Start(choice, false).started);
    step = session.Stop();
    EXPECT_STREQ(step.line, "用户终止");
    EXPECT_FALSE(session.Running());
    // The end of a stopped transfer changes nothing.
    EXPECT_FALSE(session.OnAnswer(end.data(), end.size(), filing).ended);
}

}  // namespace

TEST(DataDownloadSession, TheServersDayFilesOnlyInTheServerEdition)
{
    DownloadChoice choice;
    choice.hasRoot = true;
    choice.checked = {Key(0x1100, "")};
    choice.code = 100;
    DataDownloadSession client = MakeSession();
    EXPECT_FALSE(client.Start(choice, false).started) << "the client edition asks for no server files";
    choice.serverFiles = true;
    DataDownloadSession server = MakeSession();
    const DownloadStart start = server.Start(choice, false);
    ASSERT_TRUE(start.started);
    uint16_t operation;
    std::memcpy(&operation, &start.packet[20], 2);
    EXPECT_EQ(operation, 4);
    // Code 100 travels as operation 4, and the session keeps the number sent, not the code chosen.
    EXPECT_EQ(server.Operation(), 4);
    // Its end brings the bar to 100.
    Bytes end(26, 0);
    Put16(end, 0, 0x0403);
    Put16(end, 16, 0x1000);
    const DownloadStep step = server.OnAnswer(end.data(), end.size(), DownloadFiling());
    EXPECT_TRUE(step.ended);
    EXPECT_EQ(step.progress, 100);
}
