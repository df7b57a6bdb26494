/*
 * Binds the names of the formula language to their routines and puts them into a function map as
 * CFunExpresion nodes. One constant table drives this: a registration first marks routines, then
 * walks the rows and stores a new node under each row's name, so a name added to the table needs
 * no further code to be registered. Both public entry points share one worker and differ only in
 * what happens to a name the map already holds. The marks belong to routines, not to a map.
 */
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/SharedCalls.h"
#include "formula/functions/BlockFunctions.h"
#include "formula/functions/ChipDistribution.h"
#include "formula/functions/CoreRoutines.h"
#include "formula/functions/DrawingFunctions.h"
#include "formula/functions/FilterFunctions.h"
#include "formula/functions/RangeStatisticsFunctions.h"
#include "formula/functions/RoundingFunctions.h"
#include "formula/functions/StatisticsFunctions.h"
#include "formula/functions/StyleFunctions.h"
#include "formula/functions/TextSoundFunctions.h"
#include "formula/functions/WeekFoldingFunctions.h"
#include "formula/functions/WeightedAverageFunctions.h"
#include "formula/functions/ZigzagFunctions.h"
#include "formula/functions/FixedRoutines.h"
#include "formula/functions/LaggedCloseIndicators.h"
#include "formula/functions/MeanExtremeIndicators.h"
#include "formula/functions/PriceAverageIndicators.h"
#include "formula/functions/PriceDataFunctions.h"
#include "formula/functions/QuoteDataFunctions.h"
#include "formula/functions/SignalIndicators.h"
#include "formula/functions/SlopeStrengthIndicators.h"
#include "formula/functions/StochasticIndicators.h"
#include "formula/functions/TrendIndicators.h"

namespace {

// Routine bindings of the table.
constexpr FormulaRoutine kUnsupported = &UnsupportedFunctionRoutine;
// ACOS, EXP, SQRT and the other rows bound to this reach the same routine as kUnsupported; LN, LOG
// and POW have routines of their own. The separate name lets these rows be rebound together
// without touching the rows that use kUnsupported directly.
constexpr FormulaRoutine kMath = &UnsupportedFunctionRoutine;
// A routine apart from kUnsupported, so names such as DLLINPUT and PKLINE can answer differently
// from unsupported ones. They still have an entry and a fixed argument count in the map.
constexpr FormulaRoutine kPlaceholder = &PlaceholderRoutine;
// The largest uint16_t, far above the highest number in the table, 452, so it cannot meet a real
// one. Many rows carry it, so a search by id must leave it out: QIANGDU, BK_VOL and ZMTKA would
// match alike.
constexpr uint16_t kNoNumber = 65535;

// The name is the key, not the id. CLOSE and C share id 210 and one routine; DRAWTEXT, DRAWTEXTREL
// and DRAWTEXTABS share id 438 but have three routines; ANY and EXIST have ids 255 and 273 but one
// routine. Names must stay distinct: of two rows with one name, a full registration would keep the
// last and a registration of missing names the first. The Chinese aliases are narrow literals, so
// the bytes of those keys depend on the character set this source is compiled with.
const BuiltinFunctionRow kRows[] = {
    // Quote data.
    {"NETVALUE", 219, 0, &NetValueRoutine},
    {"ADVANCE", 203, 0, kUnsupported},
    {"AMOUNT", 204, 0, &AmountRoutine}, {"成交额", 204, 0, &AmountRoutine},
    {"ASKPRICE", 205, 1, &AskPriceRoutine},
    {"ASKVOL", 206, 1, &AskVolRoutine},
    {"BIDPRICE", 207, 1, &BidPriceRoutine},
    {"BIDVOL", 208, 1, &BidVolRoutine},
    {"BUYVOL", 209, 0, &BuyVolRoutine},
    {"CLOSE", 210, 0, &CloseRoutine}, {"C", 210, 0, &CloseRoutine}, {"收盘价", 210, 0, &CloseRoutine},
    {"DECLINE", 211, 0, kUnsupported},
    {"EXTDATA", 212, 1, kUnsupported},
    {"HIGH", 213, 0, &HighRoutine}, {"H", 213, 0, &HighRoutine}, {"最高价", 213, 0, &HighRoutine},
    {"ISBUYORDER", 214, 0, kUnsupported},
    {"LOW", 215, 0, &LowRoutine}, {"L", 215, 0, &LowRoutine}, {"最低价", 215, 0, &LowRoutine},
    {"OPEN", 216, 0, &OpenRoutine}, {"O", 216, 0, &OpenRoutine}, {"开盘价", 216, 0, &OpenRoutine},
    {"SELLVOL", 217, 0, &SellVolRoutine},
    {"VOL", 218, 0, &VolumeRoutine}, {"V", 218, 0, &VolumeRoutine}, {"成交量", 218, 0, &VolumeRoutine},
    // Date and time.
    {"DATE", 224, 0, &DateRoutine},
    {"DAY", 225, 0, &DayRoutine},
    {"HOUR", 226, 0, &HourRoutine},
    {"MINUTE", 227, 0, &MinuteRoutine},
    {"MONTH", 228, 0, &MonthRoutine},
    {"TIME", 229, 0, &TimeRoutine},
    {"WEEKDAY", 230, 0, &WeekdayRoutine},
    {"YEAR", 231, 0, &YearRoutine},
    {"CURRENTDATE", 232, 0, &CurrentDateRoutine},
    // References.
    {"BACKSET", 235, 2, &BackSetRoutine},
    {"BARSCOUNT", 236, 1, &BarsCountRoutine},
    {"BARSLAST", 237, 1, &BarsLastRoutine},
    {"BARSSINCE", 238, 1, &BarsSinceRoutine},
    {"COUNT", 239, 2, &CountRoutine},
    {"DMA", 240, 2, &DmaRoutine},
    {"EMA", 241, 2, &EmaRoutine},
    {"HHV", 242, 2, &HhvRoutine},
    {"HHVBARS", 243, 2, &HhvBarsRoutine},
    {"LLV", 244, 2, &LlvRoutine},
    {"LLVBARS", 245, 2, &LlvBarsRoutine},
    {"MA", 246, 2, &MaRoutine},
    {"REF", 247, 2, &RefRoutine},
    {"SMA", 248, 3, &SmaRoutine},
    {"SUM", 249, 2, &SumRoutine},
    {"SUMBARS", 250, 2, &SumBarsRoutine},
    {"TMA", 253, 3, &TmaRoutine},
    {"WMA", 254, 2, &WmaRoutine},
    {"ANY", 255, 2, &AnyRoutine},
    {"ALL", 256, 2, &AllRoutine},
    {"EXIST", 273, 2, &AnyRoutine},
    {"EVERY", 274, 2, &AllRoutine},
    {"CONST", 257, 1, &ConstRoutine},
    {"LONGCROSS", 272, 3, &LongCrossRoutine},
    {"WEEKA", 251, 1, &WeekaRoutine},
    {"WEEKT", 252, 1, &WeektRoutine},
    // Logic.
    {"IF", 266, 3, &IfRoutine},
    {"ISDOWN", 267, 0, &IsDownRoutine},
    {"ISEQUAL", 268, 0, &IsEqualRoutine},
    {"ISUP", 269, 0, &IsUpRoutine},
    {"IFX", 270, 3, &IfxRoutine},
    {"BETWEEN", 275, 3, &BetweenRoutine},
    {"RANGE", 276, 3, &RangeRoutine},
    {"ISLASTBAR", 277, 0, &IsLastBarRoutine},
    // Arithmetic and mathematics.
    {"ABS", 282, 1, &AbsRoutine},
    {"CROSS", 271, 2, &CrossRoutine},
    {"MAX", 283, 2, &MaxRoutine},
    {"MIN", 284, 2, &MinRoutine},
    {"MOD", 285, 2, &ModRoutine},
    {"NOT", 286, 1, &NotRoutine},
    {"REVERSE", 287, 1, &ReverseRoutine},
    {"SGN", 288, 1, &SgnRoutine},
    {"INTPART", 289, 1, &IntPartRoutine},
    {"ROUND", 290, 1, &RoundRoutine},
    {"ACOS", 298, 1, kMath},
    {"ASIN", 299, 1, kMath},
    {"ATAN", 300, 1, kMath},
    {"COS", 301, 1, kMath},
    {"EXP", 302, 1, kMath},
    {"LN", 303, 1, &LnRoutine},
    {"LOG", 304, 1, &LogRoutine},
    {"POW", 305, 2, &PowRoutine},
    {"SIN", 306, 1, kMath},
    {"SQRT", 307, 1, kMath},
    {"TAN", 308, 1, kMath},
    {"TG", 310, 1, kMath},
    {"CTG", 309, 1, kMath},
    {"ATG", 311, 1, kMath},
    // Statistics.
    {"AVEDEV", 314, 2, &AvedevRoutine},
    {"DEVSQ", 315, 2, &DevsqRoutine},
    {"FORCAST", 316, 2, &ForcastRoutine},
    {"SLOPE", 317, 2, &SlopeRoutine},
    {"STD", 318, 2, &StdRoutine},
    {"STDP", 319, 2, &StdpRoutine},
    {"VAR", 320, 2, &VarRoutine},
    {"VARP", 321, 2, &VarpRoutine},
    {"BARPOS", 322, 0, &BarPosRoutine},
    {"DATATYPE", 323, 0, &DataTypeRoutine},
    // Indicators.
    {"COST", 327, 1, kUnsupported},
    {"PEAK", 328, 3, &PeakRoutine},
    {"PEAKBARS", 329, 3, &PeakBarsRoutine},
    {"SAR", 330, 3, kUnsupported},
    {"SARTURN", 331, 3, kUnsupported},
    {"TROUGH", 332, 3, &TroughRoutine},
    {"TROUGHBARS", 333, 3, &TroughBarsRoutine},
    {"WINNER", 334, 1, &WinnerRoutine},
    {"ZIG", 335, 2, &ZigRoutine},
    // Market index.
    {"INDEXA", 348, 0, &IndexAmountRoutine},
    {"INDEXADV", 349, 0, kUnsupported},
    {"INDEXC", 350, 0, &IndexCloseRoutine},
    {"INDEXDEC", 351, 0, kUnsupported},
    {"INDEXH", 352, 0, &IndexHighRoutine},
    {"INDEXL", 353, 0, &IndexLowRoutine},
    {"INDEXO", 354, 0, &IndexOpenRoutine},
    {"INDEXV", 355, 0, &IndexVolumeRoutine},
    // Constants and finance.
    {"CAPITAL", 359, 0, &CapitalRoutine},
    {"VOLUNIT", 360, 0, kUnsupported},
    {"DYNAINFO", 361, 1, &DynaInfoRoutine},
    {"FINANCE", 362, 1, &FinanceRoutine},
    {"PROFFIN", 363, 2, &ProfFinRoutine},
    {"PROFFINON", 366, 1, &ProfFinOnRoutine},
    {"STROUT", 374, 1, &StrOutRoutine},
    {"DATETOSTR", 375, 2, &DateToStrRoutine},
    {"BLOCKCALC", 376, 2, &BlockCalcRoutine},
    {"NUMTOSTR", 378, 2, &NumToStrRoutine},
    {"SYSPARAM", 377, 1, &SysParamRoutine},
    // Drawing styles and colours.
    {"STICK", 400, 0, &FixedWordRoutine<kStyleStick>},
    {"COLORSTICK", 401, 0, &FixedWordRoutine<kStyleColorStick>},
    {"VOLSTICK", 402, 0, &FixedWordRoutine<kStyleVolStick>},
    {"LINESTICK", 403, 0, &FixedWordRoutine<kStyleLineStick>},
    {"CROSSDOT", 404, 0, &FixedWordRoutine<kStyleCrossDot>},
    {"CIRCLEDOT", 405, 0, &FixedWordRoutine<kStyleCircleDot>},
    {"POINTDOT", 406, 0, &FixedWordRoutine<kStylePointDot>},
    {"DRAW3D", 407, 0, &FixedWordRoutine<kStyleDraw3D>},
    {"LINEDRAW3D", 408, 0, &FixedWordRoutine<kStyleLineDraw3D>},
    {"DRAWCYLINDER", 433, 0, &FixedWordRoutine<kStyleDrawCylinder>},
    {"DRAWJIANBIAN", 431, 0, &FixedWordRoutine<kStyleDrawJianBian>},
    {"DRAWYUANZHU", 432, 0, &FixedWordRoutine<kStyleDrawYuanZhu>},
    {"NOTDRAWLINE", 409, 0, &FixedWordRoutine<kStyleNotDrawLine>},
    {"NOTDRAWTEXT", 410, 0, &FixedWordRoutine<kStyleNotDrawText>},
    {"NOTDRAWLINETEXT", 411, 0, &FixedWordRoutine<kStyleNotDrawLineText>},
    {"NOTDRAW", 412, 0, &FixedWordRoutine<kStyleNotDraw>},
    {"NOTTABLE", 413, 0, &FixedWordRoutine<kStyleNotTable>},
    {"NOTMAXMIN", 414, 0, &FixedWordRoutine<kStyleNotMaxMin>},
    {"COLORRED", 415, 0, &FixedWordRoutine<kColourRed>},
    {"COLORGREEN", 416, 0, &FixedWordRoutine<kColourGreen>},
    {"COLORBLUE", 417, 0, &FixedWordRoutine<kColourBlue>},
    {"COLORBLACK", 418, 0, &FixedWordRoutine<kColourBlack>},
    {"COLORWHITE", 419, 0, &FixedWordRoutine<kColourWhite>},
    {"COLORGRAY", 420, 0, &FixedWordRoutine<kColourGray>},
    {"COLORYELLOW", 421, 0, &FixedWordRoutine<kColourYellow>},
    {"COLORCYAN", 422, 0, &FixedWordRoutine<kColourCyan>},
    {"COLORMAGENTA", 423, 0, &FixedWordRoutine<kColourMagenta>},
    {"COLORBROWN", 424, 0, &FixedWordRoutine<kColourBrown>},
    {"RGB", 425, 3, &RgbRoutine},
    {"SOLID", 426, 0, &FixedWordRoutine<kColourBlack>},
    {"DASH", 427, 0, &FixedWordRoutine<kPenDash>},
    {"DOT", 428, 0, &FixedWordRoutine<kPenDot>},
    {"DASHDOT", 429, 0, &FixedWordRoutine<kPenDashDot>},
    {"DASHDOTDOT", 430, 0, &FixedWordRoutine<kPenDashDotDot>},
    // Drawing.
    {"DRAWLINE", 437, 5, &DrawLineRoutine},
    {"POLYLINE", 439, 2, &PolyLineRoutine},
    {"STICKLINE", 440, 5, &StickLineRoutine},
    {"PARTLINE", 446, 2, &PartLineRoutine},
    {"DRAWBAND", 447, 4, &DrawBandRoutine},
    {"VERTLINE", 448, 1, &VertLineRoutine},
    {"HORILINE", 449, 4, &HoriLineRoutine},
    {"DRAWTEXT", 438, 4, &DrawTextRoutine},
    {"DRAWTEXTREL", 438, 4, &DrawTextRelRoutine},
    {"DRAWTEXTABS", 438, 4, &DrawTextAbsRoutine},
    {"SETWEBURL", 452, 7, &SetWebUrlRoutine},
    {"DRAWICON", 436, 4, &DrawIconRoutine},
    {"FILTER", 258, 2, &FilterRoutine},
    {"DRAWNUMBER", 442, 5, &DrawNumberRoutine},
    {"FILLRGN", 443, 3, &FillRgnRoutine},
    {"DRAWGBK", 444, 4, &DrawGbkRoutine},
    {"PLAYSOUND", 445, 2, &PlaySoundRoutine},
    {"DRAWTEXTEX", 441, 6, &DrawTextExRoutine},
    // Functions without a number.
    {"QIANGDU", kNoNumber, 3, &QiangDuRoutine},
    {"ZHANGDIEFUDU", kNoNumber, 2, &ZhangDieFuDuRoutine},
    {"HUANSHOULV", kNoNumber, 2, &HuanShouLvRoutine},
    {"LIANGBIFUDU", kNoNumber, 2, &LiangBiFuDuRoutine},
    {"ZHENGDANGFUDU", kNoNumber, 2, &ZhengDangFuDuRoutine},
    {"BETWEENSHICHANGBILI", kNoNumber, 0, &BetweenShiChangBiLiRoutine},
    {"BETWEENOPEN", kNoNumber, 0, &BetweenOpenRoutine},
    {"BETWEENCLOSE", kNoNumber, 0, &BetweenCloseRoutine},
    {"BETWEENHIGH", kNoNumber, 0, &BetweenHighRoutine},
    {"BETWEENLOW", kNoNumber, 0, &BetweenLowRoutine},
    {"BETWEENVOL", kNoNumber, 0, &BetweenVolRoutine},
    {"BETWEENAMOUNT", kNoNumber, 0, &BetweenAmountRoutine},
    {"CENTERPRICE", kNoNumber, 0, &CenterPriceRoutine},
    {"BETWEENBEGINDATE", kNoNumber, 0, &BetweenBeginDateRoutine},
    {"BETWEENENDDATE", kNoNumber, 0, &BetweenEndDateRoutine},
    {"BK_ZHANGDIEFUDU", kNoNumber, 0, &BkZhangDieFuDuRoutine},
    {"BK_Q_ZHANGDIEFUDU", kNoNumber, 0, &BkQZhangDieFuDuRoutine},
    {"BK_VOL", kNoNumber, 0, &BkVolRoutine},
    {"BK_AMOUNT", kNoNumber, 0, &BkAmountRoutine},
    {"BK_DEAL", kNoNumber, 0, &BkDealRoutine},
    {"BK_HUANSHOULV", kNoNumber, 0, &BkHuanShouLvRoutine},
    {"BK_SHIYING", kNoNumber, 0, &BkShiYingRoutine},
    {"BK_LINGZHANG", kNoNumber, 0, &BkLingZhangRoutine},
    {"BK_LINGDIE", kNoNumber, 0, &BkLingDieRoutine},
    {"BK_NUM", kNoNumber, 0, &BkNumRoutine},
    {"BUYSELL", kNoNumber, 4, &BuySellRoutine},
    {"DLLINPUT", kNoNumber, 1, kPlaceholder},
    {"DRAWSL", kNoNumber, 5, kPlaceholder},
    {"REFX", kNoNumber, 2, &RefxRoutine},
    {"CM", kNoNumber, 6, kPlaceholder},
    {"ANGLELINE", kNoNumber, 4, kPlaceholder},
    {"PKLINE", kNoNumber, 4, kPlaceholder},
    // The indicator family.
    {"ZMTKA", kNoNumber, 2, &ZmtkaRoutine}, {"ZMTKB", kNoNumber, 3, &ZmtkbRoutine},
    {"ZMTKC", kNoNumber, 2, &ZmtkcRoutine}, {"ZMTKD", kNoNumber, 2, &ZmtkdRoutine},
    {"ZMTKE", kNoNumber, 0, &ZmtkeRoutine}, {"ZMTKF", kNoNumber, 0, &ZmtkfRoutine},
    {"ZMTKG", kNoNumber, 0, &ZmtkgRoutine}, {"ZMTKH", kNoNumber, 0, &ZmtkhRoutine},
    {"ZMTKI", kNoNumber, 0, &ZmtkiRoutine}, {"ZMTKJ", kNoNumber, 3, &ZmtkjRoutine},
    {"ZMTKK", kNoNumber, 3, &ZmtkkRoutine}, {"ZMTKL", kNoNumber, 4, &ZmtklRoutine},
    {"ZMTKM", kNoNumber, 1, &ZmtkmRoutine}, {"ZMTKN", kNoNumber, 0, &ZmtknRoutine},
    {"ZMTKO", kNoNumber, 0, &ZmtkoRoutine}, {"ZMTKP", kNoNumber, 4, &ZmtkpRoutine},
    {"ZMTKQ", kNoNumber, 0, &ZmtkqRoutine}, {"ZMTKR", kNoNumber, 0, &ZmtkrRoutine},
    {"ZMTKS", kNoNumber, 0, &ZmtksRoutine}, {"ZMTKT", kNoNumber, 0, &ZmtktRoutine},
    {"ZMTKU", kNoNumber, 0, &ZmtkuRoutine}, {"ZMTKV", kNoNumber, 0, &ZmtkvRoutine},
    {"ZMTKW", kNoNumber, 0, &ZmtkwRoutine}, {"ZMTKX", kNoNumber, 2, &ZmtkxRoutine},
    {"ZMTKY", kNoNumber, 2, &ZmtkyRoutine}, {"ZMTKZ", kNoNumber, 1, &ZmtkzRoutine},
    {"ZMTKAA", kNoNumber, 0, &ZmtkaaRoutine}, {"ZMTKAB", kNoNumber, 1, &ZmtkabRoutine},
    {"ZMTKAC", kNoNumber, 0, &ZmtkacRoutine}, {"ZMTKAD", kNoNumber, 1, &ZmtkadRoutine},
    {"ZMTKAE", kNoNumber, 0, &ZmtkaeRoutine}, {"ZMTKAF", kNoNumber, 0, &ZmtkafRoutine},
    {"ZMTKAG", kNoNumber, 0, &ZmtkagRoutine}, {"ZMTKAH", kNoNumber, 1, &ZmtkahRoutine},
    {"ZMTKAI", kNoNumber, 0, &ZmtkaiRoutine}, {"ZMTKAJ", kNoNumber, 0, &ZmtkajRoutine},
    {"ZMTKAK", kNoNumber, 1, &ZmtkakRoutine}, {"ZMTKAL", kNoNumber, 2, &ZmtkalRoutine},
    {"ZMTKAM", kNoNumber, 2, &ZmtkamRoutine}, {"ZMTKAN", kNoNumber, 2, &ZmtkanRoutine},
    {"ZMTKAO", kNoNumber, 1, &ZmtkaoRoutine}, {"ZMTKAP", kNoNumber, 1, &ZmtkapRoutine},
    {"ZMTKAQ", kNoNumber, 1, &ZmtkaqRoutine}, {"ZMTKAR", kNoNumber, 4, &ZmtkarRoutine},
    {"ZMTKAS", kNoNumber, 4, &ZmtkasRoutine}, {"ZMTKAT", kNoNumber, 1, &ZmtkatRoutine},
    {"ZMTKAU", kNoNumber, 1, &ZmtkauRoutine}, {"ZMTKAV", kNoNumber, 1, &ZmtkavRoutine},
    {"ZMTKAW", kNoNumber, 1, &ZmtkawRoutine}, {"ZMTKAX", kNoNumber, 1, &ZmtkaxRoutine},
    {"ZMTKAY", kNoNumber, 3, &ZmtkayRoutine}, {"ZMTKAZ", kNoNumber, 3, &ZmtkazRoutine},
};

}  // namespace

// Gives read access to the table without copying it. The rows have static storage, so the pointer
// stays valid and is not to be freed. There is no end marker, so a caller that walks the rows
// needs the count.
const BuiltinFunctionRow* GetBuiltinFunctionRows(int* count) {
    // Null is allowed for a caller that wants only the rows. The division works because kRows is
    // an array here; on the returned pointer the same expression would give a wrong number.
    if (count != nullptr) *count = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));
    return kRows;
}

// Routines whose result depends only on their arguments and the bars: identical calls of one
// line may share one result. The quote routines ask the main program and are left out.
const FormulaRoutine kPureRoutines[] = {
    &OpenRoutine, &HighRoutine, &LowRoutine, &CloseRoutine, &VolumeRoutine, &AmountRoutine, &NetValueRoutine,
    &DateRoutine, &YearRoutine, &MonthRoutine, &DayRoutine, &WeekdayRoutine, &HourRoutine, &MinuteRoutine,
    &TimeRoutine, &CurrentDateRoutine, &BackSetRoutine, &BarsCountRoutine, &BarsLastRoutine, &BarsSinceRoutine,
    &CountRoutine, &DmaRoutine, &EmaRoutine, &HhvRoutine, &HhvBarsRoutine, &LlvRoutine, &LlvBarsRoutine,
    &MaRoutine, &RefRoutine, &SmaRoutine, &SumRoutine, &SumBarsRoutine, &IfRoutine, &IfxRoutine, &IsUpRoutine,
    &IsDownRoutine, &IsEqualRoutine, &AbsRoutine, &CrossRoutine, &MaxRoutine, &MinRoutine, &ModRoutine,
    &NotRoutine, &ReverseRoutine, &SgnRoutine, &LnRoutine, &LogRoutine, &BarPosRoutine, &DataTypeRoutine,
    &StdRoutine, &StdpRoutine, &VarRoutine, &VarpRoutine, &DevsqRoutine, &AvedevRoutine, &SlopeRoutine,
    &ForcastRoutine, &FilterRoutine, &AllRoutine, &AnyRoutine, &LongCrossRoutine, &BetweenRoutine, &RangeRoutine,
    &IsLastBarRoutine, &ConstRoutine, &RefxRoutine, &TmaRoutine, &WmaRoutine, &IntPartRoutine, &RoundRoutine,
    &WeekaRoutine, &WeektRoutine, &WinnerRoutine, &SysParamRoutine,
};

namespace {
// MFC picks the bucket as the hash modulo this size, so a prime spreads the names better than a
// round number. It is not a limit: with more rows than buckets names are still stored and found,
// only through longer chains.
constexpr UINT kBuiltinHashSize = 521;  // a prime above the number of rows
}  // namespace

namespace {

// Does the work of both registrations. With keepPresent false each row gets a new node whatever
// the map holds; with true only a name without a node gets one. For a map that holds just CLOSE,
// false replaces that node and adds the rest, while true leaves it and adds C and the others. On
// an empty map both give the same entries.
void RegisterRows(CExpressionMap* functionMap, bool keepPresent) {
    // Returns before the marks as well, so a call with a null map changes nothing.
    if (functionMap == nullptr) return;
    // The mark is given the routine, not a name, so marking CloseRoutine covers CLOSE and C at
    // once. A routine may therefore join the list only if sharing is right for each name bound to
    // it.
    for (FormulaRoutine routine : kPureRoutines) MarkPureRoutine(routine);
    // None of these six calls takes the map, so what they record is not tied to this map. They run
    // again on each registration, before the new nodes are stored.
    MarkMovingAverageRanges();
    MarkWindowExtremeRanges();
    MarkWindowSumRanges();
    MarkReferenceRanges();
    MarkCrossRange();
    MarkPriceDataRanges();
    // Every name a formula uses is looked up here: a bucket for about each function keeps the
    // chains short (nothing walks this map in hash order).
    if (functionMap->IsEmpty()) functionMap->InitHashTable(kBuiltinHashSize);
    // If an allocation throws midway, the rows before it stay registered and the rest are missing;
    // RegisterMissingBuiltinFunctions would then add just those.
    for (const BuiltinFunctionRow& row : kRows) {
        CObject* present = nullptr;
        // The first test spares the lookup in a full registration. A name stored with a null
        // pointer counts as missing and gets a node. Only presence matters: a node already there
        // stays even if its id, argument count or routine differs from the row's.
        if (keepPresent && functionMap->Lookup(row.name, present) && present != nullptr) continue;
        // The map takes over the node; nothing here keeps or deletes it. Each row gets its own, so
        // CLOSE and C are two nodes with the same id and routine, and replacing one leaves the
        // other alone. In a full registration the node stored before under the name is destroyed,
        // so pointers to it dangle from here on.
        functionMap->SetAt(row.name, new CFunExpresion(row.id, row.name, row.argumentCount, row.routine));
    }
}

}  // namespace

// Suits a map whose nodes nobody holds yet. A second call on the same map builds a fresh node for
// each name and destroys the first set, so formulas bound to the old nodes would be left with dead
// pointers.
void RegisterBuiltinFunctions(CExpressionMap* functionMap) { RegisterRows(functionMap, false); }

// Can be repeated: a second call on the same map finds each name and creates no node, though the
// marks are set again. Use it once formulas hold pointers into the map. A filled map also keeps
// its bucket count, since an MFC map may be given a new hash table only while it is empty.
void RegisterMissingBuiltinFunctions(CExpressionMap* functionMap) { RegisterRows(functionMap, true); }
