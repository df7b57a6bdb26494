// The minute pane's text export and its page record: the exact text, the signs, a failed
// write, formulas restored by version, and mutated page tails.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>
#include "StockTrendFixture.h"
#include "chartlib/objects/ChartPrompt.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "chartlib/objects/tests/FigureFakes.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {
using TrendExportTest = StockTrendTest;
using TrendRecordTest = StockTrendTest;

// Opens in binary so the "\r\n" line ends come back as written; text mode would fold them to "\n"
// and a byte comparison with the export text would fail.
std::string ReadAll(const CString& path)
{
    std::ifstream in((LPCSTR)path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A function-local static, since the prompt handler is a plain function with no object to write
// to. The list outlives a test, so whoever counts prompts clears it first.
std::vector<CString>& Prompts()
{
    static std::vector<CString> prompts;
    return prompts;
}
void RecordPrompt(const char* text) { Prompts().emplace_back(text); }

const char kColumns[] = "时间\t最新价\t涨跌幅\t均价\t量\t\r\n";
}  // namespace

// With pointCount 0 the text still has the name line, a blank line and the column heads. The
// second argument value, 1, differs from 0 in this text by a tab between each label and its value.
TEST_F(TrendExportTest, NoFilledSlotWritesTheHeadersOnly)
{
    auto pane = MakePane(Stock());
    EXPECT_EQ(CString("股票名称:浦发银行\t股票代码:600000\r\n\r\n") + kColumns, pane->BuildExportText(0));
    EXPECT_EQ(CString("股票名称:\t浦发银行\t股票代码:\t600000\r\n\r\n") + kColumns, pane->BuildExportText(1));
}

// Rows are worked from integers: 10050 prints as 10.05, and its change is 10050 - 10000 = 50,
// printed as 0.05. The first column is month, day, hour and minute, so slot 0 is 03050930 and slot
// 4 is 03050934. Slot 3 equals the previous close, so its change is a computed zero and prints as
// the no-value text, unlike slot 1, which has no price at all.
TEST_F(TrendExportTest, FiveSlotsByteForByte)
{
    auto pane = MakePane(Stock());  // previous close 10.00, hands of 100
    const int32_t prices[] = {10050, 0, 9980, 10000, 10120};
    for (int i = 0; i < 5; ++i) {
        SetPointPrice(pane->Points(), i, prices[i]);
        pane->averages[static_cast<size_t>(i)] = prices[i] == 0 ? 0 : 10010;
        // The extra 50 shows that a part hand is dropped: 1050 / 100 prints as 10 and 5050 / 100
        // as 50.
        pane->volumes[static_cast<size_t>(i)] = 1000 * (i + 1) + 50;
    }
    pane->pointCount = 5;
    // Zero values are the formatter's no-value text; a slot without a price has the change 0.
    CString none = GetNoValueText();
    // The rows carry the no-value text without its spaces, so the expected text has to lose them
    // too.
    none.Remove(' ');
    const CString expected = CString("股票名称:浦发银行\t股票代码:600000\r\n\r\n") + kColumns +
                             "03050930\t10.05\t0.05\t10.01\t10\t\r\n" +
                             "03050931\t" + none + "\t0\t" + none + "\t20\t\r\n" +
                             "03050932\t9.98\t-0.02\t10.01\t30\t\r\n" +
                             "03050933\t10.00\t" + none + "\t10.01\t40\t\r\n" +
                             "03050934\t10.12\t0.12\t10.01\t50\t\r\n";
    const CString text = pane->BuildExportText(0);
    EXPECT_EQ(expected, text);

    MarketTempFolder folder;
    const CString path = CString(folder.File("minute.txt").c_str());
    // Export returns 1 on success, and the file must hold the very bytes that BuildExportText
    // returned for the same mode, with nothing added before or after.
    ASSERT_EQ(1, pane->Export(path, 0, nullptr));
    EXPECT_EQ(std::string((LPCSTR)expected), ReadAll(path));
}

// Dividing by hands of 100 would give 1234 here. The search includes the tabs on both sides and
// the line end, so only the whole last column can match.
TEST_F(TrendExportTest, AnIndexsVolumeIsNotDivided)
{
    auto pane = MakePane(Index());
    SetPointPrice(pane->Points(), 0, 3010000);
    pane->volumes[0] = 123456;
    pane->averages[0] = 3005000;
    pane->pointCount = 1;
    const CString text = pane->BuildExportText(0);
    EXPECT_NE(-1, text.Find("\t123456\t\r\n"));
}

// The failure is forced at step 1 of the write. Export must then return 0, leave the earlier
// file's content in place and prompt exactly once.
TEST_F(TrendExportTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    auto pane = MakePane(Stock());
    Fill(*pane, 3, 10000, 1);
    MarketTempFolder folder;
    const CString path = CString(folder.File("minute.txt").c_str());
    {
        // The inner block closes this stream, so the old content is on disk and the file is no
        // longer held open when Export runs.
        std::ofstream old((LPCSTR)path, std::ios::binary);
        old << "old export";
    }
    Prompts().clear();
    SetChartPromptHandler(RecordPrompt);
    FileWriteAside::SetFailureHook([](int step) { return step == 1; });
    EXPECT_EQ(0, pane->Export(path, 0, nullptr));
    // The hook is set for the whole program, not for this pane, so it comes off right after the
    // one write it is meant to fail.
    FileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ("old export", ReadAll(path));
    ASSERT_EQ(1u, Prompts().size());
    EXPECT_EQ(CString("保存失败"), Prompts()[0]);

    // A pane built without a security has nothing to export. It also returns 0 and prompts, which
    // takes the count from 1 to 2.
    std::unique_ptr<CCutStockTrend> empty(new CCutStockTrend);
    EXPECT_EQ(0, empty->Export(path, 0, nullptr));
    EXPECT_EQ(2u, Prompts().size());
    SetChartPromptHandler(nullptr);
}

namespace {
// The pane record after the base's: ETF ids, then (version 3 on) five formula entries.
std::vector<uint8_t> PaneTail(const std::vector<int>& ids, const std::vector<std::pair<int, const char*>>& formulas,
                              bool withFormulas)
{
    // The widths matter as much as the order: the id count is an int but the ids are WORDs, so
    // three ids take 4 + 3 * 2 = 10 bytes. The reader has no other marks to find its place by.
    return ArchiveBytes([&](CArchive& ar) {
        ar << static_cast<int>(ids.size());
        for (int lineId : ids)
            ar << static_cast<WORD>(lineId);
        // This leaves the lambda only, so the record ends straight after the ids, the form used
        // with page version 2.
        if (!withFormulas)
            return;
        ar << static_cast<int>(formulas.size());
        for (const auto& [present, name] : formulas) {
            ar << present;
            // An absent entry is just its 0 flag. Its name is never looked at, which is why
            // callers may pass a null name with it.
            if (present == 1) {
                ar.WriteCString(CString(name));
                ar << 1;
            }
        }
    });
}

void IgnoreImageFailure(const char*) {}

// A compiled formula of type 1 in the program's formula map.
CExpression* StoredFormula(const char* name)
{
    CPublicData* data = GetPublicData();
    // The maps are built once and then shared by later calls. The failure reporter goes in before
    // the build, so an image that can't be loaded there is passed over quietly.
    if (data->m_formulaMaps[0] == nullptr) {
        SetImageLoadFailureReporter(&IgnoreImageFailure);
        BuildSharedFormulaObjects(data);
    }
    auto* formula = new CExpression;
    formula->SetName(name);
    formula->m_kind = 1;
    formula->m_scanPosition = -1;
    formula->m_pVariables = new CExpressionMap;
    auto* value = new CExpValue;
    value->SetFormula(formula);
    // The key is made from the name together with 1, so a record finds this formula by name and
    // not by pointer. It must therefore be stored before a record naming it is loaded.
    data->m_formulaMaps[0]->SetAt(MakeFormulaKey(name, 1), value);
    return formula;
}

std::vector<uint8_t> BaseRecord(CCutStockTrend& pane)
{
    // The qualified name runs the base class's part alone, even though the pane has its own
    // Serialize. The result is a valid beginning to which a hand-built tail can be appended.
    return ArchiveBytes([&](CArchive& ar) { pane.CCutBase::Serialize(ar); });
}

// The archive exception's cause, 0 when the record read whole.
int Load(CCutStockTrend& pane, const std::vector<uint8_t>& bytes)
{
    return LoadArchive(bytes, [&](CArchive& ar) { pane.Serialize(ar); });
}
}  // namespace

// The same pane class reads two record forms, chosen by the page version in force at the time of
// loading. The version is a program-wide setting, so the steps keep to this order: version 2 set,
// old record built and read, version 3 set, new record read.
TEST_F(TrendRecordTest, FormulasComeBackFromVersion3On)
{
    FakeServices services;
    auto pane = MakePane(Stock());
    std::vector<uint8_t> bytes = BaseRecord(*pane);
    // The first entry belongs to the trend figure and the third to the volume-ratio figure. Only
    // TRENDMA is put in the formula map, so one lookup succeeds and the other finds nothing.
    const std::vector<uint8_t> tail =
        PaneTail({0, 26, 5, 40}, {{1, "TRENDMA"}, {0, nullptr}, {1, "NO_SUCH_FORMULA"}, {0, nullptr}, {0, nullptr}}, true);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    CExpression* ma = StoredFormula("TRENDMA");

    SetStockTrendPageVersion(2);
    auto old = MakePane(Stock());
    std::vector<uint8_t> oldBytes = BaseRecord(*old);
    const std::vector<uint8_t> oldTail = PaneTail({5}, {}, false);
    oldBytes.insert(oldBytes.end(), oldTail.begin(), oldTail.end());
    Load(*old, oldBytes);
    EXPECT_EQ(nullptr, old->trendFigure->GetSeriesPort());
    EXPECT_NE(nullptr, old->etfLineMaps[0].Find(5));

    SetStockTrendPageVersion(3);
    Load(*pane, bytes);
    // Ids stored as 0, 26, 5, 40 come back in ascending order, with the one out of range left out
    // and the others kept.
    EXPECT_EQ((std::vector<int>{0, 5, 26}), pane->etfLineMaps[0].CollectKeys());  // 40 is no line id
    ASSERT_NE(nullptr, pane->trendFigure->GetSeriesPort());
    EXPECT_EQ(ma, pane->trendFigure->GetSeriesPort()->GetFormula());
    EXPECT_EQ(nullptr, pane->volumeRatioFigure->GetSeriesPort());  // its formula is gone

    // What is stored reads back the same.
    const std::vector<uint8_t> again = ArchiveBytes([&](CArchive& ar) { pane->Serialize(ar); });
    auto copy = MakePane(Stock());
    Load(*copy, again);
    EXPECT_EQ(pane->etfLineMaps[0].CollectKeys(), copy->etfLineMaps[0].CollectKeys());
    // Later tests in the same program would otherwise read and write their records as version 3.
    SetStockTrendPageVersion(6);
}

TEST_F(TrendRecordTest, MutatedPageTailsNeitherCrashNorReadPast)
{
    auto pane = MakePane(Stock());
    std::vector<uint8_t> good = BaseRecord(*pane);
    const std::vector<uint8_t> tail = PaneTail({0, 26, 3}, {{1, "MA"}, {0, nullptr}, {1, "KDJ"}, {0, nullptr}, {0, nullptr}}, true);
    // Edits and cuts start from this offset, so the base part stays whole and the damage always
    // lands in the pane's own tail.
    const size_t baseSize = good.size();
    good.insert(good.end(), tail.begin(), tail.end());
    // The fixed seed gives the same 3000 records on every run, so a failing round can be repeated.
    std::mt19937 random(6908);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            const size_t at = baseSize + random() % (bytes.size() - baseSize);
            bytes[at] = static_cast<uint8_t>(random());
        }
        // About one record in four is cut. The new length runs from baseSize, with no tail at all,
        // up to the full length, which the + 1 makes possible.
        if (random() % 4 == 0)
            bytes.resize(baseSize + random() % (bytes.size() - baseSize + 1));
        auto target = MakePane(Stock());
        // A short or broken record is the archive's error to report; nothing is read past it.
        Load(*target, bytes);
        // Ids that were read before an error may remain in the pane, so whatever was kept must
        // still lie in 0 to kEtfLineIdCount - 1.
        for (int lineId : target->etfLineMaps[0].CollectKeys())
            ASSERT_TRUE(lineId >= 0 && lineId < kEtfLineIdCount);
    }
}
