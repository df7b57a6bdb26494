// The analysis page's grid is offered a report command before the page opens it elsewhere.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"

namespace {

class OfferGrid : public CZqGridTable {
public:
    // Keeps the request's type along with the command, so the test can see that the page had
    // already built the request when it made the offer.
    int OfferReportCommand(UINT command, const ChartOpenRequest& request) override
    {
        offered.push_back(command);
        offeredType = request.openType;
        return takes;
    }
    // Static because the table creates its grid itself through MakeGridForType, leaving the test
    // no object to set up beforehand. The values outlive a grid, so SetUp clears the list and the
    // answer.
    static std::vector<UINT> offered;
    static int offeredType;
    static int takes;
};
std::vector<UINT> OfferGrid::offered;
int OfferGrid::offeredType = 0;
int OfferGrid::takes = 0;

class OfferTable : public CTableBaseWnd {
public:
    // Whatever report type the table asks for, it gets an offering grid, so the outcome does not
    // depend on which grid class a type would normally have.
    CZqGridTable* MakeGridForType(int) override { return new OfferGrid; }
};

class OwnedFrame : public CFrameWnd {
public:
    void PostNcDestroy() override {}
};

// Records where the page would open the request instead of reaching the report page.
template <class Base>
class RecordingPage : public Base {
public:
    // Returns the running count, so a first call answers 1, and no report page or other frame is
    // needed for the test.
    int OpenInReportPage(const ChartOpenRequest&, int, BOOL) override { return ++opened; }
    int opened = 0;
};

class ReportCommandOfferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder is switched before GetFolderPath is asked, so the settings directory
        // is created under the temporary folder and not beside the program.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        GetPublicData()->LoadDefaults();
        // The single category 0x1101 is the one the report request in Make names.
        RegisterMarketInfo(BuildMarket(0x1100, 20240102, {{"A股", 0x1101, 100, 2, {}}}));
        ASSERT_TRUE(frame.Create(NULL, "offers", WS_POPUP, CRect(0, 0, 600, 400)));
        OfferGrid::offered.clear();
        OfferGrid::takes = 0;
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        FreeAllMarkets();
        SetModuleFolder("");
    }
    // A page of the class with its own table window showing an offering grid.
    template <class Page>
    Page* Make(std::unique_ptr<OfferTable>& table)
    {
        auto* page = new Page;
        EXPECT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, 0xE900, nullptr));
        ChartOpenRequest report;
        report.openType = 130;
        report.subType = 0x100;
        report.stock.type = 0x1101;
        // The caller owns the table object while the page only points to it. Its window is a child
        // of the page, so the page must already have been created.
        table = std::make_unique<OfferTable>();
        EXPECT_TRUE(table->Create(&report, CRect(0, 0, 600, 400), page, 101));
        EXPECT_EQ(table->OpenRequest(&report, 0, 0), 1);
        // Attached after the report is open, so the page already finds a grid in the table when a
        // command arrives.
        page->AttachTableWindow(table.get());
        EXPECT_TRUE(page->IsTableMode());
        return page;
    }

    MarketTempFolder folder;
    OwnedFrame frame;
};

TEST_F(ReportCommandOfferTest, OnlyTheAnalysisPagesGridIsOfferedTheCommandAndItsTakingEndsIt)
{
    std::unique_ptr<OfferTable> table;
    auto* analysis = Make<RecordingPage<CViewReportAnalysis>>(table);
    ASSERT_NE(dynamic_cast<OfferGrid*>(table->GetGridTable()), nullptr);
    analysis->OpenReportCommand(27293);  // a fixed market report
    EXPECT_EQ(OfferGrid::offered, std::vector<UINT>{27293});
    EXPECT_EQ(OfferGrid::offeredType, 272) << "with the request the command built";
    EXPECT_EQ(analysis->opened, 1) << "not taken: opened in the report page";

    OfferGrid::takes = 1;
    // The grid is offered the command a second time and now answers 1. The count of opened
    // requests staying at 1 shows that the page stopped there.
    analysis->OpenReportCommand(27293);
    EXPECT_EQ(analysis->opened, 1) << "taken: nothing else happens";
    // The page lets go of the table before either is destroyed, and the table object is freed
    // last. Freed earlier, it would leave the page with a dangling pointer.
    analysis->AttachTableWindow(nullptr);
    analysis->DestroyWindow();
    table.reset();

    // The list still holds the two offers made above. The grid's answer stays at 1, so if this
    // page did offer the command, the grid would take it and the opened count below would be 0.
    OfferGrid::offered.clear();
    auto* plain = Make<RecordingPage<CViewCutPage>>(table);
    plain->OpenReportCommand(27293);
    EXPECT_TRUE(OfferGrid::offered.empty()) << "another page's grid is not asked";
    EXPECT_EQ(plain->opened, 1);
    plain->AttachTableWindow(nullptr);
    plain->DestroyWindow();
    table.reset();
}

}  // namespace
