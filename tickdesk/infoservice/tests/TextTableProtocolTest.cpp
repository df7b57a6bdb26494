// The graded service's text tables: the request texts byte for byte, the graded record and
// its packet, the checks an answer passes and the answer tables' parse.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/TextTableCodec.h"
#include "tickdesk/globals/InfoAnswerFields.h"
#include "tickdesk/infoservice/GradedAnswer.h"
#include "tickdesk/infoservice/GradedTextRecord.h"
#include "tickdesk/infoservice/InfoAnswerTables.h"
#include "tickdesk/infoservice/TextTableRequests.h"

namespace {

// "|" stands for the separator 0x01.
std::string Sep(std::string text)
{
    // Lets the tables below be written with visible bars; since each bar is replaced, no cell can
    // contain one.
    for (char& c : text)
        if (c == '|')
            c = 0x01;
    return text;
}

std::string Hex(const std::vector<uint8_t>& bytes, size_t count)
{
    std::string out;
    // Room for the longest piece, a blank and two digits, with its terminating zero.
    char piece[4];
    // Stops at the shorter of count and the bytes present, so a short record gives a short string
    // and a plain mismatch.
    for (size_t i = 0; i < count && i < bytes.size(); ++i) {
        std::snprintf(piece, sizeof piece, i == 0 ? "%02X" : " %02X", bytes[i]);
        out += piece;
    }
    return out;
}

// An answer record as the server sends it: the plain record with the error flag.
std::vector<uint8_t> AnswerRecord(uint16_t function, const std::string& text, int32_t flag)
{
    std::vector<uint8_t> record;
    BuildInfoTextRecord(function, text, record);
    // Overwrites the four bytes between the text length at 11 and the text at 19; function, length
    // and text stay as the builder wrote them.
    PutValue<int32_t>(record.data(), 15, flag);
    return record;
}

// The body of an answer packet: optional "2003" prefix, frame head, record.
std::vector<uint8_t> AnswerBody(uint16_t function, const std::string& text, int32_t flag, bool prefix = true,
                                int announcedDelta = 0)
{
    // The block is the 16-byte frame head and then the record, so record offsets are counted from
    // 16, or from 24 once the prefix stands before it.
    std::vector<uint8_t> block = BuildTextTableAnswerBlock(function, text, flag);
    if (!prefix)
        return block;
    std::vector<uint8_t> body(8, 0);
    std::memcpy(body.data(), "2003", 4);
    // The delta falsifies the announced number alone: with 3 the prefix claims three bytes more
    // than the block has.
    PutValue<uint32_t>(body.data(), 4, static_cast<uint32_t>(block.size()) + announcedDelta);
    body.insert(body.end(), block.begin(), block.end());
    return body;
}

TEST(TextTableRequests, BuildersWriteTheirTablesExactly)
{
    // A request is a one-row table: column count, row count, names, values, each closed by a
    // separator. An empty value keeps its separator, so later cells do not move up. Free text has
    // commas and separators blanked, while an identifier holding one makes the builder return an
    // empty text, because a changed identifier would name someone else.
    const struct {
        std::string built;
        std::string expected;
    } cases[] = {
        {BuildReservationListRequest(7), Sep("1|1|l_reservation_no|7|")},
        {BuildApplicableGradeRequest(10000, "u01", 1.5f), Sep("3|1|l_depart_no|vc_user_no|en_index|10000|u01|1.500000|")},
        {CGradeApplyAnswer().BuildDefaultRequest(),
         Sep("10|1|l_depart_no|vc_user_no|c_fee_type|en_rank_fee|c_application_type|vc_origin_rank|vc_rank_no|c_state|"
             "c_service_type|l_action_in|10000||0|0|3|0|0|1|1|1|")},
        {BuildOperatorServiceRequest(3, "op", 5, "", 0),
         Sep("5|1|c_func_type|vc_operator_no|l_service_no|vc_audit_no|vc_audit_depart|3|op|5||0|")},
        {COperatorTable().BuildDefaultRequest(),
         Sep("8|1|vc_operator_no|l_depart_no|c_operator_kind|l_registe_date_begin|l_registe_date_end|c_status|"
             "vc_audit_no|vc_audit_depart||10000|0|||a||0|")},
        {CServiceColumnTable().BuildDefaultRequest(), Sep("3|1|l_depart_no|vc_user_no|l_crc_zx|10000||0|")},
        // Free text: a separator in it becomes a blank, the count stays right.
        {BuildFeedbackRequest(10000, "u01", 12, "好,很好\x01了", "010-1", "a;b", 1),
         Sep("7|1|l_depart_no|vc_user_no|l_service_no|vc_advice|vc_tel_no|vc_e_mail|l_action_in|10000|u01|12|好 很好 了|"
             "010-1|a;b|1|")},
        // An identifier that would split the table: no text at all.
        {BuildServiceColumnRequest(10000, "u,01", 0), ""},
        {BuildServiceColumnRequest(10000, "u\x01" "01", 0), ""},
        {BuildOperatorLoginRequest(10000, "op", "pa,ss"), ""},
        {BuildReadingReportRequest(1, "2026,01", 2, "t"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected);
    // Every built text splits into columns x 2 + 2 fields.
    std::vector<std::string> fields;
    // The advice holds two commas and two other fields are empty. If the commas turned into
    // separators there would be 18 instead of 16; if empty fields were dropped, 14.
    const std::string text = BuildFeedbackRequest(1, "u", 2, "a,b,c", "", "", 1);
    int separators = 0;
    for (char ch : text)
        separators += ch == 0x01;
    EXPECT_EQ(separators, 7 * 2 + 2);
}

TEST(GradedTextRecord, RecordBytesAndEmptyText)
{
    std::vector<uint8_t> record;
    // 19 bytes of record head and the five letters make 24.
    ASSERT_EQ(24, BuildGradedTextRecord("abcde", 20105, 0x11223344u, record));
    // Numbers are stored low byte first: 89 4E is 20105 at offset 4, 44 33 22 11 the identifier at
    // 6, 05 00 00 00 the text length at 11, and the text starts at 19 after four zero bytes.
    EXPECT_EQ(Hex(record, 24), "01 00 01 00 89 4E 44 33 22 11 00 05 00 00 00 00 00 00 00 61 62 63 64 65");
    std::vector<uint8_t> untouched{9, 9};
    // An empty text is how a builder reports a refused identifier. The result is 0 and the output
    // vector keeps its former bytes, so a caller has to look at the result or start with an empty
    // vector.
    EXPECT_EQ(0, BuildGradedTextRecord("", 20105, 1, untouched));
    EXPECT_EQ(untouched, (std::vector<uint8_t>{9, 9}));
}

// One packet as handed to the road, with the flags and channel it was given, which the wizard's
// own tests do not look at.
struct SentPacket {
    std::vector<uint8_t> bytes;
    uint32_t flags;
    int channel;
};
// The sender hook captures nothing, so its record is a function static, emptied by SetUp.
std::vector<SentPacket>& Sent()
{
    static std::vector<SentPacket> sent;
    return sent;
}

// Puts a recording sender in the road's place for one test and restores the former one afterwards.
class GradedSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made when the process has none yet and left in place, since sending depends on the
        // application's thread.
        if (AfxGetApp() == nullptr)
            app = new CWinApp("infoservice");
        Sent().clear();
        previous = SetGradedPacketSender([](const void* p, int n, uint32_t flags, int channel) {
            const auto* b = static_cast<const uint8_t*>(p);
            Sent().push_back({std::vector<uint8_t>(b, b + n), flags, channel});
            return true;
        });
    }
    void TearDown() override { SetGradedPacketSender(previous); }
    GradedPacketSender previous = nullptr;
    CWinApp* app = nullptr;
};

TEST_F(GradedSendTest, PacketOnTheRoadFromTheApplicationThreadOnly)
{
    std::vector<uint8_t> record;
    BuildGradedTextRecord(BuildReservationListRequest(0), 20105, 0x55, record);
    SendGradedRequest(record, 0x55);
    ASSERT_EQ(Sent().size(), 1u);
    const SentPacket& p = Sent()[0];
    // Fatal on a mismatch: the offsets read below and the comparison with the record need the full
    // length.
    ASSERT_EQ(p.bytes.size(), record.size() + 24);
    EXPECT_EQ(ValueAt<uint16_t>(p.bytes.data(), 0), 0x0C0A);
    EXPECT_EQ(ValueAt<uint32_t>(p.bytes.data(), 4), 0x55u);
    // The head carries two lengths: the whole packet as a 16-bit word at 16, and the record alone
    // at 20.
    EXPECT_EQ(ValueAt<uint16_t>(p.bytes.data(), 16), p.bytes.size());
    EXPECT_EQ(ValueAt<uint32_t>(p.bytes.data(), 20), record.size());
    EXPECT_TRUE(std::equal(record.begin(), record.end(), p.bytes.begin() + 24));
    EXPECT_EQ(p.flags, 1u);
    EXPECT_EQ(p.channel, 1);
    // The same record that has just gone out is now sent from a second thread, so the thread is
    // the one difference. The join comes before the count is read.
    std::thread other([&] { SendGradedRequest(record, 0x55); });
    other.join();
    EXPECT_EQ(Sent().size(), 1u) << "the road takes nothing from another thread";
    // An identifier with a comma: no text, no record, nothing sent.
    std::vector<uint8_t> none;
    // The empty text gives no record, and the empty record gives no packet: a refused identifier
    // stops the chain without a check of its own at the sender.
    EXPECT_EQ(0, BuildGradedTextRecord(BuildServiceColumnRequest(10000, "a\x01" "b", 0), 20054, 1, none));
    SendGradedRequest(none, 1);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST(GradedAnswer, AcceptanceSteps)
{
    const std::string ok = Sep("2|1|error_no|error_info|0|ok|");
    std::vector<uint8_t> wrongCheck = AnswerBody(20100, ok, 0);
    // The check word is at frame offset 12, behind the 8 prefix bytes. One flipped bit is enough
    // to have the answer ignored.
    wrongCheck[8 + 12] ^= 1;
    std::vector<uint8_t> shortWord = AnswerBody(20100, ok, 0, false);
    // Stored low byte first, 18u << 24 becomes the bytes 00 00 00 12, which is 18 in network
    // order.
    PutValue<uint32_t>(shortWord.data(), 4, 18u << 24);  // network order 18
    // Renewed for the changed length, so the body passes the check word and is turned down for its
    // length.
    PutValue<uint32_t>(shortWord.data(), 12, TextTableCheckWord(18u << 24, ValueAt<uint32_t>(shortWord.data(), 8)));
    std::vector<uint8_t> firstByte = AnswerBody(20100, ok, 0, false);
    firstByte[16] = 0;
    std::vector<uint8_t> noText = AnswerBody(20100, ok, 0, false);
    PutValue<uint32_t>(noText.data(), 16 + 11, 0);
    // The message is expected at byte 563. With 35 bytes of heads and 600 of text the body has 635
    // bytes; five of them are replaced at 563 and the rest is cut at 568, so the message runs up
    // to the very end of the body.
    std::vector<uint8_t> validation = AnswerBody(static_cast<uint16_t>(-30000), std::string(600, 'v'), -1, false);
    std::memcpy(validation.data() + 563, "check", 5);
    validation.resize(568);
    // The same function without an error flag: handled, but there is no message to show.
    const std::vector<uint8_t> quietValidation = AnswerBody(static_cast<uint16_t>(-30000), "x", 0, false);
    const std::vector<uint8_t> refused = AnswerBody(20100, "服务忙", -2, false);
    std::vector<uint8_t> cut = AnswerBody(20100, ok, 0, false);
    // One byte less than the 16 of the frame head and the 19 of the record head.
    cut.resize(34);
    std::vector<uint8_t> fifteen = AnswerBody(20100, ok, 0, false);
    // One byte less than the frame head, so not even the check word is complete.
    fifteen.resize(15);
    // The cases differ in verdict and also in noise: a wrong announced length sets warning and
    // still yields the record, whereas a damaged frame is ignored with no message.
    const struct {
        const char* name;
        std::vector<uint8_t> body;
        GradedVerdict verdict;
        bool warning;
        const char* message;
    } cases[] = {
        {"no prefix", AnswerBody(20100, ok, 0, false), GradedVerdict::kRecord, false, ""},
        {"prefix", AnswerBody(20100, ok, 0), GradedVerdict::kRecord, false, ""},
        {"wrong announced length", AnswerBody(20100, ok, 0, true, 3), GradedVerdict::kRecord, true, ""},
        {"15 bytes", fifteen, GradedVerdict::kIgnored, false, ""},
        {"check word", wrongCheck, GradedVerdict::kIgnored, false, ""},
        {"length word 18", shortWord, GradedVerdict::kIgnored, false, ""},
        {"first byte 0", firstByte, GradedVerdict::kIgnored, false, ""},
        {"text length 0", noText, GradedVerdict::kIgnored, false, ""},
        {"validation, flag 0", quietValidation, GradedVerdict::kHandled, false, ""},
        {"validation, flag -1", validation, GradedVerdict::kServerMessage, false, "check"},
        {"negative flag", refused, GradedVerdict::kServerMessage, false, "服务忙"},
        {"ends before 35", cut, GradedVerdict::kIgnored, false, ""},
    };
    for (const auto& c : cases) {
        const GradedAnswer a = AcceptGradedBody(c.body.data(), static_cast<int>(c.body.size()));
        EXPECT_EQ(static_cast<int>(a.verdict), static_cast<int>(c.verdict)) << c.name;
        EXPECT_EQ(a.warning, c.warning) << c.name;
        EXPECT_STREQ(a.message, c.message) << c.name;
        // The record handed out must be usable. The table for 20098 refuses it because of its
        // function number 20100, and the matching table reads "ok" from position 1.
        if (c.verdict == GradedVerdict::kRecord) {
            CFeedbackAnswer wrongTable;
            EXPECT_EQ(0, wrongTable.Parse(a.record.data(), static_cast<int>(a.record.size()))) << c.name;
            CReservationAnswer table;
            EXPECT_EQ(1, table.Parse(a.record.data(), static_cast<int>(a.record.size()))) << c.name;
            EXPECT_EQ(table.GetValue(0, 1), "ok") << c.name;
        }
    }
}

TEST(GradedAnswer, NoticeForItsOwnerOnly)
{
    const std::vector<uint8_t> body = AnswerBody(20105, Sep("3|1|l_reservation_no|vc_reservation_name|vc_comments|1|a|b|"), 0);
    // The head of a received packet takes 20 bytes: the marker at 0, the owner at 4 and the body
    // length at 16. Each refusal below changes one thing from the accepted notice.
    std::vector<uint8_t> packet(20, 0);
    PutValue<uint16_t>(packet.data(), 0, 0x0C0A);
    PutValue<uint32_t>(packet.data(), 4, 77);
    PutValue<uint32_t>(packet.data(), 16, static_cast<uint32_t>(body.size()));
    packet.insert(packet.end(), body.begin(), body.end());
    CommNotify notify{};
    notify.subKind = kCommComplete;
    notify.data = packet.data();
    notify.done = notify.total = static_cast<int32_t>(packet.size());
    EXPECT_EQ(AcceptGradedAnswer(&notify, 77).verdict, GradedVerdict::kRecord);
    EXPECT_EQ(AcceptGradedAnswer(&notify, 78).verdict, GradedVerdict::kIgnored);
    notify.done = static_cast<int32_t>(packet.size()) - 1;  // the body length runs past the packet
    EXPECT_EQ(AcceptGradedAnswer(&notify, 77).verdict, GradedVerdict::kIgnored);
    // Restored first, so the next refusal comes from the progress state alone.
    notify.done = static_cast<int32_t>(packet.size());
    notify.subKind = kCommProgressing;
    EXPECT_EQ(AcceptGradedAnswer(&notify, 77).verdict, GradedVerdict::kIgnored);
}

TEST(InfoTextTable, ParseCases)
{
    // result is Parse's return and valid is IsValid(); they differ for zero rows, where the parse
    // succeeds but there is nothing to read. If a table arrives with a bad flag, code and text
    // come from its cells (flag 5 gives 0 and "ok"); if the text is no table, the flag is the code
    // and the whole text the message. "ok||" has 7 fields where 2 + 2 + 2 = 6 are due. Negative
    // and huge counts fail with the same message.
    const struct {
        const char* name;
        uint16_t function;
        std::string text;
        int32_t flag;
        int result;
        int valid;
        int32_t code;
        const char* error;
    } cases[] = {
        {"ok", 20098, Sep("2|1|error_no|error_info|0|ok|"), 0, 1, 1, 0, ""},
        {"ok, flag 5", 20098, Sep("2|1|error_no|error_info|0|ok|"), 5, 0, 0, 0, "ok"},
        {"one field, flag 3", 20098, "busy", 3, 0, 0, 3, "busy"},
        {"empty text", 20054, "", 0, 0, 0, 0, "20054 待解析的数据不完整!!"},
        {"reordered, other case, extra", 20098, Sep("3|1|EXTRA|Error_Info|ERROR_NO|x|ok|7|"), 0, 1, 1, 0, ""},
        {"missing column", 20098, Sep("2|1|error_no|other|0|ok|"), 0, 0, 0, 0, "返回表结构,和内部存储表格不匹配"},
        {"repeated name is one", 20098, Sep("2|1|error_no|error_no|0|1|"), 0, 0, 0, 0, "返回表结构,和内部存储表格不匹配"},
        {"zero rows", 20098, Sep("2|0|error_no|error_info|"), 0, 1, 0, 0, ""},
        {"two trailing separators", 20098, Sep("2|1|error_no|error_info|0|ok||"), 0, 0, 0, 0,
         "数据分解完成,传回数据个数和行列不匹配"},
        {"negative count", 20098, Sep("-2|-3|error_no|error_info|"), 0, 0, 0, 0, "数据分解完成,传回数据个数和行列不匹配"},
        {"huge counts", 20098, Sep("2147483647|2147483647|a|b|"), 0, 0, 0, 0, "数据分解完成,传回数据个数和行列不匹配"},
        {"wrong function", 20100, Sep("2|1|error_no|error_info|0|ok|"), 0, 0, 0, 0, "无效,或者功能号错误!!"},
    };
    for (const auto& c : cases) {
        // A fresh table per case, so no rows or error text are left over from the case before.
        CFeedbackAnswer table;
        // Handled apart because its message names 20054, a function that belongs to another table
        // class.
        if (std::string(c.name) == "empty text") {
            CServiceColumnTable columns;
            std::vector<uint8_t> r = AnswerRecord(c.function, c.text, c.flag);
            EXPECT_EQ(0, columns.Parse(r.data(), static_cast<int>(r.size())));
            EXPECT_STREQ(columns.GetErrorText(), c.error);
            continue;
        }
        const std::vector<uint8_t> r = AnswerRecord(c.function, c.text, c.flag);
        EXPECT_EQ(table.Parse(r.data(), static_cast<int>(r.size())), c.result) << c.name;
        EXPECT_EQ(table.IsValid(), c.valid) << c.name;
        EXPECT_EQ(table.GetErrorCode(), c.code) << c.name;
        EXPECT_STREQ(table.GetErrorText(), c.error) << c.name;
        if (c.valid) {
            EXPECT_EQ(table.GetRowCount(), 1) << c.name;
            EXPECT_EQ(table.GetValue(0, 1), "ok") << c.name;
        } else {
            // -1 rather than 0 marks a table with nothing to read, and reading a cell then gives
            // an empty string.
            EXPECT_EQ(table.GetRowCount(), -1) << c.name;
            EXPECT_EQ(table.GetCell(0, 0), "") << c.name;
        }
    }
}

TEST(InfoTextTable, TreeSearchesAndReaders)
{
    std::string text = "8|5|l_service_no|vc_service_site|vc_service_name|vc_service_type|vc_service_content|l_color|"
                       "l_crc_zx|l_title|";
    // The site is the tree key and a child's key is its parent's with one more character: 11 and
    // 12 are children of 1, and 121 is a child of 12.
    const char* sites[] = {"1", "11", "12", "121", "2"};
    for (int i = 0; i < 5; ++i)
        text += std::to_string(i + 1) + "|" + sites[i] + "|n" + sites[i] + "|t|c|0|0|1|";
    CServiceColumnTable table;
    const std::vector<uint8_t> r = AnswerRecord(20054, Sep(text), 0);
    ASSERT_EQ(1, table.Parse(r.data(), static_cast<int>(r.size())));
    std::vector<int> rows;
    // Only direct children count: rows 1 and 2 match, while row 0 is the parent itself and row 3
    // (121) lies one level deeper.
    EXPECT_EQ(table.FindChildRows("1", rows), 2);
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    EXPECT_EQ(table.FindRowsByKeyLength(1, rows), 2);
    // The result replaces the rows of the search before, {1, 2}, instead of adding to them.
    EXPECT_EQ(rows, (std::vector<int>{0, 4}));
    // An empty key is refused with -1 and does not mean the top level; that is found by key length
    // 1.
    EXPECT_EQ(table.FindChildRows("", rows), -1);
    std::vector<std::string> column;
    EXPECT_EQ(table.GetColumn(2, column), 5);
    EXPECT_EQ(column[3], "n121");
    // The eight columns are numbered 0 to 7 and the five rows 0 to 4, so 8 and 5 are the first
    // numbers past the end.
    EXPECT_EQ(table.GetColumn(8, column), -1);
    EXPECT_EQ(table.GetRow(5, column), -1);
    EXPECT_EQ(table.GetColumnCount(), 8);
    table.Reset();
    EXPECT_EQ(table.FindChildRows("1", rows), -1);
}

// Random and mutated answer bodies, each in memory of its own length with a no-access page
// right after it: nothing may read past a body.
TEST(GradedAnswer, RandomAndMutatedBodiesStayInside)
{
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    // Enough for the guard page and, before it, the largest body of 4096 bytes, whatever the page
    // size.
    const size_t span = 2 * page + 4096;
    std::vector<std::vector<uint8_t>> seeds = {
        AnswerBody(20054, Sep("8|1|l_service_no|vc_service_site|vc_service_name|vc_service_type|vc_service_content|"
                              "l_color|l_crc_zx|l_title|1|1|a|b|c|0|0|1|"), 0),
        AnswerBody(20105, Sep("3|1|l_reservation_no|vc_reservation_name|vc_comments|1|a|b|"), 0, false),
        AnswerBody(20100, Sep("2|1|error_no|error_info|0|ok|"), 5),
        AnswerBody(static_cast<uint16_t>(-30000), std::string(700, 'v'), -1),
        AnswerBody(20098, "x", -1),
    };
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(20261229);
    uint8_t* base = static_cast<uint8_t*>(::VirtualAlloc(nullptr, span, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    // Start of the last whole page, which becomes the guard. With 4096-byte pages the span is
    // 12288, three pages, so 8192 bytes stay usable and the third page traps.
    const size_t usable = (span / page - 1) * page;
    DWORD old = 0;
    ASSERT_TRUE(::VirtualProtect(base + usable, page, PAGE_NOACCESS, &old));
    CServiceColumnTable columns;
    CReservationListTable reservations;
    CReservationAnswer answer;
    CFeedbackAnswer feedback;
    // The tables are reused through all rounds, so a parse also starts from whatever the previous
    // one left behind.
    CInfoTextTable* tables[] = {&columns, &reservations, &answer, &feedback};
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> body;
        // A third of the rounds is pure noise of 0 to 4096 bytes. The others change a few bytes of
        // a well-formed answer, which gets past the first checks far more often.
        if (round % 3 == 0) {
            body.resize(random() % 4097);
            for (uint8_t& b : body)
                b = static_cast<uint8_t>(random());
        } else {
            body = seeds[random() % seeds.size()];
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < changes && !body.empty(); ++i)
                body[random() % body.size()] = static_cast<uint8_t>(random());
            // One mutated body in four is also cut, at a length from zero up to its full size.
            if (random() % 4 == 0)
                body.resize(random() % (body.size() + 1));
        }
        // Placed so that its last byte touches the guard page and reading one byte too many faults
        // at once. An empty body points at the guard page itself, so not a single byte of it may
        // be read.
        uint8_t* at = base + usable - body.size();
        if (!body.empty())
            std::memcpy(at, body.data(), body.size());
        const GradedAnswer a = AcceptGradedBody(at, static_cast<int>(body.size()));
        for (CInfoTextTable* t : tables) {
            // The raw body is no record, yet Parse must stay within it; the accepted record is
            // tried afterwards.
            t->Parse(at, static_cast<int>(body.size()));
            if (a.verdict == GradedVerdict::kRecord && t->Parse(a.record.data(), static_cast<int>(a.record.size())) &&
                t->IsValid()) {
                // What parsed is a whole table: every expected name has a column of its rows.
                for (int k = 0; k < static_cast<int>(t->GetExpectedNames().size()); ++k)
                    EXPECT_LT(t->ColumnOf(k), t->GetColumnCount());
            }
        }
    }
    ::VirtualFree(base, 0, MEM_RELEASE);
}

// The field lists as the answers meet them: any column order, extra columns never read, every
// listed name required once per position, and names matched without regard to case.
TEST(TextTableProtocol, AnswersMeetTheirFieldLists)
{
    // A one-row answer of the names, each cell its name with a "v" before it.
    auto answer = [](const std::vector<std::string>& names) {
        // A cell is named after its own column, so a value tells which column was read whatever
        // the order: {a, b} gives "2|1|a|b|va|vb|".
        std::string text = std::to_string(names.size()) + "|1|";
        for (const std::string& n : names)
            text += n + "|";
        for (const std::string& n : names)
            text += "v" + n + "|";
        return Sep(text);
    };
    std::vector<std::string> rank(RankInfoFields, RankInfoFields + 15);
    std::vector<std::string> noCommission = rank;
    // Leaves 14 of the 15 names; position 13 is en_commision.
    noCommission.erase(noCommission.begin() + 13);
    std::vector<std::string> repeatedLevel = rank;
    // Still 15 columns, but l_level now stands at 13 and 14 and en_commision is missing. A check
    // of the column count alone would let this pass.
    repeatedLevel[13] = "l_level";
    std::vector<std::string> user(UserInfoFields, UserInfoFields + 16);
    // The extra column at 5 moves the later ones by one, so the name listed at position 15 arrives
    // in column 16.
    user.insert(user.begin() + 5, "vc_extra");
    std::vector<std::string> otherCase = rank;
    otherCase[4] = "VC_RANK_NAME";
    // position counts in the table's own list, not in the answer: vc_reservation_name is position
    // 1 there though it arrives as column 2.
    const struct {
        const char* name;
        std::unique_ptr<CInfoTextTable> table;
        std::vector<std::string> columns;
        int accepted;
        int position;
        std::string value;
    } cases[] = {
        {"20105 in another order", std::make_unique<CReservationListTable>(),
         {"vc_comments", "l_reservation_no", "vc_reservation_name"}, 1, 1, "vvc_reservation_name"},
        {"20056 with a seventeenth column", std::make_unique<CUserGradeInfoTable>(), user, 1, 15, "vvc_applicate_rank"},
        {"20012 without en_commision", std::make_unique<CGradeRankTable>(), noCommission, 0, 0, ""},
        {"20012 repeating l_level", std::make_unique<CGradeRankTable>(), repeatedLevel, 0, 0, ""},
        {"20012 in other letter case", std::make_unique<CGradeRankTable>(), otherCase, 1, 4, "vVC_RANK_NAME"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> r = AnswerRecord(c.table->GetFunctionNo(), answer(c.columns), 0);
        EXPECT_EQ(c.table->Parse(r.data(), static_cast<int>(r.size())), c.accepted) << c.name;
        if (!c.accepted) {
            // A missing name refuses the whole table, so no cell can be read from a wrong column.
            EXPECT_STREQ(c.table->GetErrorText(), "返回表结构,和内部存储表格不匹配") << c.name;
            EXPECT_FALSE(c.table->IsValid()) << c.name;
            EXPECT_EQ(c.table->GetValue(0, 0), "") << "no rows: " << c.name;
            continue;
        }
        EXPECT_EQ(c.table->GetValue(0, c.position), c.value) << c.name;
        for (size_t k = 0; k < c.table->GetExpectedNames().size(); ++k)
            EXPECT_NE(c.table->GetValue(0, static_cast<int>(k)), "vvc_extra") << c.name << " " << k;
    }
}

// Each function's request, built field by field from plain values, is its format filled (the
// commas going as the separator); its answer table expects the function's own list.
TEST(TextTableProtocol, RequestsAndTablesFollowTheFunctionTable)
{
    char text[512];
    // The format is taken from the same function table the answers use; its commas are turned into
    // separators after filling, as the builders are expected to do. An unknown function would give
    // a null pointer here.
    auto format = [&](unsigned short function) { return FindInfoAnswerFunction(function)->requestFormat; };
    // The arguments stand in the order of the builder's own parameters; a builder that swapped two
    // columns would differ from the filled format.
    std::snprintf(text, sizeof text, format(20012), 10000, 3, '0', 2, "a1", 7);
    EXPECT_EQ(BuildRankRequest(10000, 3, '0', 2, "a1", 7), CommasToSeparators(text));
    std::snprintf(text, sizeof text, format(20037), 10000, 3, 4, 5, "a1", 7);
    EXPECT_EQ(BuildRankServiceRequest(10000, 3, 4, 5, "a1", 7), CommasToSeparators(text));
    std::snprintf(text, sizeof text, format(20056), "u9");
    EXPECT_EQ(BuildUserGradeRequest("u9"), CommasToSeparators(text));
    std::snprintf(text, sizeof text, format(20030), 10000, "u9", '1', "100", '2', "r1", "r2", '1', '3', 1);
    EXPECT_EQ(BuildGradeApplyRequest(10000, "u9", '1', "100", '2', "r1", "r2", '1', '3', 1), CommasToSeparators(text));
    std::snprintf(text, sizeof text, format(20111), 10000, "u9", 2.5f);
    EXPECT_EQ(BuildApplicableGradeRequest(10000, "u9", 2.5f), CommasToSeparators(text));
    std::snprintf(text, sizeof text, format(20054), 10000, "u9", 77);
    EXPECT_EQ(BuildServiceColumnRequest(10000, "u9", 77), CommasToSeparators(text));
    std::snprintf(text, sizeof text, format(20098), 10000, "u9", 5, "advice", "123", "a@b", 1);
    EXPECT_EQ(BuildFeedbackRequest(10000, "u9", 5, "advice", "123", "a@b", 1), CommasToSeparators(text));
    std::snprintf(text, sizeof text, format(20100), 10000, "u9", 5, "123", "a@b", "note", 1);
    EXPECT_EQ(BuildReservationRequest(10000, "u9", 5, "123", "a@b", "note", 1), CommasToSeparators(text));
    std::snprintf(text, sizeof text, format(20105), 4);
    EXPECT_EQ(BuildReservationListRequest(4), CommasToSeparators(text));

    // The order must follow the rows of InfoAnswerFunctions, because both are compared by the same
    // index below. A function added there needs its table added here at the same place.
    const std::vector<std::unique_ptr<CInfoTextTable>> tables = [] {
        std::vector<std::unique_ptr<CInfoTextTable>> made;
        made.push_back(std::make_unique<CGradeRankTable>());
        made.push_back(std::make_unique<CRankServiceTable>());
        made.push_back(std::make_unique<CUserGradeInfoTable>());
        made.push_back(std::make_unique<CGradeApplyAnswer>());
        made.push_back(std::make_unique<CApplicableGradeTable>());
        made.push_back(std::make_unique<CServiceColumnTable>());
        made.push_back(std::make_unique<CFeedbackAnswer>());
        made.push_back(std::make_unique<CReservationAnswer>());
        made.push_back(std::make_unique<CReservationListTable>());
        return made;
    }();
    // Fatal on a mismatch, as the loop indexes tables up to the count of the function table.
    ASSERT_EQ(tables.size(), kInfoAnswerFunctionCount);
    for (size_t i = 0; i < kInfoAnswerFunctionCount; ++i) {
        const InfoAnswerFunction& row = InfoAnswerFunctions[i];
        EXPECT_EQ(tables[i]->GetFunctionNo(), row.function) << i;
        // The row keeps its names as a pointer and a count; copied into a vector they can be
        // compared with the table's list, order included.
        const std::vector<std::string> listed(row.fields.names, row.fields.names + row.fields.count);
        EXPECT_EQ(tables[i]->GetExpectedNames(), listed) << row.function;
    }
    // A number without a row gives null, so callers have to check before they use the format or
    // the fields.
    EXPECT_EQ(FindInfoAnswerFunction(20003), nullptr);
}

}  // namespace
