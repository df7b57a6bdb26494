// The built-in colours, fonts, options, cursors and flags: the dark quote screen the program
// starts with, and the copies that restoring the defaults goes back to.
#include "chartlib/settings/BlockDefinitions.h"
#include "shared/market/DrawingResources.h"
#include "shared/skin/ZqDataTip.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"

namespace {

// One row of the colour table, turned into a ColorItem by LoadDefaultColors. Rows are plain
// constants, so the table needs no run-time set-up, and only the system colours wait until the
// load.
struct DefaultColor {
    // Has to be unique in the table, because the colour lookups go by id. The range 97 to 119 also
    // decides where a row is stored, so a new ordinary colour must take an id outside it.
    int16_t id;
    const char* name;
    // COLORREF order, blue in the high byte and red in the low one: 0x3C3CFF is red 255, green 60,
    // blue 60, a light red, and 0x00FFFF is yellow, not cyan. Not used when sysColor is 0 or more.
    COLORREF color;
    // The marker for none is -1 because 0 is itself a valid GetSysColor index.
    int sysColor;  // a system colour read when the defaults load, or -1
    // This and penWidth reach the item only for ordinary colours; the loader gives the
    // indicator-line colours style 0 and width 1 whatever their rows hold.
    int32_t penStyle;
    int32_t penWidth;
    // False keeps the item out of m_colorList, so FindColorItem does not find it, while
    // GetColorMember still does. Id 57 is such a row.
    bool listed;
};

// Registration order; ids 97 to 119 are the indicator-line colours.
const DefaultColor kDefaultColors[] = {
    {2, "zu菜单文本", 0x00FFFF, -1, -1, 0, false},
    {3, "zu菜单标题文本", 0xFFFF00, -1, -1, 0, false},
    {4, "背景", 0x000000, -1, -1, 0, true},
    {5, "固定文本", 0xE5E5E5, -1, -1, 0, true},
    {6, "名称文本", 0x00FFFF, -1, -1, 0, true},
    {7, "代码文本", 0x00FFFF, -1, -1, 0, true},
    {8, "图元内顶部标题文本", 0x00FFFF, -1, -1, 0, false},
    {9, "上涨", 0x3C3CFF, -1, -1, 0, true},
    {10, "下跌", 0x00E600, -1, -1, 0, true},
    {11, "平盘", 0xFFFFFF, -1, -1, 0, true},
    {12, "总手;手数", 0x00C4C4, -1, -1, 0, true},
    {13, "现手", 0x00C4C4, -1, -1, 0, true},
    {14, "成交额", 0x00C4C4, -1, -1, 0, true},
    {15, "日期/时间", 0xFFFFFF, -1, -1, 0, true},
    {16, "买卖差值", 0xFF54FF, -1, -1, 0, true},
    {17, "横线", 0x000080, -1, -1, 0, true},
    {18, "竖线", 0x000080, -1, -1, 0, true},
    {19, "分时图，网格横线", 0x000080, -1, 0, 1, true},
    {20, "分时图，网格竖线", 0x000080, -1, -1, 0, true},
    {21, "图形边框线", 0x000080, -1, 0, 1, true},
    {22, "图形坐标刻度线", 0x000080, -1, 0, 1, true},
    {23, "日线横坐标文本", 0x0000A8, -1, -1, 0, true},
    {24, "日线纵坐标文本", 0x0000A8, -1, -1, 0, true},
    {25, "成交量纵坐标文本", 0x00CCCC, -1, -1, 0, true},
    {26, "量比纵坐标文本", 0x00CCCC, -1, -1, 0, true},
    {27, "买卖力道纵坐标文本", 0x00CCCC, -1, -1, 0, true},
    {28, "ＡＤＬ纵坐标文本", 0x00CCCC, -1, -1, 0, true},
    {29, "多空纵坐标文本", 0x00CCCC, -1, -1, 0, true},
    {30, "分时图, 价格线", 0xFFFFFF, -1, -1, 0, true},
    {31, "分时图, 中间横线", 0x000080, -1, 0, 2, true},
    {32, "均线", 0x54FFFF, -1, -1, 0, true},
    {33, "成交量跌", 0xFFFF00, -1, -1, 0, true},
    {34, "成交量涨", 0x54FFFF, -1, -1, 0, true},
    {35, "量比指标", 0xFFFFFF, -1, -1, 0, true},
    {36, "ＡＤＬ指标线", 0xFFFFFF, -1, 0, 0, true},
    {37, "多空指标线", 0xFFFFFF, -1, 0, 0, true},
    {38, "买卖力道之买量", 0xFFFFFF, -1, -1, 0, true},
    {39, "买卖力道之卖量", 0x54FFFF, -1, -1, 0, true},
    {40, "日线顶部横线", 0x0000A8, -1, -1, 0, true},
    {41, "上涨线(阳线)", 0x3C3CFF, -1, -1, 0, true},
    {42, "下跌线(阴线)", 0xE6FF00, -1, -1, 0, true},
    {43, "上涨填充(阳线)", 0x000000, -1, -1, 0, true},
    {44, "下跌填充(阴线)", 0xE6FF00, -1, -1, 0, true},
    {46, "图形标题", 0xC0C000, -1, -1, 0, false},
    {47, "图形背景", 0x00C000, -1, -1, 0, false},
    {48, "Tab背景", 0x000000, -1, -1, 0, true},
    {49, "Tab文本", 0xE5E5E5, -1, -1, 0, true},
    {50, "Tab击活背景", 0x000000, -1, -1, 0, true},
    {51, "Tab击活文本", 0x3C3CFF, -1, -1, 0, true},
    {52, "Tab边框", 0x000080, -1, 0, 1, true},
    {53, "Tab左右滚动条", 0x000080, -1, -1, 0, true},
    {54, "移动标记背景", 0x6A240A, -1, -1, 0, false},
    {55, "移动光标线", 0x808080, -1, 0, 1, true},
    {56, "参数修改背景", 0xC0C0C0, -1, -1, 0, true},
    {57, "对话框背景", 0, 15, -1, 0, false},
    {58, "对话框前景", 0, 18, -1, 0, false},
    {59, "对话框静态文本背景", 0, 15, -1, 0, false},
    {60, "对话框静态文本前景", 0, 18, -1, 0, false},
    {61, "编辑框背景", 0xFFFFFF, -1, -1, 0, false},
    {62, "编辑框前景", 0, 18, -1, 0, false},
    {63, "列表框背景", 0xFFFFFF, -1, -1, 0, false},
    {64, "列表框前景", 0, 18, -1, 0, false},
    {65, "滚动条背景", 0x000000, -1, -1, 0, true},
    {66, "滚动条前景", 0x000080, -1, -1, 0, true},
    {67, "按钮背景", 0xFFFFFF, -1, -1, 0, false},
    {68, "按钮前景", 0, 18, -1, 0, false},
    {69, "列表树背景", 0xFFFFFF, -1, -1, 0, false},
    {70, "列表树前景", 0, 18, -1, 0, false},
    {71, "列表控件背景", 0xFFFFFF, -1, -1, 0, false},
    {72, "列表控件前景", 0, 18, -1, 0, false},
    {73, "Tab菜单背景", 0xFF0000, -1, -1, 0, true},
    {74, "Tab菜单前景", 0xFFFFFF, -1, -1, 0, true},
    {75, "状态条文本", 0x000000, -1, -1, 0, true},
    {76, "进 度 条", 0x0080FF, -1, -1, 0, true},
    {77, "跑马灯文本", 0xFF54FF, -1, -1, 0, false},
    {78, "报表横线", 0x000080, -1, 0, 1, true},
    {79, "报表竖线", 0x000080, -1, 0, 1, true},
    {80, "成本分布", 0x202020, -1, -1, 0, true},
    {81, "火焰山", 0x0000FF, -1, -1, 0, true},
    {82, "活跃度", 0xFF0000, -1, -1, 0, true},
    {83, "资讯背景颜色", 0x000000, -1, -1, 0, true},
    {84, "资讯前景颜色", 0x00FFFF, -1, -1, 0, true},
    {85, "资讯标题背景颜色", 0x008000, -1, -1, 0, false},
    {86, "资讯标题前景颜色", 0x00FF00, -1, -1, 0, false},
    {87, "日线图，网格横线", 0x0000A8, -1, 2, 0, true},
    {88, "日线图，网格竖线", 0x0000A8, -1, 2, 0, true},
    {89, "加亮背景颜色", 0x000000, -1, 2, 0, true},
    {90, "加亮前景颜色", 0x00FFFF, -1, 2, 0, true},
    {91, "主标题线条", 0xC0C0C0, -1, 2, 1, true},
    {92, "主标题文本填充", 0xC8D0D4, -1, -1, 0, true},
    {93, "主标题条主文本", 0x0000FF, -1, -1, 0, true},
    {94, "主标题条副文本", 0xFF0000, -1, -1, 0, true},
    {95, "报表降序加亮", 0x000000, -1, -1, 0, true},
    {96, "报表升序加亮", 0x000000, -1, -1, 0, true},
    {97, "缺省指标线1", 0xFFFFFF, -1, 0, 1, true},
    {98, "缺省指标线2", 0x00EAEA, -1, 0, 1, true},
    {99, "缺省指标线3", 0xAE00AE, -1, 0, 1, true},
    {100, "缺省指标线4", 0xFFFF00, -1, 0, 1, true},
    {101, "缺省指标线5", 0xFF0000, -1, 0, 1, true},
    {102, "缺省指标线6", 0x00FF00, -1, 0, 1, true},
    {103, "缺省指标线7", 0x808080, -1, 0, 1, true},
    {104, "缺省指标线8", 0x008080, -1, 0, 1, true},
    {105, "缺省指标线9", 0x000080, -1, 0, 1, true},
    {106, "缺省指标线10", 0x808000, -1, 0, 1, true},
    {107, "缺省指标线11", 0x800000, -1, 0, 1, true},
    {108, "缺省指标线12", 0x008000, -1, 0, 1, true},
    {109, "缺省指标线13", 0xFF0000, -1, 0, 1, true},
    {110, "缺省指标线14", 0xC07B7B, -1, 0, 1, true},
    {111, "缺省指标线15", 0x666666, -1, 0, 1, true},
    {112, "缺省指标线16", 0x0000FF, -1, 0, 1, true},
    {113, "缺省指标线17", 0x5BADFF, -1, 0, 1, true},
    {114, "缺省指标线18", 0x32CD32, -1, 0, 1, true},
    {115, "缺省指标线19", 0x71B33C, -1, 0, 1, true},
    {116, "缺省指标线20", 0x00FFFF, -1, 0, 1, true},
    {117, "缺省指标线21", 0x00FF00, -1, 0, 1, true},
    {118, "缺省指标线22", 0x8B8368, -1, 0, 1, true},
    {119, "缺省指标线23", 0xFFFFFF, -1, 0, 1, true},
    {120, "状态条背景", 0, 15, -1, 0, true},
    {121, "tip提示标题背景", 0, 24, -1, 0, true},
    {122, "tip提示标题前景", 0, 23, -1, 0, true},
    {123, "tip提示文本背景", 0, 24, -1, 0, true},
    {124, "tip提示文本前景", 0, 23, -1, 0, true},
    {125, "报表表头文本", 0xE5E5E5, -1, -1, 0, true},
    {126, "报表固定文本", 0xE5E5E5, -1, -1, 0, true},
    {127, "报表动态文本", 0xE5E5E5, -1, -1, 0, true},
    {128, "报表标题条文本", 0x00FFFF, -1, -1, 0, true},
    {129, "港股买盘标题背景", 0x0000C0, -1, -1, 0, true},
    {130, "港股卖盘标题背景", 0xFF8080, -1, -1, 0, true},
    {131, "港股相关证券标题背景", 0xE18080, -1, -1, 0, true},
    {132, "港股相关证券标题前景", 0xE10000, -1, -1, 0, true},
    {133, "可翻页箭头色", 0x0000FF, -1, -1, 0, true},
    {134, "不可翻页箭头色", 0x767676, -1, -1, 0, true},
    {135, "拆分边框色", 0x000080, -1, 0, 1, true},
    {136, "经纪名色一", 0x000000, -1, -1, 0, true},
    {137, "经纪名色二", 0xFF0000, -1, -1, 0, true},
    {138, "经纪名色三", 0x0000FF, -1, -1, 0, true},
    {139, "报表动态提示背景颜色", 0x000000, -1, -1, 0, true},
    {140, "报表动态提示前景颜色", 0x00FFFF, -1, -1, 0, true},
};
// Guards the total of 138 rows (115 + 23) but not the split. LoadDefaultColors stores by a running
// index without a bounds check, so exactly 23 rows must have ids 97 to 119; with 22 of them the
// total could still match while a 116th ordinary colour was written past m_colorMembers.
static_assert(sizeof(kDefaultColors) / sizeof(kDefaultColors[0]) == kColorMemberCount + kIndicatorLineColorCount);

// One row of the font table. A row's position is its index in m_fontMembers, so the order of the
// rows matters as well as their contents.
struct DefaultFont {
    // Not unique: several rows share -1 or 0, and a lookup by id gives just the first match. Such
    // fonts have to be fetched by row through GetFontMemberAt.
    int16_t id;
    const char* name;
    const char* face;
    int height;
    bool bold;
    bool listed;
};

// Add new rows at the end. An insertion higher up shifts every later index: "F10资讯Tab标签文本" is at
// index 9, counted from 0, which is what kFontRowF10Tab expects, and one more row above it would
// make that constant return "Tab标签文本".
const DefaultFont kDefaultFonts[] = {
    {2000, "zu菜单体文本", "楷体_GB2312", 14, true, false},
    {2002, "zu菜单标题文本", "楷体_GB2312", 35, true, false},
    {2001, "指数条", "宋体", 12, true, true},
    {2003, "固定文本", "宋体", 16, true, true},
    {2004, "名称标题文本", "宋体", 16, true, true},
    {2005, "报表字段文本", "宋体", 16, true, true},
    {2006, "报表固定文本", "宋体", 16, true, true},
    {2007, "报表动态文本", "System", 16, true, true},
    {2008, "Tab标签文本", "宋体", 12, false, true},
    {-1, "F10资讯Tab标签文本", "宋体", 16, false, false},
    {-1, "页面Tab标签文本", "宋体", 12, false, false},
    {-1, "报价页面Tab标签文本", "宋体", 12, false, false},
    {2009, "资讯浏览", "宋体", 14, false, true},
    {2010, "横向坐标", "Arial", 12, false, true},
    {2011, "纵向坐标", "Arial", 12, false, true},
    {2012, "放大倍数", "Arial", 12, false, false},
    {2013, "图元顶部标题", "Arial", 12, false, true},
    {2014, "图元内文本", "Arial", 12, false, true},
    {2015, "浮动小窗口文本", "Arial", 14, false, false},
    {2016, "打印标题文本", "宋体", 14, false, true},
    {2017, "打印页脚文本", "宋体", 12, false, true},
    {2018, "报表动态提示文本", "Arial", 14, false, true},
    {2019, "报价代码字体", "system", 16, true, true},
    {2020, "标题代码字体", "system", 16, true, true},
    {0, "", "宋体", 16, true, false},
    {0, "", "宋体", 14, false, false},
    {2021, "TIP提示标题字体", "Arial", 12, true, true},
    {2022, "TIP提示文本字体", "Arial", 12, false, true},
    {2023, "右边小图表格字体", "System", 14, true, true},
    {2024, "表格大字报价字体", "Courier New", 19, true, false},
    {2025, "成本分布云文本", "System", 16, true, true},
    {2026, "港股龙虎榜字体", "System", 16, true, true},
    {2027, "港股买卖盘字体", "System", 16, true, true},
};
// LoadDefaultFonts relies on this for its index: an extra row would write past m_fontMembers, and
// a missing one would leave the last member without its defaults.
static_assert(sizeof(kDefaultFonts) / sizeof(kDefaultFonts[0]) == kFontMemberCount);

// One row of the option table. Each becomes a heap OptionItem, found by id through the list or by
// key through the map.
struct DefaultOption {
    int16_t id;
    const char* name;
    uint8_t type;
    // Must be unique across both types, since the map holds one item per key. Type 1 rows use a
    // single bit each, such as 0x800, and type 2 rows use numbers from 26165 to 26228, none of
    // them a power of two, so the two sets do not collide.
    int32_t key;
    // Text for every type, numbers included; an empty string means the row supplies no preset
    // value.
    const char* value;
};

// Option 4046's value is 0x2007A: Ctrl (2) in the high word, F11 (0x7A) in the low word.
const DefaultOption kDefaultOptions[] = {
    {4000, "分时图, 横坐标", 1, 0x8, "1"},
    {4001, "分时图, 纵坐标", 1, 0x10, "0"},
    {4002, "日线图, 最大最小值加亮显示", 1, 0x1, "0"},
    {4003, "日线图, 横坐标", 1, 0x2, "1"},
    {4004, "日线图, 纵坐标", 1, 0x4, "1"},
    {4005, "日线图, 从右边开始缩放", 1, 0x20, "1"},
    {4006, "日线图, 纵向从底部开始缩放", 1, 0x40, "1"},
    {4007, "分时图, 纵坐标右边显示", 1, 0x800, "0"},
    {4008, "日线图, 曲线任意拖放", 1, 0x1000, ""},
    {4009, "日线图, 不同股票图形叠加", 1, 0x2000, ""},
    {4010, "日线图, 可删除副图", 1, 0x4000, ""},
    {4011, "日线图, 纵向年月日星期显示", 1, 0x8000, ""},
    {4012, "日线图, 当前点需要数据提示", 1, 0x10000, ""},
    {4013, "日线图, 显示除权详细文本", 1, 0x20000, ""},
    {4014, "日线图, 自动除权", 1, 0x40000, ""},
    {4015, "日线图, 向后除权", 1, 0x80000, ""},
    {4016, "日线图, 纵坐标右边显示", 1, 0x100000, "0"},
    {4017, "行情报价, 有行情更新时高亮显示", 1, 0x4000000, "1"},
    {4019, "自动换页时间", 2, 26165, "1"},
    {4020, "涨速比较时间", 2, 26166, ""},
    {4021, "公告新闻保存", 2, 26167, ""},
    {4022, "买入交易费率", 2, 26168, ""},
    {4023, "卖出交易费率", 2, 26169, ""},
    {4024, "多日线天数", 2, 26170, "10"},
    {4025, "主力大单门限", 2, 26177, "500"},
    {4026, "登陆获取最快站点", 2, 26178, "2"},
    {4027, "预警时间间隔", 2, 26171, ""},
    {4028, "多分钟线5分钟数", 2, 26172, "120"},
    {4029, "日线资料存储", 2, 26173, ""},
    {4030, "分笔成交存储", 2, 26174, ""},
    {4031, "默认主图", 2, 26186, "K线"},
    {4032, "多图组合", 2, 26187, "2*2"},
    {4033, "报价分析表格线", 2, 26188, "4,无表格线"},
    {4034, "报表分析表格线", 2, 26189, "4,无表格线"},
    {4035, "财务分析系列表格线", 2, 26190, "1,横向表格线"},
    {4036, "未完成的收益测试", 2, 26191, ""},
    {4037, "多分时组合", 2, 26192, "10"},
    {4038, "中价计算方法", 2, 26193, ""},
    {4039, "计算条件选股, 交易系统时权息校正", 2, 26207, ""},
    {4040, "权息校正时调整成交量成交额", 2, 26208, ""},
    {4041, "自动从本地盘读取数据", 2, 26209, "1"},
    {4042, "开机自动启动预警", 2, 26210, "1"},
    {4043, "关闭系统时候显示提示", 2, 26211, "1"},
    {4044, "系统登录连接后自动更新:系统板块/除权数据/财务数据", 2, 26212, "1"},
    {4045, "快速隐藏时候显示提示", 2, 26213, "1"},
    {4046, "快速隐藏热键", 2, 26228, "131194"},
    {4047, "窗口风格", 2, 26194, "1, 单窗口风格"},
    {4048, "TIP提示文本显示最大行数", 2, 26175, "10"},
    {4049, "TIP提示自动激活等待时间", 2, 26176, "800"},
    {4050, "状态栏使用Windows标准风格", 2, 26214, "0"},
    {4051, "多分时组图中，不使用多图组合", 2, 26215, "1"},
};

struct DefaultCursor {
    // Index into m_cursors, so it must stay below kCursorSlotCount (17); 16 is the last usable
    // one. Slots without a row, such as 1 or 11, keep the null handle the member starts with.
    int slot;
    int resource;  // 0: the system arrow
};

// Resource 28562 is not among the program's cursors: its slot stays empty.
const DefaultCursor kDefaultCursors[] = {
    {0, 0}, {7, 28542}, {8, 28543}, {9, 28544}, {10, 28545}, {12, 28546}, {13, 28546}, {16, 28562},
};

// Decides which of the two stores a colour goes to. Both ends are included, giving 119 - 97 + 1 =
// 23 ids, the same as kIndicatorLineColorCount; change the two together.
bool IsIndicatorLineColor(int16_t id)
{
    return id >= 97 && id <= 119;
}

}  // namespace

// The tables must be filled before the lookups further down, which find members by the ids set
// while loading. The rows for 121 to 124, 2021 and 2022 must stay in the tables, because the
// results of those lookups are dereferenced directly. Run it once per object: the indicator-line
// colours are appended without emptying their array first.
int CPublicData::LoadDefaults()
{
    // Called for its effect, with the result dropped: the map exists from here on.
    GetCommonTechMap();
    RebuildBlockDefinitions();
    LoadDefaultColors();
    LoadDefaultFonts();
    LoadDefaultOptions();
    LoadDefaultCursors();
    uint32_t* defaults = GetDefaultDisplayFlags();
    // ORed in, so bits already set in the shared word survive. Starting from 0 the word becomes
    // 0x615710FA; the second word is left as it is.
    defaults[0] |= kDefaultDisplayFlags;
    // The object takes its own copy of both words, so changing its flags later leaves the shared
    // defaults intact for a restore.
    m_displayFlags[0] = defaults[0];
    m_displayFlags[1] = defaults[1];
    // These three point into the member arrays, which never move, so they stay valid as long as
    // the object lives and show later changes to the items.
    m_pDynamicTipBackColor = GetColorMember(139);
    m_pDynamicTipTextColor = GetColorMember(140);
    m_pDynamicTipFont = GetFontMember(2018);
    // The tip keeps the colour addresses, so a later change of these colours shows at once.
    SetDataTipStyle(GetFontMember(2022)->font, GetFontMember(2021)->font, &GetColorMember(123)->color,
                     &GetColorMember(124)->color, &GetColorMember(121)->color, &GetColorMember(122)->color);
    return 1;
}

void CPublicData::LoadDefaultColors()
{
    int member = 0;
    for (const DefaultColor& row : kDefaultColors) {
        // System colours are read at this moment. Row 57 has sysColor 15, so its colour is
        // GetSysColor(15) and the 0 in its colour column is ignored.
        COLORREF color = row.sysColor >= 0 ? ::GetSysColor(row.sysColor) : row.color;
        ColorItemArray* list = row.listed ? &m_colorList : nullptr;
        if (IsIndicatorLineColor(row.id)) {
            auto* item = new ColorItem;
            // The array owns the item from here. Items are added in table order, which gives
            // GetIndicatorLineColor its mapping: id 97 is index 0 and id 119 is index 22.
            m_indicatorLineColors.Add(item);
            item->Set(row.id, color, row.name, list, 0, 1, &m_defaultColors);
        } else {
            // The index advances only for ordinary colours, so it is not the table row. Id 96
            // lands at 93 and id 120, the next ordinary one, at 94; id 140 fills the last place,
            // 114.
            m_colorMembers[member++].Set(row.id, color, row.name, list, row.penStyle, row.penWidth, &m_defaultColors);
        }
    }
}

void CPublicData::LoadDefaultFonts()
{
    int row = 0;
    for (const DefaultFont& font : kDefaultFonts) {
        // Bold is the only style flag a default font can have. The height is passed as the table
        // gives it, without applying m_fontZoom here.
        CFont* made = CreateFontByName(font.face, font.height, font.bold ? kFontBold : 0);
        m_fontMembers[row++].Set(font.id, made, font.name, font.listed ? &m_fontList : nullptr, &m_defaultFonts);
    }
}

void CPublicData::LoadDefaultOptions()
{
    for (const DefaultOption& option : kDefaultOptions) {
        // Not deleted here: m_optionList owns its items.
        auto* item = new OptionItem;
        item->Set(option.id, option.name, option.key, &m_optionList, option.type, option.value, &m_optionKeyMap,
                  &m_defaultOptions);
    }
}

void CPublicData::LoadDefaultCursors()
{
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    for (const DefaultCursor& cursor : kDefaultCursors) {
        // LoadCursor returns shared handles, which must not be destroyed, so slots 12 and 13 can
        // both use resource 28546. System cursors need a null module, hence the two calls. A
        // failed load stores null in the slot.
        m_cursors[cursor.slot] = cursor.resource == 0 ? ::LoadCursorA(nullptr, IDC_ARROW)
                                                      : ::LoadCursorA(module, MAKEINTRESOURCEA(cursor.resource));
    }
}
