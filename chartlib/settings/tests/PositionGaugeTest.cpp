// The position gauge: what it reads of its settings file, its geometry, the pixels of its
// dial and needle in a memory bitmap and the texts it writes (through a recorder).
#include <gtest/gtest.h>
#include "platform/classlib/tests/MemoryPixels.h"
#include <cmath>
#include <random>
#include <string>
#include <vector>
#include "TestProgramFolder.h"
#include "chartlib/settings/GaugeTextOut.h"
#include "chartlib/settings/PositionGaugeDrawing.h"

namespace {

// Stands in for the gauge's text writer and keeps what it is asked to write. The device context is
// ignored, so text checks depend on no font and no glyph covers a pixel that a test samples.
class RecordingTextOut : public CGaugeTextOut {
public:
    void DrawFontText(CDC*, const GaugeText& text) override { texts.push_back(text); }
    void DrawContextText(CDC*, int, int, const CString& text, COLORREF) override { labels.push_back(text.GetString()); }
    // Compares whole strings, so a value written together with its caption does not match the bare
    // value.
    bool Has(const std::wstring& text) const
    {
        for (const auto& t : texts)
            if (t.text == text)
                return true;
        return false;
    }
    std::vector<GaugeText> texts;
    std::vector<std::string> labels;
};

// Sets up the test folder before asking for the settings path, so a caller need not do it first.
std::string GaugeFile()
{
    TestProgramFolder();
    return std::string(GetFolderPath(kFolderSetting).GetString()) + "stockclock.ini";
}

void WriteGauge(const std::string& text)
{
    WriteTextFile(GaugeFile(), text);
}

class PositionGaugeTest : public ::testing::Test {
protected:
    void SetUp() override { ::DeleteFileA(GaugeFile().c_str()); }
    void TearDown() override { ::DeleteFileA(GaugeFile().c_str()); }
};

TEST_F(PositionGaugeTest, MissingFileKeepsTheCreatorsStyleAndLevelZero)
{
    // The second argument is the drawing style; with no file to read it must come through
    // LoadSettings unchanged.
    CPositionGaugeDrawing gauge(CRect(0, 0, 300, 300), 2);
    gauge.LoadSettings();
    EXPECT_EQ(2, gauge.m_drawType);
    EXPECT_EQ(0.0f, gauge.m_position);
    EXPECT_TRUE(gauge.m_helpText.empty());
    EXPECT_FALSE(FileExists(GaugeFile()));  // nothing is made for it
}

TEST_F(PositionGaugeTest, ReadsStyleLevelAndHelpFromTheFile)
{
    // Finite levels are clamped to 0..100, so 150 gives 100 and -5 gives 0. Text that is no finite
    // number gives 0, which is why inf and 1e999 end at 0 and not at the upper limit.
    const struct {
        const char* level;
        float expected;
    } levels[] = {{"55.5", 55.5f}, {"150", 100}, {"-5", 0}, {"nan", 0}, {"inf", 0}, {"-inf", 0}, {"1e999", 0}, {"abc", 0}};
    for (const auto& l : levels) {
        WriteGauge(std::string("[仓位马力表]\r\n画图类型=1\r\n仓位=") + l.level + "\r\n[提示内容]\r\n半仓操作\r\n");
        CPositionGaugeDrawing gauge(CRect(0, 0, 300, 300), 0);
        // A start value that no row expects, so a level of 0 or 100 can only come from the file.
        gauge.m_position = 42;
        gauge.LoadSettings();
        EXPECT_EQ(1, gauge.m_drawType) << l.level;
        EXPECT_EQ(l.expected, gauge.m_position) << l.level;
        // Only the start of the help text is compared, which leaves open whether the line break
        // after it is kept.
        EXPECT_EQ(0u, gauge.m_helpText.find(L"半仓操作")) << l.level;
    }
    // The file's style stands even without the key; the level keeps its value without one.
    WriteGauge("[仓位马力表]\r\n[提示内容]\r\n这是什么?\r\n");
    // Style 3 must fall to 0 because the file exists but has no style key, while level 37 survives
    // its absent key.
    CPositionGaugeDrawing gauge(CRect(0, 0, 300, 300), 3);
    gauge.m_position = 37;
    gauge.m_helpText = L"以前的提示";
    gauge.LoadSettings();
    EXPECT_EQ(0, gauge.m_drawType);
    EXPECT_EQ(37.0f, gauge.m_position);
    // The body 这是什么? counts as no help, so the earlier text is not replaced.
    EXPECT_EQ(L"以前的提示", gauge.m_helpText);
}

TEST_F(PositionGaugeTest, AppendsTheHelpMarkerWithoutRewritingTheFile)
{
    const std::string before = "[仓位马力表]\r\n画图类型=2\r\n仓位=60\r\n";
    WriteGauge(before);
    CPositionGaugeDrawing gauge(CRect(0, 0, 300, 300), 0);
    gauge.LoadSettings();
    // Reading raw bytes shows that the old content stays as an exact prefix; an ini rewrite could
    // change spacing or order.
    const std::string after = ReadFileBytes(GaugeFile());
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(before, after.substr(0, before.size()));
    // The search starts behind the old content, so the marker has to be in the appended part.
    EXPECT_NE(std::string::npos, after.find("[提示内容]", before.size()));
    EXPECT_TRUE(gauge.m_helpText.empty());
    EXPECT_EQ(60.0f, gauge.m_position);
}

TEST_F(PositionGaugeTest, GeometryCentresASquareOfTheSmallerSide)
{
    CPositionGaugeDrawing gauge(CRect(0, 0, 300, 200), 0);
    gauge.ComputeGeometry();
    // The smaller side is 200 and the dial is 180 wide, centred on x = 150. The inner square is
    // inset by 50 on each side, which leaves 80.
    EXPECT_EQ(CRect(60, 70, 240, 250), gauge.m_dialRect);
    EXPECT_EQ(CRect(110, 120, 190, 200), gauge.m_innerRect);
    // Angles are in degrees with 0 pointing up and growing clockwise. Six sectors of 30 span the
    // half circle from -90 to 90.
    EXPECT_EQ(-90.0f, gauge.m_startAngle);
    EXPECT_EQ(30.0f, gauge.m_sectorSweep);
    CPoint p;
    // The percentage is taken of the radius, here 90. At 90 degrees and 100 percent x is 150 + 90
    // = 240; at 0 degrees and 50 percent y is 160 - 45 = 115.
    gauge.DialPoint(90, p, 100);
    EXPECT_EQ(CPoint(240, 160), p);
    gauge.DialPoint(0, p, 50);
    EXPECT_EQ(CPoint(150, 115), p);
    // A style number outside 0 to 2 gets the wide dial: six sectors of 45 from -135 to 135.
    gauge.m_drawType = 7;
    gauge.ComputeGeometry();
    EXPECT_EQ(-135.0f, gauge.m_startAngle);
    EXPECT_EQ(45.0f, gauge.m_sectorSweep);
    gauge.m_position = 100;
    // The needle runs linearly over the sweep: -135 + 270 * 100 / 100 = 135, and for style 2 -90 +
    // 180 = 90.
    EXPECT_DOUBLE_EQ(135.0, gauge.NeedleAngle());
    gauge.m_drawType = 2;
    gauge.ComputeGeometry();
    EXPECT_DOUBLE_EQ(90.0, gauge.NeedleAngle());
}

// Draws one gauge in the constructor, so a test only has to look at the result. The level is set
// directly and the settings file plays no part. The recorder is a member because the gauge keeps
// using it after SetTextOut.
struct Painted {
    explicit Painted(int drawType, float position, CRect bounds = CRect(0, 0, 300, 400))
        : pixels(300, 400), gauge(bounds, drawType)
    {
        // A known black ground makes the pixels that the gauge leaves alone recognisable.
        pixels.Fill(RGB(0, 0, 0));
        gauge.m_position = position;
        gauge.SetTextOut(&recorder);
        gauge.DrawGauge(&pixels.dc);
    }
    // Goes through the gauge's own DialPoint, so the samples follow the dial wherever the bounds
    // place it.
    COLORREF At(double angle, double percent) const
    {
        CPoint p;
        gauge.DialPoint(angle, p, percent);
        return pixels.At(p.x, p.y);
    }
    MemoryPixels pixels;
    CPositionGaugeDrawing gauge;
    RecordingTextOut recorder;
};

TEST_F(PositionGaugeTest, SectorsTakeTheirColoursAtTheirAngles)
{
    // At level 0 the needle lies at -90 degrees, 15 away from the nearest sector middle, and so
    // stays clear of the sampled points.
    Painted pie(0, 0);
    Painted ring(2, 0);
    for (int i = 0; i < 6; ++i) {
        // The middles run from -75 for the first sector to 75 for the sixth.
        const double middle = -90 + 15 + 30 * i;
        EXPECT_EQ(kGaugeSectorColors[i], pie.At(middle, 75)) << i;
        EXPECT_EQ(kGaugeSectorColors[i], pie.At(middle, 30)) << i;
        EXPECT_EQ(kGaugeSectorColors[i], ring.At(middle, 90)) << i;
        EXPECT_EQ(RGB(0, 0, 0), ring.At(middle, 60)) << i;  // the ring leaves its middle open
    }
    // Nothing below the dial's horizontal line but the needle's hub.
    EXPECT_EQ(RGB(0, 0, 0), pie.At(180, 75));
}

TEST_F(PositionGaugeTest, NeedlePointsAtTheClampedLevel)
{
    // For style 0 level 50 gives -90 + 180 * 0.5 = 0, straight up. Style 7 shares the wide dial of
    // style 1 and starts at -135.
    const struct {
        int style;
        float level;
        double angle;
        COLORREF colour;
    } cases[] = {
        {0, 100, 90, kGaugeKiteColor}, {0, 0, -90, kGaugeKiteColor},    {2, 100, 90, kGaugeDiamondColor},
        {1, 100, 135, kGaugeDiamondColor}, {7, 0, -135, kGaugeDiamondColor}, {0, 50, 0, kGaugeKiteColor},
    };
    for (const auto& c : cases) {
        Painted painted(c.style, c.level);
        EXPECT_EQ(c.colour, painted.At(c.angle, 45)) << c.style << " " << c.level;
        // The opposite side must not show the needle's colour, which would let a needle turned by
        // 180 degrees pass.
        EXPECT_NE(c.colour, painted.At(c.angle + 180, 45)) << c.style << " " << c.level;
    }
}

TEST_F(PositionGaugeTest, TitleBandGradients)
{
    Painted sectors(0, 0);
    // Rows 0, 22 and 44 are the first, middle and last of the 45-row band. Blue rises to the
    // middle and falls again; the bounds leave room for rounding in the gradient.
    const COLORREF top = sectors.pixels.At(5, 0);
    const COLORREF middle = sectors.pixels.At(5, 22);
    const COLORREF bottom = sectors.pixels.At(5, 44);
    EXPECT_LE(GetBValue(top), 8);
    EXPECT_GE(GetBValue(middle), 118);
    EXPECT_LE(GetBValue(bottom), 40);
    EXPECT_EQ(0, GetRValue(middle));
    Painted scale(1, 0);
    EXPECT_GE(GetBValue(scale.pixels.At(5, 22)), 88);
    EXPECT_GE(GetRValue(scale.pixels.At(5, 22)), 40);
}

TEST_F(PositionGaugeTest, WritesTitleValueScaleLabelsAndHelp)
{
    Painted pie(0, 100);
    EXPECT_TRUE(pie.recorder.Has(L"仓位马力表"));
    EXPECT_TRUE(pie.recorder.Has(L"仓位：100.0%"));
    EXPECT_TRUE(pie.recorder.labels.empty());
    Painted low(2, 0);
    EXPECT_TRUE(low.recorder.Has(L"仓位：0.0%"));

    // Style 1 writes caption and value as two texts, where the other styles join them in one.
    Painted scale(1, 100);
    EXPECT_TRUE(scale.recorder.Has(L"仓位"));
    EXPECT_TRUE(scale.recorder.Has(L"100.0%"));
    std::vector<std::string> expected;
    // Eleven labels, 0 to 100 in steps of 10, compared in the order they were written.
    for (int v = 0; v <= 100; v += 10)
        expected.push_back(std::to_string(v));
    EXPECT_EQ(expected, scale.recorder.labels);

    MemoryPixels pixels(300, 400);
    CPositionGaugeDrawing gauge(CRect(0, 0, 300, 400), 0);
    RecordingTextOut recorder;
    gauge.SetTextOut(&recorder);
    gauge.m_helpText = L"轻仓观望";
    gauge.DrawGauge(&pixels.dc);
    // The order is fixed as title, value, help, which is why the help is looked up at index 2.
    ASSERT_EQ(3u, recorder.texts.size());
    EXPECT_EQ(L"轻仓观望", recorder.texts[2].text);
    EXPECT_EQ(gauge.m_dialRect.CenterPoint().y + 52, recorder.texts[2].rect.top);
    EXPECT_FALSE(recorder.texts[2].centred);
}

TEST_F(PositionGaugeTest, SmallBoundsDrawTheTitleBandOnly)
{
    // The smaller side decides: 120 is too little whether it is the width or the height. CRect(20,
    // 20, 0, 0) is inverted, with a width of -20. The one text left is the title.
    for (const CRect& bounds : {CRect(0, 0, 0, 0), CRect(0, 0, 50, 30), CRect(0, 0, 120, 400), CRect(20, 20, 0, 0),
                                CRect(0, 0, 400, 120)}) {
        for (int style : {0, 1, 2}) {
            Painted painted(style, 50, bounds);
            EXPECT_FALSE(painted.gauge.HasDial()) << bounds.Width() << "x" << bounds.Height();
            EXPECT_EQ(1u, painted.recorder.texts.size());
            EXPECT_TRUE(painted.recorder.labels.empty());
        }
    }
    // The real writer (GDI+ or its fallback) paints the texts without failing.
    MemoryPixels pixels(300, 400);
    pixels.Fill(RGB(0, 0, 0));
    // No recorder is set here, so the gauge's own writer runs. White title pixels or yellow help
    // pixels are enough, hence the sum.
    CPositionGaugeDrawing gauge(CRect(0, 0, 300, 400), 1);
    gauge.m_helpText = L"提示";
    gauge.DrawGauge(&pixels.dc);
    EXPECT_GT(pixels.Count(CRect(0, 0, 300, 45), RGB(255, 255, 255)) + pixels.Count(CRect(0, 330, 300, 400), RGB(255, 255, 0)), 0);
}

TEST_F(PositionGaugeTest, RandomSettingsFilesNeverCrashOrEscapeTheRange)
{
    // The fixed seed gives the same files on each run, so a round number in a failure can be
    // reproduced.
    std::mt19937 random(98);
    const char* const pieces[] = {"[仓位马力表]", "[提示内容]", "画图类型=", "仓位=", "\r\n", "[", "]", "=", "nan", "1e308",
                                  "-", "9999999999", "这是什么?", "\xFF\xFE", "\x81", "0x10", "."};
    MemoryPixels pixels(200, 300);
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        const int parts = static_cast<int>(random() % 24);
        for (int i = 0; i < parts; ++i) {
            // About one part in three is a raw byte, zero included; the others are pieces that can
            // join into valid sections, keys and odd numbers.
            if (random() % 3 == 0)
                text.push_back(static_cast<char>(random() % 256));
            else
                text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        }
        WriteGauge(text);
        // Styles 0 to 3, so one number without a drawing of its own is included.
        CPositionGaugeDrawing gauge(CRect(0, 0, 200, 300), static_cast<int>(random() % 4));
        RecordingTextOut recorder;
        gauge.SetTextOut(&recorder);
        gauge.LoadSettings();
        ASSERT_TRUE(std::isfinite(gauge.m_position)) << round;
        ASSERT_GE(gauge.m_position, 0.0f) << round;
        ASSERT_LE(gauge.m_position, 100.0f) << round;
        gauge.DrawGauge(&pixels.dc);
        // The title is written whatever the file held, so an empty record would mean that drawing
        // stopped early.
        ASSERT_FALSE(recorder.texts.empty());
    }
}

}  // namespace
