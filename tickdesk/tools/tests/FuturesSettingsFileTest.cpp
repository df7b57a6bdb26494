// FuturesCalc.ini: the exact value strings written and read back, a short value skipped with its
// run-log line, a removed contract gone from the file, a failed write keeping the old file.
#include <gtest/gtest.h>
#include <string>
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/market/tests/OwnRunLog.h"
#include "tickdesk/tools/FuturesCalc.h"

namespace {

// The same-day fee and its flag are not set here; a contract that leaves them alone is written
// with 0.000 and 0, as CU shows in the first test.
FuturesContract* AddContract(FuturesCalcSettings& settings, const char* name, float margin, float fee, bool perHand,
                             float tonnes)
{
    FuturesContract* c = settings.Append(name);
    c->marginRatio = margin;
    c->fee = fee;
    c->feePerHand = perHand ? 1 : 0;
    c->tonnesPerHand = tonnes;
    return c;
}

}  // namespace

TEST(FuturesSettingsFile, TwoContractsWrittenAsTheFormatAndReadBack)
{
    MarketTempFolder folder;
    const std::string path = folder.File("FuturesCalc.ini");
    {
        FuturesCalcSettings settings(path.c_str());
        AddContract(settings, "CU", 12.5f, 2, false, 5);
        FuturesContract* al = AddContract(settings, "AL", 8, 6, true, 10);
        al->sameDayFee = 1.25f;
        al->sameDayFeePerHand = 1;
        settings.minimumProfit = 5;
        settings.maximumLoss = 2.5f;
        settings.direction = 1;
        settings.selected = 1;
        ASSERT_TRUE(settings.Save());
    }
    // The value order is margin, fee, tonnes, per-hand flag, same-day fee, same-day flag, so
    // tonnes come before the flag, unlike in AddContract. Tonnes carry six decimals and the other
    // fractions three.
    EXPECT_EQ(MarketTempFolder::ReadBytes(path),
              "[futures]\r\nCU=12.500;2.000;5.000000;0;0.000;0\r\nAL=8.000;6.000;10.000000;1;1.250;1\r\n"
              "[system]\r\nLoss=2.500\r\nminprofit=5.000\r\nType=1\r\nMarket=1\r\nT0=0\r\n");

    FuturesCalcSettings read(path.c_str());
    read.Load();
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(std::string(read.At(0)->name), "CU");
    // Exact comparison of floats works because 12.5, like 1.25 and 2.5 below, is exact in binary
    // and survives three decimals.
    EXPECT_EQ(read.At(0)->marginRatio, 12.5f);
    EXPECT_EQ(read.At(0)->tonnesPerHand, 5);
    EXPECT_EQ(read.At(1)->feePerHand, 1);
    EXPECT_EQ(read.At(1)->sameDayFee, 1.25f);
    EXPECT_EQ(read.At(1)->sameDayFeePerHand, 1);
    EXPECT_EQ(read.minimumProfit, 5);
    EXPECT_EQ(read.maximumLoss, 2.5f);
    EXPECT_EQ(read.direction, 1);
    EXPECT_EQ(read.selected, 1);

    // Removed, then saved: the key is gone from the file.
    read.RemoveAt(0);
    ASSERT_TRUE(read.Save());
    FuturesCalcSettings again(path.c_str());
    again.Load();
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(std::string(again.At(0)->name), "AL");
    EXPECT_EQ(MarketTempFolder::ReadBytes(path).find("CU="), std::string::npos);
}

TEST(FuturesSettingsFile, ShortAndEmptyValuesAreSkippedTheShortOneLogged)
{
    OwnRunLog log;
    MarketTempFolder folder;
    const std::string path = folder.File("FuturesCalc.ini");
    // CU has four of the six fields, ZN has none and AL is complete, so AL alone is loaded. A bad
    // entry does not stop the ones after it.
    MarketTempFolder::WriteBytes(path, "[futures]\r\nCU=10;2;5;0\r\nZN=\r\nAL=8;6;10;1;0;0\r\n[system]\r\nminprofit=1.5\r\n");
    FuturesCalcSettings settings(path.c_str());
    settings.Load();
    ASSERT_EQ(settings.Count(), 1);
    EXPECT_EQ(std::string(settings.At(0)->name), "AL");
    EXPECT_EQ(settings.minimumProfit, 1.5f);
    EXPECT_EQ(settings.direction, 0) << "a missing integer key is 0";
    const std::string text = log.Text();
    EXPECT_NE(text.find(".\\DlgFuturesSetting"), std::string::npos) << text;
    EXPECT_NE(text.find("73"), std::string::npos) << text;
    EXPECT_NE(text.find("10;2;5;0"), std::string::npos) << "the value is quoted: " << text;

    // A file that does not exist loads as no contracts.
    FuturesCalcSettings missing(folder.File("none.ini").c_str());
    missing.Load();
    EXPECT_EQ(missing.Count(), 0);
}

TEST(FuturesSettingsFile, AWriteThatFailsAtAnyStepKeepsTheOldFile)
{
    MarketTempFolder folder;
    const std::string path = folder.File("FuturesCalc.ini");
    const std::string old = "[futures]\r\nCU=10.000;2.000;5.000000;0;0.000;0\r\n";
    int failedSteps = 0;
    // Fails the save at step 0, then 1, and so on. The first save that succeeds means step has
    // passed the last one the writer reports, which ends the loop without a fixed number of steps
    // here.
    for (int step = 0;; ++step) {
        // Puts the old file back so that each round starts from the same bytes.
        MarketTempFolder::WriteBytes(path, old);
        FuturesCalcSettings settings(path.c_str());
        settings.Load();
        AddContract(settings, "AL", 8, 6, true, 10);
        ProfileWriteAside::SetFailureHook([step](int at) { return at == step; });
        const bool saved = settings.Save();
        // The hook is shared by the whole program, so it is removed before the loop can be left;
        // otherwise it would act on later saves.
        ProfileWriteAside::SetFailureHook(nullptr);
        if (saved)
            break;
        ++failedSteps;
        EXPECT_EQ(MarketTempFolder::ReadBytes(path), old) << "step " << step;
        // Bounds the loop in case Save fails for a reason other than the hook.
        ASSERT_LT(step, 100);
    }
    // Shows that the hook was reached at four or more steps; a save that ignored it would succeed
    // in round 0 and prove nothing.
    EXPECT_GT(failedSteps, 3);
    EXPECT_NE(MarketTempFolder::ReadBytes(path).find("AL="), std::string::npos);
}
