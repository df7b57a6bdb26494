// The multi-period prompt over a temporary profile: what it shows, what ticking the box
// does to a typed count, what OK stores, and what the period table then builds.
#include <gtest/gtest.h>
#include <windows.h>
#include <random>
#include <string>
#include "shared/market/Periods.h"
#include "tickdesk/pages/InputMultiPeriod.h"
#include "SettingsTestSupport.h"

namespace {

// Runs the prompt as a real window over the fixture's profile. Tests type and click through its
// controls, then read back either the stored keys or, through Multiplier, what the period table
// makes of them. The table is asked separately from the dialog, so an error in either side shows.
class InputMultiPeriodTest : public ::testing::Test, public ProgramFolderFixture {
protected:
    void SetUp() override { Start(); }
    void Start()
    {
        ASSERT_TRUE(dialog.Create(CInputMultiPeriod::IDD, nullptr));
    }
    void TearDown() override
    {
        // SetUp may have failed to create the window, and TearDown still runs then.
        if (dialog.m_hWnd != NULL)
            dialog.DestroyWindow();
    }
    std::string Field() const
    {
        char text[64] = {};
        ::GetDlgItemTextA(dialog.m_hWnd, CInputMultiPeriod::kCountEdit, text, sizeof text);
        return text;
    }
    std::string Unit() const
    {
        char text[16] = {};
        ::GetDlgItemTextA(dialog.m_hWnd, CInputMultiPeriod::kUnitLabel, text, sizeof text);
        return text;
    }
    bool Ticked() const { return ::IsDlgButtonChecked(dialog.m_hWnd, CInputMultiPeriod::kMultiMinuteCheck) != 0; }
    void Type(const char* text) { ::SetDlgItemTextA(dialog.m_hWnd, CInputMultiPeriod::kCountEdit, text); }
    // A click, as the user makes it: the box changes, then the dialog hears of it.
    void ClickBox() { ::SendDlgItemMessageA(dialog.m_hWnd, CInputMultiPeriod::kMultiMinuteCheck, BM_CLICK, 0, 0); }
    // The same dialog object gets a new window, so what the controls show afterwards was put there
    // by the new start and not left over from earlier typing.
    void Restart()
    {
        dialog.DestroyWindow();
        Start();
    }
    // Uses EXPECT because an ASSERT needs a function that returns void. The unit is written only
    // when the caller passes a pointer for it.
    static int16_t Multiplier(int16_t* unit = nullptr)
    {
        int16_t multiplier = 0, base = 0;
        EXPECT_EQ(GetPeriodInfo(kUserMultiplePeriod, &multiplier, &base, nullptr, nullptr), 1);
        if (unit != nullptr)
            *unit = base;
        return multiplier;
    }

    CInputMultiPeriod dialog;
};

TEST_F(InputMultiPeriodTest, FirstStartShowsTenDaysAndTickingShowsThreeMinutes)
{
    EXPECT_EQ(Field(), "10");
    EXPECT_EQ(Unit(), "日");
    EXPECT_FALSE(Ticked());
    ClickBox();
    EXPECT_TRUE(Ticked());
    EXPECT_EQ(Field(), "3");
    EXPECT_EQ(Unit(), "分");
}

TEST_F(InputMultiPeriodTest, OkStoresTheModeAndOnlyItsCount)
{
    Type("25");
    dialog.OnOK();
    EXPECT_EQ(Profile("多日线天数", "多周期类型"), "0");
    EXPECT_EQ(Profile("多日线天数", "多日线天数"), "25");
    // The count of the mode that was not chosen stays absent.
    EXPECT_EQ(Profile("多日线天数", "多分钟"), "(none)");

    Restart();
    EXPECT_EQ(Field(), "25");
    ClickBox();
    Type("7");
    dialog.OnOK();
    EXPECT_EQ(Profile("多日线天数", "多周期类型"), "1");
    EXPECT_EQ(Profile("多日线天数", "多分钟"), "7");
    // The second OK, made in minute mode, leaves the 25 days of the first one in place.
    EXPECT_EQ(Profile("多日线天数", "多日线天数"), "25");
    Restart();
    EXPECT_TRUE(Ticked());
    EXPECT_EQ(Field(), "7");
    EXPECT_EQ(Unit(), "分");
}

TEST_F(InputMultiPeriodTest, TickingDropsATypedCountForTheSavedOne)
{
    // Only the minute count is saved here. Ticking therefore shows 15, and unticking shows 10, the
    // default for days, because the typed 25 was never stored.
    app->WriteProfileInt("多日线天数", "多分钟", 15);
    Type("25");
    ClickBox();
    EXPECT_EQ(Field(), "15");
    ClickBox();
    EXPECT_EQ(Field(), "10");  // the saved days, not the 15 shown
}

TEST_F(InputMultiPeriodTest, TextThatIsNoIntegerIsRefusedAndWritesNothing)
{
    // Must exist before the first refusal, since a modal message box would otherwise wait for a
    // user and hold up the test.
    MessageBoxCloser boxes;
    Type("abc");
    ClickBox();  // ticking: the count cannot be read
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "请输入一个整数。");
    EXPECT_FALSE(Ticked());  // unticked again
    // The refused "abc" is replaced as well: the field returns to the day count it showed at the
    // start.
    EXPECT_EQ(Field(), "10");
    EXPECT_EQ(Unit(), "日");

    ClickBox();  // ticked successfully
    EXPECT_TRUE(Ticked());
    // Digits followed by a letter are refused as a whole; the leading 12 is not taken.
    Type("12x");
    dialog.OnOK();
    EXPECT_EQ(boxes.texts.size(), 2u);
    // The mode is not written either, although the box is ticked by now.
    EXPECT_EQ(Profile("多日线天数", "多周期类型"), "(none)");
    EXPECT_EQ(Profile("多日线天数", "多分钟"), "(none)");
    EXPECT_EQ(Profile("多日线天数", "多日线天数"), "(none)");
    Type("12");  // the dialog is still there to take a count
    dialog.OnOK();
    EXPECT_EQ(Profile("多日线天数", "多分钟"), "12");
}

// The dialog keeps any integer as typed; the range 1 to 32767 applies when the period table reads
// it. So 100000 is stored as "100000" but gives 10 days or 3 minutes, while 32767 and 1 are used
// as they are.
TEST_F(InputMultiPeriodTest, CountsOutsideTheMultiplierAreStoredButGiveTheDefault)
{
    struct Case {
        bool minutes;
        const char* typed;
        int16_t expected;
    } cases[] = {
        {false, "0", 10}, {false, "-3", 10}, {false, "100000", 10}, {false, "32767", 32767},
        {true, "0", 3},   {true, "-3", 3},   {true, "100000", 3},   {true, "1", 1},
    };
    for (const Case& c : cases) {
        Restart();
        // Each restart comes up in the mode of the last OK. The four day cases need no click, the
        // first minute case clicks once, and the remaining three find the box ticked already.
        if (Ticked() != c.minutes)
            ClickBox();
        Type(c.typed);
        dialog.OnOK();
        EXPECT_EQ(Profile("多日线天数", c.minutes ? "多分钟" : "多日线天数"), c.typed);
        int16_t unit = 0;
        EXPECT_EQ(Multiplier(&unit), c.expected) << c.typed << (c.minutes ? " minutes" : " days");
        EXPECT_EQ(unit, c.minutes ? kPeriodUnitMinute : kPeriodUnitDay);
    }
}

TEST_F(InputMultiPeriodTest, RandomProfileTextAlwaysGivesAUsableMultiplier)
{
    // The fixed seed repeats the same 400 texts on each run.
    std::mt19937 random(7109);
    const char pieces[] = {'0', '1', '3', '9', '-', '+', ' ', 'x', '7', '5'};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // Lengths run from 0 to 11, so empty text is among the inputs.
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            text += pieces[random() % sizeof pieces];
        // Gives -1 to 2. Type 1 uses the minute key and 2 the seconds key; both 0 and -1 go with
        // the day key.
        const int type = static_cast<int>(random() % 4) - 1;
        app->WriteProfileInt("多日线天数", "多周期类型", type);
        app->WriteProfileString("多日线天数", type == 1 ? "多分钟" : (type == 2 ? "多秒钟" : "多日线天数"), text.c_str());
        const int16_t multiplier = Multiplier();
        EXPECT_GE(multiplier, 1) << type << " '" << text << "'";
        // Reads the text back the way the profile itself parses it. The default -99 lies outside
        // the accepted range, so a missing key cannot be taken for a count.
        const int stored = static_cast<int>(app->GetProfileInt("多日线天数", type == 1 ? "多分钟" : (type == 2 ? "多秒钟" : "多日线天数"), -99));
        if (stored >= 1 && stored <= 32767)
            EXPECT_EQ(multiplier, stored) << type << " '" << text << "'";
    }
}

}  // namespace
