// The loopback server's publishing side: the text answers, a publish kept in the column's
// index and answered back (index, content, attachment), the login's user checked, void,
// audit and return; random requests never read past their bytes.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tools/quoteserver/InfoPublishStore.h"

namespace {

const char kText[] = "pattern;资讯类别;5;ServiceTree.ini";

std::vector<uint8_t> TextRequest(uint32_t owner, const std::string& action)
{
    std::vector<uint8_t> packet(28 + action.size(), 0);
    PutValue<uint16_t>(packet.data(), 0, 0x0C0A);
    PutValue<uint32_t>(packet.data(), 4, static_cast<uint32_t>(8 + action.size()));
    PutValue<uint32_t>(packet.data(), 20, owner);
    PutValue<uint32_t>(packet.data(), 24, static_cast<uint32_t>(action.size()));
    std::memcpy(packet.data() + 28, action.data(), action.size());
    return packet;
}

std::vector<uint8_t> InfoRequest(uint16_t type, const std::string& path)
{
    std::vector<uint8_t> packet(420, 0);
    PutValue<uint16_t>(packet.data(), 0, type);
    packet[2] = 9;
    PutValue<uint32_t>(packet.data(), 4, 0x55);
    std::memcpy(packet.data() + 36, kText, sizeof kText - 1);
    std::memcpy(packet.data() + 228, path.data(), path.size());
    return packet;
}

// A publish of the user with the content and one attachment of the data.
std::vector<uint8_t> PublishRequest(int32_t user, const std::string& title, const std::string& content,
                                    const std::string& data)
{
    std::vector<uint8_t> body(284, 0);
    std::memcpy(body.data() + 4 + 11, title.data(), title.size());
    PutValue<int32_t>(body.data(), 4 + 199, 1);
    PutValue<int32_t>(body.data(), 4 + 211, 1234);
    PutValue<int32_t>(body.data(), 4 + 231, 1);
    PutValue<int32_t>(body.data(), 4 + 235, user);
    PutValue<uint32_t>(body.data(), 260, static_cast<uint32_t>(content.size() + 2 + 82));
    PutValue<uint32_t>(body.data(), 264, static_cast<uint32_t>(data.size()));
    std::string rest = content + "\r\n" + "a.doc" + std::string(75, '\0') + "\r\n" + data;
    body.insert(body.end(), rest.begin(), rest.end());
    body.push_back(0);
    std::vector<uint8_t> packet(20, 0);
    PutValue<uint16_t>(packet.data(), 0, 0x0C06);
    PutValue<uint32_t>(packet.data(), 4, static_cast<uint32_t>(body.size()));
    PutValue<uint16_t>(packet.data(), 16, 0xFFFF);
    packet.insert(packet.end(), body.begin(), body.end());
    packet.resize(20 + (body.size() + 7) / 8 * 8, 0);
    return packet;
}

std::string Text(const std::vector<uint8_t>& answer)
{
    return std::string(answer.begin() + 20, answer.begin() + 20 + ValueAt<uint32_t>(answer.data(), 16));
}

TEST(InfoPublishStore, ColumnsDepartmentsAndAPublishedItemRoundTrip)
{
    MarketTempFolder folder;
    InfoPublishStore store;
    std::string why, what;
    ASSERT_TRUE(store.Open(folder.Path(), why)) << why;
    std::vector<uint8_t> answer = store.Answer(TextRequest(0x77, "Action=getservicedetail\r\n").data(),
                                               TextRequest(0x77, "Action=getservicedetail\r\n").size(), "demo", what);
    ASSERT_GE(answer.size(), 20u);
    EXPECT_EQ(ValueAt<uint32_t>(answer.data(), 4), 0x77u) << "the asker's id comes back";
    EXPECT_EQ(Text(answer).find("Action=getservicedetail\r\nerrorno=1\r\n"), 0u);
    EXPECT_NE(Text(answer).find("1|研究|5|研究|\x02"), std::string::npos);
    const std::vector<uint8_t> departments = TextRequest(1, "Action=getdepartment\r\n");
    EXPECT_NE(Text(store.Answer(departments.data(), departments.size(), "demo", what)).find("12|营业一部\x02"),
              std::string::npos);

    // Another user's publish is refused; the login's is kept in column 5.
    std::vector<uint8_t> publish = PublishRequest(9, "[研究] 报告", "<P>x</P>", "abc");
    answer = store.Answer(publish.data(), publish.size(), "demo", what);
    ASSERT_EQ(answer.size(), 24u);
    EXPECT_EQ(ValueAt<uint32_t>(answer.data(), 20), 0u);
    publish = PublishRequest(1001, "[研究] 报告", "<P>x</P>", "abc");
    answer = store.Answer(publish.data(), publish.size(), "demo", what);
    EXPECT_EQ(ValueAt<uint32_t>(answer.data(), 20), 1u) << what;

    const std::vector<uint8_t> index = InfoRequest(0x0502, "5\\5");
    answer = store.Answer(index.data(), index.size(), "demo", what);
    ASSERT_EQ(answer.size(), 420u + 16 + 256);
    EXPECT_EQ(answer[2], 9) << "the request's sequence and owner come back";
    EXPECT_EQ(ValueAt<int32_t>(answer.data(), 416), 16 + 256);
    const uint8_t* record = answer.data() + 436;
    EXPECT_EQ(record[0], 127);
    EXPECT_EQ(ValueAt<int32_t>(record, 199), 5);
    EXPECT_EQ(ValueAt<int32_t>(record, 231), 12) << "the login's department";
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 75), "5\\0");

    const std::vector<uint8_t> content = InfoRequest(0x0503, "5\\0");
    answer = store.Answer(content.data(), content.size(), "demo", what);
    ASSERT_EQ(ValueAt<int32_t>(answer.data(), 416), 8 + 2 + 82);
    EXPECT_EQ(std::memcmp(answer.data() + 420, "<P>x</P>\r\na.doc", 15), 0);
    const std::vector<uint8_t> attachment = InfoRequest(0x0507, "5\\1234");
    answer = store.Answer(attachment.data(), attachment.size(), "demo", what);
    ASSERT_EQ(ValueAt<int32_t>(answer.data(), 416), 3);
    EXPECT_EQ(std::memcmp(answer.data() + 420, "abc", 3), 0);

    // Audit and return from the control port.
    EXPECT_EQ(store.Audit(1), "ok");
    EXPECT_EQ(store.Audit(2).rfind("error", 0), 0u);
    answer = store.Answer(index.data(), index.size(), "demo", what);
    EXPECT_EQ(ValueAt<int32_t>(answer.data() + 436, 203), 1);
    EXPECT_EQ(store.Return(1, "改标题"), "ok");
    answer = store.Answer(index.data(), index.size(), "demo", what);
    EXPECT_EQ(ValueAt<int32_t>(answer.data() + 436, 203), 8);
    answer = store.Answer(content.data(), content.size(), "demo", what);
    ASSERT_EQ(ValueAt<int32_t>(answer.data(), 416), 8 + 70 + 2 + 82);
    EXPECT_EQ(std::memcmp(answer.data() + 420 + 8, "KOVAR\x01\x02ZQ\x02", 10), 0);

    // Void: of the record as listed, by its user and department only.
    std::vector<uint8_t> listed(answer.begin(), answer.end());
    answer = store.Answer(index.data(), index.size(), "demo", what);
    std::vector<uint8_t> voidRequest(20 + 264, 0);
    PutValue<uint16_t>(voidRequest.data(), 0, 0x0C08);
    PutValue<uint32_t>(voidRequest.data(), 4, 264);
    std::memcpy(voidRequest.data() + 28, answer.data() + 436, 256);
    PutValue<int32_t>(voidRequest.data(), 28 + 203, 8 | 4);
    PutValue<int32_t>(voidRequest.data(), 28 + 231, 13);
    store.Answer(voidRequest.data(), voidRequest.size(), "demo", what);
    EXPECT_EQ(what, "publishing: refused a void request of another user");
    PutValue<int32_t>(voidRequest.data(), 28 + 231, 12);
    store.Answer(voidRequest.data(), voidRequest.size(), "demo", what);
    answer = store.Answer(index.data(), index.size(), "demo", what);
    EXPECT_EQ(ValueAt<int32_t>(answer.data() + 436, 203), 8 | 4);
}

TEST(InfoPublishStore, RandomRequestsStayInsideTheirBytes)
{
    MarketTempFolder folder;
    InfoPublishStore store;
    std::string why, what;
    ASSERT_TRUE(store.Open(folder.Path(), why)) << why;
    std::mt19937 rng(2050);
    const std::vector<uint8_t> seeds[] = {TextRequest(1, "Action=getdepartment\r\n"),
                                          PublishRequest(1001, "[研究] r", "<P>y</P>", "zz"),
                                          InfoRequest(0x0502, "5\\5"), InfoRequest(0x0503, "5\\0"),
                                          InfoRequest(0x0507, "5\\1234")};
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet = seeds[rng() % 5];
        for (int flips = static_cast<int>(rng() % 6); flips > 0; --flips)
            packet[rng() % packet.size()] = static_cast<uint8_t>(rng());
        if (rng() % 3 == 0)
            packet.resize(rng() % packet.size());
        store.Answer(packet.data(), packet.size(), "demo", what);
    }
    SUCCEED();
}

}  // namespace

// The rights word of a publishers.ini line (any base), 0 for a login without a line or without
// the field; the unchanged default of earlier runs becomes today's, which grants every login.
TEST(InfoPublishStore, RightsWordOfThePublishersLine)
{
    const struct {
        const char* file;
        uint32_t demo;
        uint32_t other;
    } cases[] = {
        {"demo=5,6,0xA0000000\r\nold=1,2\r\n", 0xA0000000u, 0u},
        {"# user=number,department of the publishers; * stands for any login user\r\n*=1001,12\r\n", 0x52000000u,
         0x52000000u},
        {"# mine\r\n*=1001,12\r\n", 0u, 0u},
        {"*=1,2,1375731712\r\n", 0x52000000u, 0x52000000u},
    };
    for (const auto& c : cases) {
        MarketTempFolder folder;
        ::CreateDirectoryA(folder.File("publish").c_str(), nullptr);
        MarketTempFolder::WriteBytes(folder.File("publish\\publishers.ini"), c.file);
        InfoPublishStore store;
        std::string why;
        ASSERT_TRUE(store.Open(folder.Path(), why)) << why;
        EXPECT_EQ(store.RightsOf("demo"), c.demo) << c.file;
        EXPECT_EQ(store.RightsOf("old"), c.other) << c.file;
    }
}
