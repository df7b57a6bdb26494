// Every existing routine and operator, MACD and KDJ, compiled and calculated over seeded random
// bars (with runs of invalid bars, daily and intraday dates) and compared bit for bit with the
// recorded results in data/golden-results.txt. Any change of the evaluator or of a routine must
// keep every element exactly. ZQ_WRITE_GOLDEN=1 rewrites the file (only when a result is meant
// to change).
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/Value.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/functions/tests/PoisonedPool.h"

namespace {

const char* const kFormulas[] = {
    // Operators between series, between a series and a number, and between numbers.
    "C+O;", "C-O;", "C*V;", "C/O;", "1/(C-O);", "0/C;", "C/0;", "C+1;", "1-C;", "C*(1+2);", "C^0.5;",
    "(C-O)^2;", "2^(C/10000);", "C>O;", "C<O;", "C=O;", "C>=O;", "C<=O;", "C<>O;", "C>20000;", "20000<C;",
    "C>O OR V>50000;", "C>O AND V>50000;", "(C>O) OR 0;", "(C>O) AND 1;", "NOT(C>O);", "C+(5>3);",
    "SIN(C);", "COS(C);", "EXP(C/100000);", "TAN(C);", "TG(C);", "CTG(C);", "ASIN(C/40000);", "ACOS(C/40000);",
    "ATAN(C);", "ATG(C);", "SQRT(C);", "SQRT(C-O);", "LN(C-O);", "LOG(C-O);", "C*0+(7/2);",
    // Bar data, dates and times.
    "OPEN;", "HIGH;", "LOW;", "CLOSE;", "VOL;", "AMOUNT;", "NETVALUE;", "O+H+L+C;", "DATE;", "YEAR;", "MONTH;",
    "DAY;", "WEEKDAY;", "HOUR;", "MINUTE;", "TIME;", "CURRENTDATE;", "ISUP;", "ISDOWN;", "ISEQUAL;",
    "C*0+BARPOS;", "C*0+DATATYPE;", "C*0+BUYVOL;", "C*0+SELLVOL;", "C*0+ASKPRICE(1);", "C*0+ASKVOL(2);",
    "C*0+BIDPRICE(3);", "C*0+BIDVOL(1);", "C*0+ASKPRICE(4);",
    // Averages.
    "MA(C,5);", "MA(C,1);", "MA(C,0);", "MA(C,250);", "MA(V,1+MOD(BARSCOUNT(C),6));", "MA(5,C);",
    "EMA(C,12);", "EMA(C,1);", "EMA(C,0);", "EMA(C,1+MOD(BARSCOUNT(C),9));", "EMA(5,12);",
    "SMA(C,9,1);", "SMA(C,3,2);", "SMA(C,2,3);", "SMA(C,1,1);",
    "DMA(C,0.3);", "DMA(C,1);", "DMA(C,0);", "DMA(C,V/200000);", "DMA(0.3,C);",
    // Window extremes, sums and counts.
    "HHV(H,20);", "HHV(H,0);", "HHV(20,H);", "HHV(H,1+MOD(BARSCOUNT(C),7));", "HHV(C-O,5);",
    "LLV(L,9);", "LLV(L,0);", "LLV(9,L);", "LLV(L,1+MOD(BARSCOUNT(C),7));",
    "HHVBARS(H,10);", "HHVBARS(H,0);", "LLVBARS(L,10);", "LLVBARS(L,0);", "HHVBARS(H,1+MOD(BARSCOUNT(C),5));",
    "SUM(V,5);", "SUM(V,0);", "SUM(5,V);", "SUM(V,MOD(BARSCOUNT(C),5));", "COUNT(C>O,5);", "COUNT(C>O,0);",
    "COUNT(C>O,MOD(BARSCOUNT(C),4));", "SUMBARS(V,200000);", "SUMBARS(V,V*3);", "SUMBARS(200000,V);",
    // References, counting, conditions and arithmetic.
    "REF(C,1);", "REF(C,0);", "REF(C,-2);", "REF(C,300);", "REF(C,MOD(BARSCOUNT(C),4));", "REF(5,C);",
    "BACKSET(C>REF(C,1),3);", "BACKSET(C>O,MOD(BARSCOUNT(C),4));", "BACKSET(3,C>O);",
    "BARSCOUNT(C);", "BARSLAST(C>O);", "BARSSINCE(C>O);", "BARSLAST(0);",
    "IF(C>O,H,L);", "IF(C>O,1,L);", "IF(1,H,L);", "IF(0,H,L);", "IFX(C>O,H,0);", "IF(2>1,3,4)+C;",
    "CROSS(MA(C,5),MA(C,10));", "CROSS(C,20000);", "CROSS(20000,C);", "NOT(C);",
    "MAX(C,O);", "MAX(C,20000);", "MAX(20000,C);", "MIN(C,O);", "MIN(L,20000);", "MOD(V,7);", "MOD(C,O);",
    "MOD(V,0.5);", "REVERSE(C);", "SGN(C-O);", "ABS(C-O);", "LN(C);", "LOG(C);", "C+LN(10);",
    // Statistics, filters, rounding, styles, week folding and the chip distribution.
    "STD(C,10);", "STDP(C,10);", "VAR(C,5);", "VARP(C,5);", "DEVSQ(C,8);", "AVEDEV(C,8);", "STD(C,1);",
    "SLOPE(C,14);", "FORCAST(C,14);", "SLOPE(C,1+MOD(BARSCOUNT(C),5));", "FORCAST(14,C);",
    "FILTER(C>O,5);", "FILTER(C>O,1+MOD(BARSCOUNT(C),4));", "ALL(C>O,3);", "ANY(C>O,3);",
    "EVERY(C>O,MOD(BARSCOUNT(C),4));", "EXIST(C>O,0);", "CONST(C);", "TMA(C,0.5,0.5);", "WMA(C,5);",
    "LONGCROSS(MA(C,5),MA(C,10),3);", "BETWEEN(C,O,H);", "RANGE(C,L,H);", "C*0+ISLASTBAR;", "ROUND(C/7);",
    "INTPART(C/7);", "REFX(C,2);", "REFX(C,MOD(BARSCOUNT(C),3)-1);", "WEEKA(H);", "WEEKA(L);", "WEEKA(O);",
    "WEEKA(C);", "WEEKT(WEEKA(C));", "WINNER(C);", "C*0+RGB(255,128,0);", "C*0+COLORRED+NOTDRAWLINETEXT;",
    "SYSPARAM(1);", "SUM(V,2.5);", "COUNT(C>O,2.5);", "SMA(C,5000000000,1);",
    // Functions without a computation here, and the drawing placeholder.
    "INTPART(C);", "C+ADVANCE;",
    // Indicators written in the language, and the screening condition.
    "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;",
    "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;",
    "C>MA(C,5) AND MA(C,5)>MA(C,10) AND V>MA(V,5) AND CROSS(MA(C,5),MA(C,10)) AND C>REF(C,1);",
    "A:=MA(C,5);B:=A*2;B-A;",
};

// The indicator family, recorded apart in data/golden-indicators.txt (ZQ_WRITE_INDICATOR_GOLDEN=1
// writes it): every member with its usual arguments and the selectors and edges that change its path.
const char* const kIndicatorFormulas[] = {
    "ZMTKA(11,9);", "ZMTKA(1,9);", "ZMTKB(19,7,7);", "ZMTKC(5,11);", "ZMTKC(-3,5);", "ZMTKD(3,5);",
    "ZMTKE;", "ZMTKF;", "ZMTKG;", "ZMTKH;", "ZMTKI;", "ZMTKJ(19,7,7);", "ZMTKK(19,7,7);",
    "ZMTKL(19,7,7,11);", "ZMTKM(19);", "ZMTKN;", "ZMTKO;", "ZMTKP(19,7,7,5);", "ZMTKQ;", "ZMTKR;",
    "ZMTKS;", "ZMTKT;", "ZMTKU;", "ZMTKV;", "ZMTKW;", "ZMTKX(13,11);", "ZMTKX(13,1);", "ZMTKY(7,21);",
    "ZMTKY(0,9);", "ZMTKZ(5);", "ZMTKZ(1);", "ZMTKAA;", "ZMTKAB(9);", "ZMTKAC;", "ZMTKAD(13);",
    "ZMTKAE;", "ZMTKAF;", "ZMTKAG;", "ZMTKAH(1);", "ZMTKAH(2);", "ZMTKAI;", "ZMTKAJ;", "ZMTKAK(9);",
    "ZMTKAL(11,7);", "ZMTKAM(11,7);", "ZMTKAN(1,1);", "ZMTKAN(2,1);", "ZMTKAN(2,0);", "ZMTKAN(3,0);",
    "ZMTKAN(4,1);", "ZMTKAN(4,0);", "ZMTKAO(13);", "ZMTKAP(1);", "ZMTKAP(3);", "ZMTKAP(5);",
    "ZMTKAQ(1);", "ZMTKAQ(2);", "ZMTKAR(25,53,19,1);", "ZMTKAR(25,53,19,2);", "ZMTKAR(25,53,19,3);",
    "ZMTKAR(25,53,19,4);", "ZMTKAS(19,7,7,1);", "ZMTKAS(19,7,7,2);", "ZMTKAS(19,7,7,3);",
    "ZMTKAS(19,7,7,4);", "ZMTKAS(19,7,7,5);", "ZMTKAT(21);", "ZMTKAU(19);", "ZMTKAV(1);", "ZMTKAV(2);",
    "ZMTKAV(3);", "ZMTKAV(4);", "ZMTKAV(5);", "ZMTKAV(6);", "ZMTKAW(5);", "ZMTKAX(11);", "ZMTKAX(1);",
    "ZMTKAY(11,7,5);", "ZMTKAY(0,7,5);", "ZMTKAZ(5,0,1);", "ZMTKAZ(5,2,0);", "ZMTKAZ(1,3,1);",
    "D:ZMTKJ(19,7,7);J:ZMTKK(19,7,7);", "ZMTKB(19,7,7)-REF(ZMTKB(19,7,7),1);",
};

constexpr int kBars = 240;
constexpr int32_t kInvalidRaw = 0x7FFFFFFF;

// 40-byte bar records of a random walk: date, open, high, low, close, amount, volume, net value.
// Bars 30-34 are missing (every field invalid, as aligned bars of a suspended security), the
// close alone is invalid on 100-102, the high on 150, the volume is 0 on 170-179.
std::vector<int32_t> RandomBars(unsigned seed, bool intraday) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(-300, 300);
    std::vector<int32_t> records(static_cast<size_t>(kBars) * 10, 0);
    int32_t close = 20000;
    for (int i = 0; i < kBars; ++i) {
        int32_t* r = &records[static_cast<size_t>(i) * 10];
        int32_t open = close + static_cast<int32_t>(random() % 200) - 100;
        close = std::max(100, close + step(random));
        if (i % 17 == 5) close = open;  // some bars neither up nor down
        // Daily: yyyymmdd over several months; intraday: the ten-digit year-offset form.
        r[0] = intraday ? 1605110930 + (i / 60) * 10000 + (i % 60) : 20260105 + (i / 28) * 100 + i % 28;
        r[1] = open;
        r[2] = std::max(open, close) + static_cast<int32_t>(random() % 150);
        r[3] = std::min(open, close) - static_cast<int32_t>(random() % 150);
        r[4] = close;
        r[5] = static_cast<int32_t>(random() % 10000000);
        r[6] = static_cast<int32_t>(random() % 100000);
        r[7] = i % 3 == 0 ? 0 : 1000 + static_cast<int32_t>(random() % 100);
        if (i >= 30 && i <= 34)
            for (int f = 0; f < 7; ++f) r[f] = kInvalidRaw;
        if (i >= 100 && i <= 102) r[4] = kInvalidRaw;
        if (i == 150) r[2] = kInvalidRaw;
        if (i >= 170 && i <= 179) r[6] = 0;
    }
    return records;
}

std::string Hex(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

class GoldenResults : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltinFunctions(&functions_);
        SetSharedNameMaps(nullptr, &functions_);
    }
    void TearDown() override {
        SetDefaultDataSources(nullptr, nullptr);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&functions_, false);
        ClearCompileErrors();
    }

    // Every line of the formula over the source, one text line each: a header, then the bits of
    // every element.
    void Record(const char* text, int sourceIndex, std::ostringstream& out) {
        ClearCompileErrors();
        CExpression formula;
        formula.SetName("G");
        formula.SetSource(text);
        ASSERT_EQ(-1, formula.Compile()) << text;
        CExpressionMap* variables = formula.GetVariableMap();
        ASSERT_NE(nullptr, variables) << text;
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        for (int i = 0; i < variables->GetOrderCount(); ++i) {
            auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
            lines.push_back(std::make_unique<IndicatorLine>());
            if (entry != nullptr) entry->Calculate(lines.back().get(), 0, 0, nullptr);
        }
        for (size_t l = 0; l < lines.size(); ++l) {
            const IndicatorLine& line = *lines[l];
            out << text << " |" << sourceIndex << "|" << l << "|" << line.count << "|" << line.flags;
            for (int32_t i = 0; i < line.count; ++i) out << ' ' << Hex(line.elements[i].value);
            out << '\n';
        }
    }

    // Every formula of the list over both sources (daily, intraday); with poison, the pool's
    // arrays hold old values before each formula.
    template <size_t N>
    std::string RecordAll(const char* const (&formulas)[N], bool poison);

    CExpressionMap functions_;
};

template <size_t N>
std::string GoldenResults::RecordAll(const char* const (&formulas)[N], bool poison) {
    std::ostringstream out;
    for (int sourceIndex = 0; sourceIndex < 2; ++sourceIndex) {
        const bool intraday = sourceIndex == 1;
        const std::vector<int32_t> bars = RandomBars(20261217u + sourceIndex, intraday);
        CZqDataSource source(nullptr, intraday ? kSourceIntraday : kSourceDailyDates);
        source.SetBars(bars.data(), kBars, 1, 1000, 0, 1000, 2, 0, false);
        SetDefaultDataSources(&source, nullptr);
        for (const char* text : formulas) {
            if (poison) PoisonPool(kBars);
            Record(text, sourceIndex, out);
        }
        SetDefaultDataSources(nullptr, nullptr);
    }
    return out.str();
}

std::string ReadGolden(const char* name) {
    std::ifstream file(std::string(ZQ_TEST_DATA_DIR) + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream expected;
    expected << file.rdbuf();
    return expected.str();
}

// Line by line, so that a failure names the formula.
void ExpectSameLines(const std::string& expected, const std::string& actual) {
    std::istringstream want(expected), got(actual);
    std::string a, b;
    int mismatches = 0, lineNo = 0;
    while (std::getline(want, a)) {
        ++lineNo;
        if (!std::getline(got, b)) {
            ADD_FAILURE() << "missing result line " << lineNo << ": " << a.substr(0, 80);
            break;
        }
        if (a != b && ++mismatches <= 5) ADD_FAILURE() << "line " << lineNo << " differs: " << a.substr(0, a.find('|'));
    }
    EXPECT_FALSE(std::getline(got, b)) << "more result lines than recorded";
    EXPECT_GT(lineNo, 0);
    EXPECT_EQ(0, mismatches);
}

// True when the variable asks for the file to be written (only when a result is meant to change).
bool WriteGolden(const char* variable, const char* name, const std::string& text) {
    const char* write = std::getenv(variable);
    if (write == nullptr || std::strcmp(write, "1") != 0) return false;
    std::ofstream file(std::string(ZQ_TEST_DATA_DIR) + name, std::ios::binary | std::ios::trunc);
    file << text;
    EXPECT_TRUE(file.good()) << name;
    return true;
}

TEST_F(GoldenResults, EveryElementMatchesTheRecordedBits) {
    const std::string out = RecordAll(kFormulas, false);
    if (WriteGolden("ZQ_WRITE_GOLDEN", "golden-results.txt", out)) return;
    ExpectSameLines(ReadGolden("golden-results.txt"), out);
}

TEST_F(GoldenResults, ReusedArraysWithOldValuesGiveTheRecordedBits) {
    std::string out;
    {
        ElementPoolScope pool;
        out = RecordAll(kFormulas, true);
        EXPECT_GT(ElementPoolScope::HeldArrays(), 0);
    }
    EXPECT_EQ(0, ElementPoolScope::HeldArrays());
    ExpectSameLines(ReadGolden("golden-results.txt"), out);
}

TEST_F(GoldenResults, IndicatorFamilyMatchesTheRecordedBits) {
    const std::string out = RecordAll(kIndicatorFormulas, false);
    if (WriteGolden("ZQ_WRITE_INDICATOR_GOLDEN", "golden-indicators.txt", out)) return;
    ExpectSameLines(ReadGolden("golden-indicators.txt"), out);
}

TEST_F(GoldenResults, IndicatorFamilyOverReusedArraysGivesTheRecordedBits) {
    std::string out;
    {
        ElementPoolScope pool;
        out = RecordAll(kIndicatorFormulas, true);
    }
    EXPECT_EQ(0, ElementPoolScope::HeldArrays());
    ExpectSameLines(ReadGolden("golden-indicators.txt"), out);
}

// 64-bit FNV-1a over the bytes given.
struct Digest {
    uint64_t value = 14695981039346656037ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(T x) { Add(&x, sizeof x); }
};

// Security n of the ten thousand: a random walk of 1 to 120 daily bars with stretches of invalid
// fields, missing bars and zero volumes at random places, all drawn from the seed n.
std::vector<int32_t> RandomSecurity(unsigned n, int32_t* count) {
    std::mt19937 random(0x5eed0000u + n);
    auto below = [&](uint32_t m) { return static_cast<int32_t>(random() % m); };
    *count = 1 + below(120);
    std::vector<int32_t> records(static_cast<size_t>(*count) * 10, 0);
    int32_t close = 1000 + below(40000);
    for (int32_t i = 0; i < *count; ++i) {
        int32_t* r = &records[static_cast<size_t>(i) * 10];
        const int32_t open = close + below(200) - 100;
        close = std::max(100, close + below(601) - 300);
        if (below(13) == 0) close = open;
        r[0] = 20200102 + (i / 28) * 100 + i % 28;
        r[1] = open;
        r[2] = std::max(open, close) + below(150);
        r[3] = std::min(open, close) - below(150);
        r[4] = close;
        r[5] = below(10000000);
        r[6] = below(100000);
        r[7] = below(3) == 0 ? 0 : 1000 + below(100);
    }
    for (int stretches = below(5); stretches > 0; --stretches) {
        const int field = 1 + below(7);  // 7: a missing bar, every field but the date
        const int32_t from = below(static_cast<uint32_t>(*count)), length = 1 + below(12);
        for (int32_t i = from; i < std::min(*count, from + length); ++i) {
            int32_t* r = &records[static_cast<size_t>(i) * 10];
            if (field == 7) {
                for (int f = 1; f < 7; ++f) r[f] = kInvalidRaw;
            } else {
                r[field] = field == 6 && below(2) == 0 ? 0 : kInvalidRaw;
            }
        }
    }
    return records;
}

// Each formula over its forty securities of the ten thousand (formula k takes securities 40k on,
// round the ten thousand): the digest of every line's count, flags and element bits.
template <size_t N>
std::string DigestAll(const char* const (&formulas)[N]) {
    constexpr unsigned kSecurities = 10000, kPerFormula = 40;
    std::ostringstream out;
    CZqDataSource source(nullptr, kSourceDailyDates);
    SetDefaultDataSources(&source, nullptr);
    unsigned next = 0;
    for (const char* text : formulas) {
        ClearCompileErrors();
        CExpression formula;
        formula.SetName("G");
        formula.SetSource(text);
        EXPECT_EQ(-1, formula.Compile()) << text;
        CExpressionMap* variables = formula.GetVariableMap();
        Digest digest;
        for (unsigned k = 0; k < kPerFormula && variables != nullptr; ++k, next = (next + 1) % kSecurities) {
            int32_t count = 0;
            const std::vector<int32_t> bars = RandomSecurity(next, &count);
            source.SetBars(bars.data(), count, 1, 1000, 0, 1000, 2, 0, false);
            std::vector<std::unique_ptr<IndicatorLine>> lines;
            for (int i = 0; i < variables->GetOrderCount(); ++i) {
                auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
                lines.push_back(std::make_unique<IndicatorLine>());
                if (entry != nullptr) entry->Calculate(lines.back().get(), 0, 0, nullptr);
            }
            for (const auto& line : lines) {
                digest.Add(line->count);
                digest.Add(line->flags);
                for (int32_t i = 0; i < line->count; ++i) digest.Add(line->elements[i].value);
            }
        }
        char hex[20];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest.value));
        out << text << " |" << hex << '\n';
    }
    SetDefaultDataSources(nullptr, nullptr);
    return out.str();
}

// Every routine over ten thousand random securities with invalid stretches at random places,
// bit for bit against the digests recorded from the same seeds (ZQ_WRITE_GOLDEN_DIGESTS=1 writes
// them, only when a result is meant to change).
TEST_F(GoldenResults, TenThousandRandomSecuritiesMatchTheRecordedDigests) {
    std::string out = DigestAll(kFormulas) + DigestAll(kIndicatorFormulas);
    if (WriteGolden("ZQ_WRITE_GOLDEN_DIGESTS", "golden-digests.txt", out)) return;
    ExpectSameLines(ReadGolden("golden-digests.txt"), out);
}

}  // namespace
