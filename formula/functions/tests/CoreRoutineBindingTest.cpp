// The core routines are what the function table binds to their names, and they hold up under
// any shape of arguments.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/functions/CoreRoutines.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// One expected binding. The argument count also tells the random test how many arguments to build.
struct CoreName {
    const char* name;
    FormulaRoutine routine;
    int arguments;
};

// Aliases have entries of their own, so the random test, which draws from this list, picks a
// routine with three names more often.
const CoreName kCoreNames[] = {
    {"OPEN", &OpenRoutine, 0},          {"O", &OpenRoutine, 0},           {"开盘价", &OpenRoutine, 0},
    {"HIGH", &HighRoutine, 0},          {"H", &HighRoutine, 0},           {"最高价", &HighRoutine, 0},
    {"LOW", &LowRoutine, 0},            {"L", &LowRoutine, 0},            {"最低价", &LowRoutine, 0},
    {"CLOSE", &CloseRoutine, 0},        {"C", &CloseRoutine, 0},          {"收盘价", &CloseRoutine, 0},
    {"VOL", &VolumeRoutine, 0},         {"V", &VolumeRoutine, 0},         {"成交量", &VolumeRoutine, 0},
    {"AMOUNT", &AmountRoutine, 0},      {"成交额", &AmountRoutine, 0},    {"NETVALUE", &NetValueRoutine, 0},
    {"ASKPRICE", &AskPriceRoutine, 1},  {"ASKVOL", &AskVolRoutine, 1},    {"BIDPRICE", &BidPriceRoutine, 1},
    {"BIDVOL", &BidVolRoutine, 1},      {"BUYVOL", &BuyVolRoutine, 0},    {"SELLVOL", &SellVolRoutine, 0},
    {"BARPOS", &BarPosRoutine, 0},      {"DATATYPE", &DataTypeRoutine, 0}, {"ISUP", &IsUpRoutine, 0},
    {"ISDOWN", &IsDownRoutine, 0},      {"ISEQUAL", &IsEqualRoutine, 0},  {"DATE", &DateRoutine, 0},
    {"YEAR", &YearRoutine, 0},          {"MONTH", &MonthRoutine, 0},      {"DAY", &DayRoutine, 0},
    {"WEEKDAY", &WeekdayRoutine, 0},    {"HOUR", &HourRoutine, 0},        {"MINUTE", &MinuteRoutine, 0},
    {"TIME", &TimeRoutine, 0},          {"CURRENTDATE", &CurrentDateRoutine, 0},
    {"MA", &MaRoutine, 2},              {"EMA", &EmaRoutine, 2},          {"SMA", &SmaRoutine, 3},
    {"DMA", &DmaRoutine, 2},            {"HHV", &HhvRoutine, 2},          {"LLV", &LlvRoutine, 2},
    {"HHVBARS", &HhvBarsRoutine, 2},    {"LLVBARS", &LlvBarsRoutine, 2},  {"SUM", &SumRoutine, 2},
    {"COUNT", &CountRoutine, 2},        {"SUMBARS", &SumBarsRoutine, 2},  {"REF", &RefRoutine, 2},
    {"BACKSET", &BackSetRoutine, 2},    {"BARSCOUNT", &BarsCountRoutine, 1}, {"BARSLAST", &BarsLastRoutine, 1},
    {"BARSSINCE", &BarsSinceRoutine, 1}, {"IF", &IfRoutine, 3},           {"IFX", &IfxRoutine, 3},
    {"CROSS", &CrossRoutine, 2},        {"NOT", &NotRoutine, 1},          {"ABS", &AbsRoutine, 1},
    {"MAX", &MaxRoutine, 2},            {"MIN", &MinRoutine, 2},          {"MOD", &ModRoutine, 2},
    {"REVERSE", &ReverseRoutine, 1},    {"SGN", &SgnRoutine, 1},          {"LN", &LnRoutine, 1},
    {"LOG", &LogRoutine, 1},
};

TEST(CoreRoutineBinding, TableRowsCarryTheCoreRoutines) {
    int rows = 0;
    const BuiltinFunctionRow* table = GetBuiltinFunctionRows(&rows);
    for (const CoreName& core : kCoreNames) {
        const BuiltinFunctionRow* row = nullptr;
        // The search ends at the first row with the name, so a later duplicate would go unnoticed
        // here.
        for (int i = 0; i < rows && row == nullptr; ++i)
            if (std::strcmp(table[i].name, core.name) == 0) row = &table[i];
        ASSERT_NE(nullptr, row) << core.name;
        EXPECT_EQ(core.routine, row->routine) << core.name;
        EXPECT_EQ(core.arguments, row->argumentCount) << core.name;
    }
}

TEST(CoreRoutineBinding, CallsThroughTheRegisteredNodes) {
    // Created before everything it measures. The inner block ends before the balance is checked,
    // so the kit and the result series have released their memory by then.
    CountingAllocator counting;
    {
        CExpressionMap map;
        RegisterBuiltinFunctions(&map);
        RoutineKit kit(5);
        kit.SetBarSeries(kSeriesClose, {1, 2, 3, 4, 5});
        // Does what a compiled formula would: finds the node, builds its argument list and points
        // the series at the kit's source. A negative status is required of each call, including
        // those that deliver a plain number.
        auto call = [&](const char* name, std::initializer_list<ExprNode*> args, FormulaSeries& series) {
            CObject* object = nullptr;
            EXPECT_TRUE(map.Lookup(name, object)) << name;
            FormulaArgs list;
            for (ExprNode* a : args) list.Append(a);
            series.dataSource = &kit.source;
            double number = kInvalidValue;
            int status = static_cast<CFunExpresion*>(object)->Call(&kit.formula, &list, &series, &number);
            EXPECT_LT(status, 0) << name;
            return number;
        };
        FormulaSeries ma;
        ASSERT_EQ(kSeriesMarker, call("MA", {kit.Call(&CloseRoutine, {}), kit.Const(2)}, ma));
        ASSERT_EQ(5, ma.count);
        // The last two closes average to (4 + 5) / 2 = 4.5.
        EXPECT_EQ(4.5, ma.elements[4].value);
        FormulaSeries closes;
        EXPECT_EQ(kSeriesMarker, call("收盘价", {}, closes));
        // Equal pointers prove that a price name hands out the source's own array instead of a
        // copy, so those elements belong to the source.
        EXPECT_EQ(kit.source.LookupSeries(kSeriesClose), closes.elements);
        FormulaSeries mod;
        // Two constants give a plain number, not the marker: -7 is -2 * 3 - 1, so the remainder is
        // -1.
        EXPECT_EQ(-1.0, call("MOD", {kit.Const(-7), kit.Const(3)}, mod));
    }
    counting.ExpectBalanced();
}

// Random argument shapes: constants of every kind, series shorter and longer than the data,
// nested calls, both modes. Nothing may trap, and every scratch series must be released.
TEST(CoreRoutineBinding, AnyArgumentShapeIsSafe) {
    CountingAllocator counting;
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    // Adding or removing a draw shifts all the rounds after it.
    std::mt19937 random(11);
    // Includes the values that serve as marks, so routines also meet them as plain arguments. The
    // length must stay in step with the % 12 used to draw from it.
    const double constants[] = {0, 1, -1, 2.5, -3.7, 5, 1e12, -1e12, INV, kSeriesMarker, kLowSentinel, 0.5};
    auto randomValues = [&](int length) {
        Values v(length);
        for (double& x : v) {
            // One value in six is invalid and one in six is zero; the rest lie between -100 and
            // 100 in steps of 0.1.
            int kind = static_cast<int>(random() % 6);
            x = kind == 0 ? INV : kind == 1 ? 0.0 : static_cast<double>(static_cast<int>(random() % 2001) - 1000) / 10.0;
        }
        return v;
    };
    for (int round = 0; round < 3000; ++round) {
        const CoreName& core = kCoreNames[random() % (sizeof(kCoreNames) / sizeof(kCoreNames[0]))];
        // From 0 to 29 bars, so empty data is covered too.
        int bars = static_cast<int>(random() % 30);
        RoutineKit kit(bars);
        const WORD keys[] = {kSeriesOpen, kSeriesClose, kSeriesDate, kSeriesHigh};
        for (WORD key : keys)
            if (random() % 4 != 0) {
                Values v = randomValues(bars);
                if (key == kSeriesDate)
                    for (double& d : v) d = d == INV ? INV : 20200101 + static_cast<int>(random() % 100000);
                kit.SetBarSeries(key, v);
            }
        kit.source.m_flags = static_cast<int32_t>(random() % 4);
        std::vector<ExprNode*> args;
        // About one round in ten is an argument short. For a routine without arguments the count
        // becomes -1 and the loop below simply does not run.
        int count = core.arguments - (random() % 10 == 0 ? 1 : 0);
        for (int a = 0; a < count; ++a) {
            int kind = static_cast<int>(random() % 3);
            if (kind == 0) args.push_back(kit.Const(constants[random() % 12]));
            else if (kind == 1) args.push_back(kit.Series(randomValues(static_cast<int>(random() % 40))));
            else args.push_back(kit.Call(&CloseRoutine, {}));
        }
        FormulaSeries result(random() % 3 == 0 ? static_cast<uint32_t>(kSeriesSingleBar) : 0u);
        // Ranges from -5 to 34, so the index may be negative or lie past the last bar.
        result.barIndex = static_cast<int32_t>(random() % 40) - 5;
        int status = -1;
        double v = kit.Run(core.routine, args, result, &status);
        // Borrowed elements are the source's own data and are not checked. In results the series
        // owns, a missing value must be the invalid mark, never NaN.
        if (v == kSeriesMarker && !result.TestFlags(kSeriesNotOwned)) {
            for (int32_t i = 0; i < result.count; ++i) ASSERT_FALSE(std::isnan(result.elements[i].value)) << core.name;
        }
        // The status starts at -1, so a routine that leaves it alone passes; 0 is the one other
        // value allowed.
        ASSERT_TRUE(status == -1 || status == 0) << core.name;
    }
    // Kit and result are destroyed at the end of each round, so memory still counted here was
    // leaked by some round.
    counting.ExpectBalanced();
}

}  // namespace
