/*
 * Covers the settings object from construction through filled default tables to restored defaults,
 * and then the stored font zoom. LoadDefaults fills the lists, the default copies and the pointers
 * into them; lookups by id or key return the listed items themselves, so a change made through one
 * is seen by the others. The default tests use an object of their own, while the data tip and the
 * default data source are reached through global functions. Zoom tests set the factor by hand,
 * except where the registry itself is tested.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/FormulaDataSources.h"
#include "platform/classlib/Font.h"
#include "shared/market/tests/PrivateUserKey.h"
#include "shared/skin/ZqDataTip.h"
#include "TestProgramFolder.h"

namespace {

// Each test fills an object of its own, as start-up fills the global one.
class DefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestProgramFolder();  // the defaults rebuild the block definitions there
        data_.LoadDefaults();
    }
    CPublicData data_;
};

TEST_F(DefaultsTest, ListsHoldTheTablesInOrder)
{
    ASSERT_EQ(data_.GetColorList().GetSize(), 115);
    EXPECT_EQ(data_.GetColorList()[0]->id, 4);
    EXPECT_EQ(data_.GetColorList()[114]->id, 140);
    ASSERT_EQ(data_.GetFontList().GetSize(), 23);
    EXPECT_EQ(data_.GetFontList()[0]->id, 2001);
    EXPECT_EQ(data_.GetFontList()[22]->id, 2027);
    ASSERT_EQ(data_.GetOptionList().GetSize(), 51);
    // The ids run from 4000 to 4051 with 4018 left out, which makes the 51 entries.
    int expected = 4000;
    for (INT_PTR i = 0; i < data_.GetOptionList().GetSize(); ++i, ++expected) {
        if (expected == 4018)
            ++expected;
        EXPECT_EQ(data_.GetOptionList()[i]->id, expected);
    }
    // Every listed item has its default copy; the indicator lines are listed too.
    EXPECT_EQ(data_.m_defaultColors.GetSize(), 115);
    EXPECT_EQ(data_.m_defaultFonts.GetSize(), 23);
    EXPECT_EQ(data_.m_defaultOptions.GetSize(), 51);
    EXPECT_EQ(data_.m_indicatorLineColors.GetSize(), 23);
}

// Two ways in: the Find functions search the lists, while the member getters also reach items that
// are not listed. Code that needs an unlisted item has to use the getter.
TEST_F(DefaultsTest, LookupsFindOnlyListedItems)
{
    ColorItem* background = data_.FindColorItem(4);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->color, 0x000000u);
    EXPECT_STREQ(background->name, "背景");
    EXPECT_EQ(data_.FindColorItem(2), nullptr);   // a member, not listed
    EXPECT_EQ(data_.FindColorItem(47), nullptr);  // the chart background is read directly
    ASSERT_NE(data_.GetColorMember(47), nullptr);
    EXPECT_EQ(data_.GetColorMember(47)->color, 0x00C000u);
    EXPECT_EQ(data_.FindColorItem(45), nullptr);
    ColorItem* rising = data_.FindColorItem(9);
    ASSERT_NE(rising, nullptr);
    EXPECT_EQ(rising->color, 0x3C3CFFu);
    ColorItem* line = data_.FindColorItem(19);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsLine());
    // This default is taken from the system colours, so it is compared with the machine's setting
    // and not with a constant.
    EXPECT_EQ(data_.FindColorItem(121)->color, ::GetSysColor(COLOR_INFOBK));

    EXPECT_EQ(data_.FindFontItem(2000), nullptr);
    EXPECT_EQ(data_.FindFontItem(-1), nullptr);
    ASSERT_NE(data_.FindFontItem(2024 - 1), nullptr);
    EXPECT_EQ(data_.FindFontItem(2024), nullptr);
    ASSERT_NE(data_.GetFontMember(2024), nullptr);
    // Being unlisted does not leave a member empty; its font is created as well.
    EXPECT_NE(data_.GetFontMember(2024)->font, nullptr);
    LOGFONTA lf{};
    ASSERT_GT(data_.FindFontItem(2001)->font->GetLogFont(&lf), 0);
    // A negative height asks for a character height of 12 pixels and not a cell height.
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "宋体");
    EXPECT_STREQ(data_.GetFontMemberAt(kFontRowF10Tab)->name, "F10资讯Tab标签文本");

    EXPECT_EQ(data_.FindOptionItem(4018), nullptr);
    // An option has both an id and a key, and either finds the same item: key 26228 leads to id
    // 4046.
    OptionItem* hotKey = data_.FindOptionByKey(26228);
    ASSERT_NE(hotKey, nullptr);
    EXPECT_EQ(hotKey->id, 4046);
    EXPECT_STREQ(hotKey->value, "131194");
    EXPECT_STREQ(data_.FindOptionByKey(26187)->value, "2*2");
    // This key is a single bit, not a number like 26187; the same lookup serves both kinds.
    ASSERT_NE(data_.FindOptionByKey(0x40000), nullptr);
    EXPECT_EQ(data_.FindOptionByKey(0x40000)->id, 4014);
    EXPECT_EQ(data_.FindOptionByKey(12345), nullptr);

    // Index plus 97 gives the id, so index 22 is 119 and the last one. An index past the end gives
    // null instead of reading beyond the list.
    EXPECT_EQ(data_.GetIndicatorLineColor(0)->id, 97);
    EXPECT_EQ(data_.GetIndicatorLineColor(22)->id, 119);
    EXPECT_EQ(data_.GetIndicatorLineColor(23), nullptr);
    EXPECT_EQ(data_.GetIndicatorLineColor(0x8000), nullptr);
}

TEST_F(DefaultsTest, FlagsCursorsAndTipPointers)
{
    EXPECT_EQ(data_.m_displayFlags[0], 0x615710FAu);
    EXPECT_EQ(data_.m_displayFlags[1], 0u);
    // The flag word decides a bit option, not its registered text.
    EXPECT_NE(data_.m_displayFlags[0] & static_cast<uint32_t>(data_.FindOptionItem(4001)->key), 0u);
    EXPECT_STREQ(data_.FindOptionItem(4001)->value, "0");
    EXPECT_EQ(data_.m_displayFlags[0] & static_cast<uint32_t>(data_.FindOptionItem(4004)->key), 0u);

    EXPECT_NE(data_.m_cursors[0], nullptr);
    EXPECT_EQ(data_.m_cursors[16], nullptr);  // no such cursor resource
    EXPECT_EQ(data_.m_cursors[1], nullptr);

    // These point at the listed items themselves, so they follow a later change of colour without
    // being set again.
    EXPECT_EQ(data_.m_pDynamicTipBackColor, data_.FindColorItem(139));
    EXPECT_EQ(data_.m_pDynamicTipTextColor, data_.FindColorItem(140));
    EXPECT_EQ(data_.m_pDynamicTipFont, data_.FindFontItem(2018));
    // The tip keeps the colours' addresses and a copy of the text font.
    CZqDataTip* tip = GetDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetTextBkColor(), &data_.FindColorItem(123)->color);
    EXPECT_EQ(tip->GetTextColor(), &data_.FindColorItem(124)->color);
    EXPECT_EQ(tip->GetTitleBkColor(), &data_.FindColorItem(121)->color);
    EXPECT_EQ(tip->GetTitleColor(), &data_.FindColorItem(122)->color);
    // The font objects differ, so their descriptions are compared; face and height show that the
    // copy was made from the right font.
    LOGFONTA given{}, kept{};
    ASSERT_NE(tip->GetTextFont(), nullptr);
    ASSERT_NE(data_.FindFontItem(2022)->font, nullptr);
    data_.FindFontItem(2022)->font->GetLogFont(&given);
    tip->GetTextFont()->GetLogFont(&kept);
    EXPECT_NE(tip->GetTextFont(), data_.FindFontItem(2022)->font);
    EXPECT_STREQ(kept.lfFaceName, given.lfFaceName);
    EXPECT_EQ(kept.lfHeight, given.lfHeight);
}

TEST_F(DefaultsTest, RestoringBringsTheDefaultsBack)
{
    // The pointer is used again after the restore, which must write into the existing item and not
    // replace it.
    ColorItem* rising = data_.FindColorItem(9);
    rising->color = 0x123456;
    data_.FindOptionByKey(26170)->value = "99";
    data_.m_displayFlags[0] = 0;
    // The copies stand in the order of the list, so index 4 holds the default of id 9.
    ASSERT_EQ(data_.m_defaultColors[4]->id, 9);
    EXPECT_EQ(data_.m_defaultColors[4]->color, 0x3C3CFFu);  // the copy keeps the default
    data_.RestoreDefaultColors();
    // Restoring the options has to bring back both the texts and the flag word, as bit options
    // live only in the word.
    data_.RestoreDefaultOptions();
    EXPECT_EQ(rising->color, 0x3C3CFFu);
    EXPECT_STREQ(data_.FindOptionByKey(26170)->value, "10");
    EXPECT_EQ(data_.m_displayFlags[0], 0x615710FAu);

    FontItem* axis = data_.FindFontItem(2010);
    // Kept for its address only; the font behind it is not used again after the restore.
    CFont* before = axis->font;
    data_.RestoreDefaultFonts();
    ASSERT_NE(axis->font, nullptr);
    EXPECT_NE(axis->font, before);  // a font of its own, made from the default's description
    LOGFONTA lf{};
    axis->font->GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
}

TEST(PublicDataObject, ConstructionStateAndEngineSource)
{
    // Held by pointer so that the test decides when the destructor runs and can look at the state
    // it leaves.
    auto data = std::make_unique<CPublicData>();
    // Construction alone fills no list; that is left to LoadDefaults.
    EXPECT_EQ(data->GetColorList().GetSize(), 0);
    EXPECT_STREQ(data->m_selfBlockName, "自选板块");
    // The style id starts at 0x80, so the full mask returns just that bit.
    EXPECT_EQ(data->TestStyleFlags(0xFF), 0x80);
    EXPECT_EQ(data->m_dataSource.m_flags, 0x120000);
    // The constructor registers the object's own data source as the default, and the destructor
    // has to withdraw it.
    EXPECT_EQ(GetDefaultDataSource(), &data->m_dataSource);
    ASSERT_NE(data->m_pEvaluationContext, nullptr);
    data.reset();
    EXPECT_EQ(GetDefaultDataSource(), nullptr);  // no dead source left behind
    EXPECT_NE(GetPublicData(), nullptr);
    // Repeated calls return the same object, which does not depend on the one destroyed above.
    EXPECT_EQ(GetPublicData(), GetPublicData());
}

// Factors stored as 32-bit floats: 1.1 and 1.2 up, 0.9 and 0.8 down, one more step refused.
TEST(FontZoom, StepsStopAtTheLimits)
{
    CPublicData data;
    // Construction may take the factor from the registry, so the test sets its own starting point.
    data.m_fontZoom = 1.0f;
    struct Step {
        int steps;
        int changed;
        double zoom;
        int atUpperLimit;
        int atLowerLimit;
    };
    // Each step is 0.1 and 0 goes back to 1.0. The result is 1 only when the factor changes. A
    // jump past a limit is refused whole: from 0.8, six steps would reach 1.4, so 0.8 stays, while
    // two steps give 1.0.
    const Step steps[] = {
        {1, 1, 1.1, 0, 0}, {1, 1, 1.2, 1, 0}, {1, 0, 1.2, 1, 0}, {0, 1, 1.0, 0, 0}, {0, 0, 1.0, 0, 0},
        {-1, 1, 0.9, 0, 0}, {-1, 1, 0.8, 0, 1}, {-1, 0, 0.8, 0, 1}, {6, 0, 0.8, 0, 1}, {2, 1, 1.0, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.steps);
        EXPECT_EQ(data.ZoomFont(step.steps), step.changed);
        // Factors such as 1.1 have no exact float form, so they are compared with a tolerance.
        EXPECT_NEAR(data.GetFontZoom(), step.zoom, 1e-6);
        EXPECT_EQ(data.IsFontZoomAtLimit(1), step.atUpperLimit);
        EXPECT_EQ(data.IsFontZoomAtLimit(0), step.atLowerLimit);
    }
}

// Two steps at once land on the float nearest 0.8, a little above it: still at the limit.
TEST(FontZoom, LimitsHoldForFactorsReachedInOneGo)
{
    CPublicData data;
    data.m_fontZoom = 1.0f;
    EXPECT_EQ(data.ZoomFont(-2), 1);
    EXPECT_EQ(data.IsFontZoomAtLimit(0), 1);
    EXPECT_EQ(data.ZoomFont(-1), 0) << "0.7 is never reached";
    // 0.8 plus four steps is exactly the upper limit of 1.2, so this large jump is accepted.
    EXPECT_EQ(data.ZoomFont(4), 1);
    EXPECT_EQ(data.IsFontZoomAtLimit(1), 1);
    EXPECT_EQ(data.ZoomFont(1), 0) << "nor 1.3";
}

TEST(FontZoom, StoredBytesAreCheckedAndClamped)
{
    // Passes the raw bytes of a float with their size, the way a registry value arrives.
    auto bytesOf = [](float value) {
        float copy = value;
        return FontZoomFromStoredBytes(&copy, sizeof copy);
    };
    EXPECT_FLOAT_EQ(bytesOf(1.1f), 1.1f);
    // Zero counts as no usable factor and gives 1.0; clamping would have made it 0.7.
    EXPECT_FLOAT_EQ(bytesOf(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(bytesOf(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_FLOAT_EQ(bytesOf(std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_FLOAT_EQ(bytesOf(-std::numeric_limits<float>::infinity()), 1.0f);
    // Stored values are clamped to 0.7..1.3, one step wider at each end than the 0.8..1.2 that
    // zooming reaches.
    EXPECT_FLOAT_EQ(bytesOf(5.0f), 1.3f);
    EXPECT_FLOAT_EQ(bytesOf(-2.0f), 0.7f);
    EXPECT_FLOAT_EQ(bytesOf(0.5f), 0.7f);
    const char twoBytes[2] = {1, 2};
    // A size other than that of a float, or a null pointer, gives 1.0 without reading a value.
    EXPECT_FLOAT_EQ(FontZoomFromStoredBytes(twoBytes, 2), 1.0f);
    EXPECT_FLOAT_EQ(FontZoomFromStoredBytes(nullptr, 4), 1.0f);
}

// The factor is read at construction and written at destruction, only where the key exists;
// under a current-user key of this program's own, as every program started beside it reads
// the prefix's.
TEST(FontZoom, RegistryRoundTrip)
{
    PrivateUserKey user;
    // Stops the test before the deletes and writes below if the private key is not in place, as
    // they would then hit the user's real settings.
    ASSERT_TRUE(user.Active());
    const char path[] = "Software\\Qorvel Corp\\Client Software\\kvt股票分析软件\\Font Settings";
    ::RegDeleteKeyA(HKEY_CURRENT_USER, path);
    {
        CPublicData data;
        EXPECT_FLOAT_EQ(data.GetFontZoom(), 1.0f);
        // Changes the factor to 1.1, so the destructor has something to store and still must not
        // make the key.
        data.ZoomFont(1);
    }
    HKEY key = nullptr;
    EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS);  // never created

    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // A stored value that passes the size check but is no number, so the next object must start
    // from 1.0 and one step down gives 0.9.
    float nan = std::numeric_limits<float>::quiet_NaN();
    ::RegSetValueExA(key, "Font Zoom", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&nan), sizeof nan);
    {
        CPublicData data;
        EXPECT_FLOAT_EQ(data.GetFontZoom(), 1.0f);
        data.ZoomFont(-1);
    }
    float stored = 0;
    DWORD size = sizeof stored;
    // Read after the object's end, since the factor is written by the destructor and not by
    // ZoomFont.
    ASSERT_EQ(::RegQueryValueExA(key, "Font Zoom", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size),
              ERROR_SUCCESS);
    EXPECT_NEAR(stored, 0.9, 1e-6);
    {
        // A new object closes the circle: it has to start from the 0.9 that the one before it
        // stored.
        CPublicData data;
        EXPECT_NEAR(data.GetFontZoom(), 0.9, 1e-6);
    }
    ::RegCloseKey(key);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, path);
}

}  // namespace
