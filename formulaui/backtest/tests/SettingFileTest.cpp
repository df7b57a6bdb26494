/*
 * Writes the engine's settings to a file and checks them twice over: with a small decoder that
 * knows the layout on its own, and with the engine's own reader. The decoder walks one table of
 * field names and widths, so a change in the order or size of a field shows up even if the
 * engine's writer and reader changed together. The start and end dates and the fee rate live in
 * the run-wide values rather than in the settings object, so tests reset those between writing and
 * reading. Further cases cover missing and cut files, the program's own setting folder and the
 * reset of the buy condition.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <variant>
#include <vector>
#include "BacktestTestUtil.h"
#include "formulaui/backtest/ExchSettings.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {

// An independent reader of exchsetting.cfg: the 42 fields of the file, by width, in order.
enum class W { Str, U8, I16, I32, F32, F64, Item, Securities, Optimize };

// The name is only a key for the decoded values; the width decides how many bytes are taken.
struct Field {
    const char* name;
    W width;
};

// Row order is the file layout, so a row in the wrong place shifts everything behind it. The 41
// rows cover 42 fields, because the securities row stands for both the count and the list.
const Field kFields[] = {
    {"formulaName", W::Str}, {"formulaType", W::U8}, {"exactExRights", W::I32}, {"period", W::I32},
    {"testDays", W::I32}, {"testStartDate", W::I32}, {"testEndDate", W::I32}, {"excludeForcedClose", W::I32},
    {"conditionLine", W::Str}, {"conditionOp", W::U8}, {"conditionValue1", W::Str}, {"conditionValue2", W::Str},
    {"capitalMode", W::I16}, {"capitalAmount", W::F32}, {"repeatMode", W::I16}, {"repeatPercent", W::F32},
    {"ignoreRepeats", W::I32}, {"ignorePeriods", W::I16},
    {"targetPeriodOn", W::I32}, {"takeProfitOn", W::I32}, {"stopLossOn", W::I32}, {"retreatOn", W::I32},
    {"sidewaysOn", W::I32}, {"targetPeriods", W::F32}, {"takeProfitPercent", W::F32}, {"stopLossPercent", W::F32},
    {"retreatPercent", W::I16}, {"sidewaysPercent", W::I16}, {"retreatPeriods", W::I16}, {"sidewaysPeriods", W::I16},
    {"singleStock", W::I32}, {"maxHold", W::I16}, {"buyAll", W::I32}, {"maxBuyPerBar", W::I16},
    {"randomBuy", W::I32}, {"sortDescending", W::I32}, {"capitalPerStock", W::F64}, {"sortIndicator", W::Item},
    {"securities", W::Securities},  // fields 39 and 40
    {"feeRate", W::F64}, {"optimize", W::Optimize},
};

using Value = std::variant<int64_t, double, std::string>;

// Reads forward through a byte vector that it only refers to, so the bytes must outlive it. A read
// past the end throws, which fails the test instead of yielding made-up values.
class Decoder {
public:
    explicit Decoder(const Bytes& b) : m_b(b) {}
    template <class T> T Take() {
        T v{};
        if (m_at + sizeof v > m_b.size()) throw std::runtime_error("short");
        // Copied byte by byte, since fields follow each other without padding and may start at an
        // odd position.
        std::memcpy(&v, m_b.data() + m_at, sizeof v);
        m_at += sizeof v;
        return v;
    }
    // A string has a length byte before its text. The value 0xFF there says that a 16-bit length
    // follows: 5 characters take 6 bytes, 300 characters take 1 + 2 + 300 = 303.
    std::string Str() {
        size_t n = Take<uint8_t>();
        if (n == 0xFF) n = Take<uint16_t>();
        // Checked separately, because a length can be read in full while its text runs past the
        // end.
        if (m_at + n > m_b.size()) throw std::runtime_error("short");
        std::string s(reinterpret_cast<const char*>(m_b.data() + m_at), n);
        m_at += n;
        return s;
    }
    size_t At() const { return m_at; }

private:
    const Bytes& m_b;
    size_t m_at = 0;
};

// Holds copies only, so it can outlive the bytes it was decoded from. The position in end lets a
// test see whether anything was left unread.
struct Decoded {
    std::map<std::string, Value> values;
    std::vector<std::pair<std::string, uint16_t>> securities;  // the six bytes as stored
    size_t end = 0;
};

// Simple fields go into the map under their table name. The three composite ones are spread out:
// the sort indicator under item.*, the securities in a list of their own, the optimize part under
// opt.*.
Decoded Decode(const Bytes& bytes) {
    Decoder d(bytes);
    Decoded out;
    for (const Field& f : kFields) {
        switch (f.width) {
        case W::Str: out.values[f.name] = d.Str(); break;
        case W::U8: out.values[f.name] = int64_t{d.Take<uint8_t>()}; break;
        case W::I16: out.values[f.name] = int64_t{d.Take<int16_t>()}; break;
        case W::I32: out.values[f.name] = int64_t{d.Take<int32_t>()}; break;
        case W::F32: out.values[f.name] = double{d.Take<float>()}; break;
        case W::F64: out.values[f.name] = d.Take<double>(); break;
        // Its strings make the size vary: 11 bytes when all four are empty, more otherwise.
        case W::Item: {
            out.values["item.text"] = d.Str();
            out.values["item.kind"] = int64_t{d.Take<int32_t>()};
            out.values["item.value"] = int64_t{d.Take<int16_t>()};
            out.values["item.text2"] = d.Str();
            out.values["item.flag"] = int64_t{d.Take<uint8_t>()};
            out.values["item.text3"] = d.Str();
            out.values["item.text4"] = d.Str();
            break;
        }
        case W::Securities: {
            const int32_t n = d.Take<int32_t>();
            for (int32_t i = 0; i < n; ++i) {
                // Read into a variable first, so that the code is taken from the file before the
                // market.
                std::string code = d.Str();
                out.securities.emplace_back(code, d.Take<uint16_t>());
            }
            break;
        }
        case W::Optimize: {
            const int32_t count = d.Take<int32_t>();
            out.values["opt.count"] = int64_t{count};
            out.values["opt.capacity"] = int64_t{d.Take<int32_t>()};
            // Goes by count, not by capacity, as only the items in use are stored. Each is skipped
            // as a name and three doubles; the reads are still needed to reach the marks behind
            // them.
            for (int32_t i = 0; i < count; ++i) {
                d.Str();
                d.Take<double>(), d.Take<double>(), d.Take<double>();
            }
            out.values["opt.marks"] = d.Str();
            break;
        }
        }
    }
    out.end = d.At();
    return out;
}

class ExchSettingFileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRunWide(); }
    std::string Path() const { return folder.Path() + "exchsetting.cfg"; }
    Bytes FileBytes() const {
        Bytes b;
        ReadWholeFile(Path().c_str(), b);
        return b;
    }
    EngineTempFolder folder;
};

TEST_F(ExchSettingFileTest, AFreshRecordIsWrittenWithTheDefaultsInTheFieldOrder) {
    ExchSettings settings;
    ASSERT_EQ(1, WriteExchSettingFile(settings, Path().c_str()));
    const Bytes bytes = FileBytes();
    const Decoded d = Decode(bytes);
    // Together with the exception on short data, this shows that the table accounts for the whole
    // file, with no bytes left over.
    EXPECT_EQ(bytes.size(), d.end);
    // The float defaults, such as 30 and 50, have exact binary forms, so they can be compared as
    // doubles without a tolerance. The fee rate is stored as a double and compares exactly too.
    // Adding a field or changing a default means changing this list.
    const std::map<std::string, Value> expected = {
        {"formulaName", std::string()}, {"formulaType", int64_t{0}}, {"exactExRights", int64_t{1}},
        {"period", int64_t{6}}, {"testDays", int64_t{0}}, {"testStartDate", int64_t{0}}, {"testEndDate", int64_t{0}},
        {"excludeForcedClose", int64_t{0}}, {"conditionLine", std::string()}, {"conditionOp", int64_t{0}},
        {"conditionValue1", std::string("5")}, {"conditionValue2", std::string("5")}, {"capitalMode", int64_t{0}},
        {"capitalAmount", 30.0}, {"repeatMode", int64_t{0}}, {"repeatPercent", 50.0}, {"ignoreRepeats", int64_t{0}},
        {"ignorePeriods", int64_t{10}}, {"targetPeriodOn", int64_t{1}}, {"takeProfitOn", int64_t{0}},
        {"stopLossOn", int64_t{0}}, {"retreatOn", int64_t{0}}, {"sidewaysOn", int64_t{0}}, {"targetPeriods", 20.0},
        {"takeProfitPercent", 10.0}, {"stopLossPercent", 4.0}, {"retreatPercent", int64_t{4}},
        {"sidewaysPercent", int64_t{4}}, {"retreatPeriods", int64_t{10}}, {"sidewaysPeriods", int64_t{20}},
        {"singleStock", int64_t{1}}, {"maxHold", int64_t{30}}, {"buyAll", int64_t{1}}, {"maxBuyPerBar", int64_t{10}},
        {"randomBuy", int64_t{1}}, {"sortDescending", int64_t{0}}, {"capitalPerStock", 100000.0},
        {"item.value", int64_t{64}}, {"item.flag", int64_t{255}}, {"feeRate", 0.0035},
        {"opt.count", int64_t{0}}, {"opt.capacity", int64_t{0}}, {"opt.marks", std::string()},
    };
    for (const auto& [name, value] : expected) {
        // Must stop here when a name is absent, since at() would throw on it.
        ASSERT_TRUE(d.values.count(name)) << name;
        EXPECT_EQ(value, d.values.at(name)) << name;
    }
    EXPECT_TRUE(d.securities.empty());
}

TEST_F(ExchSettingFileTest, SecuritiesAreWrittenAsSixByteCodesWithTheirMarketAndResolvedOnReading) {
    ExchSettings settings;
    settings.model.m_stocks = {FixtureEntry(Key(0x1101, "600000")), FixtureEntry(Key(0x1201, "000001")),
                               FixtureEntry(Key(0x1101, "51"))};
    ASSERT_EQ(1, WriteExchSettingFile(settings, Path().c_str()));
    const Decoded d = Decode(FileBytes());
    ASSERT_EQ(3u, d.securities.size());
    EXPECT_EQ(std::make_pair(std::string("600000"), uint16_t{0x1101}), d.securities[0]);
    EXPECT_EQ(std::make_pair(std::string("000001"), uint16_t{0x1201}), d.securities[1]);
    // A short code is filled up with zero bytes to six. The length 6 is passed to the string
    // because a constructor without it would stop at the first zero and yield only 51.
    EXPECT_EQ(std::make_pair(std::string("51\0\0\0\0", 6), uint16_t{0x1101}), d.securities[2]);

    ExchSettings back;
    ASSERT_EQ(1, ReadExchSettingFile(back, Path().c_str(), nullptr, FixtureEntry));
    ASSERT_EQ(3u, back.model.m_stocks.size());
    // Compares entry pointers, so it holds only while FixtureEntry answers the same entry for the
    // same key.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(settings.model.m_stocks[i], back.model.m_stocks[i]);
    ExchSettings unresolved;
    // Without a resolver, reading still succeeds and keeps one null for each security, so the
    // count is preserved and users of the list must expect nulls.
    ASSERT_EQ(1, ReadExchSettingFile(unresolved, Path().c_str(), nullptr, nullptr));
    EXPECT_EQ(std::vector<StockEntry*>(3, nullptr), unresolved.model.m_stocks);
}

TEST_F(ExchSettingFileTest, ChangedSettingsReadBackEqualWithTheSharedDatesAndFee) {
    FixtureFormulas formulas;
    CExpression* macd = formulas.Add("MACD", 4);
    // The parameter has to be there before InitFromFormula below, which makes one optimize item
    // from it.
    macd->AddParameter("S", MakeParam(12, 2, 200, 1));
    ExchSettings s;
    s.formula.m_pFormula = macd;
    s.formula.m_period = 7;
    s.formula.m_exactExRights = 0;
    s.buy.m_testDays = 365;
    s.buy.m_excludeForcedClose = 1;
    s.buy.m_conditionLine = "第1条指标线";
    s.buy.m_conditionOp = 7;
    s.buy.m_conditionValue1 = "DEA";
    s.buy.m_capitalMode = 2;
    // 5000.5 has an exact float form, so the comparison after reading can be exact.
    s.buy.m_capitalAmount = 5000.5f;
    s.buy.m_ignorePeriods = 3;
    s.close.m_stopLossOn = 1;
    s.close.m_sidewaysPeriods = 9;
    s.model.m_singleStock = 0;
    s.model.m_maxHold = 5;
    s.model.m_capitalPerStock = 250000.0;
    s.model.m_sortIndicator.m_formulaName = "KDJ";
    s.optimize.InitFromFormula(macd, true);
    // Dates and fee are set outside the settings object, yet end up in the same file.
    GetExchRunWide().testStartDate = 20200101;
    GetExchRunWide().testEndDate = 20201231;
    GetExchRunWide().feeRate = 0.002;
    ASSERT_EQ(1, WriteExchSettingFile(s, Path().c_str()));

    // Puts the defaults back, so that the dates and the fee found below come from the file and not
    // from the lines above.
    ResetRunWide();
    ExchSettings b;
    ASSERT_EQ(1, ReadExchSettingFile(b, Path().c_str(), &formulas.map, nullptr));
    // The file can only hold the formula's name; equality with macd shows that the reader looked
    // it up in the map it was given.
    EXPECT_EQ(macd, b.formula.m_pFormula);
    EXPECT_EQ(7, b.formula.m_period);
    EXPECT_EQ(0, b.formula.m_exactExRights);
    EXPECT_EQ(365, b.buy.m_testDays);
    EXPECT_EQ(1, b.buy.m_excludeForcedClose);
    EXPECT_STREQ("第1条指标线", b.buy.m_conditionLine);
    EXPECT_EQ(7, b.buy.m_conditionOp);
    EXPECT_STREQ("DEA", b.buy.m_conditionValue1);
    EXPECT_EQ(2, b.buy.m_capitalMode);
    EXPECT_EQ(5000.5f, b.buy.m_capitalAmount);
    EXPECT_EQ(3, b.buy.m_ignorePeriods);
    EXPECT_EQ(1, b.close.m_stopLossOn);
    EXPECT_EQ(9, b.close.m_sidewaysPeriods);
    EXPECT_EQ(0, b.model.m_singleStock);
    EXPECT_EQ(5, b.model.m_maxHold);
    EXPECT_EQ(250000.0, b.model.m_capitalPerStock);
    EXPECT_STREQ("KDJ", b.model.m_sortIndicator.m_formulaName);
    EXPECT_EQ(1, b.optimize.m_count);
    EXPECT_EQ(1, b.optimize.IsSelected(0));
    EXPECT_EQ(20200101, GetExchRunWide().testStartDate);
    EXPECT_EQ(20201231, GetExchRunWide().testEndDate);
    EXPECT_EQ(0.002, GetExchRunWide().feeRate);

    // The formula is gone from the map: the part is read without one.
    FixtureFormulas other;
    ExchSettings gone;
    // Starts with a formula set, to show that a failed lookup clears the pointer instead of
    // leaving the old one. The read still answers 1, and the period beside the name is taken over.
    gone.formula.m_pFormula = macd;
    ASSERT_EQ(1, ReadExchSettingFile(gone, Path().c_str(), &other.map, nullptr));
    EXPECT_EQ(nullptr, gone.formula.m_pFormula);
    EXPECT_EQ(7, gone.formula.m_period);
}

// The settings stay usable after a failed read: the object keeps the values it was built with.
TEST_F(ExchSettingFileTest, AMissingFileAnswers0AndLeavesTheDefaults) {
    ExchSettings s;
    EXPECT_EQ(0, ReadExchSettingFile(s, Path().c_str(), nullptr, nullptr));
    EXPECT_EQ(6, s.formula.m_period);
    EXPECT_EQ(30, s.model.m_maxHold);
    EXPECT_STREQ("5", s.buy.m_conditionValue1);
    EXPECT_EQ(0.0035, GetExchRunWide().feeRate);
}

TEST_F(ExchSettingFileTest, AFileCutInTheModelPartKeepsTheEarlierPartsReadAndTheLaterAsBefore) {
    // Each part gets a value other than its default, so the checks below can tell a part that was
    // read from one that was left alone.
    ExchSettings written;
    written.formula.m_period = 8;
    written.buy.m_testDays = 77;
    written.close.m_retreatPeriods = 33;
    written.model.m_maxHold = 99;
    written.model.m_stocks = {FixtureEntry(Key(0x1101, "600000"))};
    GetExchRunWide().feeRate = 0.001;
    ASSERT_EQ(1, WriteExchSettingFile(written, Path().c_str()));
    Bytes bytes = FileBytes();
    const size_t modelStart = 4 + 4 + 1 + 4 + 4 + 4 + 4 + 4 + 1 + 1 + 2 + 2 + 2 + 4 + 2 + 4 + 4 + 2 + 5 * 4 + 3 * 4 + 4 * 2;
    // Securities, fee and optimize part lie behind the cut and are lost; formula, buy and close
    // parts are complete.
    bytes.resize(modelStart + 30);  // inside the sort indicator
    EngineTempFolder::WriteFile(Path(), bytes.data(), bytes.size());

    ResetRunWide();
    ExchSettings s;
    // Filled with other data than the file's, so that keeping the old contents can be told from
    // clearing them.
    s.model.m_stocks = {FixtureEntry(Key(0x1201, "000002"))};
    s.optimize.Allocate(2);
    EXPECT_EQ(0, ReadExchSettingFile(s, Path().c_str(), nullptr, FixtureEntry));
    EXPECT_EQ(8, s.formula.m_period);
    EXPECT_EQ(77, s.buy.m_testDays);
    EXPECT_EQ(33, s.close.m_retreatPeriods);
    // maxHold is stored ahead of the cut, yet it stays at 30 and does not become 99: a model part
    // that cannot be read to its end changes nothing here. The security set before the read stays
    // as well.
    EXPECT_EQ(30, s.model.m_maxHold);
    ASSERT_EQ(1u, s.model.m_stocks.size());
    EXPECT_EQ(Key(0x1201, "000002"), s.model.m_stocks[0]->key);
    EXPECT_EQ(2, s.optimize.m_capacity);
    EXPECT_EQ(0.0035, GetExchRunWide().feeRate);
}

TEST_F(ExchSettingFileTest, TheProgramsSettingFolderIsWhereTheEngineReadsAndWrites) {
    // WriteExchSetting and ReadExchSetting take no path and work from the module folder, so it is
    // pointed at the temporary one.
    SetModuleFolder(folder.Path().c_str());
    ExchSettings s;
    s.close.m_takeProfitPercent = 12.5f;
    ASSERT_EQ(1, WriteExchSetting(s));
    EXPECT_TRUE(CanReadFile((folder.Path() + "Setting\\exchsetting.cfg").c_str()));
    ExchSettings b;
    EXPECT_EQ(1, ReadExchSetting(b));
    EXPECT_EQ(12.5f, b.close.m_takeProfitPercent);
    // The module folder is process-wide and must not go on naming a folder that belongs to this
    // test.
    SetModuleFolder(nullptr);
}

TEST(ExchBuySetting, ResetBuyConditionTakesTheLastOutputLineOfTheSharedFormula) {
    FixtureFormulas formulas;
    CExpression* f = formulas.Add("MACD", 4);
    f->SetSource("DIF:1+2;DEA:DIF*2;");
    CExpression* unnamed = formulas.Add("X", 4);
    unnamed->SetSource("3;");
    // The shared map is process-wide, so the earlier one is kept and put back at the end, before
    // the local formulas go away.
    CExpressionMap* before = GetSharedFormulaMap();
    SetSharedFormulaMap(&formulas.map);
    ExchBuySetting buy;
    buy.m_conditionOp = 6;
    buy.m_conditionValue1 = "DIF";
    buy.m_conditionLine = "old";
    // Without a formula the condition is left alone: the operator stays 6. The second text is only
    // a fallback for the line's name.
    buy.ResetBuyCondition(nullptr, "第1条指标线");
    EXPECT_EQ(6, buy.m_conditionOp);
    buy.ResetBuyCondition(f, "第1条指标线");
    EXPECT_EQ(0, buy.m_conditionOp);
    EXPECT_STREQ("5", buy.m_conditionValue1);
    EXPECT_STREQ("5", buy.m_conditionValue2);
    // The source has two named lines, DIF and DEA, and the last one is taken.
    EXPECT_STREQ("DEA", buy.m_conditionLine);
    // The single line has no name, so the fallback text is used.
    buy.ResetBuyCondition(unnamed, "第1条指标线");
    EXPECT_STREQ("第1条指标线", buy.m_conditionLine);
    SetSharedFormulaMap(before);
}

}  // namespace
