// The catalogue's probes of the report grid, the chart objects, the calculation's range, the
// table windows and the function-local statics: each one fails once its object is in use (the
// start of a fresh program, where they all pass, is StartState's).
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include <functional>
#include <memory>
#include <string>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Menu.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/SelfSelectedCodes.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pageviews/ViewGraphAnalyse.h"
#include "tickdesk/shell/MenuBarHooks.h"
#include "tickdesk/shell/StartStateProbes.h"
#include "tickdesk/tools/RangeStocks.h"
#include "tickdesk/tools/Stock2HKDlg.h"

namespace {

// Puts the object in use; gives back what puts it back, where that can be done.
using UseObject = std::function<std::function<void()>()>;

// Ties a catalogue row to the code that puts its object in use. The name must match the row's
// exactly, because the loop finds the probe by it.
struct UsedCase {
    const char* object;  // the catalogue row
    UseObject use;
};

// With no row or no probe this returns true and sets the detail to "no probe", so a mistyped name
// ends as a failed expectation and not as a null call.
bool ProbePasses(const char* object, std::string& detail)
{
    const GlobalCatalogueRow* row = FindCatalogueRow(object);
    if (row == nullptr || row->probe == nullptr) {
        detail = "no probe";
        return true;  // counted as not failing: the case then fails
    }
    return row->probe(detail);
}

// Returns a callable that does nothing, not an empty std::function: the loop calls every undo
// without a check, and calling an empty one throws.
std::function<void()> Nothing() { return [] {}; }

// Puts one stock into the self-selected block, then loads the code map. The undo empties the block
// and reloads the map while the markets are still registered, and frees them last.
std::function<void()> HoldSelfSelected()
{
    FreeAllMarkets();
    RegisterFixtureMarkets();
    StockEntry* pufa = FindStockByCode("600000", 0x1100, kSearchCode | kSearchNoFallback, false);
    const CString selfName = GetPublicData()->GetSelfBlockName();
    const CString block = selfName.IsEmpty() ? CString("自选板块") : selfName;
    GetPublicData()->AddStocksToBlock(block, kBlockCreate, nullptr, nullptr, FALSE);
    CPtrArray held;
    // A failed lookup leaves the array empty, so no null pointer reaches the block.
    if (pufa != nullptr)
        held.Add(pufa);
    GetPublicData()->ReplaceBlockStocks(block, held);
    LoadSelfSelectedCodeMap();
    // The block's name is captured by value, as the undo runs after this function's locals are
    // gone.
    return [block] {
        CPtrArray none;
        GetPublicData()->ReplaceBlockStocks(block, none);
        LoadSelfSelectedCodeMap();
        FreeAllMarkets();
    };
}

// Dispatches one request and leaves it unflushed, so the probe finds it pending; the flush comes
// only in the undo.
std::function<void()> PendBatch()
{
    DispatchArgs args(AdvanceRequestSequence(1), 0);
    // The parentheses zero all 40 bytes, so everything after the two-byte type written next is 0.
    auto* packet = new uint8_t[40]();
    WriteU16(packet, 0x0402);
    args.AddPacket(packet, 40);
    // The switch outlives this case, so its old value is kept and set again right after the
    // dispatch.
    const int multiServer = GetMultiServerSwitch();
    SetMultiServerSwitch(0);  // server kind 1, whatever the channel tables say
    DispatchDataRequests(args);
    SetMultiServerSwitch(multiServer);
    return [] {
        const DataRequestSender sender = GetDataRequestSender();
        SetDataRequestSender(nullptr);  // the batch goes nowhere
        FlushPendingRequests();
        SetDataRequestSender(sender);
    };
}

// The dialog opens last, when both markets and the pair file are in place. The file's line joins
// 600000 and 00939, the two codes registered here. The undo destroys the window before it removes
// the markets.
std::function<void()> OpenComparison(const std::string& setting)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20070305, {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    RegisterMarketInfo(BuildMarket(0x2100, 20070305, {{"H股", 0x2101, 1000, 3, {{"00939", "建设银行", "JSYH", 5000}}}}));
    WriteBytes(setting + "HACompare.txt", "600000,00939\r\n");
    CStock2HKDlg* dialog = ShowStock2HKDialog(nullptr);
    return [dialog] {
        if (dialog != nullptr)
            dialog->DestroyWindow();
        RemoveMarketInfo(0x1100);
        RemoveMarketInfo(0x2100);
    };
}

class StartProbesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Paths are built by plain appending, as in m_folder + "Setting\\", so this folder must
        // end in a separator.
        m_folder = MakeTempFolder("startprobes");
        SetModuleFolder(m_folder.c_str());
        const std::string setting = m_folder + "Setting\\";
        ::CreateDirectoryA(setting.c_str(), nullptr);
        WriteBytes(setting + "Peltomark.ini", "[拆分许可]\r\n不许可=0\r\n");  // the context menu adds its items
        InstallStartStateProbes();
    }
    // Drops the folder set in SetUp, which would otherwise stay in force for later tests in the
    // same process.
    void TearDown() override { SetModuleFolder(nullptr); }

    std::string m_folder;
};

}  // namespace

TEST_F(StartProbesTest, EachProbeFailsWhileItsObjectIsInUse)
{
    const UsedCase cases[] = {
        {"g_mapSelfSelected", HoldSelfSelected},
        {"g_mapColumnGroups",
         [] {
             // The dictionary is destroyed afterwards only if this case built it; one that stood
             // before is left alone.
             const bool built = GetColumnGroupCount() != 0;
             BuildColumnDictionary();
             return built ? Nothing() : std::function<void()>(DestroyColumnDictionary);
         }},
        {"g_chartDataObject",
         [] {
             // The closure holds the last reference once this lambda returns, so the object lives
             // through the probe and dies at the reset. A shared_ptr is used because std::function
             // needs a copyable callable.
             auto data = std::make_shared<MainDataObject>();
             return std::function<void()>([data]() mutable { data.reset(); });
         }},
        {"g_mapPendingRequests", PendBatch},
        {"g_selectRange",
         [] {
             // Static because the array keeps the stock's address after this lambda has returned.
             static StockEntry stock;
             RangeStockArray().Add(&stock);
             return std::function<void()>([] { RangeStockArray().RemoveAll(); });
         }},
        {"g_haPairs", [this] { return OpenComparison(m_folder + "Setting\\"); }},
        {"g_strLastFinFormula",
         [] {
             CViewGraphAnalyse::LastFinancialFormula() = "财务甲";
             return std::function<void()>([] { CViewGraphAnalyse::LastFinancialFormula().Empty(); });
         }},
        // The module folder asked of the system: the grid's module name and the program folder.
        {"g_strGridModuleName",
         [this] {
             SetModuleFolder(nullptr);
             (void)GetModuleFolder();
             const std::string folder = m_folder;
             return std::function<void()>([folder] { SetModuleFolder(folder.c_str()); });
         }},
        {"GetAppFolder", [] { (void)GetModuleFolder(); return Nothing(); }},
        // Function-local statics: built once reached, and never unbuilt.
        {"the page frame's plug-in loader", [] { (void)GetInfoPlugin(); return Nothing(); }},
        {"AddViewContextMenuItems",
         [] {
             // The menu itself is destroyed on leaving the lambda; what the probe looks for is the
             // static built by the call.
             CMenu menu;
             menu.CreatePopupMenu();
             AddViewContextMenuItems(&menu, nullptr, TRUE);
             return Nothing();
         }},
        {"CreateInsertContentMenu", [] { (void)CreateInsertContentMenu(); return Nothing(); }},
        {"the fund-flow figure", [] { (void)CDrawRFundFlow::TitleFont(nullptr); return Nothing(); }},
        {"the main frame's caption-drawing routines", [] { (void)GetMenuBarStrip(); return Nothing(); }},
    };
    for (const UsedCase& c : cases) {
        SCOPED_TRACE(c.object);
        std::string before;
        // The object may already be in use from earlier work in this process; the check after the
        // undo is then skipped, as the undo need not clear that.
        const bool unusedBefore = ProbePasses(c.object, before);
        const std::function<void()> putBack = c.use();
        std::string detail;
        // A non-fatal expectation: after a miss the undo still runs and the remaining cases are
        // still tried.
        EXPECT_FALSE(ProbePasses(c.object, detail)) << "the probe missed the object in use";
        EXPECT_NE(detail, "no probe");
        EXPECT_FALSE(detail.empty()) << "a failing probe says what it saw";
        putBack();
        // What can be put back reads as unused again (a local static stays built).
        const GlobalCatalogueRow* row = FindCatalogueRow(c.object);
        // Local statics are left out, and so is g_strGridModuleName, whose undo only sets the
        // module folder again.
        if (unusedBefore && row != nullptr && row->kind != GlobalKind::LocalStatic && std::string(c.object) != "g_strGridModuleName") {
            std::string again;
            EXPECT_TRUE(ProbePasses(c.object, again)) << again;
        }
    }
}
