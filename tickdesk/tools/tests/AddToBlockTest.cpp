// The block dialog: its caption by mode, the categories and their blocks, a block's stocks and
// count line, and OK handing the chosen block's name to the parent.
#include <gtest/gtest.h>
#include <windows.h>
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
#include "tickdesk/tools/DlgAddToBlock.h"
#include "tickdesk/tools/ListBoxText.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/tools/tests/SelectStockDriver.h"
#include "tickdesk/tools/tests/TableToolServices.h"

namespace {

void Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::vector<std::string> Rows(HWND list)
{
    std::vector<std::string> rows;
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        rows.emplace_back(GetListBoxText(list, i).GetString());
    return rows;
}

// The module folder in the temp folder, with the fixture markets; the block folder's path.
std::string UseBlockFolder(const MarketTempFolder& folder)
{
    SetModuleFolder(folder.Path().c_str());
    RegisterFixtureMarkets();
    const std::string blocks = GetFolderPath(kFolderBlock).GetString();
    ::CreateDirectoryA(blocks.c_str(), nullptr);
    return blocks;
}

class Parent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT compile = ::RegisterWindowMessageA("Compile Data");
        if (message == compile && wParam == 2 && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            names.emplace_back(reinterpret_cast<const CString*>(lParam)->GetString());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> names;
};

}  // namespace

TEST(AddToBlockTest, CategoriesBlocksStocksAndTheChosenName)
{
    MarketTempFolder folder;
    const std::string blocks = UseBlockFolder(folder);
    Write(blocks + "block.def", "[行业板块]\r\n银行=\r\n钢铁=\r\n[自定义板块]\r\n旧=\r\n");
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n自选板块=\r\n长线=\r\n");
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
    const HWND categories = ::GetDlgItem(dialog.m_hWnd, kAddToBlockCategories);
    const HWND list = ::GetDlgItem(dialog.m_hWnd, kAddToBlockBlocks);
    EXPECT_EQ(Rows(categories), (std::vector<std::string>{"自定义板块", "行业板块"}));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "长线"})) << "the user's blocks, 自选板块 first";
    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    dialog.OnBlockChanged();
    EXPECT_EQ(Rows(::GetDlgItem(dialog.m_hWnd, kAddToBlockStocks)), (std::vector<std::string>{"浦发银行", "邯郸钢铁"}));
    char count[64] = {};
    ::GetDlgItemTextA(dialog.m_hWnd, kAddToBlockCount, count, sizeof count);
    EXPECT_STREQ(count, "长线 股票数:   2只");
    ::SendMessageA(categories, LB_SETCURSEL, 1, 0);
    dialog.OnCategoryChanged();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"银行", "钢铁"}));
    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    dialog.OnBlockChanged();
    dialog.OnOK();
    EXPECT_EQ(parent.names, (std::vector<std::string>{"钢铁"}));
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();

    // The pick mode hides the stocks.
    CDlgAddToBlock pick(kAddToBlockPickMode, &parent);
    ASSERT_TRUE(pick.Create(kAddToBlockDialog, &parent));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pick.m_hWnd, kAddToBlockStocks)));
    pick.DestroyWindow();
    parent.DestroyWindow();
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
        RemoveMarketInfo(word);
    SetModuleFolder("");
}

namespace {
std::vector<std::string> g_boxes;
int AnswerYes(HWND, LPCSTR text, LPCSTR, UINT)
{
    g_boxes.emplace_back(text);
    return IDYES;
}
const char* g_nextName = "";
bool GiveName(CWnd*, LPCSTR, CString& name)
{
    name = g_nextName;
    return true;
}
std::string FileBytes(const CString& path)
{
    return MarketTempFolder::Exists(path.GetString()) ? MarketTempFolder::ReadBytes(path.GetString()) : "(none)";
}
}  // namespace

TEST(AddToBlockTest, UserBlocksAreCreatedRenamedClearedAndDeleted)
{
    MarketTempFolder folder;
    const std::string blocks = UseBlockFolder(folder);
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n长线=\r\n");
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600001")}));
    const ToolMessageBoxFn previousBox = SetToolMessageBox(&AnswerYes);
    const BlockNamePrompt previousPrompt = SetBlockNamePrompt(&GiveName);
    g_boxes.clear();

    CDlgAddToBlock dialog(8, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    EXPECT_EQ(FileBytes(GetBlockFilePath("自选板块")), "") << "自选板块's file is made, empty";
    const HWND list = ::GetDlgItem(dialog.m_hWnd, kAddToBlockBlocks);
    const HWND stocks = ::GetDlgItem(dialog.m_hWnd, kAddToBlockStocks);

    g_nextName = " 短线 ";
    dialog.OnNewBlock();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "长线", "短线"}));
    EXPECT_EQ(FileBytes(GetBlockFilePath("短线")), "");
    EXPECT_NE(MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def").find("短线="), std::string::npos);
    g_nextName = "长线";
    dialog.OnNewBlock();
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_EQ(g_boxes.back(), "板块名重复，加入不起效，输入将被自动取消!");
    EXPECT_EQ(Rows(list).size(), 3u);

    // The selected block is 长线 (row 1): rename it, with a too-long name first.
    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    dialog.OnBlockChanged();
    g_nextName = "一二三四五六七八九十一二三四五六七";  // 34 bytes
    dialog.OnRenameBlock();
    EXPECT_EQ(g_boxes.back(), " 板块名称长度超过最大数: 32 个字符,输入将被自动取消! ");
    g_nextName = "价值";
    dialog.OnRenameBlock();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "价值", "短线"}));
    EXPECT_EQ(FileBytes(GetBlockFilePath("长线")), "(none)");
    EXPECT_EQ(Rows(stocks), (std::vector<std::string>{"浦发银行", "邯郸钢铁"})) << "the members moved with the file";
    const std::string defs = MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def");
    EXPECT_NE(defs.find("价值="), std::string::npos);
    EXPECT_EQ(defs.find("长线="), std::string::npos);

    // Remove the first stock: the block keeps the other; then a stock typed in comes back.
    ::SendMessageA(stocks, LB_SETSEL, TRUE, 0);
    dialog.OnDeleteCodes();
    EXPECT_EQ(Rows(stocks), (std::vector<std::string>{"邯郸钢铁"}));
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("价值"), members));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(GetStockCodeText(&members[0]), "600001");
    const StockKey pufa = FixtureKey(0x1101, "600000");
    EXPECT_TRUE(dialog.AddStockToBlock(FindStock(&pufa, false)));
    EXPECT_TRUE(dialog.AddStockToBlock(FindStock(&pufa, false)));
    EXPECT_EQ(Rows(stocks), (std::vector<std::string>{"邯郸钢铁", "浦发银行"})) << "once in the list";
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("价值"), members));
    EXPECT_EQ(members.size(), 2u);

    dialog.OnClearBlock();
    EXPECT_EQ(g_boxes.back(), "请确认是否清空 ？");
    EXPECT_EQ(FileBytes(GetBlockFilePath("价值")), "");
    EXPECT_TRUE(Rows(stocks).empty());
    dialog.OnDeleteBlock();
    EXPECT_EQ(FileBytes(GetBlockFilePath("价值")), "(none)");
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "短线"}));
    EXPECT_EQ(MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def").find("价值="), std::string::npos);

    // 自选板块 is neither renamed nor deleted.
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    dialog.OnBlockChanged();
    dialog.OnDeleteBlock();
    EXPECT_EQ(g_boxes.back(), "对不起,自选板块不能删除!");
    dialog.OnRenameBlock();
    EXPECT_EQ(g_boxes.back(), "对不起,自选板块不能进行改名!");
    EXPECT_EQ(FileBytes(GetBlockFilePath("自选板块")), "");

    dialog.DestroyWindow();
    SetBlockNamePrompt(previousPrompt);
    SetToolMessageBox(previousBox);
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
        RemoveMarketInfo(word);
    SetModuleFolder("");
}

TEST(AddToBlockTest, AddCodesJoinsTheSecurityPickedInTheSelectStockDialog)
{
    MarketTempFolder folder;
    const std::string blocks = UseBlockFolder(folder);
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n长线=\r\n");
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600000")}));

    CDlgAddToBlock dialog(8, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    const HWND list = ::GetDlgItem(dialog.m_hWnd, kAddToBlockBlocks);
    const HWND stocks = ::GetDlgItem(dialog.m_hWnd, kAddToBlockStocks);
    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    dialog.OnBlockChanged();
    ASSERT_EQ(dialog.GetSelectedBlock(), CString("长线"));

    TableToolServices services;
    const SelectStockDriver& run = SelectStockDriver::During("000001", [&] { dialog.OnAddCodes(); });
    ASSERT_TRUE(run.seen);
    ASSERT_TRUE(run.picked);
    EXPECT_EQ(run.mode, kSelectStockMultiSelect);
    EXPECT_EQ(Rows(stocks), (std::vector<std::string>{"浦发银行", "深发展A"}));
    EXPECT_EQ(::SendMessageA(stocks, LB_GETSEL, 1, 0), TRUE) << "the added row is selected";
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("长线"), members));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].type, 0x1201);
    EXPECT_EQ(GetStockCodeText(&members[1]), "000001");

    // Cancel and a security already held change nothing.
    ASSERT_TRUE(SelectStockDriver::During("", [&] { dialog.OnAddCodes(); }).seen);
    ASSERT_TRUE(SelectStockDriver::During("600000", [&] { dialog.OnAddCodes(); }).seen);
    EXPECT_EQ(Rows(stocks).size(), 2u);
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
    const StockKey unknown = FixtureKey(0x1101, "699999");
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"),
                                  {FixtureKey(0x1101, "600000"), unknown, FixtureKey(0x1101, "600001")}));
    Write(blocks + "孤儿.blk", "stray");
    const ToolMessageBoxFn previousBox = SetToolMessageBox(&AnswerYes);
    const BlockNamePrompt previousPrompt = SetBlockNamePrompt(&GiveName);

    CDlgAddToBlock dialog(8, nullptr);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, nullptr));
    const HWND list = ::GetDlgItem(dialog.m_hWnd, kAddToBlockBlocks);
    const HWND stocks = ::GetDlgItem(dialog.m_hWnd, kAddToBlockStocks);
    const std::string demoBytes = FileBytes(GetBlockFilePath("演示银行"));
    const std::string userDefs = MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def");
    const std::string strayBytes = FileBytes(GetBlockFilePath("孤儿"));

    for (const char* taken : {"演示银行", "aBC", "孤儿", "自选板块"}) {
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

    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    dialog.OnBlockChanged();
    const std::string longBytes = FileBytes(GetBlockFilePath("长线"));
    for (const char* taken : {"ABC", "孤儿", "演示银行"}) {
        g_boxes.clear();
        g_nextName = taken;
        dialog.OnRenameBlock();
        ASSERT_FALSE(g_boxes.empty()) << taken;
        EXPECT_EQ(g_boxes.back(), "板块名重复，改名不起效，输入将被自动取消!") << taken;
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "长线"})) << taken;
    }
    EXPECT_EQ(FileBytes(GetBlockFilePath("长线")), longBytes);
    EXPECT_EQ(FileBytes(GetBlockFilePath("孤儿")), strayBytes);
    EXPECT_EQ(MarketTempFolder::ReadBytes(blocks + "UsrDefblock.def"), userDefs);

    ASSERT_EQ(Rows(stocks), (std::vector<std::string>{"浦发银行", "邯郸钢铁"})) << "the unknown key has no row";
    ::SendMessageA(stocks, LB_SETSEL, TRUE, 0);
    dialog.OnDeleteCodes();
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("长线"), members));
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
    PageStocks page({FindStock(&handan, false), FindStock(&pufa, false)});
    ASSERT_NE(page.m_stocks[0], nullptr);
    AnsweringParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, NULL, NULL));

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
        parent.answer = c.answer;
        CDlgAddToBlock dialog(c.mode, &parent);
        ASSERT_TRUE(dialog.Create(kAddToBlockDialog, &parent));
        ::SendMessageA(::GetDlgItem(dialog.m_hWnd, kAddToBlockBlocks), LB_SETCURSEL, 1, 0);
        dialog.OnBlockChanged();
        ASSERT_EQ(dialog.GetSelectedBlock(), CString("长线"));
        dialog.OnOK();
        std::vector<StockKey> members;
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
