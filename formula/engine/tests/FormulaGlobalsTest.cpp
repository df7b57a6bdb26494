#include <gtest/gtest.h>
#include <cstring>
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaTexts.h"

namespace {

TEST(FormulaMessages, SameIdAsTheMainProgramsRegistration) {
    // The main program registers the same names; each must be one system-wide id.
    const UINT ids[] = {g_msgCompileData, g_msgCompileUpdateData, g_msgCompileDragData,
                        g_msgWindowDataExchange, g_msgAllMsgData, g_msgCommData, g_msgGetVelMain,
                        g_msgOpenDataTip, g_msgNumEditUpdate, g_msgDataTipExplorer, g_msgDataTipPre,
                        g_msgDataTipNext, g_msgDataTipClose, g_msgDllNotify, g_msgAllMenu,
                        g_msgOrnHqjyData, g_msgFindData, g_msgZiXunDataRequest, g_msgDownloadData,
                        g_msgDownloadDataOther, g_msgDownloadZq};
    for (int i = 0; i < 21; ++i) {
        EXPECT_GE(ids[i], 0xC000u) << g_formulaMessageNames[i];
        EXPECT_EQ(RegisterWindowMessageA(g_formulaMessageNames[i]), ids[i]) << g_formulaMessageNames[i];
        for (int j = 0; j < i; ++j) EXPECT_NE(ids[j], ids[i]);
    }
    EXPECT_EQ(RegisterWindowMessageA("Compile Data"), g_msgCompileData);
    EXPECT_EQ(RegisterWindowMessageA("Compile Drag Data"), g_msgCompileDragData);
}

TEST(FormulaTexts, CategoriesAndCharacterClasses) {
    EXPECT_STREQ("所有", GetFunctionCategoryName(0));
    EXPECT_STREQ("大盘", GetFunctionCategoryName(9));
    EXPECT_STREQ("常数", GetFunctionCategoryName(10));
    EXPECT_STREQ("绘图", GetFunctionCategoryName(11));  // exists, though the editor lists 0 to 10
    EXPECT_EQ(11, kEditorCategoryCount);
    EXPECT_STREQ("", GetFunctionCategoryName(12));
    EXPECT_STREQ("", GetFunctionCategoryName(-1));
    // GBK: two bytes per character.
    EXPECT_EQ(8u, std::strlen(kKindNameIndicator));
    EXPECT_EQ(0, std::memcmp(kKindNameIndicator, "\xBC\xBC\xCA\xF5\xD6\xB8\xB1\xEA", 8));
    EXPECT_EQ(66u, std::strlen(kFullWidthPunctuation));
    EXPECT_EQ(26u, std::strlen(kFullWidthOperators));
    EXPECT_EQ(24u, std::strlen(kFullWidthDigits));
    EXPECT_EQ(52u, std::strlen(kFullWidthLetters));
    EXPECT_EQ(33u, std::strlen(kAsciiPunctuation));
    // Digits in order: the value of a digit is its position.
    EXPECT_EQ(0, std::memcmp(kFullWidthDigits, "\xA3\xB0", 2));
    EXPECT_EQ(0, std::memcmp(kFullWidthDigits + 18, "\xA3\xB9", 2));
    EXPECT_EQ(0, std::memcmp(kFullWidthLetters + 50, "\xA3\xDA", 2));
    EXPECT_EQ('~', kAsciiPunctuation[0]);
    EXPECT_EQ(' ', kAsciiPunctuation[32]);
}

}  // namespace
