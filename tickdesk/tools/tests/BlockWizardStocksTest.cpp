// The block wizard's step of choosing securities and what "完成" writes: the chosen block's
// securities loaded on moving on, the offered categories, the code filter, the moves between
// the lists, and the block file and definition entry written only for a non-empty choice.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/ORNBlockWIZDlg.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {

// List boxes and combo boxes take the same arguments for these two requests, so the message
// numbers alone tell them apart. Neither text message carries a buffer size: a row must fit into
// 127 bytes and the terminator.
std::vector<std::string> Rows(HWND list, UINT countMessage = LB_GETCOUNT, UINT textMessage = LB_GETTEXT)
{
    std::vector<std::string> rows;
    const int count = static_cast<int>(::SendMessageA(list, countMessage, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        ::SendMessageA(list, textMessage, i, reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}

std::vector<std::string> ComboRows(HWND combo) { return Rows(combo, CB_GETCOUNT, CB_GETLBTEXT); }

// Shown within the wizard (the wizard itself is never shown in a test).
bool Shown(HWND window) { return (::GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// LB_ERR, which is -1, when no row is selected.
int Selection(HWND list) { return static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0)); }

std::string Caption(HWND window)
{
    char text[128] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// The market is dropped, so equal codes of two markets would look alike; the fixture's codes all
// differ.
std::vector<std::string> Codes(const std::vector<StockKey>& keys)
{
    std::vector<std::string> codes;
    for (const StockKey& key : keys)
        codes.emplace_back(key.GetCode().GetString());
    return codes;
}

// The page frame's answer for a category: its securities in the market's list; the
// Shenzhen category lists its first security twice.
void CategorySource(const RangeItem& item, CPtrArray& stocks)
{
    // The low 16 bits of the item's code are the security type, such as 0x1101.
    const auto word = static_cast<MarketType>(item.code & 0xFFFF);
    MarketInfo* market = GetMarketInfo(word);
    if (market == nullptr)
        return;
    // The market's list mixes its categories, so the type decides: 0x1101 yields 600000 and 600016
    // but not 900901, which is 0x1102.
    for (int i = 0; i < market->GetStockCount(); ++i) {
        if (market->GetStock(i)->key.type == word)
            stocks.Add(market->GetStock(i));
    }
    // The Shenzhen answer thus becomes 000001, 000600, 000001, with the same entry pointer at both
    // ends. Tests of double securities rest on this.
    if (word == 0x1201 && stocks.GetSize() > 0)
        stocks.Add(stocks[0]);
}

class BlockWizardStocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        blocks = GetFolderPath(kFolderBlock).GetString();
        ::CreateDirectoryA(blocks.c_str(), nullptr);
        // Two user blocks with empty values and no block files; a test that needs 长线 to hold
        // securities writes its file itself.
        Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n自选板块=\r\n长线=\r\n");
        MarketInfo* sh = BuildMarket(0x1100, 20261218,
                                     {{"上证A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 0}, {"600016", "民生银行", "MSYH", 0}}},
                                      {"隐藏", 0x1102, 1000, 2, {{"900901", "云赛B股", "YSBG", 0}}}});
        sh->block.commandNumbers[0] = 101;  // the second category has no command: not offered
        MarketInfo* sz = BuildMarket(0x1200, 20261218,
                                     {{"深证A股", 0x1201, 1000, 2, {{"000001", "平安银行", "PAYH", 0}, {"000600", "建投能源", "JTNY", 0}}}});
        sz->block.commandNumbers[0] = 201;
        // From here on the market tables hold both objects; TearDown releases them through
        // FreeAllMarkets, and a test must not delete them.
        RegisterMarketInfo(sh);
        RegisterMarketInfo(sz);
        // The source is set for the whole process, so TearDown takes it back before the markets
        // go; otherwise a later test could still be answered by this function.
        SetRangeStockSource(&CategorySource);
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        SetRangeStockSource(nullptr);
        FreeAllMarkets();
        SetModuleFolder("");
    }
    static void Write(const std::string& path, const std::string& text)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // Reads the block file again instead of asking the wizard, so it shows what was written, in
    // file order.
    std::vector<std::string> Members(const char* name)
    {
        std::vector<StockKey> keys;
        ReadBlockMembers(GetBlockFilePath(name), keys);
        return Codes(keys);
    }
    // GetDlgItem finds direct children only, and these controls belong to the stocks page, not to
    // the wizard window.
    HWND Page(ORNBlockWIZDlg& wizard, UINT id) { return ::GetDlgItem(wizard.StocksPage().m_hWnd, id); }

    MarketTempFolder folder;
    std::string blocks;
    CWnd owner;
};

TEST_F(BlockWizardStocks, ThePresetBlockIsLoadedEditedAndWrittenBack)
{
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600016"), FixtureKey(0x1201, "000001")}));
    ORNBlockWIZDlg wizard(&owner);
    // The name has to be set before Create, which opens the block page with it as the preset.
    wizard.m_strBlockName = "长线";
    ASSERT_TRUE(wizard.Create(kBlockWizardDialog, &owner));
    EXPECT_EQ(Caption(wizard.m_hWnd), "选择板块");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wizard.m_hWnd, IDOK)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wizard.m_hWnd, kBlockWizardBack)));
    // Shown looks at the page's own style bit. IsWindowVisible would be false for both pages here,
    // because the wizard around them is hidden.
    EXPECT_FALSE(Shown(wizard.StocksPage().m_hWnd));

    wizard.OnNext();
    ASSERT_EQ(wizard.GetShownStep(), 1);
    EXPECT_EQ(Caption(wizard.m_hWnd), "长线维护");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(wizard.m_hWnd, IDOK)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wizard.m_hWnd, kBlockWizardNext)));
    EXPECT_FALSE(Shown(wizard.BlockPage().m_hWnd));
    EXPECT_TRUE(Shown(wizard.StocksPage().m_hWnd));
    HWND chosen = Page(wizard, kBlockStocksChosen);
    HWND found = Page(wizard, kBlockStocksFound);
    EXPECT_EQ(Rows(chosen), (std::vector<std::string>{"600016 民生银行", "000001 平安银行"}))
        << "moving on with the preset block loads it: finishing must not drop its securities";
    EXPECT_EQ(ComboRows(Page(wizard, kBlockStocksCategory)), (std::vector<std::string>{"全部", "上证A股", "深证A股"}));
    // 2 Shanghai rows and 3 Shenzhen rows make 5. 600016 and 000001 are among them although
    // already chosen: the found list does not leave out chosen securities.
    EXPECT_EQ(Rows(found).size(), 5u) << "every offered category, a security listed twice shown twice";

    // Filter by code "600": the code must hold it, the name does not count.
    HWND field = Page(wizard, kBlockStocksSearchField);
    const LRESULT byCode = ::SendMessageA(field, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("代码"));
    ::SendMessageA(field, CB_SETCURSEL, static_cast<WPARAM>(byCode), 0);
    // CB_SETCURSEL sends no notification, so the new search field takes effect with this text
    // change. The field must therefore be set first.
    wizard.StocksPage().SetDlgItemText(kBlockStocksSearchText, "600");
    // The code may hold the text at any place: 000600 matches at its end, 000001 not at all, and
    // the doubled row goes with it.
    EXPECT_EQ(Rows(found), (std::vector<std::string>{"600000 浦发银行", "600016 民生银行", "000600 建投能源"}));

    // Adding moves the row over; a row the chosen list already holds is only selected there.
    ::SendMessageA(found, LB_SETCURSEL, 0, 0);
    wizard.StocksPage().OnAdd();
    EXPECT_EQ(Rows(chosen).size(), 3u);
    // A new security is appended: the list held rows 0 and 1, so 600000 becomes row 2 and is
    // selected.
    EXPECT_EQ(Selection(chosen), 2);
    EXPECT_EQ(Selection(found), 0) << "the selection stays at its index";
    wizard.StocksPage().OnAdd();  // 600016, already chosen
    EXPECT_EQ(Rows(chosen).size(), 3u);
    EXPECT_EQ(Selection(chosen), 0);
    // The row leaves the found list even though nothing was added, so repeated adding always gets
    // on to the next one.
    EXPECT_EQ(Rows(found), (std::vector<std::string>{"000600 建投能源"}));

    // Up and down swap with the neighbour and keep the moved row selected; nothing at the ends.
    ::SendMessageA(chosen, LB_SETCURSEL, 2, 0);
    // Before the move the order is 600016, 000001, 600000; row 2 changes places with row 1.
    wizard.StocksPage().OnUp();
    EXPECT_EQ(Rows(chosen), (std::vector<std::string>{"600016 民生银行", "600000 浦发银行", "000001 平安银行"}));
    EXPECT_EQ(Selection(chosen), 1);
    ::SendMessageA(chosen, LB_SETCURSEL, 0, 0);
    wizard.StocksPage().OnUp();
    EXPECT_EQ(Selection(chosen), 0);
    ::SendMessageA(chosen, LB_SETCURSEL, 2, 0);
    wizard.StocksPage().OnRemove();
    // The removed row is appended to the found list although 000001 does not match the filter
    // "600": the filter is not applied again here.
    EXPECT_EQ(Rows(found), (std::vector<std::string>{"000600 建投能源", "000001 平安银行"}));

    // Back and on again with the same block keeps the edits.
    wizard.OnBack();
    EXPECT_EQ(wizard.GetShownStep(), 0);
    EXPECT_TRUE(Shown(wizard.BlockPage().m_hWnd));
    wizard.OnNext();
    // The file still holds 600016 and 000001, which would be two rows as well. That the edits were
    // kept shows at the end, where 600016 and 600000 are written.
    EXPECT_EQ(Rows(chosen).size(), 2u);

    wizard.OnOK();
    EXPECT_STREQ(wizard.m_strBlockName, "长线");
    // The file follows the order of the chosen list, so moving a row up or down changes what is
    // stored.
    EXPECT_EQ(Members("长线"), (std::vector<std::string>{"600016", "600000"}));
}

TEST_F(BlockWizardStocks, ANewBlockIsRegisteredOnlyWithSecurities)
{
    // The first case keeps the name that OnNewBlock offers by itself; the second types its own and
    // chooses no security.
    struct Case {
        const char* name;
        bool addAll;
    } const cases[] = {{"新建板块", true}, {"空板块", false}};
    for (const Case& c : cases) {
        ORNBlockWIZDlg wizard(&owner);
        ASSERT_TRUE(wizard.Create(kBlockWizardDialog, &owner));
        wizard.BlockPage().OnNewBlock();
        if (std::string(c.name) != "新建板块")
            wizard.BlockPage().SetDlgItemText(kBlockWizardName, c.name);
        wizard.OnOK();  // on the first step: moves on
        ASSERT_EQ(wizard.GetShownStep(), 1) << c.name;
        EXPECT_TRUE(Rows(Page(wizard, kBlockStocksChosen)).empty());
        HWND categories = Page(wizard, kBlockStocksCategory);
        ::SendMessageA(categories, CB_SETCURSEL, 2, 0);  // 深证A股, its first security twice
        // Selecting by message does not notify the page, so its handler is called by hand; without
        // it the found list would still show every category.
        wizard.StocksPage().OnCategoryChanged();
        if (c.addAll)
            wizard.StocksPage().OnAddAll();
        wizard.OnOK();
        // Missing key and empty value must be told apart: the default "none" comes back when the
        // key is not there, "" when it is there without a value.
        char value[16] = "none";
        ::GetPrivateProfileStringA("自定义板块", c.name, "none", value, sizeof value, (blocks + "UsrDefblock.def").c_str());
        if (c.addAll) {
            EXPECT_TRUE(Rows(Page(wizard, kBlockStocksFound)).empty());
            EXPECT_STREQ(value, "") << "registered with an empty value";
            // The found list held three rows, 000001 twice, and all of them left it, but the
            // second 000001 was not added again.
            EXPECT_EQ(Members(c.name), (std::vector<std::string>{"000001", "000600"})) << "each security once";
        } else {
            EXPECT_STREQ(value, "none") << "an empty choice registers nothing";
            EXPECT_FALSE(MarketTempFolder::Exists(blocks + c.name + ".blk"));
        }
        // Finishing leaves the window in place, as the list read after OnOK shows, so each round
        // has to destroy its own.
        wizard.DestroyWindow();
    }
}

TEST_F(BlockWizardStocks, ANewBlockUnderATakenNameIsRefused)
{
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("Bank"), {FixtureKey(0x1101, "600016")}));
    // The whole file is kept as bytes, so that any rewriting would show at the end, even one with
    // the same members.
    const std::string before = MarketTempFolder::ReadBytes(blocks + "Bank.blk");
    // Static because the callbacks are plain function pointers and can capture nothing. The value
    // survives the test, hence the separate reset for a repeated run.
    static int answered = 0;
    answered = 0;
    // OnNext does not return while its message box is open. The box runs its own message loop,
    // which also dispatches this thread timer, so the callback can close the box from inside the
    // blocked call.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM) -> BOOL {
                char name[32] = "";
                ::GetClassNameA(window, name, sizeof name);
                // #32770 is the class of every standard dialog. The empty caption and the
                // visibility single out the message box: the wizard has a caption and is never
                // shown.
                if (std::string(name) == "#32770" && ::GetWindowTextLengthA(window) == 0 && ::IsWindowVisible(window)) {
                    ::PostMessageA(window, WM_COMMAND, IDOK, 0);
                    ++answered;
                }
                return TRUE;
            },
            0);
    });
    // A block file of the name in other capitals, or a key of a definition file.
    for (const char* name : {"bank", "长线"}) {
        ORNBlockWIZDlg wizard(&owner);
        ASSERT_TRUE(wizard.Create(kBlockWizardDialog, &owner));
        wizard.BlockPage().OnNewBlock();
        wizard.BlockPage().SetDlgItemText(kBlockWizardName, name);
        const int asked = answered;
        wizard.OnNext();
        EXPECT_EQ(wizard.GetShownStep(), 0) << name;
        // Compared with "greater", not "equal": the timer may fire again before the box is gone
        // and count it twice. An increase proves that a message was shown.
        EXPECT_GT(answered, asked) << name;
        wizard.DestroyWindow();
    }
    ::KillTimer(NULL, timer);
    EXPECT_EQ(before, MarketTempFolder::ReadBytes(blocks + "Bank.blk"));
}

TEST_F(BlockWizardStocks, ANameThatIsNoPlainFileNameIsRefused)
{
    // The refusal's message box is answered as soon as it shows.
    static int answered = 0;
    answered = 0;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM) -> BOOL {
                char name[32] = "";
                ::GetClassNameA(window, name, sizeof name);
                // Posted rather than sent, so the box handles the answer in its own loop after the
                // enumeration has finished.
                if (std::string(name) == "#32770" && ::GetWindowTextLengthA(window) == 0 && ::IsWindowVisible(window)) {
                    ::PostMessageA(window, WM_COMMAND, IDOK, 0);
                    ++answered;
                }
                return TRUE;
            },
            0);
    });
    // The name becomes both a file name and a key in a definition file. Separators, ".." and the
    // device names NUL and CON fail as the first; "=", brackets and line breaks would change the
    // meaning of the second.
    for (const char* name : {"a=b", "..\\x", "[g]", "a\r\nb", "NUL", "a/b", "..", "CON"}) {
        ORNBlockWIZDlg wizard(&owner);
        ASSERT_TRUE(wizard.Create(kBlockWizardDialog, &owner));
        wizard.BlockPage().OnNewBlock();
        wizard.BlockPage().SetDlgItemText(kBlockWizardName, name);
        const int before = answered;
        wizard.OnNext();
        EXPECT_EQ(wizard.GetShownStep(), 0) << name;
        EXPECT_GT(answered, before) << name;
        wizard.DestroyWindow();
    }
    ::KillTimer(NULL, timer);
    WIN32_FIND_DATAA data;
    HANDLE search = ::FindFirstFileA((blocks + "*.blk").c_str(), &data);
    // The fixture writes no .blk file of its own, so any match would come from a refused name.
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "no block file was made";
    if (search != INVALID_HANDLE_VALUE)
        ::FindClose(search);
}

}  // namespace

namespace {

// The test's own statement of which names the wizard lets through: a plain file name without the
// marks of a definition file or outer spaces. For an empty or all-blank name find_first_not_of
// gives npos, not 0, so back() is never reached on an empty string.
bool PlainBlockName(const std::string& name)
{
    return IsPlainFileName(name.c_str()) && name.find_first_of("=[]") == std::string::npos &&
           name.find_first_not_of(' ') == 0 && name.back() != ' ';
}

TEST_F(BlockWizardStocks, RandomBlockFilesAndDefinitionsOpenLoadAndWriteEachSecurityOnce)
{
    // The fixed seed gives the same numbers on each run, so the round printed with a failure can
    // be reached again.
    std::mt19937 rng(2026);
    // Marks that give a definition file its structure, known category and block names, the lone
    // first byte of a two-byte character, and parts that make a name unfit for a file.
    const char* pieces[] = {"[", "]", "=", "\r\n", "自定义板块", "全部板块", "长线", "A", "\xB0", ";", " ", "..\\", "NUL"};
    // The bound itself is not reached: text(40) joins 0 to 39 pieces.
    auto text = [&](int most) {
        std::string out;
        const int parts = static_cast<int>(rng() % most);
        for (int i = 0; i < parts; ++i)
            out += pieces[rng() % std::size(pieces)];
        return out;
    };
    // 999999 is in neither market. It can get into a block file but must not come out of the
    // wizard.
    const StockKey keys[] = {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600016"), FixtureKey(0x1201, "000001"),
                             FixtureKey(0x1201, "999999")};
    for (int round = 0; round < 150; ++round) {
        Write(blocks + "block.def", text(40));
        // The fixed start keeps the preset block 长线 defined, whatever random text follows it.
        Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n长线=\r\n" + text(40));
        // The block file: a header (often 888), whole and cut members, stray bytes.
        std::string bytes;
        const int32_t header = rng() % 3 == 0 ? static_cast<int32_t>(rng()) : kBlockFileMagic;
        // 0 to 4 bytes of the header, so even a right one may be cut or absent.
        bytes.append(reinterpret_cast<const char*>(&header), rng() % 5);
        // Up to five members of 1 to 8 bytes each. After a cut one, the bytes of the following
        // members no longer start where a reader expects them.
        for (int i = static_cast<int>(rng() % 6); i > 0; --i)
            bytes.append(reinterpret_cast<const char*>(&keys[rng() % std::size(keys)]), 1 + rng() % 8);
        Write(blocks + "长线.blk", bytes);

        ORNBlockWIZDlg wizard(&owner);
        wizard.m_strBlockName = "长线";
        ASSERT_TRUE(wizard.Create(kBlockWizardDialog, &owner));
        ORNBlockPPageBlock& page = wizard.BlockPage();
        const int rows = page.Categories().GetItemCount();
        page.OnCategoryChosen(page.Categories().GetItemText(static_cast<int>(rng() % rows), 0));
        const int blockRows = page.Blocks().GetItemCount();
        // A category may have no blocks, so the count is tested before it serves as the divisor.
        if (blockRows > 0 && rng() % 2 == 0)
            page.OnBlockChosen(page.Blocks().GetItemText(static_cast<int>(rng() % blockRows), 0));
        char name[256] = "";
        ::GetDlgItemTextA(page.m_hWnd, kBlockWizardName, name, sizeof name);
        // No timer answers message boxes in this test: going on with a refused name would block in
        // OnNext for good.
        if (!PlainBlockName(name)) {
            wizard.DestroyWindow();
            continue;  // refused with a message: ANameThatIsNoPlainFileNameIsRefused
        }
        wizard.OnNext();
        ASSERT_EQ(wizard.GetShownStep(), 1) << round;
        const std::vector<std::string> loaded = Rows(Page(wizard, kBlockStocksChosen));
        for (size_t i = 0; i < loaded.size(); ++i)
            for (size_t j = i + 1; j < loaded.size(); ++j)
                EXPECT_NE(loaded[i], loaded[j]) << round;
        // The found list holds the doubled 000001 and perhaps securities already loaded from the
        // file, so adding everything tests both kinds of repetition.
        if (rng() % 2 == 0)
            wizard.StocksPage().OnAddAll();
        const size_t chosen = Rows(Page(wizard, kBlockStocksChosen)).size();
        wizard.OnOK();
        const std::vector<std::string> members = Members(name);
        // With nothing chosen the file is not compared, as it may still hold its random bytes.
        if (chosen > 0) {
            EXPECT_EQ(members.size(), chosen) << round << ": every chosen security once";
            for (const std::string& code : members)
                EXPECT_NE(code, "999999") << "only securities the tables know";
        }
        wizard.DestroyWindow();
    }
}

}  // namespace
