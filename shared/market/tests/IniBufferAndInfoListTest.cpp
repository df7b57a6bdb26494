// Ini text held in memory, the report-information line set and information-list answers.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "platform/classlib/StringArray.h"
#include "shared/market/IniBuffer.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/tests/GuardedBuffer.h"

namespace {

const char kIni[] = "; note\r\n[站点公共信息]\r\n当前版本号 = 7\r\n强制使用服务器配置=0\n[Other]\r\na=1\r\nb=\r\n[other]\r\na=2\r\n";

std::vector<uint8_t> ListAnswer(const char* pattern, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> packet(420 + data.size(), 0);
    const uint16_t type = 0x0502;
    std::memcpy(packet.data(), &type, 2);
    std::memcpy(packet.data() + 32, pattern, std::strlen(pattern));
    const int32_t size = static_cast<int32_t>(data.size());
    std::memcpy(packet.data() + 416, &size, 4);
    std::memcpy(packet.data() + 420, data.data(), data.size());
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

}  // namespace

TEST(IniBuffer, ValuesKeysAndSections)
{
    const int length = static_cast<int>(std::strlen(kIni));
    CString value;
    EXPECT_EQ(1, ReadIniBuffer("站点公共信息", "当前版本号", &value, nullptr, kIni, length));
    EXPECT_STREQ("7", value);
    EXPECT_EQ(1, ReadIniBuffer("OTHER", "A", &value, nullptr, kIni, length));
    EXPECT_STREQ("1", value) << "the first of a repeated section counts";
    EXPECT_EQ(0, ReadIniBuffer("other", "missing", &value, nullptr, kIni, length));
    EXPECT_TRUE(value.IsEmpty());
    CStringArray list;
    EXPECT_EQ(2, ReadIniBuffer(nullptr, nullptr, nullptr, &list, kIni, length));
    EXPECT_STREQ("站点公共信息", list[0]);
    EXPECT_STREQ("Other", list[1]);
    EXPECT_EQ(2, ReadIniBuffer("other", nullptr, nullptr, &list, kIni, length));
    // The length bounds the read: the text is not NUL-terminated in a packet.
    EXPECT_EQ(0, ReadIniBuffer("other", "a", &value, nullptr, kIni, 20));
}

TEST(IniBuffer, MutatedTextStaysInsideItsLength)
{
    std::mt19937 random(7);
    GuardedBuffer guard;
    for (int round = 0; round < 2000; ++round) {
        std::vector<char> text(kIni, kIni + std::strlen(kIni));
        for (int i = 0; i < 6; ++i)
            text[random() % text.size()] = "[]=\r\n;a\0"[random() % 8];
        const int length = static_cast<int>(random() % (text.size() + 1));
        const char* exact = reinterpret_cast<const char*>(guard.Place(text.data(), static_cast<size_t>(length)));
        CStringArray list;
        CString value;
        ReadIniBuffer(nullptr, nullptr, nullptr, &list, exact, length);
        for (int i = 0; i < list.GetSize(); ++i)
            ReadIniBuffer(list[i], "a", &value, nullptr, exact, length);
    }
}

TEST(InfoListAnswer, LinesNewsLayoutsAndPatterns)
{
    CMapStringToString set;
    EXPECT_EQ(0, ParseReportInfoList("x", 0, &set));
    EXPECT_EQ(130, ParseReportInfoList("a\r\n\r\nb\r\n", 8, &set));
    CString none;
    EXPECT_EQ(3, set.GetCount());
    EXPECT_TRUE(set.Lookup("", none));
    EXPECT_TRUE(set.Lookup("b", none));

    int count = 0;
    std::vector<uint8_t> tagged(16 + 3 * 256, 0);
    std::memcpy(tagged.data(), "NewsSend", 8);
    EXPECT_NE(nullptr, ReadNewsHeader(tagged.data(), static_cast<int>(tagged.size()), &count));
    EXPECT_EQ(3, count);
    std::vector<uint8_t> plain(16 + 3 * 256, 1);
    EXPECT_EQ(plain.data() + 16, ReadNewsHeader(plain.data(), static_cast<int>(plain.size()), &count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(nullptr, ReadNewsHeader(plain.data(), 3 * 256 + 8, &count));

    std::vector<uint8_t> items(2 * 256, 0);
    std::memcpy(items.data() + 11, "first", 5);
    std::vector<InfoItemCopy> list;
    std::vector<uint8_t> answer = ListAnswer("%S特色资讯路径;a;b", items);
    CommNotify record = Complete(answer);
    ASSERT_EQ(1, OnInfoListAnswer(101, &record, &list, nullptr, 0));
    ASSERT_EQ(2u, list.size());
    EXPECT_STREQ("first", reinterpret_cast<const char*>(list[0].data() + 11));
    EXPECT_EQ(0, OnInfoListAnswer(96, &record, &list, nullptr, 0)) << "another kind's pattern";
    record.done -= 1;  // the data no longer arrived whole
    EXPECT_EQ(0, OnInfoListAnswer(101, &record, &list, nullptr, 0));
    EXPECT_EQ(2u, list.size()) << "a refused answer leaves the list";
}

TEST(InfoListAnswer, MutatedAnswersNeverReadPastTheirBytes)
{
    std::mt19937 random(101);
    GuardedBuffer guard;
    std::vector<uint8_t> items(3 * 256, 'x');
    const std::vector<uint8_t> good = ListAnswer("%s特色资讯路径", items);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet = good;
        for (int i = 0; i < 4; ++i)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        if (random() % 2 == 0) {
            const int32_t size = static_cast<int32_t>(random() % 1200) - 100;
            std::memcpy(packet.data() + 416, &size, 4);
        }
        packet.resize(random() % (packet.size() + 1));
        CommNotify record = Complete(packet);
        record.data = guard.Place(packet.data(), packet.size());
        std::vector<InfoItemCopy> list;
        if (OnInfoListAnswer(101, &record, &list, nullptr, 0) == 1)
            EXPECT_LE(420 + list.size() * 256, packet.size());
    }
}
