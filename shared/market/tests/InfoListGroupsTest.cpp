// Information-list answers into the plain and the grouped lists, and report answers.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "shared/market/InfoListAnswer.h"
#include "shared/market/tests/GuardedBuffer.h"

namespace {

InfoItem Item(int32_t date, const std::string& title)
{
    InfoItem item{};
    item.date = date;
    std::memcpy(item.title, title.data(), std::min(title.size(), sizeof item.title));
    return item;
}

std::vector<uint8_t> Answer(const char* pattern, const std::vector<uint8_t>& data, uint16_t type = 0x0502)
{
    std::vector<uint8_t> packet(420 + data.size(), 0);
    std::memcpy(packet.data(), &type, 2);
    std::memcpy(packet.data() + 32, pattern, std::strlen(pattern));
    const int32_t size = static_cast<int32_t>(data.size());
    std::memcpy(packet.data() + 416, &size, 4);
    std::memcpy(packet.data() + 420, data.data(), data.size());
    return packet;
}

std::vector<uint8_t> News(const std::vector<InfoItem>& items, const char* tag = "zqinfo")
{
    std::vector<uint8_t> data(16, 0);
    std::memcpy(data.data(), tag, std::strlen(tag));
    for (const InfoItem& item : items) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&item);
        data.insert(data.end(), bytes, bytes + sizeof item);
    }
    return data;
}

// The key text where a request carries it, four bytes later than an answer does.
std::vector<uint8_t> AtRequestPlace(std::vector<uint8_t> packet)
{
    std::memcpy(packet.data() + 36, "%s特色资讯路径", std::strlen("%s特色资讯路径"));
    return packet;
}

CommNotify Complete(const std::vector<uint8_t>& packet)
{
    CommNotify record = {};
    record.subKind = kCommComplete;
    record.total = record.done = static_cast<int32_t>(packet.size());
    record.data = packet.data();
    return record;
}

std::string Title(const InfoItemCopy& copy)
{
    return std::string(ItemOf(copy).title, strnlen(ItemOf(copy).title, 64));
}

TEST(InfoListGroups, DatedItemsGroupByDate)
{
    const std::string longTitle(63, 'L');
    const std::vector<uint8_t> packet = Answer(
        "%s分时资讯路径;巨潮资讯;k",
        News({Item(20260105, "a"), Item(0, "undated"), Item(20260105, longTitle), Item(20260106, "c"),
              Item(20260105, "d")}));
    const CommNotify record = Complete(packet);
    std::vector<InfoItemCopy> plain(1);
    std::vector<InfoGroup> grouped(1);  // appended to
    ASSERT_EQ(OnInfoListAnswer(96, &record, &plain, &grouped, 0), 1);
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(Title(plain[1]), "undated");
    EXPECT_EQ(Title(plain[2]), longTitle) << "whole in the plain list";
    ASSERT_EQ(grouped.size(), 4u);
    EXPECT_EQ(grouped[1].date, 20260105);
    ASSERT_EQ(grouped[1].items.size(), 2u) << "the undated item between them is left out";
    EXPECT_EQ(Title(grouped[1].items[1]), std::string(62, 'L'));
    EXPECT_EQ(grouped[1].items[1][73], 0);
    EXPECT_EQ(grouped[2].date, 20260106);
    EXPECT_EQ(grouped[3].date, 20260105) << "a date that comes back starts another group";

    // Grouped only, or neither list with the flag.
    std::vector<InfoGroup> only;
    EXPECT_EQ(OnInfoListAnswer(96, &record, nullptr, &only, 0), 1);
    EXPECT_EQ(only.size(), 3u);
    EXPECT_EQ(OnInfoListAnswer(96, &record, nullptr, nullptr, 1), 1);
    EXPECT_EQ(OnInfoListAnswer(96, &record, nullptr, nullptr, 0), 0);
}

TEST(InfoListGroups, RefusedAnswersLeaveTheLists)
{
    std::vector<InfoItemCopy> plain(2);
    std::vector<InfoGroup> grouped(1);
    const std::vector<uint8_t> items(3 * 256 + 8, 0);
    const struct {
        const char* what;
        std::vector<uint8_t> packet;
        int kind;
    } cases[] = {
        {"3 x 256 + 8", Answer("%s特色资讯路径", items), 101},
        {"another kind", Answer("%s特色资讯路径", News({Item(1, "a")})), 80},
        {"unknown kind", Answer("%s特色资讯路径", News({Item(1, "a")})), 7},
        {"another type", Answer("%s特色资讯路径", News({Item(1, "a")}), 0x0503), 101},
        {"key text at the request's place", AtRequestPlace(Answer("", News({Item(1, "a")}))), 101},
    };
    for (const auto& c : cases) {
        const CommNotify record = Complete(c.packet);
        EXPECT_EQ(OnInfoListAnswer(c.kind, &record, &plain, &grouped, 1), 0) << c.what;
    }
    std::vector<uint8_t> cut = Answer("%s特色资讯路径", News({Item(1, "a")}));
    CommNotify record = Complete(cut);
    record.done -= 1;
    EXPECT_EQ(OnInfoListAnswer(101, &record, &plain, &grouped, 0), 0);
    record.done += 1;
    record.subKind = kCommComplete + 1;
    EXPECT_EQ(OnInfoListAnswer(101, &record, &plain, &grouped, 0), 0);
    EXPECT_EQ(OnInfoListAnswer(101, nullptr, &plain, &grouped, 0), 0);
    EXPECT_EQ(plain.size(), 2u);
    EXPECT_EQ(grouped.size(), 1u);

    // Tags and the untagged head.
    std::vector<uint8_t> sent = News({Item(0, "a"), Item(0, "b"), Item(0, "c")}, "NewsSend");
    std::vector<uint8_t> packet = Answer("%s特色资讯路径", sent);
    record = Complete(packet);
    ASSERT_EQ(OnInfoListAnswer(101, &record, &plain, nullptr, 0), 1);
    EXPECT_EQ(plain.size(), 3u);
    packet = Answer("%s特色资讯路径", News({Item(0, "a"), Item(0, "b"), Item(0, "c")}, ""));
    record = Complete(packet);
    ASSERT_EQ(OnInfoListAnswer(101, &record, &plain, nullptr, 0), 1);
    EXPECT_EQ(plain.size(), 3u);
}

TEST(InfoListGroups, ReportAnswersFillTheReportSet)
{
    const std::string lines = "600000\r\n000001";
    std::vector<uint8_t> packet = Answer("%s报表资讯路径;;%s报表资讯路径", std::vector<uint8_t>(lines.begin(), lines.end()));
    const CommNotify record = Complete(packet);
    GetReportInfoSet().RemoveAll();
    ASSERT_EQ(OnInfoListAnswer(kReportInfoKind, &record, nullptr, nullptr, 1), 1);
    CString value;
    EXPECT_TRUE(GetReportInfoSet().Lookup("000001", value));
    EXPECT_EQ(GetReportInfoSet().GetCount(), 2);
    EXPECT_EQ(OnInfoListAnswer(101, &record, nullptr, nullptr, 1), 0);
    GetReportInfoSet().RemoveAll();
}

TEST(InfoListGroups, RandomAnswersNeverReadPast)
{
    std::mt19937 random(1320);
    GuardedBuffer guard;
    const std::vector<uint8_t> good =
        Answer("%s分时资讯路径", News({Item(20260105, "a"), Item(0, "b"), Item(20260106, std::string(64, 'x'))}));
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> packet = good;
        for (int i = random() % 6; i > 0; --i)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        if (random() % 2 == 0) {
            const int32_t size = static_cast<int32_t>(random() % 1400) - 100;
            std::memcpy(packet.data() + 416, &size, 4);
        }
        packet.resize(random() % (packet.size() + 1));
        CommNotify record = Complete(packet);
        record.data = guard.Place(packet.data(), packet.size());
        std::vector<InfoItemCopy> plain;
        std::vector<InfoGroup> grouped;
        if (OnInfoListAnswer(96, &record, &plain, &grouped, 0) == 1) {
            ASSERT_LE(420 + plain.size() * 256, packet.size());
            size_t dated = 0;
            for (const InfoGroup& group : grouped)
                dated += group.items.size();
            ASSERT_LE(dated, plain.size());
        } else {
            ASSERT_TRUE(plain.empty() && grouped.empty());
        }
    }
}

}  // namespace
