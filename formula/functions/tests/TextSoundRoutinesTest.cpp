// STROUT, NUMTOSTR and DATETOSTR text records, PLAYSOUND's firing rule and file names, POW.
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/SeriesSecurityContext.h"
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/SafeDateFormat.h"
#include "formula/functions/SoundAlert.h"
#include "formula/functions/TextSoundFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"
#include "shared/market/ProgramFolders.h"

namespace {

// The text of element i's record; "<none>" without a record, "<no text>" for a record without one.
std::string TextAt(const FormulaSeries& s, int32_t i) {
    // The index is not checked against the count, so callers must know that element i exists.
    const CalcAttachment* a = s.elements[i].attachment;
    if (a == nullptr) return "<none>";
    // EXPECT rather than ASSERT: a fatal assertion returns without a value and does not compile in
    // a function returning a string.
    EXPECT_EQ(0, a->flags[0]) << "text records are kind 0";
    return a->text != nullptr ? std::string(a->text->GetString()) : "<no text>";
}

// Fixture for the text and POW tests, and the base of the sound fixture, whose own TearDown has to
// call this one to keep the balance check.
class TextRoutines : public ::testing::Test {
protected:
    void TearDown() override { counting_.ExpectBalanced(); }
    CountingAllocator counting_;
};

TEST_F(TextRoutines, StrOutSizesToItsArgumentsAndTextsOnlyTheTexts) {
    // The kit has ten bars but the result must have three elements, one per argument, so its size
    // cannot come from the bar count.
    RoutineKit kit(10);
    FormulaSeries result;
    EXPECT_EQ(kSeriesMarker, kit.Run(&StrOutRoutine, {kit.Text("first"), kit.Const(5), kit.Text("third")}, result));
    ASSERT_EQ(3, result.count);
    EXPECT_EQ("first", TextAt(result, 0));
    EXPECT_EQ("<none>", TextAt(result, 1));
    EXPECT_EQ("third", TextAt(result, 2));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(INV, result.elements[i].value);
    FormulaSeries none;
    EXPECT_EQ(INV, kit.Run(&StrOutRoutine, std::vector<ExprNode*>{}, none));
    EXPECT_EQ(nullptr, none.elements);
}

TEST_F(TextRoutines, NumberTexts) {
    struct Case { double value; double n; const char* text; };
    // Digits are cut, not rounded: 12.34 is stored slightly below its decimal value and prints as
    // 12.33, while 0.05 is stored slightly above and keeps its 5. N = 0 leaves the decimal point
    // standing, and a negative N acts as 0.
    const Case cases[] = {
        {12.25, 2, "12.25"}, {12.25, 0, "12."}, {12.34, 2, "12.33"}, {0.05, 2, "0.05"},
        {5e12, 2, "5000000000000.00"}, {-1.25, 2, "-1.25"}, {-0.5, 1, "-0.5"}, {7, -3, "7."},
        {0.5, 1e9, "0.500000000000000"},  // N clamped to 15 digits
        {3.0, 2, "3.00"},
    };
    for (const Case& c : cases) {
        RoutineKit kit(1);
        FormulaSeries result;
        ASSERT_EQ(kSeriesMarker, kit.Run(&NumToStrRoutine, {kit.Series({c.value}), kit.Const(c.n)}, result));
        ASSERT_EQ(1, result.count);
        // The element keeps the number itself beside its text, unlike STROUT, whose elements hold
        // INV.
        EXPECT_EQ(c.value, result.elements[0].value);
        EXPECT_EQ(c.text, TextAt(result, 0)) << c.value << " N " << c.n;
    }
    std::string text;
    // 1e19 lies beyond the signed 64-bit range of about 9.22e18. Such values, infinities and NaN
    // are refused through the return value.
    for (double beyond : {1e19, -1e19, double(INFINITY), double(NAN)}) EXPECT_FALSE(FormatNumberText(beyond, 2, text)) << beyond;
}

TEST_F(TextRoutines, NumberTextsStartAtTheFirstValidBarAndNeedASeries) {
    RoutineKit kit(5);
    FormulaSeries result;
    // Bars before the first valid one get no record at all. The invalid bar after it does get a
    // record, but one without text, and TextAt tells the two apart.
    ASSERT_EQ(kSeriesMarker, kit.Run(&NumToStrRoutine, {kit.Series({INV, INV, INV, 1.5, INV}), kit.Const(1)}, result));
    ASSERT_EQ(5, result.count);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(INV, result.elements[i].value);
        EXPECT_EQ("<none>", TextAt(result, i));
    }
    EXPECT_EQ("1.5", TextAt(result, 3));
    EXPECT_EQ("<no text>", TextAt(result, 4)) << "an invalid bar is not printed as a number";
    FormulaSeries constant;
    EXPECT_EQ(INV, kit.Run(&NumToStrRoutine, {kit.Const(3), kit.Const(1)}, constant));
    FormulaSeries missing;
    EXPECT_EQ(INV, kit.Run(&NumToStrRoutine, {kit.Series({1.0})}, missing));
}

TEST_F(TextRoutines, DateTextsAgreeWithTheCalendar) {
    RoutineKit kit(1);
    FormulaSeries result;
    ASSERT_EQ(kSeriesMarker, kit.Run(&DateToStrRoutine, {kit.Series({20120315}), kit.Text("%Y-%m-%d")}, result));
    EXPECT_EQ("2012-03-15", TextAt(result, 0));

    using namespace std::chrono;
    // A fixed seed keeps the 400 dates the same on each run, so a failure can be repeated.
    std::mt19937 random(83);
    std::uniform_int_distribution<int> day(0, 24800);  // 1970-01-01 to the end of 2037
    Values dates;
    std::vector<std::string> expected;
    for (int i = 0; i < 400; ++i) {
        // The expected dates come from the chrono calendar, which turns a day count into year,
        // month and day without going through the routine under test.
        const year_month_day ymd{sys_days{days{day(random)}}};
        const int y = static_cast<int>(ymd.year()), m = static_cast<int>(unsigned(ymd.month())),
                  d = static_cast<int>(unsigned(ymd.day()));
        // Dates are plain numbers of the form year*10000 + month*100 + day: 15 March 2012 is
        // 20120000 + 300 + 15 = 20120315.
        dates.push_back(y * 10000.0 + m * 100 + d);
        char text[32];
        // %% prints a single percent sign in snprintf as well as in the date format, so both sides
        // end in " %".
        std::snprintf(text, sizeof(text), "%02d/%02d/%04d %%", d, m, y);
        expected.push_back(text);
    }
    RoutineKit many(static_cast<int32_t>(dates.size()));
    FormulaSeries table;
    ASSERT_EQ(kSeriesMarker, many.Run(&DateToStrRoutine, {many.Series(dates), many.Text("%d/%m/%Y %%")}, table));
    for (size_t i = 0; i < dates.size(); ++i) EXPECT_EQ(expected[i], TextAt(table, static_cast<int32_t>(i))) << dates[i];
}

TEST_F(TextRoutines, UnsafeDateFormatsGiveNoText) {
    const std::string longFormat(10000, 'Y');
    // 5000 conversions make a format of 10000 characters, as long as longFormat, but would expand
    // to 20000 characters of years.
    const std::string longConversions = [] {
        std::string s;
        for (int i = 0; i < 5000; ++i) s += "%Y";
        return s;
    }();
    for (const std::string& format : {std::string("%Q"), std::string("%"), std::string("ab%"), std::string("%#d"),
                                      std::string("%e"), longFormat, longConversions}) {
        RoutineKit kit(1);
        FormulaSeries result;
        // A refused format costs only the text: the routine still answers the series marker, and
        // the bar has a record without text. A format argument that is no text at all, tested
        // below, gives INV instead.
        ASSERT_EQ(kSeriesMarker, kit.Run(&DateToStrRoutine, {kit.Series({20120315}), kit.Text(format.c_str())}, result));
        EXPECT_EQ("<no text>", TextAt(result, 0)) << format.substr(0, 20);
    }
    RoutineKit kit(1);
    FormulaSeries notText;
    EXPECT_EQ(INV, kit.Run(&DateToStrRoutine, {kit.Series({20120315}), kit.Const(1)}, notText));
    std::string out;
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so 112 and 2 mean March 2012.
    time.tm_year = 112;
    time.tm_mon = 2;
    time.tm_mday = 15;
    // The escaped percent uses up both signs, so the Y behind it is a plain letter and only the
    // second %Y is converted.
    EXPECT_TRUE(FormatDateSafely(time, "%%Y=%Y", out));
    EXPECT_EQ("%Y=2012", out);
}

// A sound player and clock of the test's own.
struct FakeSound {
    // The hooks are plain function pointers and carry no object, so the fake keeps its record and
    // clock in statics. These outlive a test and must be reset in SetUp.
    static inline std::vector<std::string> played;
    static inline DWORD now = 1000;
    static void Play(const char* path) { played.push_back(path); }
    static DWORD Tick() { return now; }
};

// Fixture that puts the fake player and clock behind PLAYSOUND. The routine remembers earlier
// firings between calls, so that memory is cleared both before and after each test; otherwise one
// test's sound could silence the next.
class SoundRoutine : public TextRoutines {
protected:
    void SetUp() override {
        FakeSound::played.clear();
        FakeSound::now = 1000;
        // Static because only the address is handed over: the table has to stay alive for as long
        // as the hooks are installed.
        static const SoundAlertHooks hooks = {&FakeSound::Play, &FakeSound::Tick};
        InstallSoundAlertHooks(&hooks);
        ResetSoundAlertState();
        kit_.SetBarSeries(kSeriesOpen, {10, 11, 12});
        context_.name = "平安银行";
        std::strcpy(context_.code, "000001");
    }
    void TearDown() override {
        // The hooks are taken out and the memory cleared before the base class checks the
        // allocations.
        InstallSoundAlertHooks(nullptr);
        ResetSoundAlertState();
        TextRoutines::TearDown();
    }
    // Runs the routine once on the three bars. By default the condition holds on the last bar
    // only, which is the bar that decides whether a sound is played.
    double Fire(const char* file, const Values& condition = {0, 0, 1}) {
        FormulaSeries result;
        // The security's name reaches the routine through the result's context, so changing
        // context_ between calls changes the security.
        result.context = &context_;
        return kit_.Run(&PlaySoundRoutine, {kit_.Series(condition), kit_.Text(file)}, result);
    }
    RoutineKit kit_{3};
    SeriesSecurityContext context_;
};

TEST_F(SoundRoutine, PlaysOncePerOpeningPriceWithinTwelveHours) {
    EXPECT_EQ(INV, Fire("alarm.wav"));
    ASSERT_EQ(1u, FakeSound::played.size());
    EXPECT_EQ(std::string(GetFolderPath(kFolderSetting)) + "alarm.wav", FakeSound::played[0]);
    // 43200000 ms is exactly 12 hours, which is still silent. The later step of 43200001 ms is the
    // smallest that counts as more.
    FakeSound::now += 43200000;
    Fire("alarm.wav");
    EXPECT_EQ(1u, FakeSound::played.size()) << "the same last bar within 12 hours";
    FakeSound::now += 43200001;
    Fire("alarm.wav");
    EXPECT_EQ(2u, FakeSound::played.size()) << "more than 12 hours after the last evaluation";
    // The clock stands still from here on, so the next two sounds come from the changed price and
    // the changed name alone.
    kit_.SetBarSeries(kSeriesOpen, {10, 11, 12.5});
    Fire("alarm.wav");
    EXPECT_EQ(3u, FakeSound::played.size()) << "a new opening price";
    context_.name = "万科A";
    Fire("alarm.wav");
    EXPECT_EQ(4u, FakeSound::played.size()) << "another security name";
    Fire("alarm.wav", {1, 1, 0});
    Fire("alarm.wav", {1, 1, 0.5});
    Fire("alarm.wav", {1, 1, INV});
    EXPECT_EQ(4u, FakeSound::played.size()) << "the last bar's condition must hold as an integer";
}

TEST_F(SoundRoutine, PlaysOnlyNamesInsideTheSettingFolder) {
    // Refused are parent steps, drive, network and rooted paths, device names even in a subfolder
    // or with an extension, the empty name, and a colon after the file name.
    for (const char* unsafe : {"..\\x.wav", "C:\\x.wav", "\\\\host\\s\\x.wav", "\\x.wav", "/x.wav", "a\\..\\..\\x.wav",
                               "NUL", "sub\\CON.wav", "", "x.wav:stream"}) {
        // Without this reset the rule of one sound per opening price could keep a name silent and
        // hide that it was accepted.
        ResetSoundAlertState();
        Fire(unsafe);
        EXPECT_TRUE(FakeSound::played.empty()) << unsafe;
    }
    ResetSoundAlertState();
    // A plain subfolder is allowed, and its backslash reaches the player unchanged.
    Fire("sounds\\bell.wav");
    ASSERT_EQ(1u, FakeSound::played.size());
    EXPECT_EQ(std::string(GetFolderPath(kFolderSetting)) + "sounds\\bell.wav", FakeSound::played[0]);
}

TEST_F(TextRoutines, PowerWithATruncatedExponent) {
    RoutineKit kit(3);
    FormulaSeries scalar;
    // The exponent is cut toward zero: 3.9 becomes 3 and gives 8. Further down -2.7 becomes -2 and
    // gives 0.25, where rounding down to -3 would give 0.125.
    EXPECT_EQ(8.0, kit.Run(&PowRoutine, {kit.Const(2), kit.Const(3.9)}, scalar));
    // A zero base with a negative exponent has no finite result, and the next case overflows with
    // 1e1000; both answer INV.
    EXPECT_EQ(INV, kit.Run(&PowRoutine, {kit.Const(0), kit.Const(-1)}, scalar));
    EXPECT_EQ(INV, kit.Run(&PowRoutine, {kit.Const(1e200), kit.Const(5)}, scalar));
    EXPECT_EQ(INV, kit.Run(&PowRoutine, {kit.Const(INV), kit.Const(2)}, scalar));
    EXPECT_EQ(0.25, kit.Run(&PowRoutine, {kit.Const(2), kit.Const(-2.7)}, scalar));
    // The whole exponent 2 lets a negative base through: (-3)^2 = 9. The outer parentheses keep
    // the macro from splitting the braces at their commas.
    EXPECT_EQ((Values{9, INV, 0}), kit.RunSeries(&PowRoutine, {kit.Series({-3, INV, 0}), kit.Const(2.5)}));
    EXPECT_EQ((Values{0.5, INV, INV}), kit.RunSeries(&PowRoutine, {kit.Series({2, INV, 0}), kit.Const(-1)}));
    int status = -1;
    EXPECT_EQ(INV, kit.Run(&PowRoutine, std::vector<ExprNode*>{}, scalar, &status));
    EXPECT_EQ(0, status);
    // Two constants would be enough for a scalar, but without bars the answer is still INV.
    RoutineKit empty(0);
    EXPECT_EQ(INV, empty.Run(&PowRoutine, {empty.Const(2), empty.Const(2)}, scalar)) << "no bars";
}

}  // namespace
