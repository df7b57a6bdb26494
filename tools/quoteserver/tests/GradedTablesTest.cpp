// The loopback server's graded side: requests of type 3082 answered from its tables with the
// owner echoed, the prefix and the shared check word; the frame's own two-column check left
// alone; the next answer of a function made an error on request.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "shared/market/PacketBytes.h"
#include "shared/market/TextTableCodec.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tools/quoteserver/GradedTables.h"

namespace {

std::vector<uint8_t> Request(uint16_t function, const std::string& text, uint32_t owner)
{
    std::vector<uint8_t> record;
    BuildInfoTextRecord(function, text, record);
    std::vector<uint8_t> packet;
    BuildInfoTextPacket(record.data(), static_cast<int>(record.size()), packet, owner);
    return packet;
}

// The answer's table, read as the page frame's codec reads it; the result code.
int Read(const std::vector<uint8_t>& answer, TextTableColumns& columns, CString& error)
{
    EXPECT_GE(answer.size(), 28u);
    const uint32_t body = ValueAt<uint32_t>(answer.data(), 16);
    EXPECT_EQ(body, answer.size() - 20);
    EXPECT_EQ(std::memcmp(answer.data() + 20, "2003", 4), 0);
    EXPECT_EQ(ValueAt<uint32_t>(answer.data(), 24), body - 8);
    return VerifyReplyPacket(columns, answer.data() + 20, static_cast<int>(body), &error);
}

TEST(GradedTables, AnswersByFunctionFromItsTables)
{
    MarketTempFolder folder;
    GradedTables tables;
    std::string why;
    ASSERT_TRUE(tables.Open(folder.Path(), why)) << why;
    uint16_t function = 0;
    const std::vector<uint8_t> answer =
        tables.Answer(Request(20105, "1\x01" "1\x01" "l_reservation_no\x01" "0\x01", 0x4321).data(),
                      Request(20105, "1\x01" "1\x01" "l_reservation_no\x01" "0\x01", 0x4321).size(), function);
    EXPECT_EQ(function, 20105);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(ValueAt<uint16_t>(answer.data(), 0), 0x0C0A);
    EXPECT_EQ(ValueAt<uint32_t>(answer.data(), 4), 0x4321u) << "the owner comes back";
    TextTableColumns columns;
    CString error;
    EXPECT_EQ(Read(answer, columns, error), 0) << error;
    EXPECT_EQ(columns["l_reservation_no"], (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(columns["vc_reservation_name"].size(), 3u);

    const std::vector<uint8_t> three = Request(20054, "3\x01" "1\x01" "l_depart_no\x01" "vc_user_no\x01" "l_crc_zx\x01"
                                                      "10000\x01" "u\x01" "0\x01", 1);
    columns.clear();
    EXPECT_EQ(Read(tables.Answer(three.data(), three.size(), function), columns, error), 0);
    EXPECT_EQ(columns["vc_service_site"], (std::vector<std::string>{"1", "2", "11", "12", "121"}));
    const std::vector<uint8_t> two = Request(20054, "2\x01" "1\x01" "vc_user_no\x01" "l_crc_zx\x01" "u\x01" "0\x01", 1);
    EXPECT_TRUE(tables.Answer(two.data(), two.size(), function).empty()) << "the frame's check is not this table";

    // The next 20100 answer is an error table; the one after is the plain table again.
    const std::vector<uint8_t> reserve = Request(20100, "x", 9);
    tables.SetNextError(20100, 5, "已预约");
    columns.clear();
    EXPECT_EQ(Read(tables.Answer(reserve.data(), reserve.size(), function), columns, error), 5);
    EXPECT_STREQ(error, "已预约");
    columns.clear();
    EXPECT_EQ(Read(tables.Answer(reserve.data(), reserve.size(), function), columns, error), 0);

    // A record length past the packet gives nothing.
    std::vector<uint8_t> cut = reserve;
    PutValue<uint32_t>(cut.data(), 20, 1000);
    EXPECT_TRUE(tables.Answer(cut.data(), cut.size(), function).empty());
    EXPECT_TRUE(tables.Answer(cut.data(), 30, function).empty());
}

// The grade application is checked against the server's own grade table: the member fee of the
// chosen period, no fee in the asset mode, a rank the table knows.
TEST(GradedTables, ApplicationMustMatchTheGradeTable)
{
    MarketTempFolder folder;
    GradedTables tables;
    std::string why;
    ASSERT_TRUE(tables.Open(folder.Path(), why)) << why;
    auto apply = [&](const std::string& feeType, const std::string& fee, const std::string& rank,
                     const std::string& service) {
        const std::string text = std::string("10\x01" "1\x01" "l_depart_no\x01" "vc_user_no\x01" "c_fee_type\x01"
                                             "en_rank_fee\x01" "c_application_type\x01" "vc_origin_rank\x01"
                                             "vc_rank_no\x01" "c_state\x01" "c_service_type\x01" "l_action_in\x01"
                                             "10000\x01" "u\x01") +
                                 feeType + "\x01" + fee + "\x01" "3\x01" "2\x01" + rank + "\x01" "2\x01" + service +
                                 "\x01" "1\x01";
        uint16_t function = 0;
        const std::vector<uint8_t> request = Request(20030, text, 7);
        TextTableColumns columns;
        CString error;
        return Read(tables.Answer(request.data(), request.size(), function), columns, error);
    };
    EXPECT_EQ(apply("4", "1200", "3", "2"), 0) << "the year's fee";
    EXPECT_EQ(apply("2", "350", "3", "2"), 0) << "the quarter's fee";
    EXPECT_EQ(apply("1", "", "3", "1"), 0) << "the asset mode";
    EXPECT_EQ(apply("4", "1", "3", "2"), 1) << "a fee of the client's own";
    EXPECT_EQ(apply("1", "5", "3", "1"), 1) << "a fee in the asset mode";
    EXPECT_EQ(apply("4", "1200", "9", "2"), 1) << "a rank not in the table";

    // The wizard's other tables carry every column its answer tables expect.
    const struct {
        uint16_t function;
        size_t columns;
    } wizard[] = {{20056, 16}, {20012, 15}, {20037, 10}, {20111, 2}};
    for (const auto& w : wizard) {
        uint16_t function = 0;
        const std::vector<uint8_t> request = Request(w.function, "1\x01" "1\x01" "x\x01" "0\x01", 1);
        TextTableColumns columns;
        CString error;
        EXPECT_EQ(Read(tables.Answer(request.data(), request.size(), function), columns, error), 0) << w.function;
        EXPECT_EQ(columns.size(), w.columns) << w.function;
    }
}

}  // namespace
