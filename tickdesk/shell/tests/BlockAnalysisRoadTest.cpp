// 板块分析 on the road a user walks, with the real Calcforge.dll over the demo market: command
// 30018 (request 0xB00) opens the dialog with the demo's categories and its item (MA's first
// line, 算术平均); 开始分析 runs the page frame's block calculation, and each block's cell is the
// mean of its stocks' last MA5, as the test computes it from the demo's day bars.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <commctrl.h>
#include <cmath>
#include <map>
#include <string>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tools/demodata/DemoBlocks.h"

namespace {

constexpr char kCaption[] = "板块分析 ";
constexpr UINT kTab = 1080, kList = 1104, kStart = 7036, kClose = 7057;

std::string KeyBytes(const StockKey& key) { return std::string(reinterpret_cast<const char*>(&key), sizeof key); }

BOOL CALLBACK FindAnalysis(HWND window, LPARAM found) {
    char caption[64] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) == kCaption) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

std::string Cell(HWND list, int row, int column) {
    char text[256] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::string TabText(HWND tab, int index) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(tab, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

class BlockAnalysisRoad : public demo_road::DemoProgramRoad {
protected:
    void SetUp() override {
        DemoProgramRoad::SetUp();
        // The library stays loaded between the tests: it starts again over this test's main
        // window, which the frame's "VEL_GET_VELMAIN" names.
        GetFormulaEngineLibrary().VelCloseCompile(0);
        CZqChildFrame* frame = GetActiveChildFrame();
        ASSERT_NE(frame, nullptr);
        const UINT service = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
        ASSERT_EQ(frame->SendMessage(service, service, 0), 1);
        MSG quit;
        while (::PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    void TearDown() override {
        if (dialog != NULL && ::IsWindow(dialog)) ::SendMessageA(dialog, WM_COMMAND, kClose, 0);
        DemoProgramRoad::TearDown();
    }
    HWND dialog = NULL;
};

}  // namespace

TEST_F(BlockAnalysisRoad, TheDemosBlocksGetTheMeanOfTheirStocksLastMa5) {
    app->m_pMainWnd->SendMessage(WM_COMMAND, 30018, 0);
    ASSERT_TRUE(demo_road::PumpUntil([&] {
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindAnalysis, reinterpret_cast<LPARAM>(&dialog));
        return dialog != NULL;
    })) << "板块分析 opened";
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), app->m_pMainWnd->m_hWnd) << "over the main window";
    const HWND tab = ::GetDlgItem(dialog, kTab);
    std::vector<std::string> tabs;
    for (int i = 0; i < static_cast<int>(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0)); ++i) tabs.push_back(TabText(tab, i));
    EXPECT_EQ(tabs, (std::vector<std::string>{"所有板块", "演示概念", "行业"})) << "the user's categories first";
    const HWND list = ::GetDlgItem(dialog, kList);
    const HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3) << "板块名, 股票数 and the demo's item";

    CStringArray names;
    GetPublicData()->GetBlockNames(kBlockKindFiles, &names, nullptr, nullptr);
    const int rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(rows, names.GetSize()) << "one row per block of 所有板块";
    ASSERT_GT(rows, 0);

    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kStart, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, kStart)));
    ASSERT_TRUE(demo_road::PumpUntil([&] {
        return !Cell(list, 0, 2).empty() && ::IsWindowEnabled(::GetDlgItem(dialog, kStart));
    })) << "the results came back";
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), app->m_pMainWnd->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(dialog));

    const DemoMarket demo(DemoWindowMarketOptions());
    std::map<std::string, const DemoSecurity*> byKey;
    for (const DemoSecurity& security : demo.Securities()) byKey[KeyBytes(security.key)] = &security;
    int nonZero = 0;
    for (int r = 0; r < rows; ++r) {
        const std::string name = Cell(list, r, 0);
        SCOPED_TRACE(name);
        CPtrArray stocks;
        GetPublicData()->ReadBlockFile(&stocks, name.c_str(), FALSE, nullptr, nullptr, nullptr);
        EXPECT_EQ(Cell(list, r, 1), std::to_string(stocks.GetSize()));
        double sum = 0;
        for (INT_PTR i = 0; i < stocks.GetSize(); ++i) {
            const auto* stock = static_cast<const StockEntry*>(stocks.GetAt(i));
            const auto found = byKey.find(KeyBytes(stock->key));
            ASSERT_NE(found, byKey.end());
            const std::vector<BarRecord>& days = found->second->days;
            ASSERT_GE(days.size(), 5u);
            double closes = 0;
            for (size_t d = days.size() - 5; d < days.size(); ++d) closes += days[d].close;
            sum += closes / 5 / GetPriceUnit(&stock->key);
        }
        const double mean = stocks.GetSize() > 0 ? sum / static_cast<double>(stocks.GetSize()) : 0.0;
        nonZero += mean != 0;
        EXPECT_NEAR(std::atof(Cell(list, r, 2).c_str()), mean, 0.0051) << Cell(list, r, 2);
    }
    EXPECT_GT(nonZero, 0) << "the demo's blocks have stocks";
}
