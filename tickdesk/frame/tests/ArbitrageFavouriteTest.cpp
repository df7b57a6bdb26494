// The arbitrage dialog's services as the frame installs them: the favourite combination
// "套利分析" of the settings file becomes the page's indicator list, its name first; without
// the combination the list stays empty and the dialog falls back to "TLFX" alone.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/FrameCrossMarketTools.h"
#include "tickdesk/pageviews/FavouriteGroups.h"
#include "tickdesk/tools/TLFXdlg.h"

namespace {

std::vector<std::string> Texts(const CStringArray& list)
{
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        texts.emplace_back(list[i].GetString());
    return texts;
}

TEST(ArbitrageFavourite, TheCombinationOfTheSettingsFileIsThePagesList)
{
    MarketTempFolder folder;
    const CString previous = GetSettingsFilePath();
    SetSettingsFilePath((folder.Path() + "Peltomark.ini").c_str());
    InstallCrossMarketTools();
    const ArbitrageServices& services = GetArbitrageServices();
    ASSERT_NE(services.readFavourite, nullptr);

    CStringArray none;
    services.readFavourite("套利分析", none);
    EXPECT_EQ(none.GetSize(), 0) << "no combination: the dialog shows TLFX alone";

    ASSERT_TRUE(WriteFavouriteEntry("套利分析", "TLFX;MA,5,10;;VOL"));
    CStringArray list;
    services.readFavourite("套利分析", list);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"套利分析", "TLFX", "MA", "VOL"}));

    SetArbitrageServices(ArbitrageServices());
    SetSettingsFilePath(previous);
}

}  // namespace
