// The information index record's formats: the publish and void requests byte for byte, the
// information packet head, the content body's split into text, stubs and signatures, the
// attachment count, the title line, the rank bits and the registry check of a file type.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/PacketBytes.h"
#include "tickdesk/infoservice/ExtensionHandler.h"
#include "tickdesk/infoservice/GradedTextRecord.h"
#include "tickdesk/infoservice/InfoContentBody.h"
#include "tickdesk/infoservice/InfoIndexFields.h"
#include "tickdesk/infoservice/InfoIndexTexts.h"
#include "tickdesk/infoservice/InfoPublishRequests.h"

namespace {

std::vector<std::vector<uint8_t>>& SentPackets()
{
    static std::vector<std::vector<uint8_t>> sent;
    return sent;
}

InfoIndexRecord GradedRecord(uint8_t kind)
{
    InfoIndexRecord record{};
    reinterpret_cast<uint8_t*>(&record)[InfoIndexField::kMarker] = 127;
    reinterpret_cast<uint8_t*>(&record)[InfoIndexField::kKind] = kind;
    return record;
}

std::string Name80(const std::string& name)
{
    std::string field(80, '\0');
    std::memcpy(&field[0], name.data(), name.size());
    return field;
}

TEST(InfoIndexFormats, PublishRequestWithoutAttachmentsCarriesTheContentByteForByte)
{
    InfoIndexRecord record{};
    SetInfoRecordInt(record, InfoIndexField::kColumn, 1);
    SetInfoRecordInt(record, InfoIndexField::kDepartment, 1);
    const std::string content("<p>ab\0c</p", 10);  // zero bytes of a signature arrive unchanged
    std::vector<uint8_t> body;
    ASSERT_TRUE(BuildPublishRequest(record, content, AttachmentList(), body));
    ASSERT_EQ(body.size(), 287u + 10u);
    EXPECT_EQ(ValueAt<uint32_t>(body.data(), 0), 0u);
    EXPECT_EQ(std::memcmp(body.data() + 4, &record, 256), 0);
    EXPECT_EQ(ValueAt<uint32_t>(body.data(), 260), 12u) << "c + 2";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ValueAt<uint32_t>(body.data(), 264 + 4 * i), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data() + 284), 10), content);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data() + 294), 2), "\r\n");
    EXPECT_EQ(body.back(), 0);
}

TEST(InfoIndexFormats, PublishRequestLaysOutDirectoryAndDataOfItsAttachments)
{
    AttachmentList files;
    const uint8_t a[] = {1, 2, 3};
    const uint8_t b[] = {9, 8, 7, 6, 5};
    files.push_back(std::make_unique<AttachmentEntry>(11, 0, "a.txt", 5, a, 3));
    files.push_back(std::make_unique<AttachmentEntry>(12, 0, "b.doc", 5, b, 5));
    std::vector<uint8_t> body;
    ASSERT_TRUE(BuildPublishRequest(InfoIndexRecord{}, "xy", files, body));
    ASSERT_EQ(body.size(), 287u + 2 + 82 * 2 + 8);
    EXPECT_EQ(ValueAt<uint32_t>(body.data(), 260), 2u + 2 + 82 * 2);
    EXPECT_EQ(ValueAt<uint32_t>(body.data(), 264), 3u);
    EXPECT_EQ(ValueAt<uint32_t>(body.data(), 268), 5u);
    const std::string bytes(body.begin(), body.end());
    EXPECT_EQ(bytes.substr(288, 82), Name80("a.txt") + "\r\n");
    EXPECT_EQ(bytes.substr(370, 82), Name80("b.doc") + "\r\n");
    EXPECT_EQ(bytes.substr(452, 8), std::string("\1\2\3\t\b\a\6\5", 8));
    AttachmentList six;
    for (int i = 0; i < 6; ++i)
        six.push_back(std::make_unique<AttachmentEntry>(i, 0, "f", 1, a, 1));
    EXPECT_FALSE(BuildPublishRequest(InfoIndexRecord{}, "x", six, body));
    EXPECT_TRUE(body.empty());
}

TEST(InfoIndexFormats, VoidRequestAndInfoPacketHead)
{
    InfoIndexRecord record = GradedRecord(0);
    SetInfoRecordInt(record, InfoIndexField::kState, kInfoStateAudited);
    const std::vector<uint8_t> body = BuildVoidRequest(record, 7, 3);
    ASSERT_EQ(body.size(), 264u);
    EXPECT_EQ(ValueAt<uint32_t>(body.data(), 0), 3u);
    EXPECT_EQ(ValueAt<int32_t>(body.data(), 4), 7);
    EXPECT_EQ(ValueAt<int32_t>(body.data(), 8 + InfoIndexField::kState), kInfoStateAudited | kInfoStateVoid);

    CWinApp* app = AfxGetApp() != nullptr ? AfxGetApp() : new CWinApp("infoservice");
    ASSERT_NE(app, nullptr);
    SentPackets().clear();
    const GradedPacketSender previous = SetGradedPacketSender([](const void* packet, int length, uint32_t flags, int channel) {
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(channel, 1);
        const auto* bytes = static_cast<const uint8_t*>(packet);
        SentPackets().emplace_back(bytes, bytes + length);
        return true;
    });
    const uint8_t thirteen[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    SendInfoPacket(kPublishRequestType, thirteen, 13);
    SendInfoPacket(kPublishRequestType, thirteen, 0);
    SendVoidRequest(record, 7, 3);
    SetGradedPacketSender(previous);
    ASSERT_EQ(SentPackets().size(), 2u) << "nothing for an empty body";
    const std::vector<uint8_t>& packet = SentPackets()[0];
    ASSERT_EQ(packet.size(), 36u);
    EXPECT_EQ(ValueAt<uint16_t>(packet.data(), 0), 0x0C06);
    EXPECT_EQ(packet[2], 0);
    EXPECT_EQ(packet[3], 0);
    EXPECT_EQ(ValueAt<uint32_t>(packet.data(), 4), 13u);
    EXPECT_EQ(ValueAt<uint64_t>(packet.data(), 8), 0u);
    EXPECT_EQ(ValueAt<uint16_t>(packet.data(), 16), 0xFFFF);
    EXPECT_EQ(std::memcmp(packet.data() + 20, thirteen, 13), 0);
    EXPECT_EQ(std::vector<uint8_t>(packet.begin() + 33, packet.end()), std::vector<uint8_t>(3, 0)) << "padded to 8";
    EXPECT_EQ(ValueAt<uint16_t>(SentPackets()[1].data(), 0), 0x0C08);
    EXPECT_EQ(SentPackets()[1].size(), 20u + 264u);
}

TEST(InfoIndexFormats, ContentBodySplitsIntoTextStubsAndAuthor)
{
    InfoIndexRecord record = GradedRecord(2);
    SetInfoRecordInt(record, InfoIndexField::kAttachmentIds, 501);
    SetInfoRecordInt(record, InfoIndexField::kAttachmentIds + 4, 502);
    InfoSignRecord author;
    FillSignRecord(author, kSignAuthor, "作者", "张三");
    const std::string text = "<p>研究报告</p>";
    const std::string body = text + FormatSignRecord(author) + "\r\n" + Name80("一.pdf") + "\r\n" + Name80("二.xls") + "\r\n";
    std::string parsed;
    AttachmentList stubs;
    InfoSignRecord gotAuthor{};
    InfoSignRecord gotReturn{};
    ASSERT_EQ(ParseInfoContent(&record, reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()),
                               parsed, &stubs, &gotAuthor, &gotReturn),
              1);
    EXPECT_EQ(parsed, text) << "the text ends before the author record";
    ASSERT_EQ(stubs.size(), 2u);
    EXPECT_EQ(stubs[0]->Flags(), 0x81);
    EXPECT_EQ(stubs[1]->Flags(), 0x82);
    EXPECT_EQ(stubs[0]->Length(), 0u);
    EXPECT_EQ(stubs[0]->Id(), 501u);
    EXPECT_EQ(stubs[1]->Id(), 502u);
    EXPECT_EQ(stubs[0]->Name(), "一.pdf");
    EXPECT_EQ(stubs[1]->Name(), "二.xls");
    // The extension a fetched attachment is saved with: from the name's last ".".
    const std::pair<const char*, const char*> extensions[] = {
        {"一.pdf", ".pdf"}, {"a.tar.gz", ".gz"}, {"readme", ""}, {"", ""}, {"end.", "."}};
    for (const auto& [name, extension] : extensions)
        EXPECT_EQ(AttachmentEntry(1, 0x81, name, std::strlen(name), nullptr, 0).Extension(), extension) << name;
    EXPECT_EQ(std::memcmp(&gotAuthor, &author, sizeof author), 0);
    EXPECT_FALSE(IsSignRecord(&gotReturn)) << "no return note";
    EXPECT_EQ(ParseInfoContent(&record, nullptr, 5, parsed, &stubs, &gotAuthor, &gotReturn), 0);
}

TEST(InfoIndexFormats, AttachmentCountsFromTheRecord)
{
    InfoIndexRecord record = GradedRecord(2);
    SetInfoRecordInt(record, InfoIndexField::kAttachmentIds, 7);
    SetInfoRecordInt(record, InfoIndexField::kAttachmentIds + 8, 9);
    EXPECT_EQ(CountRecordAttachments(record), 2);
    reinterpret_cast<uint8_t*>(&record)[InfoIndexField::kKind] = 1;
    EXPECT_EQ(CountRecordAttachments(record), 0);

    // The count flag makes the first field a count; five fields at most are read.
    InfoIndexRecord counted = GradedRecord(0);
    SetInfoRecordInt(counted, InfoIndexField::kCountFlag, 1);
    SetInfoRecordInt(counted, InfoIndexField::kAttachmentIds, 9);
    std::string body = "t" + std::string(82 * 9, 'n');
    std::string parsed;
    AttachmentList stubs;
    ParseInfoContent(&counted, reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()), parsed,
                     &stubs, nullptr, nullptr);
    EXPECT_EQ(stubs.size(), 5u);
    // A directory longer than the body: no stubs.
    body = std::string(82 * 5, 'n');
    ParseInfoContent(&counted, reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()), parsed,
                     &stubs, nullptr, nullptr);
    EXPECT_TRUE(stubs.empty());
}

TEST(InfoIndexFormats, TitleLineStateTextsAndRankBits)
{
    InfoIndexRecord record{};
    record.date = 20240315;
    record.number = 0;
    std::strcpy(record.title, "[晨会纪要] 今日要点");
    EXPECT_EQ(std::string(FormatInfoTitle(record).GetString()), "2024年03月15日00:00:01  [晨会纪要] 今日要点");
    record.date = 0;
    record.number = 93005;
    EXPECT_EQ(std::string(FormatInfoTitle(record).GetString()), "09:30:05  [晨会纪要] 今日要点");
    EXPECT_EQ(std::string(AuditStateText(1).GetString()), "已审核");
    EXPECT_EQ(std::string(AuditStateText(8).GetString()), "未审核");
    EXPECT_EQ(std::string(VoidStateText(4).GetString()), "已作废");
    EXPECT_EQ(std::string(ReturnStateText(4).GetString()), "");
    EXPECT_EQ(std::string(ReturnStateText(8).GetString()), "已退回");
    EXPECT_EQ(HighestRankBit(0x0800000 + 0x2000000), 0x2000000);
    EXPECT_EQ(HighestRankBit(0x0800000), 0x0800000);
    GetInfoGradeRights().SetClassWord(0x4000000);
    EXPECT_EQ(HighestRankBit(0), 0x4000000) << "0 takes the rights word";
    GetInfoGradeRights().SetClassWord(0);
    GradeEntryMap ranks;
    ranks.SetAt(0x2000000, GradeEntry{0, "三星", 0, ""});
    EXPECT_EQ(std::string(RankNameOf(0x2800000, ranks).GetString()), "三星");
    EXPECT_EQ(std::string(RankNameOf(0x1000000, ranks).GetString()), "");
    EXPECT_EQ(std::string(DepartmentNameOf(5, ranks).GetString()), "");
}

void SetValue(const char* key, const char* value)
{
    HKEY created = NULL;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExA(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                     static_cast<DWORD>(std::strlen(value) + 1));
    ::RegCloseKey(created);
}

TEST(InfoIndexFormats, ExtensionHandlerReadsTheOpenCommand)
{
    SetValue(".zqtxt", "zqtxt_file");
    SetValue("zqtxt_file\\shell\\Open\\command", "notepad.exe %1");
    SetValue(".zqnone", "zqnone_file");
    SetValue("zqnone_file\\shell\\open\\command", "");
    SetValue(".zqedit", "zqedit_file");
    SetValue("zqedit_file\\shell\\edit\\command", "notepad.exe %1");
    EXPECT_EQ(ExtensionHasHandler(".zqtxt"), 1);
    EXPECT_EQ(ExtensionHasHandler("报告.final.zqtxt"), 1) << "the part from the last dot";
    EXPECT_EQ(ExtensionHasHandler("zqtxt"), 0) << "no dot";
    EXPECT_EQ(ExtensionHasHandler(""), 0);
    EXPECT_EQ(ExtensionHasHandler(".zqnone"), 0) << "an empty command";
    EXPECT_EQ(ExtensionHasHandler(".zqedit"), 0) << "no open verb";
    EXPECT_EQ(ExtensionHasHandler(".zqmissing"), 0);
    for (const char* key : {".zqtxt", ".zqnone", ".zqedit"})
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
}

TEST(InfoIndexFormats, RandomBodiesAndRecordsNeverReadPastTheData)
{
    std::mt19937 random(192);
    for (int round = 0; round < 4000; ++round) {
        InfoIndexRecord record{};
        auto* bytes = reinterpret_cast<uint8_t*>(&record);
        for (size_t i = 0; i < sizeof record; ++i)
            bytes[i] = static_cast<uint8_t>(random() & (i == 0 || i == 255 ? 0x7F : 0xFF));
        if (round % 2 == 0) {
            bytes[0] = 127;
            bytes[255] = static_cast<uint8_t>(random() % 3);
        }
        if (round % 3 == 0)
            SetInfoRecordInt(record, InfoIndexField::kAttachmentIds, static_cast<int32_t>(random() % 12) - 2);
        std::vector<uint8_t> data(random() % 700);
        for (uint8_t& b : data)
            b = static_cast<uint8_t>(random());
        if (!data.empty() && round % 5 == 0) {
            InfoSignRecord sign;
            FillSignRecord(sign, static_cast<uint8_t>(random() % 4), "n", "t");
            const size_t at = random() % data.size();
            for (size_t i = 0; i < sizeof sign && at + i < data.size(); ++i)
                data[at + i] = reinterpret_cast<const uint8_t*>(&sign)[i];
        }
        std::string text;
        AttachmentList stubs;
        InfoSignRecord author{}, note{};
        // The heap checks of the checked build trap a read past the copy.
        std::vector<uint8_t> exact(data.begin(), data.end());
        ParseInfoContent(&record, exact.empty() ? nullptr : exact.data(), static_cast<int>(exact.size()), text, &stubs,
                         &author, &note);
        ASSERT_LE(stubs.size(), 5u);
        ASSERT_LE(text.size(), exact.size() + 2);
        for (const auto& stub : stubs)
            ASSERT_TRUE(stub->IsStub());
    }
}

}  // namespace
