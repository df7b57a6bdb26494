// The built-in contents of the column dictionary: twelve groups in order, their records and
// the captions that span several columns.
#include <cstddef>
#include <cstdint>
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "tickdesk/grid/ColumnProperty.h"

namespace {
// A new id here has to lie in 10000 to 10099, the range that leads to this group's name; outside
// it GetColProperty would not find the record.
constexpr uint16_t kQuoteFieldIds[] = {
    10047, 10058, 10048, 10049, 10050, 10051, 10052, 10053, 10054, 10055, 10056, 10057, 10059, 10060, 10061,
    10062, 10063, 10064, 10065, 10066, 10067, 10068, 10069, 10070, 10071, 10072, 10073, 10074, 10075, 10076,
    10077, 10078, 10079, 10080, 10081, 10082, 10083,
};
// Most of these take the default words; 11066 to 11070 and 11080 to 11087 get their own in
// WordsOf.
constexpr uint16_t kDetailIds[] = {
    11000, 11001, 11002, 11003, 11004, 11005, 11006, 11007, 11008, 11020, 11021, 11022, 11023, 11024, 11025,
    11026, 11027, 11028, 11040, 11041, 11042, 11043, 11044, 11045, 11046, 11047, 11048, 11049, 11050, 11082,
    11083, 11084, 11085, 11086, 11087, 11066, 11067, 11069, 11068, 11070, 11081, 11080, 11090, 11091, 11092,
    11093, 11094,
};
// Two id ranges lead to this one group, 10101 to 10150 and 10203 to 10502, which is why 10250 can
// stand among the 101xx ids.
constexpr uint16_t kExtendedQuoteIds[] = {
    10102, 10103, 10104, 10105, 10106, 10107, 10108, 10109, 10110, 10111, 10112, 10113, 10114, 10115, 10116,
    10117, 10118, 10119, 10120, 10121, 10122, 10123, 10124, 10125, 10250, 10126, 10127, 10128, 10129, 10130,
    10131, 10132, 10133, 10134, 10135, 10136, 10137, 10138, 10139, 10140, 10141, 10142, 10143, 10144, 10145,
    10146, 10238, 10239, 10240, 10241, 10242, 10243, 10244, 10245, 10246, 10247, 10248, 10249, 10204, 10205,
    10206, 10207, 10208, 10209, 10210, 10211, 10212, 10213, 10214, 10215, 10216, 10217, 10218, 10219, 10220,
    10221, 10222, 10223, 10224, 10225, 10226, 10227, 10228, 10229, 10230, 10231, 10232, 10233, 10234, 10235,
    10236,
};
constexpr uint16_t kShareCapitalIds[] = {
    11151, 11152, 11153, 11154, 11155, 11156, 11157, 11158, 11159,
};
constexpr uint16_t kDecisionSystemIds[] = {
    11768, 11767, 11766, 11765, 11764, 11763, 11762, 11761, 11760, 11759, 11758, 11757,
};
constexpr uint16_t kLevel2Ids[] = {
    11779, 11780, 11781, 11782, 11783, 11784, 11785, 11786, 11787, 11788, 11789, 11790, 11791, 11792, 11793,
    11794, 11795, 11796, 11797, 11798, 11799, 11800, 11801, 11802, 11803, 11804, 11805, 11806, 11807, 11808,
};
constexpr uint16_t kFinanceIds[] = {
    11172, 11173, 11174, 11175, 11176, 11177, 11178, 11179, 11180, 11181, 11182, 11183, 11184, 11185, 11186,
    11187, 11188, 11189, 11190, 11191, 11192, 11193, 11194, 11195, 11196, 11197, 11198, 11199,
};
// The range of this group is wider than its table: 10162 to 10169 map to the group but get no
// record here, so GetColProperty returns null for them.
constexpr uint16_t kFuturesIds[] = {
    10152, 10153, 10154, 10155, 10156, 10157, 10158, 10159, 10160, 10161, 10170, 10171, 10172, 10173, 10174,
    10175, 10176, 10177, 10178, 10179, 10180, 10181, 10182, 10183, 10184, 10185, 10186, 10187, 10188, 10189,
    10190, 10191,
};
constexpr uint16_t kInformationIds[] = {
    11726, 11727, 11728, 11729, 11730, 11731, 11732, 11733, 11734, 11735, 11736, 11737, 11738, 11739, 11740,
    11741, 11742, 11743, 11744, 11745, 11746, 11747, 11748,
};
constexpr uint16_t kLinkedAnalysisIds[] = {
    11223, 11224, 11225, 11226, 11227, 11228, 11229, 11230, 11231, 11232, 11233, 11234, 11235, 11236, 11237,
    11238, 11239, 11240, 11241, 11242, 11243, 11244, 11245, 11246, 11247, 11248, 11249, 11250, 11251, 11252,
    11253, 11254, 11255, 11256, 11257, 11258, 11259, 11260, 11261, 11262, 11263, 11264, 11265, 11266, 11267,
    11268, 11269, 11270, 11271,
};

// Both bounds are inclusive and repeat the custom row of kIdRanges, so the two places have to
// change together. They span 11523 - 11324 + 1 = 200 ids.
constexpr uint16_t kFirstCustomId = 11324;
constexpr uint16_t kLastCustomId = 11523;

// The words of one built-in record.
struct BuiltInWords {
    // A word that WordsOf leaves alone reaches the ColumnProperty constructor as -1.
    int32_t dataMask = -1;
    int32_t dataFormat = -1;
    int32_t styleWord = -1;
    int32_t headingFormat = -1;
    int32_t colourId = -1;
    int width = kColumnDefaultWidth;
    bool direct = false;  // entered without file or string table
};

bool InRange(uint16_t id, uint16_t first, uint16_t last)
{
    return id >= first && id <= last;
}

// Starts from the defaults and lets each matching test overwrite some words, so an id may be
// touched by more than one test and the later one wins. For example 11069 passes the range tests
// untouched and gets data format 0x26, heading format 2 and width 11 from the switch, while its
// mask, style and colour id stay -1.
BuiltInWords WordsOf(uint16_t id)
{
    BuiltInWords words;
    if (id == 10047 || id == 10058 || InRange(id, 10128, 10146) || InRange(id, 10238, 10249) ||
        InRange(id, 11779, 11788))
        words.dataFormat = 0x27;
    if (id == 10075 || id == 10077)
        words.colourId = 2;
    if (InRange(id, 11082, 11087))
        words.width = 9;
    switch (id) {
    case 11066:
    case 11067: words.dataFormat = 0x26; words.headingFormat = 2; words.width = 9; break;
    case 11069: words.dataFormat = 0x26; words.headingFormat = 2; words.width = 11; break;
    case 11068: words.dataFormat = 0x27; words.headingFormat = 0; words.width = 25; break;
    case 11070: words.dataFormat = 0x27; words.headingFormat = 2; words.width = 25; break;
    case 11081: words.dataMask = 0x26; words.direct = true; break;
    case 11080: words.dataFormat = 0x24; words.direct = true; break;
    default: break;
    }
    if (InRange(id, kFirstCustomId, kLastCustomId)) {
        words.styleWord = 0x175;
        words.headingFormat = 0x26;
    }
    return words;
}

// The group takes the new record over. The section name matters only on the AddColumn path; the
// direct ids, 11080 and 11081, enter the group without it.
void AddBuiltIn(ColumnGroup* group, const char* section, uint16_t id)
{
    const BuiltInWords words = WordsOf(id);
    auto* record = new ColumnProperty(id, words.dataMask, words.dataFormat, words.styleWord, words.headingFormat,
                                      words.colourId, words.width);
    if (words.direct)
        group->SetColumnDirect(id, record);
    else
        group->AddColumn(id, record, section);
}

// The registry owns the group from here on, so callers use the returned pointer only to fill it.
// With the default flag the group's records are written back at teardown and RemoveColumn works on
// them.
ColumnGroup* MakeGroup(const char* name, uint8_t kind, UINT buckets, uint8_t flags = kColumnGroupInFile)
{
    auto* group = new ColumnGroup(buckets, kind, flags);
    RegisterColumnGroup(name, group);
    return group;
}

// The name serves both as the registry key and as the section passed to AddColumn. N is deduced
// from the table, so adding an id to a table needs no count changed.
template <size_t N>
void BuildGroup(const char* name, uint8_t kind, UINT buckets, const uint16_t (&ids)[N])
{
    ColumnGroup* group = MakeGroup(name, kind, buckets);
    for (uint16_t id : ids)
        AddBuiltIn(group, name, id);
}

// Each carrier is the highest id of an unbroken run, and the spanned ids are listed downwards from
// it: 10134 carries the caption for 10133 and 10132. The records must exist already, since
// SetSpanningCaption does nothing without a carrier and skips spanned ids that have no record.
void SetExtendedQuoteCaptions()
{
    SetSpanningCaption("飘红天数", 10129, {10128});
    SetSpanningCaption("飘绿天数", 10131, {10130});
    SetSpanningCaption("增仓天数", 10134, {10133, 10132});
    SetSpanningCaption("减仓天数", 10137, {10136, 10135});
    SetSpanningCaption("当日增仓", 10140, {10139, 10138});
    SetSpanningCaption("3日增仓", 10143, {10142, 10141});
    SetSpanningCaption("5日增仓", 10146, {10145, 10144});
    SetSpanningCaption("当日DDE", 10206, {10205, 10204});
    SetSpanningCaption("中线DDE", 10208, {10207});
    SetSpanningCaption("DDX飘红天数", 10211, {10210});
    SetSpanningCaption("主力买卖", 10215, {10214, 10213, 10212});
    SetSpanningCaption("锐盈分类持仓及变动分析", 10227,
                       {10226, 10225, 10224, 10223, 10222, 10221, 10220, 10219, 10218, 10217, 10216});
    SetSpanningCaption("主力挂单（笔）", 10230, {10229, 10228});
    SetSpanningCaption("主力成交（量）", 10233, {10232, 10231});
    SetSpanningCaption("主力成交量（金额）", 10236, {10235, 10234});
    SetSpanningCaption("实时超大单统计", 10249, {10248, 10247});
    SetSpanningCaption("实时大单统计", 10246, {10245, 10244});
    SetSpanningCaption("实时中单统计", 10243, {10242, 10241});
    SetSpanningCaption("实时小单统计", 10240, {10239, 10238});
}
}  // namespace

// The test counts groups from whatever source, so a group registered before the first call would
// keep the built-in ones from being built.
void BuildColumnDictionary()
{
    if (GetColumnGroupCount() > 0)
        return;
    // The order of these calls is the order in which GetColumnGroupNames lists the groups.
    BuildGroup("股票行情字段", kColumnGroupOrdinary, 100, kQuoteFieldIds);
    BuildGroup("明细表", kColumnGroupOrdinary, 150, kDetailIds);
    BuildGroup("股票扩展行情", kColumnGroupOrdinary, 50, kExtendedQuoteIds);
    // Has to follow the extended quote group, which holds the carriers and the spanned columns
    // alike.
    SetExtendedQuoteCaptions();
    BuildGroup("股本数据", kColumnGroupOrdinary, 20, kShareCapitalIds);
    BuildGroup("QDE决策系统", kColumnGroupOrdinary, 20, kDecisionSystemIds);
    BuildGroup("level2", kColumnGroupOrdinary, 50, kLevel2Ids);
    BuildGroup("财务数据", kColumnGroupOrdinary, 50, kFinanceIds);
    BuildGroup("期货行情", kColumnGroupOrdinary, 50, kFuturesIds);
    BuildGroup("资讯/EMAIL字段", kColumnGroupInformation, 30, kInformationIds);
    BuildGroup("联动分析", kColumnGroupOrdinary, 100, kLinkedAnalysisIds);
    ColumnGroup* custom = MakeGroup("自定义", kColumnGroupCustom, 200);
    for (int id = kFirstCustomId; id <= kLastCustomId; ++id)
        AddBuiltIn(custom, "自定义", static_cast<uint16_t>(id));
    // Starts empty: GetColProperty adds a record of width 12 when an id from 11525 to 11724 is
    // first asked for. The flags are passed in full because they replace the default, so
    // kColumnGroupInFile must be repeated for the records to be written back.
    MakeGroup("内部使用", kColumnGroupInternal, 200, kColumnGroupInFile | kColumnGroupFixedHeading);
}
