// The column dictionary: its build, lookups, descriptors and ColProperty.cfg.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "GridTestFolder.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProfileWriteAside.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/ColumnPropertyFile.h"

namespace {

using ColumnDictionaryTest = GridTestFolder;

// Exercises the column records through their whole life: built from defaults and saved lines,
// looked up by id, shared with descriptors, changed, and written back on shutdown. The tests set
// up the file before BuildColumnDictionary, which reads it, and look at the result after
// WriteColumnLine or DestroyColumnDictionary, which write it. Many checks compare pointers,
// because descriptors refer to the records' own words and rely on their staying in place.
std::string Name(int id)
{
    return std::string(GetColumnName(id));
}

// Walks the map's own traversal, which follows its buckets and not the order of entry that Order()
// gives. GetNextAssoc moves the position on and leaves NULL after the last entry.
std::vector<uint16_t> EnumerationOrder(const ColumnGroup* group)
{
    std::vector<uint16_t> ids;
    POSITION position = group->GetStartPosition();
    while (position != NULL) {
        uint16_t id = 0;
        ColumnProperty* record = nullptr;
        group->GetNextAssoc(position, id, record);
        ids.push_back(id);
    }
    return ids;
}

TEST_F(ColumnDictionaryTest, BuildsTheTwelveGroupsOnceWithTheirHeadings)
{
    BuildColumnDictionary();
    EXPECT_EQ(Name(10049), "现价");
    // 10100 lies in a gap between the id ranges, so it has no record and gets the fallback name.
    EXPECT_EQ(Name(10100), "无");
    EXPECT_EQ(Name(11080), "11080");  // entered without the string table
    EXPECT_EQ(Name(10128), "买入箭头&-1");
    EXPECT_EQ(Name(11779), " ");
    EXPECT_EQ(Name(11324), "11324");

    struct GroupRow {
        const char* name;
        uint8_t kind;
        uint8_t flags;
        int records;
    };
    // The count and the length of the order list must agree for each group. The custom group's 200
    // records are the ids 11324 to 11523; the internal group starts empty because its records are
    // made when asked for.
    const GroupRow groups[] = {
        {"股票行情字段", 1, 1, 37}, {"明细表", 1, 1, 47},   {"股票扩展行情", 1, 1, 91}, {"股本数据", 1, 1, 9},
        {"QDE决策系统", 1, 1, 12},  {"level2", 1, 1, 30},   {"财务数据", 1, 1, 28},     {"期货行情", 1, 1, 32},
        {"资讯/EMAIL字段", 4, 1, 23}, {"联动分析", 1, 1, 49}, {"自定义", 3, 1, 200},    {"内部使用", 2, 3, 0},
    };
    EXPECT_EQ(GetColumnGroupCount(), 12);
    for (const GroupRow& row : groups) {
        SCOPED_TRACE(row.name);
        ColumnGroup* group = FindColumnGroup(row.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Kind(), row.kind);
        EXPECT_EQ(group->Flags(), row.flags);
        EXPECT_EQ(group->GetCount(), row.records);
        EXPECT_EQ(static_cast<int>(group->Order().size()), row.records);
    }

    // The decision-system group is listed, yet no id range reaches it.
    const std::vector<uint16_t>& qde = FindColumnGroup("QDE决策系统")->Order();
    // The order list is not sorted by rising id: it begins at 11768 and ends at 11757.
    EXPECT_EQ(qde.front(), 11768);
    EXPECT_EQ(qde.back(), 11757);
    EXPECT_EQ(GetColProperty(11757), nullptr);
    EXPECT_EQ(Name(11757), "无");

    // The record's address is taken before the second build. Finding the same address afterwards
    // shows that the second call kept the records and did not replace them with equal ones.
    const ColumnProperty* first = GetColProperty(10049);
    BuildColumnDictionary();
    EXPECT_EQ(GetColumnGroupCount(), 12);
    EXPECT_EQ(FindColumnGroup("股票行情字段")->GetCount(), 37);
    EXPECT_EQ(FindColumnGroup("股票行情字段")->Order().size(), 37u);
    EXPECT_EQ(GetColProperty(10049), first);
}

TEST_F(ColumnDictionaryTest, InternalRecordsAreMadeOnDemand)
{
    BuildColumnDictionary();
    ColumnGroup* internal = FindColumnGroup("内部使用");
    // This has to be checked before the first GetColProperty call, since that lookup itself adds a
    // record.
    EXPECT_EQ(internal->GetCount(), 0);
    ColumnProperty* record = GetColProperty(11600);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Name(11600), "11600");
    EXPECT_EQ(record->width, 12);
    EXPECT_EQ(record->dataMask, 0x75);
    EXPECT_EQ(record->dataFormat, 0x26);
    EXPECT_EQ(record->styleWord, -1);
    // A second lookup finds the record made by the first, so the count below stays at 1.
    EXPECT_EQ(GetColProperty(11600), record);
    EXPECT_EQ(internal->GetCount(), 1);
    EXPECT_TRUE(IsColumnDefined(11600));
    EXPECT_FALSE(IsColumnDefined(11601));  // only an asked-for id gets a record
}

// Both ends of a range belong to it, and the cases probe the ids on either side of each edge. One
// group can own two ranges: 10101 to 10150 and 10203 to 10502 have the same name, with another
// group between them. The last case, 65536 + 10049, shows that only the low 16 bits of an id
// count.
TEST_F(ColumnDictionaryTest, IdRangesNameTheirGroupsInOrder)
{
    const struct {
        int id;
        const char* group;
    } cases[] = {
        {9999, ""},           {10000, "股票行情字段"}, {10099, "股票行情字段"}, {10100, ""},
        {10101, "股票扩展行情"}, {10150, "股票扩展行情"}, {10151, ""},          {10152, "期货行情"},
        {10201, "期货行情"},   {10202, ""},             {10203, "股票扩展行情"}, {10502, "股票扩展行情"},
        {10503, ""},           {11000, "明细表"},       {11150, "明细表"},       {11151, "股本数据"},
        {11170, "股本数据"},   {11171, ""},             {11172, "财务数据"},     {11221, "财务数据"},
        {11222, ""},           {11223, "联动分析"},     {11322, "联动分析"},     {11323, ""},
        {11324, "自定义"},     {11523, "自定义"},       {11524, ""},             {11525, "内部使用"},
        {11724, "内部使用"},   {11725, ""},             {11726, "资讯/EMAIL字段"}, {11755, "资讯/EMAIL字段"},
        {11756, ""},           {11757, ""},             {11768, ""},             {11778, "level2"},
        {11827, "level2"},     {11828, ""},             {11829, "单笔撤单字段"}, {11840, "累计撤单字段"},
        {11851, "买卖队列字段"}, {11861, ""},           {65536 + 10049, "股票行情字段"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(std::string(GroupNameOfColumnId(c.id)), c.group);
    }
    // A range whose group is never built gives no record.
    BuildColumnDictionary();
    EXPECT_EQ(GetColProperty(11830), nullptr);
}

// The words are read before any ColumnDescriptor exists for these ids. That matters because making
// a descriptor fills in style and heading words that are still -1, so 10049 shows -1 here but
// 132213 and 21 once a descriptor was made.
TEST_F(ColumnDictionaryTest, BuiltInRecordsCarryTheirDifferingWords)
{
    BuildColumnDictionary();
    const struct {
        int id;
        int32_t mask, format, style, heading, colour;
        int width;
    } cases[] = {
        {10049, 0x75, 0x26, -1, -1, -1, 8},    {10047, 0x75, 0x27, -1, -1, -1, 8},
        {10140, 0x75, 0x27, -1, -1, -1, 8},    {11788, 0x75, 0x27, -1, -1, -1, 8},
        {11789, 0x75, 0x26, -1, -1, -1, 8},    {10077, 0x75, 0x26, -1, -1, 2, 8},
        {11085, 0x75, 0x26, -1, -1, -1, 9},    {11067, 0x75, 0x26, -1, 2, -1, 9},
        {11069, 0x75, 0x26, -1, 2, -1, 11},    {11068, 0x75, 0x27, -1, 0, -1, 25},
        {11070, 0x75, 0x27, -1, 2, -1, 25},    {11081, 0x26, 0x26, -1, -1, -1, 8},
        {11080, 0x75, 0x24, -1, -1, -1, 8},    {11500, 0x75, 0x26, 0x175, 0x26, -1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const ColumnProperty* record = GetColProperty(c.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->dataMask, c.mask);
        EXPECT_EQ(record->dataFormat, c.format);
        EXPECT_EQ(record->styleWord, c.style);
        EXPECT_EQ(record->headingFormat, c.heading);
        EXPECT_EQ(record->colourId, c.colour);
        EXPECT_EQ(record->width, c.width);
        // The saved width starts equal to the width; the two part only when a width is changed and
        // not yet written.
        EXPECT_EQ(record->savedWidth, c.width);
    }
}

TEST_F(ColumnDictionaryTest, SpanningCaptionsCoverTheColumnsToTheLeft)
{
    BuildColumnDictionary();
    const ColumnProperty* wide = GetColProperty(10227);
    EXPECT_EQ(std::string(wide->spanningCaption), "锐盈分类持仓及变动分析");
    // The covered columns run from the nearest to the farthest: 10226 down to 10216 makes 11. The
    // carrier, 10227, is not in its own list.
    ASSERT_EQ(wide->spanned.size(), 11u);
    EXPECT_EQ(wide->spanned.front(), GetColProperty(10226));
    EXPECT_EQ(wide->spanned.back(), GetColProperty(10216));
    EXPECT_EQ(GetColProperty(10129)->spanned, std::vector<ColumnProperty*>{GetColProperty(10128)});
    EXPECT_TRUE(GetColProperty(10128)->spanningCaption.IsEmpty());

    int carriers = 0;
    // The loop crosses gaps and another group's range, so ids without a record have to be skipped
    // before the caption is read.
    for (int id = 10101; id <= 10502; ++id)
        if (const ColumnProperty* record = GetColProperty(id); record != nullptr && !record->spanningCaption.IsEmpty())
            ++carriers;
    EXPECT_EQ(carriers, 19);

    // A carrier without a record changes nothing; the list ends at 0.
    SetSpanningCaption("x", 10100, {10128});
    // The 0 ends the list, so 10051 is taken and 10052 after it is not.
    SetSpanningCaption("y", 10050, {10051, 0, 10052});
    EXPECT_EQ(GetColProperty(10050)->spanned, std::vector<ColumnProperty*>{GetColProperty(10051)});
}

TEST_F(ColumnDictionaryTest, EnumerationVisitsBucketsByIdOverSixteenNewestFirst)
{
    // The group is filled by hand, without the built-in records, so that the order of entry is
    // known. With three buckets, an id's bucket is id / 16 modulo 3.
    auto* group = new ColumnGroup(3, kColumnGroupOrdinary, 0);
    RegisterColumnGroup("股票行情字段", group);
    // Within a bucket the later entry comes first: 10001 was added after 10000 and is visited
    // before it, and likewise 10017 before 10016.
    for (uint16_t id : {10000, 10016, 10001, 10032, 10017})
        group->SetColumnDirect(id, new ColumnProperty(id, -1, -1, -1, -1, -1, 8));
    // Buckets: 10000/16 = 625 -> 1, 10016/16 = 626 -> 2, 10032/16 = 627 -> 0.
    EXPECT_EQ(EnumerationOrder(group), (std::vector<uint16_t>{10032, 10001, 10000, 10017, 10016}));
}

// A descriptor for a known column points into the dictionary record and owns no words, so all
// descriptors of that id see one shared style. Only an id without a record gets words of its own.
TEST_F(ColumnDictionaryTest, DescriptorsShareTheRecordsWords)
{
    BuildColumnDictionary();
    ColumnDescriptor change(10057);
    ColumnProperty* record = GetColProperty(10057);
    EXPECT_EQ(record->styleWord, 0x20C75);
    EXPECT_EQ(record->headingFormat, 21);
    // The pointers lead to the record's style word and heading format, not to its data mask and
    // data format; those are reached through GetDataMaskPtr and GetDataFormatPtr.
    EXPECT_EQ(change.mask, &record->styleWord);
    EXPECT_EQ(change.format, &record->headingFormat);
    EXPECT_EQ(change.OwnWordFlags(), 0);
    EXPECT_EQ(std::string(change.text), "涨幅%");
    EXPECT_EQ(change.itemData, &change);
    ColumnDescriptor second(10057);
    EXPECT_EQ(second.mask, change.mask);

    // This descriptor is made for its side effect: its construction puts the default style into
    // the record that the next line reads.
    ColumnDescriptor name(10047);
    EXPECT_EQ(GetColProperty(10047)->styleWord, 0x10175);

    const struct {
        int id;
        int32_t style;
    } styles[] = {
        {10048, 0x20475}, {10050, 0x20675}, {11068, 0x2000175}, {10130, 0x10020075},
        {10216, 0x18020075}, {11020, 0x10175}, {10228, 0x10020075}, {10250, 0x20175},
    };
    for (const auto& s : styles) {
        SCOPED_TRACE(s.id);
        EXPECT_EQ(DefaultColumnStyle(static_cast<uint16_t>(s.id)), s.style);
    }

    // Without a record the descriptor owns its words and leaves the dictionary alone.
    ColumnDescriptor none(10100);
    EXPECT_EQ(none.OwnWordFlags(), kDescriptorOwnStyle | kDescriptorOwnHeadingFormat);
    EXPECT_EQ(none.StyleWord(), 0x20175);
    EXPECT_EQ(*none.format, 21);
    EXPECT_EQ(GetColProperty(10100), nullptr);
    EXPECT_EQ(std::string(none.GetHeadingText()), "无");
    // Even without a record these pointers can be read; they lead to the defaults 0x75 and 0x26.
    EXPECT_EQ(*none.GetDataMaskPtr(), 0x75);
    EXPECT_EQ(*none.GetDataFormatPtr(), 0x26);
    EXPECT_EQ(GetColumnWidthById(&none), 7);
    // There is no record to hold a width, so nothing is stored and null comes back.
    EXPECT_EQ(SetColumnWidthById(&none, 20), nullptr);
}

TEST_F(ColumnDictionaryTest, WidthsChangeInTheRecordAndAreSavedWhenWritten)
{
    BuildColumnDictionary();
    ColumnDescriptor price(10049);
    ColumnProperty* record = SetColumnWidthById(&price, 15);
    ASSERT_EQ(record, GetColProperty(10049));
    EXPECT_EQ(record->width, 15);
    // Setting a width changes only the record in memory. The saved width follows when
    // WriteColumnLine has written the line.
    EXPECT_EQ(record->savedWidth, 8);
    EXPECT_EQ(GetColumnWidthById(&price), 15);
    WriteColumnLine(10049, record);
    EXPECT_EQ(record->savedWidth, 15);
    // The fields are heading, data mask, data format, style, heading format, colour and width.
    // Numbers are written in decimal: 117 is 0x75, 38 is 0x26 and 132213 is 0x20475.
    EXPECT_EQ(ReadValue(ColumnFile(), "股票行情字段", "10049"), "现价;117;38;132213;21;-1;15");

    // A write that fails on the way (here its last step, the move) leaves the file as it was.
    const std::string saved = MarketTempFolder::ReadBytes(ColumnFile());
    // The hook is shared state, so it is cleared right after the write; left in place it would
    // make later writes fail as well.
    ProfileWriteAside::SetFailureHook([](int step) { return step >= 2; });
    SetColumnWidthById(&price, 17);
    WriteColumnLine(10049, record);
    ProfileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ(MarketTempFolder::ReadBytes(ColumnFile()), saved);

    SetColumnWidthById(&price, 300);  // more than 8 bits hold
    // The width is capped at 255; plain truncation to 8 bits would turn 300 into 44.
    EXPECT_EQ(record->width, 255);
}

TEST_F(ColumnDictionaryTest, SavedLinesReplaceTheBuiltInWords)
{
    // The file has to exist before the build, which takes its saved lines from it. The lines cover
    // a complete entry, one that is too short, one with unreadable numbers and a surplus field,
    // and widths outside a signed byte.
    MarketTempFolder::WriteBytes(ColumnFile(),
                                 "[股票行情字段]\r\n"
                                 "10049=最新;117;38;-1;-1;-1;10\r\n"
                                 "10048=开;1;2;3;4;5\r\n"
                                 "10050=涨;abc;;7;8;9;10;extra\r\n"
                                 "[内部使用]\r\n"
                                 "11600=内部;117;39;-1;-1;-1;20\r\n"
                                 "[自定义]\r\n"
                                 "11324=自定义一;117;38;373;38;-1;-56\r\n"
                                 "11325=宽;117;38;373;38;-1;300\r\n");
    BuildColumnDictionary();
    const ColumnProperty* latest = GetColProperty(10049);
    EXPECT_EQ(std::string(latest->headingText), "最新");
    EXPECT_EQ(latest->width, 10);
    EXPECT_EQ(latest->savedWidth, 10);

    const ColumnProperty* open = GetColProperty(10048);  // six fields: ignored
    EXPECT_EQ(std::string(open->headingText), "开盘");
    EXPECT_EQ(open->dataMask, 0x75);

    // The line has eight fields. The first seven are used, with "abc" and the empty field both
    // read as 0, and "extra" is dropped.
    const ColumnProperty* change = GetColProperty(10050);
    EXPECT_EQ(std::string(change->headingText), "涨");
    EXPECT_EQ(change->dataMask, 0);  // no number reads as 0
    EXPECT_EQ(change->dataFormat, 0);
    EXPECT_EQ(change->styleWord, 7);
    EXPECT_EQ(change->width, 10);

    const ColumnProperty* internal = GetColProperty(11600);
    // For an internal column the saved words are taken, but the saved heading is not: the name
    // remains the id.
    EXPECT_EQ(std::string(internal->headingText), "11600");
    EXPECT_EQ(internal->dataFormat, 39);
    EXPECT_EQ(internal->width, 20);

    EXPECT_EQ(std::string(GetColProperty(11324)->headingText), "自定义一");
    // A width is stored as a signed byte, so -56 reads as 256 - 56 = 200. The 300 on the other
    // line is capped at 255.
    EXPECT_EQ(GetColProperty(11324)->width, 200);
    EXPECT_EQ(GetColProperty(11325)->width, 255);
}

TEST_F(ColumnDictionaryTest, ShutDownWritesEveryRecordOnceAndKeepsForeignLines)
{
    // The old file holds an unrelated section, a key without a record, two lines for 10048 and a
    // second section of the same name. Both 10048 lines have fewer than seven fields, so the
    // built-in heading survives and is what gets written back.
    MarketTempFolder::WriteBytes(ColumnFile(),
                                 "[其他]\r\n"
                                 "a=1\r\n"
                                 "[股票行情字段]\r\n"
                                 "10048=旧;1;1;1;1;1\r\n"
                                 "99999=keep\r\n"
                                 "10048=旧二;1;1;1;1\r\n"
                                 "\r\n"
                                 "[股票行情字段]\r\n"
                                 "10049=shadowed;1;1;1;1;1;1\r\n");
    BuildColumnDictionary();
    { ColumnDescriptor open(10048); }
    // The short-lived descriptor above and this one fill in the default style and heading words of
    // their records. That is why 10048 and 10049 are written with 132213 and 21, while 10052,
    // which had no descriptor, keeps its -1 words.
    ColumnDescriptor price(10049);
    SetColumnWidthById(&price, 200);
    // A semicolon separates fields and a line break ends an entry, so either one inside a heading
    // would damage the file if it were written as it is.
    GetColProperty(10050)->headingText = "a;b";
    GetColProperty(10051)->headingText = "x\r\ny";
    DestroyColumnDictionary();

    const std::string file = ColumnFile();
    EXPECT_EQ(ReadValue(file, "股票行情字段", "10048"), "开盘;117;38;132213;21;-1;8");
    // 200 does not fit a signed byte and is written as 200 - 256 = -56; the next build reads it
    // back as 200.
    EXPECT_EQ(ReadValue(file, "股票行情字段", "10049"), "现价;117;38;132213;21;-1;-56");
    EXPECT_EQ(ReadValue(file, "股票行情字段", "10052"), "现手;117;38;-1;-1;-1;8");
    EXPECT_EQ(ReadValue(file, "股票行情字段", "99999"), "keep");
    EXPECT_EQ(ReadValue(file, "其他", "a"), "1");
    EXPECT_EQ(ReadValue(file, "自定义", "11523"), "11523;117;38;373;38;-1;8");
    EXPECT_EQ(ReadValue(file, "明细表", "11080"), "11080;117;36;-1;-1;-1;8");

    const std::string bytes = MarketTempFolder::ReadBytes(file);
    size_t count = 0;
    // The leading line feed makes the search match whole keys at the start of a line only. The two
    // old lines must have become one.
    for (size_t at = bytes.find("\n10048="); at != std::string::npos; at = bytes.find("\n10048=", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(bytes.find("shadowed"), std::string::npos);
    // The profile file may or may not exist in the test folder, so its existence, 0 or 1, is added
    // to the expected count.
    EXPECT_EQ(folder.Files().size(), 1u + MarketTempFolder::Exists(ProfilePath()));  // no temporary file left

    // The next start reads what was written.
    BuildColumnDictionary();
    EXPECT_EQ(GetColProperty(10049)->width, 200);
    const ColumnProperty* change = GetColProperty(10050);
    // The semicolon was replaced by its full-width form, so the heading still reads back as one
    // field with the others in their places.
    EXPECT_EQ(std::string(change->headingText), "a；b");
    EXPECT_EQ(change->dataMask, 0x75);
    EXPECT_EQ(change->dataFormat, 0x26);
    EXPECT_EQ(change->width, 8);
    // The carriage return and the line feed each became a space, hence two of them.
    EXPECT_EQ(std::string(GetColProperty(10051)->headingText), "x  y");
    EXPECT_EQ(std::string(GetColProperty(10048)->headingText), "开盘");
}

// Stops the rewrite at each of four steps in turn and expects the old file byte for byte each
// time. A reader therefore finds either the complete old file or the complete new one.
TEST_F(ColumnDictionaryTest, AFailedRewriteLeavesTheOldFileWhole)
{
    const std::string old = "[股票行情字段]\r\n10049=最新;117;38;-1;-1;-1;10\r\n";
    MarketTempFolder::WriteBytes(ColumnFile(), old);
    for (int failAt = 0; failAt < 4; ++failAt) {
        SCOPED_TRACE(failAt);
        // Shutting down empties the dictionary, so each round builds it again from the unchanged
        // file before making its change.
        BuildColumnDictionary();
        GetColProperty(10049)->headingText = "改";
        FileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        DestroyColumnDictionary();
        // Cleared before the next round, so that only the shutdown write is stopped.
        FileWriteAside::SetFailureHook(nullptr);
        EXPECT_EQ(MarketTempFolder::ReadBytes(ColumnFile()), old);
    }
    // Unstopped, the same change is written: the steps above stopped a real rewrite.
    BuildColumnDictionary();
    GetColProperty(10049)->headingText = "改";
    DestroyColumnDictionary();
    EXPECT_NE(MarketTempFolder::ReadBytes(ColumnFile()), old);
}

// Descriptors hold pointers into records, so a record that leaves its group must not be freed
// while a descriptor may still use it. Removal only takes it out of the lookup.
TEST_F(ColumnDictionaryTest, RemovedAndReplacedRecordsStayAliveForOpenDescriptors)
{
    BuildColumnDictionary();
    ColumnDescriptor custom(11400);
    ColumnProperty* removed = GetColProperty(11400);
    RemoveColumn(11400);
    EXPECT_EQ(GetColProperty(11400), nullptr);
    EXPECT_EQ(custom.GetRecord(), removed);
    EXPECT_EQ(custom.StyleWord(), 0x175);  // the record behind the descriptor is still there
    EXPECT_EQ(std::string(custom.GetHeadingText()), "11400");
    EXPECT_EQ(FindColumnGroup("自定义")->GetCount(), 199);
    // Removal takes the id out of the map but not out of the order list, so code that walks
    // Order() must expect ids whose lookup gives null.
    EXPECT_EQ(FindColumnGroup("自定义")->Order().size(), 200u);

    // An id that is present already: its record leaves, the new one is freed, nothing entered.
    ColumnDescriptor change(10050);
    ColumnProperty* old = GetColProperty(10050);
    ColumnGroup* group = FindColumnGroup("股票行情字段");
    // The group takes over the new record in this call, so the test must not use or delete it
    // afterwards.
    group->SetColumnDirect(10050, new ColumnProperty(10050, -1, -1, -1, -1, -1, 8));
    EXPECT_EQ(group->Lookup(10050), nullptr);
    // The open descriptor still refers to the record that was displaced, and its style word below
    // can still be read.
    EXPECT_EQ(change.GetRecord(), old);
    EXPECT_EQ(change.StyleWord(), 0x20675);

    // Nothing happens outside the groups kept in the file.
    RemoveColumn(10100);
    // This id is in a group's order list but in no id range, so no group is found for it. The call
    // only has to return without harm; nothing is compared afterwards.
    RemoveColumn(11757);
}

}  // namespace
