// The catalogue of global objects: its rows, the releases it registers in the build order, and
// probes that see the state of the objects they name.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include "shared/market/LocalStaticRecord.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/globals/GlobalCatalogue.h"
#include "tickdesk/globals/GlobalReleases.h"

namespace {

bool Fails(const StartStateReport& report, const std::string& object)
{
    return std::any_of(report.failures.begin(), report.failures.end(),
                       [&](const std::string& f) { return f.rfind(object + ":", 0) == 0; });
}

}  // namespace

// Each row names its component, kind and state; a built row names where it lives; a row of a
// component not built has neither file nor probe; names are unique.
TEST(GlobalCatalogue, RowsNameTheirObjectsAndWhereTheyLive)
{
    std::set<std::string> names;
    for (const GlobalCatalogueRow& row : GetGlobalCatalogue()) {
        SCOPED_TRACE(row.object);
        ASSERT_NE(row.component, nullptr);
        EXPECT_NE(row.before[0], '\0');
        EXPECT_NE(GlobalKindName(row.kind)[0], '\0');
        EXPECT_TRUE(names.insert(row.object).second) << "listed twice";
        if (row.file == nullptr) {
            EXPECT_EQ(row.landed, nullptr);
            EXPECT_EQ(row.probe, nullptr);
        } else {
            ASSERT_NE(row.landed, nullptr);
            EXPECT_NE(std::strchr(row.file, '/'), nullptr) << "a path from the checkout's root";
        }
        if (row.kind == GlobalKind::LocalStatic) {
            EXPECT_STREQ(row.before, "not built");
        }
    }
    // The ones the program holds in its own way are there, marked where they live.
    for (const char* built : {"g_mapMarkets", "FreeAllMarkets", "g_strInfoProvider", "g_mapMarketInitCounts",
                              "g_pDataTip", "g_orderContainer", "g_paletteMetrics", "GetCommDataManager"}) {
        const GlobalCatalogueRow* row = FindCatalogueRow(built);
        ASSERT_NE(row, nullptr) << built;
        EXPECT_TRUE(IsRowBuilt(*row)) << built;
    }
    const GlobalCatalogueRow* second = FindCatalogueRow("g_mapMarketInitCountsB");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsRowBuilt(*second));
    EXPECT_FALSE(SetStartProbe("g_mapMarketInitCountsB", [](std::string&) { return true; }))
        << "a row not built takes no probe";
    EXPECT_FALSE(SetStartProbe("g_noSuchObject", [](std::string&) { return true; }));
}

// The catalogue's releases are registered once each, in its order (FreeAllMarkets right after
// the market table, the zip binder, the data tip, its brush, the order container's binder), so
// they run in the reverse: FreeAllMarkets before the table's own release.
TEST(GlobalCatalogue, ReleasesAreRegisteredInTheBuildOrder)
{
    const std::vector<const char*>& expected = GetCatalogueReleaseNames();
    EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.end()),
              (std::vector<std::string>{"g_mapMarkets", "FreeAllMarkets", "g_pZipLibrary", "g_pDataTip", "g_pTipBrush",
                                        "g_orderContainer"}));
    const std::vector<std::string> registered = GlobalReleases::Instance().Registered();
    std::vector<std::string> seen;
    for (const std::string& name : registered)
        if (std::find_if(expected.begin(), expected.end(), [&](const char* e) { return name == e; }) != expected.end())
            seen.push_back(name);
    EXPECT_EQ(seen, std::vector<std::string>(expected.begin(), expected.end())) << "once each, in order";
    const auto table = std::find(registered.begin(), registered.end(), "g_mapMarkets");
    ASSERT_NE(table, registered.end());
    ASSERT_NE(table + 1, registered.end());
    EXPECT_EQ(*(table + 1), "FreeAllMarkets") << "registered right after the table";
}

// A probe sees its object leave its start state: a market in the table, a local static built.
// A local static nothing reached stays unbuilt.
TEST(GlobalCatalogue, ProbesSeeTheObjectsLeaveTheirStartState)
{
    FreeAllMarkets();
    EXPECT_FALSE(Fails(RunStartStateCheck(), "g_mapMarkets"));
    ASSERT_EQ(1, RegisterMarketInfo(new MarketInfo(0x2350)));
    const StartStateReport filled = RunStartStateCheck();
    EXPECT_TRUE(Fails(filled, "g_mapMarkets"));
    EXPECT_GT(filled.probed, 10);
    FreeAllMarkets();
    EXPECT_FALSE(Fails(RunStartStateCheck(), "g_mapMarkets"));

    EXPECT_FALSE(WasLocalStaticBuilt("GetTransferRelay")) << "no download dialog in this program";
    EXPECT_FALSE(Fails(RunStartStateCheck(), "the accessor of the download dialogs"));
    (void)GetAdvanceFilePath();
    EXPECT_TRUE(WasLocalStaticBuilt("GetAdvanceFilePath"));
    EXPECT_TRUE(Fails(RunStartStateCheck(), "GetAdvanceFilePath"));
}

// The start hook runs what a test set, and nothing when none is set.
TEST(GlobalCatalogue, TheStartHookRunsWhatATestSet)
{
    static int runs = 0;
    RunStartStateHook();
    SetStartStateHook([] { ++runs; });
    RunStartStateHook();
    SetStartStateHook(nullptr);
    RunStartStateHook();
    EXPECT_EQ(runs, 1);
}
