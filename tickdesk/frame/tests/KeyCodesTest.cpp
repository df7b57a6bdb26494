// The keyboard-code table, the page type of a keyboard choice, link keywords and the small
// command decoders.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include "chartlib/objects/ChartOpenRequest.h"
#include "formula/engine/DragStockInfo.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/LastDragRecord.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

// Checks the decoders that turn a typed code, a link word, a menu command or a dragged item into a
// page or request. Records start out filled with 0xA5 bytes, so a field that was not written can
// be told from one written as zero. The page resolver also reads the process-wide last drag
// record, which the tests therefore reset before relying on it. Fixed tables pin down the known
// answers, and a random run then checks that odd text never leads outside them.
ChartOpenRequest Marked()
{
    ChartOpenRequest request;
    std::memset(&request, 0xA5, sizeof request);
    return request;
}

}  // namespace

TEST(KeyCodes, TheTableMapsItsCodesAndLeavesTheRecordForOthers)
{
    struct Case {
        int code;
        int openType;
        uint32_t subType;
        MarketType market;
    };
    // In the four-digit codes the last two digits go to the top byte of the flags: 8105 gives 0x05
    // and 8699 gives 0x63, which is 99. A code ending in 00, such as 8900, leaves that byte zero.
    const Case mapped[] = {
        {1, 130, 0x8100, 0x1101},        {9, 130, 0x8100, 0x1206},        {31, 272, 0x140, 0x110E},
        {67, 272, 0x140, 0x1104},        {71, 80, 28514, 28513},          {76, 80, 28519, 28513},
        {87, 272, 0x14A, 0x1208},        {90, 272, 0x14A, 0x120B},        {8000, 272, 0x14A, 0x1141},
        {8105, 272, 0x0500014A, 0x1101}, {8699, 272, 0x6300014A, 0x1203}, {8900, 272, 0x14A, 0x1206},
        {9099, 272, 0x6300014A, 0x120B},
    };
    for (const Case& c : mapped) {
        ChartOpenRequest request = Marked();
        ASSERT_EQ(CZqChildFrame::MapKeyToCommand(c.code, &request), 1) << c.code;
        EXPECT_EQ(request.openType, c.openType) << c.code;
        EXPECT_EQ(request.flags, c.subType) << c.code;
        EXPECT_EQ(request.key.type, c.market) << c.code;
        EXPECT_EQ(static_cast<uint8_t>(request.key.code[0]), 0xA5) << "only three fields are written";
    }
    // Several of these sit right beside the mapped ranges: 7999 is below 8000, 8700 is after 8699,
    // 8899 is before 8900 and 9100 is after 9099.
    for (int code : {0, -5, 10, 30, 32, 59, 77, 79, 88, 91, 7999, 8700, 8799, 8800, 8899, 9100, 100000}) {
        ChartOpenRequest request = Marked();
        const ChartOpenRequest before = request;
        EXPECT_EQ(CZqChildFrame::MapKeyToCommand(code, &request), 0) << code;
        EXPECT_EQ(std::memcmp(&request, &before, sizeof request), 0) << code << ": the record is unchanged";
    }
}

TEST(KeyCodes, AKeyboardChoiceResolvesToThePageThatShowsIt)
{
    DragStockInfo& last = GetLastDragRecord();
    last.Reset();
    // The second argument decides here, since the text is no known code.
    EXPECT_EQ(CZqChildFrame::ResolveKeyCodePage("anything", 0x1005), 26201);
    EXPECT_EQ(CZqChildFrame::ResolveKeyCodePage("", 0), -1);
    EXPECT_EQ(CZqChildFrame::ResolveKeyCodePage(nullptr, 0), -1);
    // With empty text and a zero second argument, the type in the last drag record decides: 0x1403
    // leads to a page and 0x1501 does not.
    last.key.type = 0x1403;
    EXPECT_EQ(CZqChildFrame::ResolveKeyCodePage("", 0), 26201) << "the last record holds a block key";
    last.key.type = 0x1501;
    EXPECT_EQ(CZqChildFrame::ResolveKeyCodePage("", 0), -1);
    last.Reset();
    // The text is matched as typed and not only by its number: "1" gives 26201 but "01" gives
    // 26023. A letter after a digit, as in "1A", gives no page.
    const std::pair<const char*, int> cases[] = {
        {"0", 30331},  {"1", 26201},  {"9", 26201},   {"01", 26023},   {"02", 26023}, {"05", -5},
        {"06", 26236}, {"09", 30007}, {"10", 28491},  {"31", -1},      {"61", 26201}, {"70", 26201},
        {"71", 28691}, {"76", 28691}, {"81", 30066},  {"8105", 30066}, {"9099", 30066}, {"88", -1},
        {"8800", -1},  {"123", -1},   {"600000", -1}, {"A", -1},       {"1A", -1},
    };
    for (const auto& [text, page] : cases)
        EXPECT_EQ(CZqChildFrame::ResolveKeyCodePage(text, 0), page) << text;
}

TEST(KeyCodes, LinkKeywordsCommandsAndDraggedItems)
{
    // The whole word has to match: "url" gives 1 while "urlx" gives 0.
    const std::pair<const char*, int> links[] = {{"url", 1},       {"URLIE", 2}, {"txt", 3}, {"XiaDan", 4},
                                                 {"urlnotBar", 5}, {"urlx", 0},  {"", 0}};
    for (const auto& [word, mode] : links)
        EXPECT_EQ(GetLinkOpenMode(word), mode) << word;
    EXPECT_EQ(GetLinkOpenMode(nullptr), 0);
    // The pairs test range edges, such as 30078 giving 137 while 30079 gives nothing.
    const std::pair<int, int> reports[] = {{30073, -1}, {30074, 137}, {30078, 137}, {30079, -1}, {30080, 134},
                                           {30082, 144}, {30106, 144}, {30107, 135}, {30123, 136}, {30126, 136},
                                           {30127, -1}};
    for (const auto& [command, kind] : reports)
        EXPECT_EQ(ReportKindOfCommand(command), kind) << command;
    // The second field matters within type 272, where 'J' and 'K' lead to different pages. With
    // type 5 the same 'J' leads nowhere.
    const DraggedItem list{130, 0};
    const DraggedItem analysis{272, 'J'};
    const DraggedItem report{272, 'K'};
    const DraggedItem other{5, 'J'};
    EXPECT_EQ(DragItemCommand(&list), 26201);
    EXPECT_EQ(DragItemCommand(&analysis), 30066);
    EXPECT_EQ(DragItemCommand(&report), 26201);
    EXPECT_EQ(DragItemCommand(&other), -1);
    EXPECT_EQ(DragItemCommand(nullptr), -1);
}

// Typed and dragged texts come from users and files: any text gives an answer of the known
// set, and the record the resolver reads is never changed.
TEST(KeyCodes, RandomTextsResolveToKnownAnswers)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(58);
    const int known[] = {-1, -5, 26201, 30331, 26023, 26236, 30007, 28491, 28691, 30066};
    DragStockInfo& last = GetLastDragRecord();
    last.Reset();
    for (int i = 0; i < 5000; ++i) {
        // Lengths run from 0 to 6. Every third text is digits only, and the others use bytes 1 to
        // 255, so no zero byte cuts a text short.
        std::string text(random() % 7, ' ');
        for (char& c : text)
            c = static_cast<char>(i % 3 == 0 ? '0' + random() % 10 : 1 + random() % 255);
        const int page = CZqChildFrame::ResolveKeyCodePage(text.c_str(), static_cast<int>(random() % 0x1010));
        EXPECT_NE(std::find(std::begin(known), std::end(known), page), std::end(known)) << text;
        const int mode = GetLinkOpenMode(text.c_str());
        EXPECT_TRUE(mode >= 0 && mode <= 5);
    }
    EXPECT_FALSE(last.HasText());
}
