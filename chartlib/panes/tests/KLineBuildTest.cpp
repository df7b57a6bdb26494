// The K-line pane's construction as tables: from a saved indicator set, from the page's layout
// record and with the default figures of each market; the comparison pane; the profile's main
// series kind.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/PageRecord.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/tests/FigureFakes.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/tests/KLineFigureNames.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/StockEntry.h"

namespace {
// Only the type and the code of the key are filled. The pane is given a raw pointer to the entry,
// so the caller has to keep the returned owner for as long as the pane is in use.
std::unique_ptr<StockEntry> Security(MarketType type, const char* code)
{
    auto entry = std::make_unique<StockEntry>();
    entry->key.type = type;
    entry->key.SetCode(code);
    return entry;
}

// Each inner list is one group: its first name becomes the leading one, the others follow as
// further names. {{"KLINE", "MA"}, {"VOL"}} gives two entries, the first with MA as its one
// further name. An inner list must hold at least one name, because front() is undefined on an
// empty vector.
IndicatorSet Set(const std::vector<std::vector<const char*>>& groups)
{
    IndicatorSet set;
    for (const auto& names : groups) {
        IndicatorSetEntry entry;
        entry.leading = names.front();
        for (size_t i = 1; i < names.size(); ++i)
            entry.further.push_back(names[i]);
        set.push_back(entry);
    }
    return set;
}

class KLineBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        FlushPendingRequests();
        // A sender that does nothing: building a pane may ask for data, and no test here depends
        // on an answer.
        SetDataRequestSender([](const void*, int, uint32_t, int) {});
    }
    // The pane goes first, while the empty sender is still installed, and the flush runs before
    // that sender is taken out. The layout source is shared by all tests, so one left behind would
    // change how the next test's pane is built.
    void TearDown() override
    {
        pane.reset();
        SetPageLayoutSource(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
    }
    // Replaces the pane of an earlier call. The 6 is the period and comes back as periodType. With
    // a null set the constructor falls back on the page's layout record or the market's default
    // figures; a set that is given is emptied by the build, hence the pointer to a non-const set.
    void Make(MarketType type, int figureCount, uint8_t mode = 0, IndicatorSet* set = nullptr)
    {
        security = Security(type, "600000");
        pane = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 400, 400}, &host, security.get(), figureCount, 6, 0, mode,
                                                  set);
    }
    std::vector<std::string> Names() const { return GroupSeriesNames(*pane); }
    CDrawTechKLine* Named(const char* name) const { return FigureNamed(*pane, name); }
    // A null figure or one without a series gives "", so a failed look-up shows as a failed
    // comparison and not as a crash.
    std::string SeriesOf(const CDrawTechKLine* f) const
    {
        return f != nullptr && f->GetSeriesPort() != nullptr ? f->GetSeriesPort()->GetName().GetString() : "";
    }

    PlainHost host;
    FakeServices services;
    std::unique_ptr<StockEntry> security;
    std::unique_ptr<CCutTechAnalysis> pane;
};
}  // namespace

// The saved set names no K-line, so the build puts KLINE,MA,净值 before the two saved groups. The
// last figure built, MACD, becomes the bottom figure and is the selected one.
TEST_F(KLineBuild, ASavedSetGetsThePriceGroupInFront)
{
    IndicatorSet set = Set({{"VOL"}, {"MACD"}});
    Make(0x1101, 3, 0, &set);
    EXPECT_TRUE(set.empty()) << "the set is consumed";
    EXPECT_EQ((std::vector<std::string>{"KLINE,MA,净值", "VOL", "MACD"}), Names());
    ASSERT_NE(nullptr, pane->GetFigure(kFigureMainKLine));
    EXPECT_EQ("KLINE", SeriesOf(pane->GetFigure(kFigureMainKLine)));
    // The look-up by id, the pane's top figure and the main data set's figure must be one and the
    // same object, so pointers are compared here and not names.
    EXPECT_EQ(pane->GetFigure(kFigureMainKLine), pane->topFigure);
    EXPECT_EQ(pane->GetFigure(kFigureMainKLine), pane->mainDataSet->figure);
    EXPECT_EQ(Named("MACD"), pane->bottomFigure);
    EXPECT_TRUE(Named("MACD")->IsSelected());
    // The net value figure belongs to the added price group whatever the security is; only its
    // visibility depends on the market type.
    ASSERT_NE(nullptr, pane->GetFigure(kFigureNetValue));
    EXPECT_EQ("净值", SeriesOf(pane->GetFigure(kFigureNetValue)));
    EXPECT_EQ(0, pane->GetFigure(kFigureNetValue)->IsVisible()) << "hidden for a stock that is not a fund";
    EXPECT_EQ(1, Named("MA")->overlaid);
    EXPECT_EQ(2, pane->dividers.GetSize()) << "one divider between two groups";
    EXPECT_EQ(6, pane->periodType);
    EXPECT_EQ(CString("日线"), pane->periodName);
    EXPECT_EQ(0x1101, pane->mainDataSet->stockKey.type);
}

// The first group already leads with the K-line, so no price group is added and there is no net
// value figure. The match ignores case, yet the series keeps the spelling of the set.
TEST_F(KLineBuild, ALeadingKLineOfAnyCaseIsKept)
{
    IndicatorSet set = Set({{"kline", "MA"}, {"VOL"}});
    Make(0x1101, 3, 0, &set);
    EXPECT_EQ((std::vector<std::string>{"kline,MA", "VOL"}), Names());
    EXPECT_EQ(nullptr, pane->GetFigure(kFigureNetValue));
    EXPECT_EQ("kline", SeriesOf(pane->GetFigure(kFigureMainKLine)));
    EXPECT_EQ(Named("VOL"), pane->bottomFigure);
    // Building again replaces every figure, the main one too.
    IndicatorSet again = Set({{"KLINE"}, {"KDJ"}, {"RSI"}});
    EXPECT_EQ(1, pane->BuildFiguresFromSet(0, &again));
    EXPECT_EQ((std::vector<std::string>{"KLINE", "KDJ", "RSI"}), Names());
    EXPECT_EQ(Named("RSI"), pane->bottomFigure);
    // A null set is refused with 0 before anything is removed: the three groups of the build above
    // are still there.
    EXPECT_EQ(0, pane->BuildFiguresFromSet(0, nullptr));
    EXPECT_EQ(3, pane->figureGroups.GetSize());
}

TEST_F(KLineBuild, DefaultFiguresFollowTheMarket)
{
    // For type 0x1101 a count of 1 or 2 cuts the list of groups short, while 0 and 4 give the same
    // three groups as 3. In mode 1 the count of 3 has no effect: the K-line stands alone, without
    // MA and net value.
    struct Case {
        MarketType type;
        int count;
        uint8_t mode;
        std::vector<std::string> groups;
    } cases[] = {
        {0x1101, 3, 0, {"KLINE,MA,净值", "VOL", "MACD"}},
        {0x1101, 0, 0, {"KLINE,MA,净值", "VOL", "MACD"}},
        {0x1101, 4, 0, {"KLINE,MA,净值", "VOL", "MACD"}},
        {0x1101, 2, 0, {"KLINE,MA,净值", "VOL"}},
        {0x1101, 1, 0, {"KLINE,MA,净值"}},
        {0x8101, 3, 0, {"KLINE,MA,净值", "MACD", "KDJ"}},  // foreign exchange: no volume
        {0x4101, 3, 0, {"KLINE,MA,净值", "VOL", "OPI"}},   // futures: open interest
        {0x1101, 3, 1, {"KLINE"}},                         // analysis mode
    };
    for (const Case& c : cases) {
        Make(c.type, c.count, c.mode);
        EXPECT_EQ(c.groups, Names()) << std::hex << c.type << " count " << c.count << " mode " << int(c.mode);
        EXPECT_EQ(pane->GetFigure(kFigureMainKLine), pane->topFigure);
        // Dividers lie between groups, so three groups need two and a single group needs none.
        EXPECT_EQ(static_cast<INT_PTR>(c.groups.size() - 1), pane->dividers.GetSize());
        // The pane of analysis mode has no net value figure, so the look-up may give null here.
        if (CDrawTechKLine* net = pane->GetFigure(kFigureNetValue))
            EXPECT_EQ(0, net->IsVisible());
    }
    // Built once more with three groups, because the last case of the table leaves a pane without
    // volume and MACD.
    Make(0x1101, 3);
    EXPECT_NE(nullptr, pane->GetFigure(kFigureVolume));
    EXPECT_NE(nullptr, pane->GetFigure(kFigureMacd));
    EXPECT_EQ(pane->GetFigure(kFigureMacd), pane->bottomFigure);
    EXPECT_TRUE(pane->GetFigure(kFigureMacd)->IsSelected());
    EXPECT_NE(0u, pane->GetStyle() & 2u);
}

TEST_F(KLineBuild, TheNetValueIsShownForAFund)
{
    IndicatorSet set;
    // The set is empty but its pointer is not null. That is enough to take the route of a saved
    // set, which ends with the price group alone and not with the three default groups.
    Make(0x1104, 3, 0, &set);
    ASSERT_NE(nullptr, pane->GetFigure(kFigureNetValue));
    EXPECT_EQ(1, pane->GetFigure(kFigureNetValue)->IsVisible());
    EXPECT_EQ((std::vector<std::string>{"KLINE,MA,净值"}), Names()) << "an empty set builds the price group";
}

TEST_F(KLineBuild, WithoutASetThePagesLayoutRecordIsRead)
{
    // Static, so that the lambda handed to SetPageLayoutSource can reach it without a capture.
    static PageLayoutRecord record{};
    std::memset(&record, 0, sizeof(record));
    record.periodType = 7;
    StorePeriodName(&record, "周线");
    record.groupCount = 2;
    uint8_t* block = record.groupBlock;
    // Appends one group: a 4-byte count, then one FigureEntry for each name, with no gap between
    // groups. The block is plain bytes and a field may start at any address, so everything is
    // written with memcpy.
    const auto put = [&](std::vector<const char*> names) {
        const int32_t count = static_cast<int32_t>(names.size());
        std::memcpy(block, &count, 4);
        block += 4;
        for (const char* name : names) {
            // The entry starts as zeros and only the letters are copied, so the zero after the
            // name comes from this initialisation. A name has to be shorter than the field.
            FigureEntry entry{};
            std::memcpy(entry.formulaName, name, std::strlen(name));
            std::memcpy(block, &entry, sizeof(entry));
            block += sizeof(entry);
        }
    };
    put({"KLINE", "MA"});
    put({"KDJ"});
    SetPageLayoutSource([](CZqView*) -> const PageLayoutRecord* { return &record; });
    Make(0x1101, 3);
    EXPECT_EQ((std::vector<std::string>{"KLINE,MA", "KDJ"}), Names());
    // The record's period replaces the 6 that Make passes.
    EXPECT_EQ(7, pane->periodType);
    // A record without groups leaves the default figures.
    record.groupCount = 0;
    // The bytes of both groups are still in the block; the count of 0 alone sends the build to the
    // default figures.
    Make(0x1101, 3);
    EXPECT_EQ((std::vector<std::string>{"KLINE,MA,净值", "VOL", "MACD"}), Names());
}

TEST_F(KLineBuild, TheComparisonPaneWithoutItsIndexHasOneFigure)
{
    // A precondition: with an index entry present the pane could have more to show than the one
    // figure expected below.
    ASSERT_EQ(nullptr, FindMajorIndexEntry(17)) << "the test's market tables hold no leading index";
    security = Security(0x1101, "600000");
    // This constructor takes the period as its fourth argument; 12 is the unknown one that ends up
    // as 6.
    pane = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 400, 400}, &host, security.get(), 12, nullptr);
    EXPECT_EQ((std::vector<std::string>{"KLINE"}), Names());
    EXPECT_EQ(pane->topFigure, pane->bottomFigure);
    EXPECT_EQ(pane->GetFigure(kFigureMainKLine), pane->topFigure);
    EXPECT_EQ(1, pane->compareMode);
    EXPECT_EQ(6, pane->periodType) << "an unknown period is daily";
}

TEST_F(KLineBuild, TheProfileNamesTheMainSeriesKind)
{
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    // The file is deleted before the test as well as after it, so values left by an interrupted
    // run can't be read as this run's profile.
    const std::string path = std::string(folder) + "zq_kline_build_test.ini";
    ::DeleteFileA(path.c_str());
    {
        CWinApp app("klinebuild");
        ASSERT_TRUE(app.SetProfileNameOnce(path.c_str()));
        IndicatorSet set = Set({{"VOL"}});
        Make(0x1101, 3, 0, &set);
        EXPECT_EQ("KLINE", SeriesOf(pane->GetFigure(kFigureMainKLine))) << "no profile value: unchanged";
        ASSERT_TRUE(app.WriteProfileString("日线初始指标组合", "主图类型", "BAR"));
        // The first build emptied the set, so it has to be filled again.
        set = Set({{"VOL"}});
        Make(0x1101, 3, 0, &set);
        EXPECT_EQ("BAR", SeriesOf(pane->GetFigure(kFigureMainKLine)));
        // The kind passed in wins over the BAR that the profile still holds.
        pane->ApplyProfileMainSeriesKind("CLOSE");
        EXPECT_EQ("CLOSE", SeriesOf(pane->GetFigure(kFigureMainKLine)));
        // The pane was built while this application object existed, so it is destroyed before the
        // object's scope ends.
        pane.reset();
    }
    ::DeleteFileA(path.c_str());
}

TEST_F(KLineBuild, TheFirstBarsPutEveryFigureAtTheNewestBars)
{
    Make(0x1101, 3);
    std::vector<BarRecord> bars;
    for (int i = 0; i < 300; ++i) {
        BarRecord b{};
        // The dates only need to rise from bar to bar; they are not meant as calendar days.
        b.date = 20140101 + i;
        b.open = b.high = b.low = b.close = 1000 + i;
        b.volume = 100;
        bars.push_back(b);
    }
    pane->mainDataSet->SetRawBars(bars.data(), 300);
    pane->liveUpdate = 1;  // as the bar answer hands them
    pane->ProcessDataSet(pane->mainDataSet, &host, 1, nullptr, nullptr);
    CDrawTechKLine* main = pane->GetMainFigure();
    ASSERT_GT(main->visibleCount, 0);
    // The newest bar is the last one shown. If 80 bars were visible, the first of them would have
    // index 300 - 80 = 220.
    EXPECT_EQ(300 - main->visibleCount, main->firstVisible);
    for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(pane->figures.GetAt(i)));
        ASSERT_NE(nullptr, figure);
        EXPECT_EQ(main->firstVisible, figure->firstVisible) << SeriesOf(figure);
    }
}

// The ";" closes a group and does not merely separate two. In "VOL;MACD" nothing closes MACD, so
// it may be half a name and is dropped, while VOL is kept.
TEST(SavedIndicatorSet, TheTextIsReadGroupByGroupAndACutGroupIsLeftOut)
{
    const struct {
        const char* text;
        std::vector<std::string> groups;  // leading, then the further names, joined by ","
    } cases[] = {
        {"KLINE,MA;VOL;MACD;", {"KLINE,MA", "VOL", "MACD"}},
        {" KLINE , MA ;;KDJ;", {"KLINE,MA", "KDJ"}},  // blanks trimmed, an empty group skipped
        {"VOL;MACD", {"VOL"}},                         // cut short: the last group has no ";"
        {"成本,均线;", {"成本,均线"}},                  // GBK names whole
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> read;
        for (const IndicatorSetEntry& entry : ParseIndicatorSetText(c.text)) {
            // The names are joined again without blanks, so any blank the parser failed to trim
            // would show in the comparison.
            std::string names = entry.leading.GetString();
            for (const CString& name : entry.further)
                names += "," + std::string(name.GetString());
            read.push_back(names);
        }
        EXPECT_EQ(read, c.groups) << c.text;
    }
}
