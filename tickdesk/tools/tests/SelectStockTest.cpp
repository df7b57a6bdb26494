// The select-stock dialog as a real window over the fixture markets, with a stand-in page
// frame: captions and block.def by filter, the return-group tab and record, multi-selection,
// the wizard's key and answer, the overlay page, the block tree and the lay-out.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/StockPickRequest.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/DlgSelectStock.h"
#include "tickdesk/tools/tests/ModalDriver.h"
#include "tickdesk/tools/tests/TableToolServices.h"

namespace {

// Counts the reads of block.def made through CountingReader. The total runs on over all dialogs of
// one test and SetUp zeroes it, so a check for zero must come before a dialog that does read.
int g_blockDefReads = 0;
// Counts and then hands the call on, so the dialog still gets the real names from the files SetUp
// wrote.
int CountingReader(LPCSTR section, CStringArray& list, LPCSTR file)
{
    ++g_blockDefReads;
    return CPublicData::ReadIniSectionNames(section, list, file, "");
}

// Binary mode keeps the \r\n of the literals as it is; text mode would write \r\r\n. An existing
// file is replaced. The folder must exist, so SetUp creates the block folder before the first
// call.
void Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A window that records the messages the dialog sends it (a frame or a page).
class Recorder : public CWnd {
public:
    Recorder() { CreateEx(0, nullptr, "recorder", WS_POPUP, 0, 0, 10, 10, NULL, NULL); }
    // Destroyed while the object is still a Recorder; in the CWnd destructor the last messages
    // would no longer reach this WindowProc.
    ~Recorder() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // lParam is an address, so the order of the && matters: message, wParam and sending
        // process are tested before it is read. The key is copied, as the sender's record may be
        // gone when the test looks.
        if (message == AfxRegisterWindowMessage("Compile Drag Data") && wParam == 4096 &&
            AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            drops.push_back(reinterpret_cast<const DragStockInfo*>(lParam)->key);
        if (message == kPageOverlayMessage && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            const auto* record = reinterpret_cast<const PageStockDrop*>(lParam);
            // The comparison with this is made now and kept as 1 or 0, as the record need not
            // outlive the message. The stock stays a pointer, so a test can compare it with the
            // dialog's own entry.
            overlays.push_back({record->kind, record->table == this ? 1 : 0, record->stock});
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Overlay {
        int code, toThisPage;
        const StockEntry* stock;
    };
    std::vector<StockKey> drops;
    std::vector<Overlay> overlays;
};

std::vector<std::string> LeftRows(CDlgSelectStock& dialog)
{
    std::vector<std::string> rows;
    for (int row = 0; row < dialog.LeftList().GetItemCount(); ++row)
        rows.emplace_back(dialog.LeftList().GetItemText(row, 0).GetString());
    return rows;
}

// Puts a comma after every code, the last included: rows 600000 and 000001 give "600000,000001,".
// One comparison so checks content, order and count.
std::string Codes(CDlgSelectStock& dialog)
{
    std::string codes;
    for (int row = 0; row < dialog.GetStockCount(); ++row)
        codes += dialog.GetStockAt(row)->key.GetCode().GetString() + std::string(",");
    return codes;
}

std::vector<std::string> Tabs(CDlgSelectStock& dialog)
{
    std::vector<std::string> tabs;
    const HWND tab = ::GetDlgItem(dialog.m_hWnd, kSelectStockTab);
    for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i) {
        char text[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        TabCtrl_GetItem(tab, i, &item);
        tabs.emplace_back(text);
    }
    return tabs;
}

// Shown in its dialog (the dialogs made here are not shown themselves).
bool Shown(HWND hWnd) { return (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

std::string Caption(HWND hWnd)
{
    char text[64] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

// Gives each test its own folder, markets and block files, and puts the counting reader into the
// dialog class. These settings are process-wide, so TearDown must undo them or the next test would
// meet them.
class SelectStock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before GetFolderPath is asked, so that the block folder and the files written there
        // lie under the temporary folder.
        SetModuleFolder(folder.Path().c_str());
        RegisterFixtureMarkets();
        blocks = GetFolderPath(kFolderBlock).GetString();
        ::CreateDirectoryA(blocks.c_str(), nullptr);
        // A section name becomes a root of the block tree and its keys the blocks below it. 行业板块
        // comes first, so 银行 is the block the tree opens on.
        Write(blocks + "block.def", "[行业板块]\r\n银行=\r\n钢铁=\r\n[地区板块]\r\n上海=\r\n");
        Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n自选板块=\r\n长线=\r\n");
        // A failed ASSERT in SetUp keeps the test body from running. 银行 holds a Shanghai and a
        // Shenzhen share, so its list has to cross markets.
        ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("银行"), {FixtureKey(0x1101, "600000"), FixtureKey(0x1201, "000001")}));
        ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600004")}));
        g_blockDefReads = 0;
        previousReader = CDlgSelectStock::SetBlockDefReader(CountingReader);
    }
    void TearDown() override
    {
        CDlgSelectStock::SetBlockDefReader(previousReader);
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
        SetModuleFolder("");
    }
    MarketTempFolder folder;
    std::string blocks;
    TableToolServices services;
    CDlgSelectStock::BlockDefReader previousReader = nullptr;
};

}  // namespace

TEST_F(SelectStock, AFuturesFilterNamesContractsAndReadsNoBlockDef)
{
    StockPickRequest request;
    CDlgSelectStock dialog;
    // Mode, filter and request are set before Create, because caption, tabs and rows are already
    // in place when it returns.
    dialog.m_nMode = kSelectStockReturnStock;
    dialog.m_marketFilter = 0x4000;
    dialog.m_pRequest = &request;
    ASSERT_TRUE(dialog.Create(kSelectStockDialog, nullptr));
    EXPECT_EQ("选择合约", Caption(dialog.m_hWnd));
    EXPECT_EQ(0, g_blockDefReads);
    EXPECT_EQ((std::vector<std::string>{"系统分类", "系统板块", "自定板块"}), Tabs(dialog));
    EXPECT_EQ(std::vector<std::string>{"期货"}, LeftRows(dialog));
    EXPECT_EQ("CU0703,", Codes(dialog)) << "the first category's securities, asked of the frame";
    EXPECT_EQ(kPickCategory, services.lastRange.kind);
    EXPECT_EQ(0x4100, services.lastRange.key.type);
    dialog.DestroyWindow();

    CDlgSelectStock forex;
    forex.m_marketFilter = 0x8100;
    ASSERT_TRUE(forex.Create(kSelectStockDialog, nullptr));
    EXPECT_EQ("选择货币", Caption(forex.m_hWnd));
    forex.DestroyWindow();
    CDlgSelectStock shares;
    shares.m_marketFilter = 0x1000;
    ASSERT_TRUE(shares.Create(kSelectStockDialog, nullptr));
    EXPECT_EQ("选择股票", Caption(shares.m_hWnd));
    EXPECT_GT(g_blockDefReads, 0) << "the Shanghai/Shenzhen group reads block.def";
    shares.DestroyWindow();
}

TEST_F(SelectStock, ReturnGroupShowsOneCategoryTabWithoutTheIndexesAndWritesTheChoice)
{
    StockPickRequest request;
    // Zero drops the index categories 0x1100 and 0x1200 from the list, which FindLeftRow reports
    // as -1; the second half sets the word that keeps them.
    request.firstWord = 0;
    // Markers around the field that may change: of the marked fields only key.type may differ
    // after a choice, and a write that is too wide shows in kind, code or trailing.
    request.kind = 0x8100;
    std::memcpy(request.key.code, "ABCDEF", 6);
    std::memset(request.trailing, 0x5A, sizeof request.trailing);
    CDlgSelectStock dialog;
    dialog.m_nMode = kSelectStockReturnGroup;
    dialog.m_pRequest = &request;
    ASSERT_TRUE(dialog.Create(kSelectStockDialog, nullptr));
    EXPECT_EQ(std::vector<std::string>{"系统分类"}, Tabs(dialog));
    EXPECT_FALSE(Shown(dialog.RightList().m_hWnd));
    EXPECT_EQ(-1, dialog.FindLeftRow(0x1100));
    EXPECT_EQ(-1, dialog.FindLeftRow(0x1200));
    // Choosing the row writes the record at once; OK is not pressed before the checks.
    ASSERT_TRUE(dialog.SelectLeftRow(dialog.FindLeftRow(0x1102)));
    EXPECT_EQ(0x1102, request.key.type);
    EXPECT_EQ(0, std::memcmp(request.key.code, "ABCDEF", 6)) << "bytes 10..15 untouched";
    EXPECT_EQ("B股", std::string(request.GetName()));
    EXPECT_EQ(0x8100u, request.kind);
    for (uint8_t byte : request.trailing)
        EXPECT_EQ(0x5A, byte);
    dialog.DestroyWindow();

    request.firstWord = kPickKeepIndexes;
    CDlgSelectStock keeping;
    keeping.m_nMode = kSelectStockReturnGroup;
    keeping.m_pRequest = &request;
    ASSERT_TRUE(keeping.Create(kSelectStockDialog, nullptr));
    EXPECT_GE(keeping.FindLeftRow(0x1100), 0) << "first word 272 keeps the index categories";
    keeping.DestroyWindow();
}

TEST_F(SelectStock, MultiSelectIgnoresADoubleClickAndOkGivesTheSelectedRowsInListOrder)
{
    // The null added next is a marker: an OK without a selection must leave it, and an OK with one
    // must replace it.
    CPtrArray chosen;
    chosen.Add(nullptr);  // earlier contents go
    CDlgSelectStock dialog;
    dialog.m_nMode = kSelectStockMultiSelect;
    dialog.m_pSelection = &chosen;
    dialog.m_nShowMode = 2;
    // The first lambda works on the dialog while DoModal in the second holds the test; the lines
    // after During see the closed dialog.
    ModalDriver::During(
        [&](HWND) {
            dialog.SelectLeftRow(dialog.FindLeftRow(0x1101));
            EXPECT_EQ("600000,600001,600004,", Codes(dialog));
            // A real double click on a row: the list tells the dialog, which does nothing.
            RECT row{};
            ListView_GetItemRect(dialog.RightList().m_hWnd, 1, &row, LVIR_LABEL);
            const LPARAM at = MAKELPARAM(row.left + 2, row.top + 2);
            dialog.RightList().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
            dialog.RightList().SendMessage(WM_LBUTTONUP, 0, at);
            dialog.RightList().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            EXPECT_EQ(1, chosen.GetSize());
            // Still running: its end hides it at once, but under load its first show may lag.
            EXPECT_TRUE(dialog.ContinueModal()) << "a double click ended the dialog";
            // No selection mark: OK leaves the list as it was.
            ListView_SetItemState(dialog.RightList().m_hWnd, -1, 0, LVIS_SELECTED);
            // A list view keeps its selection mark apart from the selected state, so clearing the
            // state above is not enough.
            dialog.RightList().SetSelectionMark(-1);
            dialog.LeftList().SetSelectionMark(-1);
            dialog.OnOK();
            return true;
        },
        [&] { EXPECT_EQ(IDOK, dialog.DoModal()); });
    ASSERT_EQ(1, chosen.GetSize());
    EXPECT_EQ(nullptr, chosen[0]);

    CDlgSelectStock again;
    again.m_nMode = kSelectStockMultiSelect;
    again.m_pSelection = &chosen;
    again.m_nShowMode = 2;
    ModalDriver::During(
        [&](HWND) {
            again.SelectLeftRow(again.FindLeftRow(0x1101));
            // Selected in the order 2, 0, 1, with true adding to the selection; the result must
            // still come out as rows 0, 1, 2.
            again.SelectStockRow(2);
            again.SelectStockRow(0, true);
            again.SelectStockRow(1, true);
            again.OnOK();
            return true;
        },
        [&] { EXPECT_EQ(IDOK, again.DoModal()); });
    ASSERT_EQ(3, chosen.GetSize());
    const char* expected[] = {"600000", "600001", "600004"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(expected[i], static_cast<StockEntry*>(chosen[i])->key.GetCode()) << i;
}

TEST_F(SelectStock, KeysGoToTheWizardWhoseAnswerPicksTheStockAndCloses)
{
    Recorder frame;
    services.frame = &frame;
    services.wizard = frame.m_hWnd;  // any window: the key was taken
    StockPickRequest request;
    CDlgSelectStock dialog;
    dialog.m_nMode = kSelectStockReturnStock;
    dialog.m_pRequest = &request;
    dialog.m_nShowMode = 2;
    LRESULT answer = 0;
    ModalDriver::During(
        [&](HWND window) {
            MSG key{::GetDlgItem(window, kSelectStockStocks), WM_KEYDOWN, '6', 0, 0, {}};
            EXPECT_TRUE(dialog.PreTranslateMessage(&key)) << "the wizard took the key";
            DragStockInfo info;
            // Asked for under the market word 0x1200, the entry found carries the category word
            // 0x1201, which is the type the request must end up with.
            info.SetCode(&FindStockByCode("000001", 0x1200, kSearchCode | kSearchNoFallback, false)->key);
            // Another process's address is never read.
            answer = AfxSendInProcess(window, AfxRegisterWindowMessage("Compile Drag Data"), 4096,
                                      reinterpret_cast<LPARAM>(&info));
            return true;
        },
        [&] { EXPECT_EQ(IDOK, dialog.DoModal()); });
    // Braces make a vector of one element, the key '6'; parentheses would make 54 zeros.
    EXPECT_EQ(std::vector<WPARAM>{'6'}, services.keys);
    EXPECT_EQ(reinterpret_cast<LRESULT>(frame.m_hWnd), answer);
    EXPECT_EQ(FixtureKey(0x1201, "000001"), request.key);

    // Send-to-frame mode hands the picked row to the frame and stays open.
    CDlgSelectStock sender;
    sender.m_nMode = kSelectStockSendToFrame;
    ASSERT_TRUE(sender.Create(kSelectStockDialog, nullptr));
    // Create leaves the dialog hidden, and the last check needs WS_VISIBLE; SW_SHOWNA sets it
    // without activating the window.
    sender.ShowWindow(SW_SHOWNA);
    sender.SelectLeftRow(sender.FindLeftRow(0x1101));
    sender.SelectStockRow(1);
    sender.DeliverStock(sender.GetStockAt(1));
    // One drop in all: the wizard's answer above went into the request and not on to the frame.
    ASSERT_EQ(1u, frame.drops.size());
    EXPECT_EQ(FixtureKey(0x1101, "600001"), frame.drops[0]);
    EXPECT_TRUE(Shown(sender.m_hWnd)) << "it stays open";
    sender.DestroyWindow();
}

TEST_F(SelectStock, OverlayOnAShenzhenPageSelectsItsIndexAndOverlaysOnThePage)
{
    // The index as the demo market codes it, zero-padded.
    RemoveMarketInfo(0x1200);
    // This group lists 2C01 ahead of 2A01, so a dialog that took the group's first index would
    // fail the check of the codes.
    RegisterMarketInfo(BuildMarket(0x1200, 20070305,
        {{"指数", 0x1200, 1000, 0, {{"2C01", "综合指数", "ZHZS", 0}, {"2A01", "成份指数", "CFZS", 0}}},
         {"A股", 0x1201, 1000, 0, {{"000001", "深发展A", "SFZA", 0}}}}));
    Recorder page;
    services.page = &page;
    // The page's stock decides the preselected row: a share of 0x1200 leads to row 1, 2A01, and
    // not to 1A0001 in row 0.
    services.pageStock = FindStockByCode("000001", 0x1200, kSearchCode | kSearchNoFallback, false);
    CDlgSelectStock dialog;
    dialog.m_nMode = kSelectStockOverlay;
    ASSERT_TRUE(dialog.Create(kSelectStockDialog, nullptr));
    EXPECT_EQ("叠加股票", Caption(dialog.m_hWnd));
    EXPECT_EQ((std::vector<std::string>{"系统分类", "系统板块", "自定板块", "叠加大盘"}), Tabs(dialog));
    EXPECT_EQ(3, dialog.GetTabIndex());
    EXPECT_EQ("1A0001,2A01,", Codes(dialog));
    EXPECT_EQ(1, dialog.RightList().GetSelectionMark()) << "the Shenzhen index";
    dialog.OnOK();
    ASSERT_EQ(1u, page.overlays.size());
    EXPECT_EQ(13, page.overlays[0].code);
    EXPECT_EQ(1, page.overlays[0].toThisPage);
    EXPECT_EQ(dialog.GetStockAt(1), page.overlays[0].stock);
    dialog.DestroyWindow();
}

TEST_F(SelectStock, TheSystemBlockTabShowsTheTreeWithTheFirstBlocksStocksAndUserBlocksTheirOwn)
{
    CDlgSelectStock dialog;
    ASSERT_TRUE(dialog.Create(kSelectStockDialog, nullptr));
    dialog.SelectTab(1);
    CTreeCtrl& tree = dialog.BlockTree();
    EXPECT_TRUE(Shown(tree.m_hWnd));
    EXPECT_FALSE(Shown(dialog.LeftList().m_hWnd));
    const HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("行业板块", std::string(tree.GetItemText(root)));
    EXPECT_EQ("地区板块", std::string(tree.GetItemText(tree.GetNextSiblingItem(root))));
    int image = -1, selected = -1;
    tree.GetItemImage(root, image, selected);
    EXPECT_EQ(9, image);
    // Nothing was clicked: showing the tab selects the first block of the first root and lists its
    // members in the order they were written, across both markets.
    EXPECT_EQ("银行", std::string(tree.GetItemText(tree.GetSelectedItem())));
    EXPECT_EQ("600000,000001,", Codes(dialog));

    dialog.SelectTab(2);
    EXPECT_FALSE(Shown(tree.m_hWnd));
    ASSERT_GE(dialog.LeftList().GetItemCount(), 2);
    dialog.SelectLeftRow(1);
    EXPECT_EQ("长线", std::string(dialog.LeftList().GetItemText(1, 0)));
    EXPECT_EQ("600004,", Codes(dialog));
    dialog.DestroyWindow();
}

TEST_F(SelectStock, TheLayOutFollowsTheClientAreaAfterAResize)
{
    CDlgSelectStock dialog;
    ASSERT_TRUE(dialog.Create(kSelectStockDialog, nullptr));
    const auto rectOf = [&](UINT id) {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, id), &rect);
        ::MapWindowPoints(NULL, dialog.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    // Read before the resize: the lay-out moves the button and stretches the list but keeps these
    // three sizes, so the expected rectangles are built from them.
    const CRect cancel0 = rectOf(IDCANCEL), left0 = rectOf(kSelectStockCategories);
    const int w = cancel0.Width(), h = cancel0.Height(), l = left0.Width();
    dialog.SetWindowPos(nullptr, 0, 0, 700, 520, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    dialog.GetClientRect(&client);
    const int cx = client.Width(), cy = client.Height();
    RECT item{};
    TabCtrl_GetItemRect(::GetDlgItem(dialog.m_hWnd, kSelectStockTab), 0, &item);
    // The lists start 8 below the height of a tab: a tab 20 high gives 28.
    const int top = (item.bottom - item.top) + 8;
    EXPECT_EQ(CRect(4, 2, cx, 2 + h - 3), rectOf(kSelectStockTab));
    // With a button 23 high the lists end 31 above the bottom and the button starts 27 above it,
    // which leaves a gap of 4.
    EXPECT_EQ(CRect(6, top, 6 + l, cy - (h + 8)), rectOf(kSelectStockCategories));
    EXPECT_EQ(CRect(l + 10, top, cx - 6, cy - (h + 8)), rectOf(kSelectStockStocks));
    EXPECT_EQ(CRect(cx - 6 - w, cy - (h + 4), cx - 6, cy - 4), rectOf(IDCANCEL));
    EXPECT_EQ(cx - 6 - w - 2, rectOf(IDOK).right);
    // Tree and category list share one rectangle, because a tab shows one or the other.
    EXPECT_EQ(rectOf(kSelectStockCategories), rectOf(kSelectStockTree));
    dialog.DestroyWindow();
}
