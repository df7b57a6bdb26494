// The select-stock dialog: the categories it lists, a category's securities, typing to find
// by code, pinyin or name, and the key OK hands back in return-stock mode.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/DlgSelectStock.h"

namespace {

class SelectStockTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtureMarkets(); }
    void TearDown() override
    {
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
    }
    static int RowOfCategory(const CDlgSelectStock& dialog, MarketType word)
    {
        for (int row = 0; row < dialog.GetCategoryCount(); ++row)
            if (dialog.GetCategoryWord(row) == word)
                return row;
        return -1;
    }
    static std::string Codes(const CDlgSelectStock& dialog)
    {
        std::string codes;
        for (int row = 0; row < dialog.GetStockCount(); ++row)
            codes += std::string(dialog.GetStockAt(row)->key.code, 6) + ",";
        return codes;
    }
};

}  // namespace

TEST_F(SelectStockTest, ListsCategoriesAndTheChosenCategorysSecurities)
{
    CDlgSelectStock dialog;
    ASSERT_TRUE(dialog.Create(kSelectStockDialog, nullptr));
    EXPECT_GE(RowOfCategory(dialog, 0x1101), 0);
    EXPECT_GE(RowOfCategory(dialog, 0x8100), 0);
    dialog.SelectCategory(RowOfCategory(dialog, 0x1101));
    EXPECT_EQ("600000,600001,600004,", Codes(dialog));
    EXPECT_EQ(0, dialog.GetSelectedStock()) << "the first row is selected";
    dialog.SelectCategory(RowOfCategory(dialog, 0x1201));
    EXPECT_EQ("000001,", Codes(dialog));
    dialog.DestroyWindow();

    CDlgSelectStock futures;
    futures.m_marketFilter = 0x4100;
    ASSERT_TRUE(futures.Create(kSelectStockDialog, nullptr));
    EXPECT_EQ(1, futures.GetCategoryCount()) << "only the filter's group";
    EXPECT_EQ(0x4100, futures.GetCategoryWord(0));
    futures.DestroyWindow();
}

TEST_F(SelectStockTest, TypingFindsByCodePinyinOrNameAndBackspaceReturnsToTheCategory)
{
    CDlgSelectStock dialog;
    ASSERT_TRUE(dialog.Create(kSelectStockDialog, nullptr));
    dialog.SelectCategory(RowOfCategory(dialog, 0x1102));
    for (char ch : std::string("60000"))
        dialog.TypeCharacter(ch);
    EXPECT_EQ("600000,600001,600004,", Codes(dialog));
    dialog.TypeCharacter('4');
    EXPECT_EQ("600004,", Codes(dialog));
    for (int i = 0; i < 6; ++i)
        dialog.TypeCharacter('\b');
    EXPECT_EQ("900901,", Codes(dialog)) << "nothing typed: the selected category again";
    dialog.TypeCharacter('p');
    dialog.TypeCharacter('f');
    EXPECT_EQ("600000,", Codes(dialog)) << "pinyin initials, any case";
    dialog.TypeCharacter('\b');
    dialog.TypeCharacter('\b');
    dialog.TypeCharacter('Z');
    dialog.TypeCharacter('Z');
    dialog.TypeCharacter('Q');
    EXPECT_EQ("", Codes(dialog));
    EXPECT_EQ(-1, dialog.GetSelectedStock());
    dialog.DestroyWindow();
}

TEST_F(SelectStockTest, OkInReturnStockModeWritesTheChosenKeyAndNeedsAChoice)
{
    StockKey chosen{};
    CDlgSelectStock dialog;
    dialog.m_nMode = kSelectStockReturnStock;
    dialog.m_pResult = &chosen;
    ASSERT_TRUE(dialog.Create(kSelectStockDialog, nullptr));
    dialog.TypeCharacter('Q');  // nothing matches
    dialog.OnOK();
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd)) << "no choice: the dialog stays";
    EXPECT_EQ(0, chosen.type);
    dialog.TypeCharacter('\b');
    for (char ch : std::string("000001"))
        dialog.TypeCharacter(ch);
    ASSERT_EQ("000001,", Codes(dialog));
    dialog.OnOK();
    EXPECT_EQ(0x1201, chosen.type);
    EXPECT_EQ(0, std::memcmp(chosen.code, "000001", 6));
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
}
