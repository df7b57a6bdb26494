// The block dialog: its caption by mode, the categories and their blocks, a block's stocks and
// count line, and OK handing the chosen block's name to the parent.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdio>
#include <string>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/skin/VelListCtrlBase.h"
#include "tickdesk/tools/DlgAddToBlock.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/tools/tests/SelectStockDriver.h"
#include "tickdesk/tools/tests/TableToolServices.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"
#include "formula/engine/DragStockInfo.h"

namespace {

// Binary mode keeps the "\r\n" of the texts as they are, so the definition files can later be
// compared byte for byte.
void Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Reads the first column from top to bottom, so comparing the result checks the order of the rows
// as well as their texts.
std::vector<std::string> Rows(const CListCtrl& list)
{
    std::vector<std::string> rows;
    const int count = list.GetItemCount();
    for (int i = 0; i < count; ++i)
        rows.emplace_back(list.GetItemText(i, 0).GetString());
    return rows;
}

// The text the user typed into a block row's label editor, as the list reports it.
void TypeLabel(CDlgAddToBlock& dialog, int row, const char* text)
{
    // The notification is built by hand and sent without opening an editor. SendMessage returns
    // after the dialog has handled it, so the text needs to live only for the call, and the row
    // shows afterwards what the dialog decided.
    NMLVDISPINFOA info = {};
    info.hdr.hwndFrom = dialog.Blocks().m_hWnd;
    info.hdr.idFrom = kAddToBlockBlocks;
    info.hdr.code = LVN_ENDLABELEDITA;
    info.item.iItem = row;
    info.item.pszText = const_cast<char*>(text);
    dialog.SendMessage(WM_NOTIFY, kAddToBlockBlocks, reinterpret_cast<LPARAM>(&info));
}

// Goes through the list control's own state change, so the dialog is notified as it is for a
// click; the focus is not moved.
void SelectStock(CDlgAddToBlock& dialog, int row)
{
    dialog.Stocks().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// The module folder in the temp folder, with the fixture markets; the block folder's path.
std::string UseBlockFolder(const MarketTempFolder& folder)
{
    // The order matters: the module folder has to point at the temp folder before GetFolderPath is
    // asked, or the tests would write into another block folder. The path comes back with its
    // separator, which is why callers append file names directly.
    SetModuleFolder(folder.Path().c_str());
    RegisterFixtureMarkets();
    const std::string blocks = GetFolderPath(kFolderBlock).GetString();
    ::CreateDirectoryA(blocks.c_str(), nullptr);
    return blocks;
}

// A parent window that accepts each block name reported to it and keeps the names in the order
// they came. Its answer 1 tells the dialog that the block was taken.
class Parent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The same string gives the same message number across the system, so this window and the
        // dialog agree on it without a shared constant.
        static const UINT compile = ::RegisterWindowMessageA("Compile Data");
        if (message == compile && wParam == 2 && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            // The name is copied while the message is being handled, because lParam points at a
            // string of the sender.
            names.emplace_back(reinterpret_cast<const CString*>(lParam)->GetString());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> names;
};

}  // namespace

// Walks through the dialog the way a user does: pick a category, pick a block, see its stocks,
// press OK. The settings mode is tested from start to end, the pick mode only for its hidden stock
// list.
TEST(AddToBlockTest, CategoriesBlocksStocksAndTheChosenName)
{
    MarketTempFolder folder;
    const std::string blocks = UseBlockFolder(folder);
    // block.def has a 自定义板块 section of its own with 旧 in it. That name must not show up below,
    // where the user's blocks come from UsrDefblock.def.
    Write(blocks + "block.def", "[行业板块]\r\n银行=\r\n钢铁=\r\n[自定义板块]\r\n旧=\r\n");
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n自选板块=\r\n长线=\r\n");
    // The member file is written before the dialog exists, so the stock list can be filled from it
    // as soon as the block is selected.
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600001")}));
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, NULL, NULL));

    EXPECT_STREQ(CDlgAddToBlock::CaptionOfMode(kAddToBlockPickMode), "选股至板块");
    EXPECT_STREQ(CDlgAddToBlock::CaptionOfMode(kAddToBlockSettingsMode), "板块设置");
    EXPECT_STREQ(CDlgAddToBlock::CaptionOfMode(2), "添加到板块...");

    CDlgAddToBlock dialog(kAddToBlockSettingsMode, &parent);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, &parent));
    char caption[64] = {};
    ::GetWindowTextA(dialog.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "板块设置");
    CListCtrl& categories = dialog.Categories();
    CListCtrl& list = dialog.Blocks();
    // 自定义板块 comes first although block.def names 行业板块 before it.
    EXPECT_EQ(Rows(categories), (std::vector<std::string>{"自定义板块", "行业板块"}));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "长线"})) << "the user's blocks, 自选板块 first";
    CDlgAddToBlock::SelectRow(list, 1);
    // The names are not in the block file, which holds keys; they are looked up in the fixture
    // markets.
    EXPECT_EQ(Rows(dialog.Stocks()), (std::vector<std::string>{"浦发银行", "邯郸钢铁"}));
    char count[64] = {};
    ::GetDlgItemTextA(dialog.m_hWnd, kAddToBlockCount, count, sizeof count);
    EXPECT_STREQ(count, "长线 股票名称:   2") << "the settings mode's block list tells the chosen block";
    // Changing the category refills the block list, so row 1 below is 钢铁 and no longer 长线.
    CDlgAddToBlock::SelectRow(categories, 1);
    EXPECT_EQ(dialog.GetCurrentCategory(), CString("行业板块"));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"银行", "钢铁"}));
    CDlgAddToBlock::SelectRow(list, 1);
    dialog.OnOK();
    EXPECT_EQ(parent.names, (std::vector<std::string>{"钢铁"}));
    // OK may already have closed the window, so it is destroyed here only when it still exists.
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();

    // The pick mode hides the stocks.
    CDlgAddToBlock pick(kAddToBlockPickMode, &parent);
    ASSERT_TRUE(pick.Create(kAddToBlockDialog, &parent));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pick.m_hWnd, kAddToBlockStocks)));
    pick.DestroyWindow();
    // The parent goes after both dialogs, because destroying an owner window destroys the windows
    // it owns as well.
    parent.DestroyWindow();
    // The market tables are shared by the whole process, so the fixture's five market words are
    // taken out again for the tests that follow.
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
        RemoveMarketInfo(word);
    SetModuleFolder("");
}

namespace {
// The text of each message box in the order shown; back() is the latest one. Tests clear it first
// when an old text could be mistaken for a new one.
std::vector<std::string> g_boxes;
// Takes the place of the message box: it notes the text and answers yes, so a confirmation goes
// through at once. Where a box merely informs, the answer has no effect on what the tests look at.
int AnswerYes(HWND, LPCSTR text, LPCSTR, UINT)
{
    g_boxes.emplace_back(text);
    return IDYES;
}
// Holds a pointer and not a copy, so the text it points at has to live until the prompt has run.
const char* g_nextName = "";
// Takes the place of the name prompt. It returns true, as for a name that was entered, and leaves
// all checking of the name to the dialog.
bool GiveName(CWnd*, LPCSTR, CString& name)
{
    name = g_nextName;
    return true;
}
// A missing file gives "(none)", which keeps it apart from a file that exists without any bytes.
// The tests need the difference: a new block has a file with nothing in it, a deleted one has no
// file.
std::string FileBytes(const CString& path)
{
    return MarketTempFolder::Exists(path.GetString()) ? MarketTempFolder::ReadBytes(path.GetString()) : "(none)";
}
}  // namespace

// One block is taken through its whole life in a single dialog, so each step builds on the state
// left by the one before: 长线 is renamed to 价值, loses and gains stocks, is cleared, refilled and
// finally deleted.
TEST(AddToBlockTest, UserBlocksAreCreatedRenamedClearedAndDeleted)
{
    MarketTempFolder folder;
    const std::string blocks = UseBlockFolder(folder);
    // 自选板块 is left out here on purpose of the check below: the dialog has to offer it and make its
    // file by itself.
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n长线=\r\n");
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600001")}));
    // Both setters return the earlier function, which is kept and put back at the end so that
    // later tests are not answered by these.
    const ToolMessageBoxFn previousBox = SetToolMessageBox(&AnswerYes);
    const BlockNamePrompt previousPrompt = SetBlockNamePrompt(&GiveName);
    g_boxes.clear();

    CDlgAddToBlock dialog(8, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    EXPECT_EQ(FileBytes(GetBlockFilePath("自选板块")), "") << "自选板块's file is made, empty";
    CListCtrl& list = dialog.Blocks();
    CListCtrl& stocks = dialog.Stocks();

    // The blanks around the name are dropped: the row, the file and the definition key are all
    // "短线".
    g_nextName = " 短线 ";
    dialog.OnNewBlock();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "长线", "短线"}));
    EXPECT_EQ(FileBytes(GetBlockFilePath("短线")), "");
    EXPECT_NE(MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def").find("短线="), std::string::npos);
    // 长线 already exists, so the prompt's name is refused with a box and the list stays at three
    // rows.
    g_nextName = "长线";
    dialog.OnNewBlock();
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_EQ(g_boxes.back(), "板块名重复，加入不起效，输入将被自动取消!");
    EXPECT_EQ(Rows(list).size(), 3u);

    // The selected block is 长线 (row 1): rename it, with a too-long name first.
    CDlgAddToBlock::SelectRow(list, 1);
    // Seventeen characters of two bytes each make 34, two over the limit of 32. The limit is in
    // bytes, not in characters.
    TypeLabel(dialog, 1, "一二三四五六七八九十一二三四五六七");  // 34 bytes
    EXPECT_EQ(g_boxes.back(), " 板块名称长度超过最大数: 32 个字符,输入将被自动取消! ");
    TypeLabel(dialog, 1, "价值");
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "价值", "短线"}));
    // Renaming moves the member file: nothing is left under the old name, and the stock list still
    // shows both members.
    EXPECT_EQ(FileBytes(GetBlockFilePath("长线")), "(none)");
    EXPECT_EQ(Rows(stocks), (std::vector<std::string>{"浦发银行", "邯郸钢铁"})) << "the members moved with the file";
    const std::string defs = MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def");
    // The key is replaced in the definition file; finding the new one alone would not show that
    // the old one is gone.
    EXPECT_NE(defs.find("价值="), std::string::npos);
    EXPECT_EQ(defs.find("长线="), std::string::npos);

    // Remove the first stock: the block keeps the other; then a stock typed in comes back.
    SelectStock(dialog, 0);
    dialog.OnDeleteCodes();
    EXPECT_EQ(Rows(stocks), (std::vector<std::string>{"邯郸钢铁"}));
    // The file is read back as well, because the list could be right while the disk still holds
    // the old members.
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("价值"), members));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(GetStockCodeText(&members[0]), "600001");
    const StockKey pufa = FixtureKey(0x1101, "600000");
    EXPECT_TRUE(dialog.AddStockToBlock(FindStock(&pufa, false)));
    // The second call also answers true, since the stock is in the block as asked, but neither the
    // list nor the file gets it twice.
    EXPECT_TRUE(dialog.AddStockToBlock(FindStock(&pufa, false)));
    EXPECT_EQ(Rows(stocks), (std::vector<std::string>{"邯郸钢铁", "浦发银行"})) << "once in the list";
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("价值"), members));
    EXPECT_EQ(members.size(), 2u);

    dialog.OnClearBlock();
    EXPECT_EQ(g_boxes.back(), "请确认是否清空 ？");
    // Clearing empties the file but does not remove it; a removed one would read "(none)".
    EXPECT_EQ(FileBytes(GetBlockFilePath("价值")), "");
    EXPECT_TRUE(Rows(stocks).empty());
    // The next append writes the header first.
    EXPECT_TRUE(dialog.AddStockToBlock(FindStock(&pufa, false)));
    const int32_t header = 888;
    // One member makes 12 bytes: the 4 of the header and the 8 of the key, both compared as they
    // lie in memory.
    EXPECT_EQ(FileBytes(GetBlockFilePath("价值")),
              std::string(reinterpret_cast<const char*>(&header), 4) + std::string(reinterpret_cast<const char*>(&pufa), 8));
    dialog.OnDeleteBlock();
    EXPECT_EQ(FileBytes(GetBlockFilePath("价值")), "(none)");
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "短线"}));
    // A deleted block has to leave three places: its member file, its row and its key in the
    // definition file.
    EXPECT_EQ(MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def").find("价值="), std::string::npos);

    // 自选板块 is neither renamed nor deleted.
    CDlgAddToBlock::SelectRow(list, 0);
    // The box shown last is the refusal and not a question, so the yes given by AnswerYes cannot
    // carry the deletion through.
    dialog.OnDeleteBlock();
    EXPECT_EQ(g_boxes.back(), "对不起,自选板块不能删除!");
    dialog.OnRenameBlock();
    EXPECT_EQ(g_boxes.back(), "对不起,自选板块不能进行改名!");
    // The file still exists after both refusals; a deletion or a rename would have left "(none)"
    // here.
    EXPECT_EQ(FileBytes(GetBlockFilePath("自选板块")), "");

    dialog.DestroyWindow();
    SetBlockNamePrompt(previousPrompt);
    SetToolMessageBox(previousBox);
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
        RemoveMarketInfo(word);
    SetModuleFolder("");
}

// Adds a stock through the modal selection dialog. The security is in market 0x1201 while the
// block's first member is in 0x1101, so the stored key must carry its own market type.
TEST(AddToBlockTest, AddCodesJoinsTheSecurityPickedInTheSelectStockDialog)
{
    MarketTempFolder folder;
    const std::string blocks = UseBlockFolder(folder);
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n长线=\r\n");
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600000")}));

    CDlgAddToBlock dialog(8, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    CListCtrl& list = dialog.Blocks();
    CListCtrl& stocks = dialog.Stocks();
    // The added stock goes to the selected block, so 长线 is chosen first and the choice is
    // confirmed before the dialog opens.
    CDlgAddToBlock::SelectRow(list, 1);
    ASSERT_EQ(dialog.GetSelectedBlock(), CString("长线"));

    TableToolServices services;
    // OnAddCodes runs inside During and does not come back until the selection dialog has closed,
    // so the results can be read directly afterwards.
    const SelectStockDriver& run = SelectStockDriver::During("000001", [&] { dialog.OnAddCodes(); });
    // These two stop the test at once: if the dialog never appeared or nothing was picked, the
    // rows below would fail for a misleading reason.
    ASSERT_TRUE(run.seen);
    ASSERT_TRUE(run.picked);
    EXPECT_EQ(run.mode, kSelectStockMultiSelect);
    EXPECT_EQ(Rows(stocks), (std::vector<std::string>{"浦发银行", "深发展A"}));
    EXPECT_NE(stocks.GetItemState(1, LVIS_SELECTED), 0u) << "the added row is selected";
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("长线"), members));
    // The new member is appended, so it is at index 1 behind 600000; its type and code are checked
    // apart.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].type, 0x1201);
    EXPECT_EQ(GetStockCodeText(&members[1]), "000001");

    // Cancel and a security already held change nothing.
    ASSERT_TRUE(SelectStockDriver::During("", [&] { dialog.OnAddCodes(); }).seen);
    ASSERT_TRUE(SelectStockDriver::During("600000", [&] { dialog.OnAddCodes(); }).seen);
    EXPECT_EQ(Rows(stocks).size(), 2u);
    // The count is checked on disk too, so a duplicate hidden by the list would still be found.
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("长线"), members));
    EXPECT_EQ(members.size(), 2u);

    dialog.DestroyWindow();
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
        RemoveMarketInfo(word);
    SetModuleFolder("");
}

// A name held by any block (its file, or a key of either definition file, in any letter case)
// is refused before anything is written; removing codes keeps members the tables do not know.
TEST(AddToBlockTest, TakenNamesAreRefusedAndRemovingCodesKeepsUnknownMembers)
{
    MarketTempFolder folder;
    const std::string blocks = UseBlockFolder(folder);
    Write(blocks + "block.def", "[行业板块]\r\n演示银行=\r\nAbc=\r\n");
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n长线=\r\n");
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("演示银行"), {FixtureKey(0x1101, "600000")}));
    // A key that the fixture markets do not know. It sits between two known members, so a rewrite
    // that loses it or moves it changes the result.
    const StockKey unknown = FixtureKey(0x1101, "699999");
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"),
                                  {FixtureKey(0x1101, "600000"), unknown, FixtureKey(0x1101, "600001")}));
    // A block file that neither definition file names; the file alone must be enough to hold its
    // name.
    Write(blocks + "孤儿.blk", "stray");
    const ToolMessageBoxFn previousBox = SetToolMessageBox(&AnswerYes);
    const BlockNamePrompt previousPrompt = SetBlockNamePrompt(&GiveName);

    CDlgAddToBlock dialog(8, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    CListCtrl& list = dialog.Blocks();
    CListCtrl& stocks = dialog.Stocks();
    // Taken after Create, since opening the dialog may itself write files; from here on a refused
    // name must leave these bytes as they are.
    const std::string demoBytes = FileBytes(GetBlockFilePath("演示银行"));
    const std::string userDefs = MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def");
    const std::string strayBytes = FileBytes(GetBlockFilePath("孤儿"));

    // Each name is taken in its own way: 演示银行 by a file and a key of block.def, aBC by the key Abc
    // in other letter case, 孤儿 by a file without a definition, 自选板块 as the block the dialog offers
    // by itself.
    for (const char* taken : {"演示银行", "aBC", "孤儿", "自选板块"}) {
        // Emptied for each name, so the refusal found below belongs to this round and not to the
        // previous one.
        g_boxes.clear();
        g_nextName = taken;
        dialog.OnNewBlock();
        ASSERT_FALSE(g_boxes.empty()) << taken;
        EXPECT_EQ(g_boxes.back(), "板块名重复，加入不起效，输入将被自动取消!") << taken;
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "长线"})) << taken;
    }
    EXPECT_EQ(FileBytes(GetBlockFilePath("演示银行")), demoBytes);
    EXPECT_EQ(FileBytes(GetBlockFilePath("孤儿")), strayBytes);
    EXPECT_EQ(MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def"), userDefs);

    CDlgAddToBlock::SelectRow(list, 1);
    const std::string longBytes = FileBytes(GetBlockFilePath("长线"));
    // The same kinds of taken names go through renaming, which has its own refusal text. Row 1 is
    // 长线 and must keep its name and its file.
    for (const char* taken : {"ABC", "孤儿", "演示银行"}) {
        g_boxes.clear();
        TypeLabel(dialog, 1, taken);
        ASSERT_FALSE(g_boxes.empty()) << taken;
        EXPECT_EQ(g_boxes.back(), "板块名重复，改名不起效，输入将被自动取消!") << taken;
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "长线"})) << taken;
    }
    // Comparing 孤儿 as well shows that a refused rename has not moved 长线 over the existing file.
    EXPECT_EQ(FileBytes(GetBlockFilePath("长线")), longBytes);
    EXPECT_EQ(FileBytes(GetBlockFilePath("孤儿")), strayBytes);
    EXPECT_EQ(MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def"), userDefs);

    ASSERT_EQ(Rows(stocks), (std::vector<std::string>{"浦发银行", "邯郸钢铁"})) << "the unknown key has no row";
    // Rows and file positions differ here: row 1 is 600001, the third member of the file. Removal
    // therefore has to go by key and not by row number.
    SelectStock(dialog, 0);
    dialog.OnDeleteCodes();
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("长线"), members));
    // The unknown key is still there and still stands before 600001, so the order of the remaining
    // members is kept.
    EXPECT_EQ(members, (std::vector<StockKey>{unknown, FixtureKey(0x1101, "600001")}));
    EXPECT_EQ(Rows(stocks), (std::vector<std::string>{"邯郸钢铁"}));

    dialog.DestroyWindow();
    SetBlockNamePrompt(previousPrompt);
    SetToolMessageBox(previousBox);
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
        RemoveMarketInfo(word);
    SetModuleFolder("");
}

namespace {
// The active page's stocks, as the main data object offers them to operation 0.
class PageStocks : public MainDataObject {
public:
    explicit PageStocks(std::vector<StockEntry*> stocks) : m_stocks(std::move(stocks)) {}
    bool GetActiveStocks(CPtrArray& out) override
    {
        for (StockEntry* stock : m_stocks)
            out.Add(stock);
        return true;
    }
    std::vector<StockEntry*> m_stocks;
};

// Like Parent, but the answer can be set and the name is not looked at. With answer 0 the dialog
// is told that the block was not taken.
class AnsweringParent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT compile = ::RegisterWindowMessageA("Compile Data");
        if (message == compile && wParam == 2)
            return answer;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    LRESULT answer = 0;
};
}  // namespace

// OK in "添加到板块...": a parent that took the block (answer 1) leaves the file alone; any
// other answer has the active page's stocks appended; other modes only report.
TEST(AddToBlockTest, OkInTheAddModeAppendsThePageStocksUnlessTheParentTookTheBlock)
{
    MarketTempFolder folder;
    const std::string blocks = UseBlockFolder(folder);
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n长线=\r\n");
    const StockKey pufa = FixtureKey(0x1101, "600000"), handan = FixtureKey(0x1101, "600001");
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {pufa}));
    // The page offers 600001 first and then 600000, which the block already holds. So a file of
    // {pufa, handan} shows that the held stock was skipped and the other one appended.
    PageStocks page({FindStock(&handan, false), FindStock(&pufa, false)});
    // FindStock gives null for an unknown security; the test ends here before such a pointer could
    // reach the dialog.
    ASSERT_NE(page.m_stocks[0], nullptr);
    AnsweringParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, NULL, NULL));

    // The order of the cases counts, as all four work on one file. The first two must leave it
    // alone, the third appends 600001, and the fourth starts from that result and must not change
    // it.
    const struct {
        uint32_t mode;
        LRESULT answer;
        std::vector<StockKey> members;
    } cases[] = {
        {kAddToBlockAddMode, 1, {pufa}},
        {kAddToBlockUserMode, 0, {pufa}},
        {kAddToBlockAddMode, 0, {pufa, handan}},
        {kAddToBlockAddMode, 0, {pufa, handan}},  // held stocks are not added twice
    };
    for (const auto& c : cases) {
        // Set before the dialog is made, because OK sends its message and acts on the answer
        // within the same call.
        parent.answer = c.answer;
        CDlgAddToBlock dialog(c.mode, &parent);
        ASSERT_TRUE(dialog.Create(kAddToBlockDialog, &parent));
        CDlgAddToBlock::SelectRow(dialog.Blocks(), 1);
        ASSERT_EQ(dialog.GetSelectedBlock(), CString("长线"));
        dialog.OnOK();
        std::vector<StockKey> members;
        // Read again in each round, since the dialog's work is judged by the file alone.
        ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("长线"), members));
        EXPECT_EQ(members, c.members) << c.mode << " answer " << c.answer;
        if (::IsWindow(dialog.m_hWnd))
            dialog.DestroyWindow();
    }

    parent.DestroyWindow();
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
        RemoveMarketInfo(word);
    SetModuleFolder("");
}

namespace {

// All bits of the mask have to be set. It reads the window's own style, so WS_VISIBLE counts even
// while the dialog around the control is not on the screen.
bool HasStyle(const CWnd& wnd, DWORD style) { return (wnd.GetStyle() & style) == style; }

// GetWindowRect gives screen coordinates. MapWindowPoints takes the rectangle as two points, the
// upper left and the lower right corner, and moves both into the dialog's client area, so that two
// controls can be compared.
CRect ClientRectOf(const CDlgAddToBlock& dialog, const CWnd& control)
{
    CRect rect;
    control.GetWindowRect(&rect);
    ::MapWindowPoints(NULL, dialog.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

struct BlockWorld {
    BlockWorld()
    {
        blocks = UseBlockFolder(folder);
        // 行业板块 with 钢铁 stands in both files, the other blocks in one of them. Tests on merging,
        // moving and deleting rely on exactly these sections.
        Write(blocks + "block.def", "[行业板块]\r\n钢铁=\r\n银行=\r\n地产=\r\n[全部系统板块]\r\n沪深=\r\n[全部自定板块]\r\n我的=\r\n");
        Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n自选板块=\r\n长线=\r\n[行业板块]\r\n钢铁=\r\n");
        previousBox = SetToolMessageBox(&AnswerYes);
        previousPrompt = SetBlockNamePrompt(&GiveName);
        g_boxes.clear();
    }
    ~BlockWorld()
    {
        SetBlockNamePrompt(previousPrompt);
        SetToolMessageBox(previousBox);
        // A test may end with its failure hook still set; without this line the next test's
        // definition writes would go on failing.
        ProfileWriteAside::SetFailureHook(nullptr);
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
        SetModuleFolder("");
    }
    // Reads the file on each call, so a value kept before a step can be compared with a fresh one
    // after it.
    std::string Definitions() const { return MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def"); }
    MarketTempFolder folder;
    std::string blocks;
    ToolMessageBoxFn previousBox = nullptr;
    BlockNamePrompt previousPrompt = nullptr;
};

}  // namespace

// What each mode shows: the caption, the stock list or the stretched block list, the sorted
// block list without label editing, 自选板块 among the user blocks, the keyboard hint.
TEST(AddToBlockTest, ModesSetCaptionListsAndEditing)
{
    // Each mode gets a new dialog on the same files. Nothing is edited, so the cases do not depend
    // on one another.
    BlockWorld world;
    const struct {
        uint32_t mode;
        const char* caption;
        // "sorted" stands for the mode that only looks at the system blocks: besides the order of
        // the block list, it decides below that labels cannot be edited.
        bool stocksShown, sorted, ownStocksOffered, hint;
    } cases[] = {
        {2, "添加到板块...", true, false, true, false},   {4, "查看系统板块", true, true, false, false},
        {8, "自定义板块", true, false, true, true},       {16, "保存到板块...", true, false, true, false},
        {32, "选择板块...", true, false, true, false},     {64, "选股至板块", false, false, true, false},
        {0xF300F3, "板块设置", false, false, true, true},
    };
    for (const auto& c : cases) {
        CDlgAddToBlock dialog(c.mode, nullptr);
        ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr)) << c.mode;
        char caption[64] = {};
        ::GetWindowTextA(dialog.m_hWnd, caption, sizeof caption);
        EXPECT_STREQ(caption, c.caption) << c.mode;
        EXPECT_EQ(HasStyle(dialog.Stocks(), WS_VISIBLE), c.stocksShown) << c.mode;
        for (UINT id : {kAddToBlockAddCodes, kAddToBlockDeleteCodes})
            EXPECT_EQ((::GetWindowLongA(::GetDlgItem(dialog.m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0, c.stocksShown) << c.mode;
        // With the stocks shown the block list has to end above them; otherwise both lower edges
        // are equal, because the list was stretched over the hidden one.
        const CRect blocks = ClientRectOf(dialog, dialog.Blocks()), stocks = ClientRectOf(dialog, dialog.Stocks());
        if (c.stocksShown)
            EXPECT_LT(blocks.bottom, stocks.top) << c.mode << ": the block list ends above the stocks";
        else
            EXPECT_EQ(blocks.bottom, stocks.bottom) << c.mode << ": the block list takes the stocks' place";
        EXPECT_EQ(dialog.Blocks().GetListType(), c.stocksShown ? 8 : 1) << c.mode;
        // Label editing is the opposite of sorted, and both lists follow the same rule.
        EXPECT_EQ(HasStyle(dialog.Blocks(), LVS_EDITLABELS), !c.sorted) << c.mode;
        EXPECT_EQ(HasStyle(dialog.Categories(), LVS_EDITLABELS), !c.sorted) << c.mode;
        EXPECT_TRUE(HasStyle(dialog.Blocks(), LVS_SINGLESEL)) << c.mode;
        EXPECT_EQ((::GetWindowLongA(::GetDlgItem(dialog.m_hWnd, kAddToBlockHint), GWL_STYLE) & WS_VISIBLE) != 0, c.hint) << c.mode;
        const std::vector<std::string> users = Rows(dialog.Blocks());
        // The check for an empty list comes first, since users[0] must not be read without a row.
        EXPECT_EQ(!users.empty() && users[0] == "自选板块", c.ownStocksOffered) << c.mode;
        CDlgAddToBlock::SelectRow(dialog.Categories(), 1);
        // block.def lists 钢铁, 银行, 地产, and most modes keep that order; sorted gives 地产, 钢铁, 银行. 钢铁
        // stands in both files' 行业板块 but has a single row.
        EXPECT_EQ(Rows(dialog.Blocks()), c.sorted ? (std::vector<std::string>{"地产", "钢铁", "银行"})
                                                  : (std::vector<std::string>{"钢铁", "银行", "地产"}))
            << c.mode;
        EXPECT_EQ(Rows(dialog.Categories()), (std::vector<std::string>{"自定义板块", "行业板块", "全部系统板块", "全部自定板块"}));
        dialog.DestroyWindow();
    }
}

// A 自选 name typed while 全部系统板块 is chosen goes with the user's blocks; the 全部
// categories are never written as a definition category.
TEST(AddToBlockTest, ANewSelfSelectedBlockSwitchesToTheUserCategory)
{
    BlockWorld world;
    CDlgAddToBlock dialog(kAddToBlockUserMode, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    // Row 2 is 全部系统板块: the user's category is row 0 and block.def's sections follow in file order.
    CDlgAddToBlock::SelectRow(dialog.Categories(), 2);
    ASSERT_EQ(dialog.GetCurrentCategory(), CString("全部系统板块"));
    const std::string before = world.Definitions();
    g_nextName = "自选1";
    dialog.OnNewBlock();
    // The name begins with 自选, so the dialog leaves the chosen category, goes to 全部自定板块 and
    // selects the new block there.
    EXPECT_EQ(dialog.GetCurrentCategory(), CString("全部自定板块"));
    EXPECT_EQ(Rows(dialog.Blocks()), (std::vector<std::string>{"我的", "自选1"}));
    EXPECT_EQ(dialog.GetSelectedBlock(), CString("自选1"));
    EXPECT_EQ(FileBytes(GetBlockFilePath("自选1")), "");
    // The block has a row and a file but no definition key: both 全部 categories leave
    // UsrDefblock.def as it was.
    EXPECT_EQ(world.Definitions(), before);
    g_nextName = "短线";
    dialog.OnNewBlock();
    // The way back: a name without 自选, typed while 全部自定板块 is chosen, switches to 全部系统板块.
    EXPECT_EQ(dialog.GetCurrentCategory(), CString("全部系统板块"));
    EXPECT_EQ(Rows(dialog.Blocks()), (std::vector<std::string>{"沪深", "短线"}));
    dialog.DestroyWindow();
}

// Delete on a category: block.def's and the fixed ones are refused; 自定义板块 loses its
// section after the question, the other sections stay.
TEST(AddToBlockTest, DeletingACategory)
{
    BlockWorld world;
    CDlgAddToBlock dialog(kAddToBlockUserMode, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    const std::string before = world.Definitions();
    // Row 1 is refused because block.def has the category, although UsrDefblock.def has a section
    // of the same name.
    CDlgAddToBlock::SelectRow(dialog.Categories(), 1);
    dialog.OnDeleteCategory();
    EXPECT_EQ(g_boxes.back(), "对不起，\"行业板块\"分类不能删除！");
    CDlgAddToBlock::SelectRow(dialog.Categories(), 3);
    dialog.OnDeleteCategory();
    EXPECT_EQ(g_boxes.back(), "对不起，\"全部自定板块\"分类不能删除！");
    EXPECT_EQ(world.Definitions(), before);

    CDlgAddToBlock::SelectRow(dialog.Categories(), 0);
    ::SetFocus(dialog.Categories().m_hWnd);
    // The key message goes straight to PreTranslateMessage, without a message loop. The focus is
    // set beforehand, so that Delete is meant for the category list; TRUE means the dialog has
    // used up the key.
    MSG key = {dialog.Categories().m_hWnd, WM_KEYDOWN, VK_DELETE, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&key)) << "Delete on the category list";
    EXPECT_EQ(g_boxes.back(), "请确认是否删除 \"自定义板块\" 分类？");
    // The whole 自定义板块 section is gone with its keys, while the section after it keeps its bytes.
    EXPECT_EQ(world.Definitions(), "[行业板块]\r\n钢铁=\r\n");
    EXPECT_EQ(FileBytes(GetBlockFilePath("长线")), "(none)") << "no block file is touched";
    dialog.DestroyWindow();
}

// A block dragged onto a category: block.def's take nothing, the user's category takes the
// key out of the block's own category of UsrDefblock.def.
TEST(AddToBlockTest, DroppingABlockOnACategory)
{
    BlockWorld world;
    CDlgAddToBlock dialog(kAddToBlockUserMode, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    // Shown without being activated, so the points computed below lie over a list that is on the
    // screen.
    dialog.ShowWindow(SW_SHOWNA);
    CDlgAddToBlock::SelectRow(dialog.Categories(), 1);
    // Nobody selects a block here: choosing the category has already selected its first one, and
    // that is the block being dragged.
    ASSERT_EQ(dialog.GetSelectedBlock(), CString("钢铁"));
    // Plays the end of a drag: takes the middle of the category's label, turns it into a screen
    // point and sends it to the dialog. The point is a local variable, which is enough because the
    // send returns after the dialog has handled it.
    const auto drop = [&](int categoryRow) {
        CRect row;
        dialog.Categories().GetItemRect(categoryRow, &row, LVIR_LABEL);
        POINT screen = row.CenterPoint();
        ::ClientToScreen(dialog.Categories().m_hWnd, &screen);
        AfxSendInProcess(dialog.m_hWnd, ::RegisterWindowMessageA("Compile Drag Data"), 1, reinterpret_cast<LPARAM>(&screen));
    };
    const std::string before = world.Definitions();
    drop(2);
    EXPECT_EQ(world.Definitions(), before) << "全部系统板块 is block.def's";
    EXPECT_EQ(dialog.GetCurrentCategory(), CString("行业板块"));
    drop(0);
    // The key moves to the end of the user's section. Its old section stays as a bare heading,
    // since 钢铁 was the only key in it.
    EXPECT_EQ(world.Definitions(), "[自定义板块]\r\n自选板块=\r\n长线=\r\n钢铁=\r\n[行业板块]\r\n");
    // After a drop that was taken, the dialog changes to the target category; after the refused
    // one it stayed where it was.
    EXPECT_EQ(dialog.GetCurrentCategory(), CString("自定义板块"));
    dialog.DestroyWindow();
}

// Every step of a definition-file write made to fail in turn, until the write goes through:
// until then the file keeps its bytes and the block its file (the rename's file moves back).
TEST(AddToBlockTest, AFailedDefinitionWriteKeepsTheOldFile)
{
    BlockWorld world;
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600000")}));
    const std::string members = FileBytes(GetBlockFilePath("长线"));
    CDlgAddToBlock dialog(kAddToBlockUserMode, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    // A name that is not listed gives the number of rows, which equals GetItemCount. So EQ with
    // the count below means absent and LT means present.
    const auto rowOf = [&](const char* name) {
        const std::vector<std::string> rows = Rows(dialog.Blocks());
        return static_cast<int>(std::find(rows.begin(), rows.end(), name) - rows.begin());
    };
    std::string before = world.Definitions();
    int failing = 0;
    // Round n makes step n of the write fail. Once n is past the last step nothing fails any more,
    // the block is made and the loop ends, so the test needs no fixed number of steps.
    for (;; ++failing) {
        // Ends the test if the write never succeeds, where the loop would otherwise run forever.
        ASSERT_LT(failing, 10);
        ProfileWriteAside::SetFailureHook([failing](int step) { return step == failing; });
        // A new name for each round, so that something left by a failed round cannot be taken for
        // success in the next.
        const std::string name = "新" + std::to_string(failing);
        g_nextName = name.c_str();
        dialog.OnNewBlock();
        // The block's file appears only with a successful write, so it serves as the sign to stop.
        if (FileBytes(GetBlockFilePath(name.c_str())) != "(none)")
            break;
        EXPECT_EQ(world.Definitions(), before) << failing;
        EXPECT_EQ(rowOf(name.c_str()), dialog.Blocks().GetItemCount()) << failing;
    }
    // Had the hook no effect, the first round would have succeeded with failing at 0. Three or
    // more means that at least steps 0, 1 and 2 were made to fail and survived.
    EXPECT_GE(failing, 3) << "the copy, the write, the flush and the move";
    EXPECT_NE(world.Definitions(), before);

    before = world.Definitions();
    // The same search for renaming. Here two files are involved: the member file has to be back
    // under its old name whenever the definition write fails.
    for (failing = 0;; ++failing) {
        ASSERT_LT(failing, 10);
        ProfileWriteAside::SetFailureHook([failing](int step) { return step == failing; });
        // Looked up again in each round, because a failed rename may have refilled the list.
        const int row = rowOf("长线");
        CDlgAddToBlock::SelectRow(dialog.Blocks(), row);
        TypeLabel(dialog, row, "价值");
        if (FileBytes(GetBlockFilePath("价值")) != "(none)")
            break;
        // The full contents are compared, so a file that came back without its member would be
        // noticed.
        EXPECT_EQ(FileBytes(GetBlockFilePath("长线")), members) << failing;
        EXPECT_EQ(world.Definitions(), before) << failing;
        EXPECT_LT(rowOf("长线"), dialog.Blocks().GetItemCount()) << failing;
    }
    EXPECT_GE(failing, 3);
    EXPECT_NE(world.Definitions().find("价值="), std::string::npos);

    before = world.Definitions();
    // The same search for deleting, with the end turned round: the loop stops when the member file
    // is gone. Until then the file, the definition and the row must all still be there.
    for (failing = 0;; ++failing) {
        ASSERT_LT(failing, 10);
        ProfileWriteAside::SetFailureHook([failing](int step) { return step == failing; });
        CDlgAddToBlock::SelectRow(dialog.Blocks(), rowOf("价值"));
        dialog.OnDeleteBlock();
        if (FileBytes(GetBlockFilePath("价值")) == "(none)")
            break;
        EXPECT_EQ(FileBytes(GetBlockFilePath("价值")), members) << failing;
        EXPECT_EQ(world.Definitions(), before) << failing;
        EXPECT_LT(rowOf("价值"), dialog.Blocks().GetItemCount()) << failing;
    }
    EXPECT_GE(failing, 3);
    EXPECT_EQ(world.Definitions().find("价值="), std::string::npos);
    dialog.DestroyWindow();
}

// A double click on a block accepts the dialog in the modes with bit 0x02 only.
TEST(AddToBlockTest, ADoubleClickedBlockAcceptsInTheAddMode)
{
    BlockWorld world;
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    // Both modes run against the same parent, so its list of names shows how many of the two
    // dialogs were accepted.
    for (uint32_t mode : {kAddToBlockChooseMode, kAddToBlockAddMode}) {
        CDlgAddToBlock dialog(mode, &parent);
        ASSERT_TRUE(dialog.Create(kAddToBlockDialog, &parent));
        CDlgAddToBlock::SelectRow(dialog.Blocks(), 1);
        dialog.SendMessage(CVelListCtrlBase::kPickMessage, 515, 10);
        // A dialog that was accepted may have closed itself; the other is still open and is
        // destroyed here.
        if (::IsWindow(dialog.m_hWnd))
            dialog.DestroyWindow();
    }
    // One name for two double clicks: just one of the modes passed the block on.
    EXPECT_EQ(parent.names, (std::vector<std::string>{"长线"}));
    parent.DestroyWindow();
}

// Seeded random names through new and rename: only plain names reach the disk, and nothing
// outside the block folder changes.
TEST(AddToBlockTest, RandomNamesReachTheDiskOnlyAsPlainBlockNames)
{
    BlockWorld world;
    // Lies in the temp folder itself, not in the block folder, so it stands for files that a name
    // with a path in it could reach.
    const std::string outside = world.folder.Path() + "outside.blk";
    Write(outside, "keep");
    CDlgAddToBlock dialog(kAddToBlockUserMode, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    // Mixes path and wildcard characters, device names, the characters that structure a definition
    // file and harmless pieces, so that some of the joined names are valid and many are not.
    const char* pieces[] = {"..", "\\", "/", ":", "*", "?", "\"", "<", ">", "|", "=", "[", "]", "CON", "NUL", "com1",
                            "LPT1", "演示", "银行", "a", " ", ".", "\t", "板"};
    // A fixed start value gives the same names in each run, so a failure can be repeated.
    unsigned seed = 20261229;
    // A linear congruential generator: unsigned overflow wraps by definition, and the lowest 8
    // bits are dropped because they repeat after short periods. The result lies between 0 and
    // 65535.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int round = 0; round < 60; ++round) {
        std::string name;
        // One to five pieces for each name.
        const int parts = 1 + static_cast<int>(next() % 5);
        for (int i = 0; i < parts; ++i)
            name += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        if (round % 10 == 0)
            for (int i = 0; i < 50; ++i)
                name += "银行";  // 200 bytes and more
        g_nextName = name.c_str();
        // Even rounds make a new block, odd rounds rename the last one in the list, so both ways
        // to a file name are used 30 times.
        if (round % 2 == 0) {
            dialog.OnNewBlock();
        } else {
            CDlgAddToBlock::SelectRow(dialog.Blocks(), dialog.Blocks().GetItemCount() - 1);
            TypeLabel(dialog, dialog.Blocks().GetItemCount() - 1, name.c_str());
        }
    }
    // The list starts with 自选板块 and 长线, so more than four rows means that at least three random
    // names were accepted. Without this the checks below could pass because everything was
    // refused.
    EXPECT_GT(dialog.Blocks().GetItemCount(), 4) << "plain names among them became blocks";
    WIN32_FIND_DATAA found;
    // Looks at what really lies in the folder and not at the list, so a file made under a name
    // that was then refused is found too.
    const HANDLE find = ::FindFirstFileA((world.blocks + "*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        const std::string file = found.cFileName;
        if (file == "." || file == "..")
            continue;
        EXPECT_TRUE(IsPlainFileName(file.c_str())) << file;
        // Allowed in a Windows file name, but these characters would break the sections and keys
        // of the definition file.
        EXPECT_EQ(file.find_first_of("[]="), std::string::npos) << file;
        // 32 bytes for the name and 4 for ".blk"; the two definition files are shorter than that.
        EXPECT_LE(file.size(), 32u + 4u) << file;
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    EXPECT_EQ(MarketTempFolder::ReadBytes(outside), "keep");
    const std::string definitions = world.Definitions();
    EXPECT_EQ(definitions.find("\\"), std::string::npos);
    dialog.DestroyWindow();
}

namespace {
// A reader as the program's own readers open files: sharing everything with the writer.
std::string ReadShared(const std::string& path)
{
    // Sharing for deletion matters most: without it the open handle would keep the dialog from
    // replacing or renaming the file, and the reader itself would cause failures.
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened gives a text that is in none of the expected states, so even a
    // short gap during a replacement fails the test.
    if (file == INVALID_HANDLE_VALUE)
        return "(none)";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, which ends the loop.
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(file);
    return bytes;
}
}  // namespace

// A reader polling UsrDefblock.def and a block's file while the dialog makes, renames and
// deletes blocks and removes codes sees whole states only: the old bytes or the new ones.
TEST(AddToBlockTest, AReaderSeesOnlyWholeDefinitionAndBlockFiles)
{
    BlockWorld world;
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"),
                                  {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600001"), FixtureKey(0x1201, "000001")}));
    CDlgAddToBlock dialog(kAddToBlockUserMode, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    const std::string definitions = world.blocks + "UsrDefblock.def";
    const std::string members = GetBlockFilePath("长线").GetString();
    // The list of permitted contents starts with the state before the first change and gets one
    // entry after each operation. A state in between that an operation left on disk for a moment
    // would not be in it.
    std::vector<std::string> states = {MarketTempFolder::ReadBytes(definitions)};
    std::vector<std::string> blockStates = {MarketTempFolder::ReadBytes(members)};
    std::atomic<bool> stop{false};
    // The reader thread alone touches these until it has been joined, so they need no lock.
    std::vector<std::string> seen, blockSeen;
    std::thread reader([&] {
        while (!stop) {
            seen.push_back(ReadShared(definitions));
            blockSeen.push_back(ReadShared(members));
        }
    });
    for (const char* name : {"短线", "中线", "波段"}) {
        g_nextName = name;
        dialog.OnNewBlock();
        states.push_back(MarketTempFolder::ReadBytes(definitions));
    }
    const auto rowOf = [&](const char* name) {
        const std::vector<std::string> rows = Rows(dialog.Blocks());
        return static_cast<int>(std::find(rows.begin(), rows.end(), name) - rows.begin());
    };
    TypeLabel(dialog, rowOf("中线"), "长期");
    states.push_back(MarketTempFolder::ReadBytes(definitions));
    CDlgAddToBlock::SelectRow(dialog.Blocks(), rowOf("波段"));
    dialog.OnDeleteBlock();
    states.push_back(MarketTempFolder::ReadBytes(definitions));
    CDlgAddToBlock::SelectRow(dialog.Blocks(), rowOf("长线"));
    // Row 1 goes first, then row 0: the removal of the higher row does not shift the lower one. Of
    // the three members one remains.
    for (int row : {1, 0}) {
        SelectStock(dialog, row);
        dialog.OnDeleteCodes();
        blockStates.push_back(MarketTempFolder::ReadBytes(members));
    }
    // The thread is stopped and joined before its results are read, and before the first ASSERT,
    // because leaving the test with a running thread would end the program.
    stop = true;
    reader.join();
    // At least one read must have taken place, or the loops below would have nothing to check.
    ASSERT_FALSE(seen.empty());
    for (const std::string& bytes : seen)
        ASSERT_NE(std::find(states.begin(), states.end(), bytes), states.end()) << "a partial definition file: " << bytes;
    for (const std::string& bytes : blockSeen)
        ASSERT_NE(std::find(blockStates.begin(), blockStates.end(), bytes), blockStates.end()) << bytes.size();
    // The state at the start and one after each of the two removals.
    EXPECT_EQ(blockStates.size(), 3u);
    EXPECT_NE(blockStates[1], blockStates[0]);
    dialog.DestroyWindow();
}

namespace {
// The active page frame as the dialog sees it: the stocks it is asked to show.
class ShowingFrame : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
        if (message == drag && wParam == 4096 && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            shown.push_back(reinterpret_cast<const DragStockInfo*>(lParam)->key);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<StockKey> shown;
};
}  // namespace

// A double-clicked stock is shown in the active page frame; a stock the keyboard wizard hands
// back joins the block, and only while there is a page frame.
TEST(AddToBlockTest, StocksGoToTheFrameAndComeFromTheWizard)
{
    BlockWorld world;
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600000")}));
    ToolFrameStandIn services;
    ShowingFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    CDlgAddToBlock dialog(kAddToBlockUserMode, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    CDlgAddToBlock::SelectRow(dialog.Blocks(), 1);
    ASSERT_EQ(Rows(dialog.Stocks()), std::vector<std::string>{"浦发银行"});

    const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
    // Reset comes before SetCode, so the other fields of the structure have defined values when it
    // is sent.
    DragStockInfo typed;
    typed.Reset();
    const StockKey handan = FixtureKey(0x1101, "600001");
    typed.SetCode(&handan);
    // The same message is sent twice, and the frame is the only thing that changes in between.
    // This first time there is none, so the stock is ignored.
    AfxSendInProcess(dialog.m_hWnd, drag, 4096, reinterpret_cast<LPARAM>(&typed));
    EXPECT_EQ(Rows(dialog.Stocks()), std::vector<std::string>{"浦发银行"}) << "no page frame";
    services.frame = frame.m_hWnd;
    AfxSendInProcess(dialog.m_hWnd, drag, 4096, reinterpret_cast<LPARAM>(&typed));
    EXPECT_EQ(Rows(dialog.Stocks()), (std::vector<std::string>{"浦发银行", "邯郸钢铁"}));
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("长线"), members));
    // The stock arrives behind the existing member on disk too, not just as a row.
    EXPECT_EQ(members, (std::vector<StockKey>{FixtureKey(0x1101, "600000"), handan}));

    CDlgAddToBlock::SelectRow(dialog.Stocks(), 0);
    dialog.SendMessage(CVelListCtrlBase::kPickMessage, 2, 1);
    // Exactly one stock, and it is the one in the selected row 0, not the one added last.
    EXPECT_EQ(frame.shown, std::vector<StockKey>{FixtureKey(0x1101, "600000")});
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd)) << "the dialog stays open";
    dialog.DestroyWindow();
    frame.DestroyWindow();
}
