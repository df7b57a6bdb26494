// The template store over the test program folder's Setting folder: names and sections as
// read, applying colour, option and font lines, the font sizes across save and load at a
// zoom, the line writers' bytes, writes through a copy, and mutated files.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "TestProgramFolder.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PageStyles.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProfileWriteAside.h"

namespace {

// The defaults are loaded once (loading them again lists every item a second time), then
// put back.
void ResetDisplaySettings()
{
    static const bool loaded = GetPublicData()->LoadDefaults() != 0;
    (void)loaded;
    GetPublicData()->RestoreDefaultColors();
    GetPublicData()->RestoreDefaultFonts();
    GetPublicData()->RestoreDefaultOptions();
}

class TemplateStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestProgramFolder();
        ::CreateDirectoryA(Setting("").c_str(), nullptr);
        for (const char* name : {"ColorTempl.cfg", "FontTempl.cfg", "TableColGroup.cfg", "windowstyle.ini", "Pelto.ini"})
            ::DeleteFileA(Setting(name).c_str());
        app = new CWinApp("TemplateStore");
        app->SetProfileNameOnce(Setting("Pelto.ini").c_str());
        WriteTextFile(std::string(GetWindowStyleFilePath()),
                      "[页面风格]\r\n当前风格=Dark\r\n配色模板=蓝\r\n字体模板=大\r\n[Dark]\r\n风格ID=5\r\n");
        ResetDisplaySettings();
        data()->LoadCurrentPageStyle();
        SetZoom(1.0f);
    }
    void TearDown() override
    {
        SetZoom(1.0f);
        ResetDisplaySettings();
        delete app;
    }
    static CPublicData* data() { return GetPublicData(); }
    static std::string Setting(const char* name) { return std::string(GetFolderPath(kFolderSetting)) + name; }
    static void SetZoom(float zoom)
    {
        data()->ZoomFont(0);
        const int steps = static_cast<int>(std::lround((zoom - 1.0f) * 10));
        data()->ZoomFont(steps);
        ASSERT_NEAR(data()->GetFontZoom(), zoom, 1e-5);
    }
    static int Height(int16_t id)
    {
        LOGFONTA font{};
        data()->FindFontItem(id)->font->GetLogFont(&font);
        return font.lfHeight;
    }
    static void SetHeight(int16_t id, int height)
    {
        LOGFONTA font{};
        FontItem* item = data()->FindFontItem(id);
        item->font->GetLogFont(&font);
        font.lfHeight = height;
        auto* made = new CFont;
        ASSERT_TRUE(made->CreateFontIndirect(&font));
        delete item->font;
        item->font = made;
    }
    // A snapshot of every listed colour and font size.
    static std::vector<long long> Snapshot()
    {
        std::vector<long long> values;
        ColorItemArray& colours = data()->GetColorList();
        for (INT_PTR i = 0; i < colours.GetSize(); ++i)
            values.insert(values.end(), {colours[i]->color, colours[i]->penStyle, colours[i]->penWidth});
        FontItemArray& fonts = data()->GetFontList();
        for (INT_PTR i = 0; i < fonts.GetSize(); ++i) {
            LOGFONTA font{};
            if (fonts[i]->font != nullptr)
                fonts[i]->font->GetLogFont(&font);
            values.insert(values.end(), {font.lfHeight, font.lfWidth, font.lfWeight});
        }
        values.push_back(data()->m_displayFlags[0]);
        return values;
    }
    CWinApp* app = nullptr;
};

}  // namespace

TEST_F(TemplateStoreTest, NamesAndSectionsAreReadAsTheFileHoldsThem)
{
    EXPECT_EQ(GetTemplateFileName(kTemplateColour | kTemplateFont), "ColorTempl.cfg");
    EXPECT_EQ(GetTemplateFileName(kTemplateFont), "FontTempl.cfg");
    EXPECT_EQ(GetTemplateFileName(kTemplateOutside), "外部程序");
    EXPECT_EQ(GetTemplateFileName(kTemplateColumnGroup), "TableColGroup.cfg");
    CStringArray names;
    EXPECT_EQ(LoadTemplateNames(names, kTemplateColour), 0);
    EXPECT_TRUE(FileExists(Setting("ColorTempl.cfg"))) << "made empty when asked for";
    const std::string longValue(1500, '7');
    WriteTextFile(Setting("ColorTempl.cfg"), "[蓝]\r\nb-9=1;;9;;\r\na-4=8;4000;1;8\r\n[红]\r\nx=" + longValue +
                                                 "\r\n[Blue]\r\n");
    names.Add("before");
    EXPECT_EQ(LoadTemplateNames(names, kTemplateColour), 4);
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_STREQ(names[1], "蓝");
    EXPECT_STREQ(names[2], "红");
    EXPECT_STREQ(names[3], "Blue");
    CPtrArray lines;
    ASSERT_EQ(ReadTemplateSection("蓝", lines, kTemplateColour), 2);
    const auto& first = *static_cast<CStringArray*>(lines[0]);
    ASSERT_EQ(first.GetSize(), 2) << "empty fields are dropped";
    EXPECT_STREQ(first[0], "1");
    EXPECT_STREQ(first[1], "9");
    EXPECT_EQ(static_cast<CStringArray*>(lines[1])->GetSize(), 4);
    ASSERT_EQ(ReadTemplateSection("红", lines, kTemplateColour), 3) << "appended";
    EXPECT_EQ((*static_cast<CStringArray*>(lines[2]))[0].GetLength(), 1023);
    FreeTemplateLines(lines);
    EXPECT_EQ(lines.GetSize(), 0);
}

TEST_F(TemplateStoreTest, LoadingAppliesColoursOptionsAndFontsAndSkipsBadLines)
{
    WriteTextFile(Setting("ColorTempl.cfg"),
                  "[蓝]\r\n背景-4=1;4;0;2;255\r\n固定文本-5=1;5;0;1\r\n名称-6=2;6;0;1;65280\r\n无-7777=1;7777;0;1;1\r\n"
                  "横-4000=8;4000;1;0\r\n纵-4001=8;4001;1;1\r\n大-9=1;9;0;0;20000000\r\n");
    WriteTextFile(Setting("FontTempl.cfg"), "[大]\r\n指数条-2001=2;2001;-20;0;0;0;700;0;0;0;134;0;0;0;0;黑体\r\n"
                                            "坏-2003=2;2003;5000;0;0;0;400;0;0;0;134;0;0;0;0;宋体\r\n");
    const COLORREF fixed = data()->FindColorItem(5)->color, name = data()->FindColorItem(6)->color;
    const COLORREF rising = data()->FindColorItem(9)->color;
    const int fixedHeight = Height(2003);
    data()->m_displayFlags[0] = (data()->m_displayFlags[0] | 0x8u) & ~0x10u;
    EXPECT_EQ(LoadTemplates("蓝", "大", kTemplateColour | kTemplateFont, nullptr), 0);
    EXPECT_EQ(data()->FindColorItem(4)->color, 255u);
    EXPECT_EQ(data()->FindColorItem(4)->penWidth, 2);
    EXPECT_EQ(data()->FindColorItem(5)->color, fixed) << "four fields";
    EXPECT_EQ(data()->FindColorItem(6)->color, name) << "another kind";
    EXPECT_EQ(data()->FindColorItem(9)->color, rising) << "no colour";
    EXPECT_EQ(data()->m_displayFlags[0] & 0x18u, 0x10u);
    EXPECT_EQ(Height(2001), -20);
    LOGFONTA font{};
    data()->FindFontItem(2001)->font->GetLogFont(&font);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_STREQ(font.lfFaceName, "黑体");
    EXPECT_EQ(Height(2003), fixedHeight) << "a height past the bound";

    // Kind 2 alone needs the profile's font template; without it nothing loads.
    ResetDisplaySettings();
    const auto before = Snapshot();
    EXPECT_EQ(LoadTemplateByName("大", kTemplateFont, nullptr), -1);
    EXPECT_EQ(Snapshot(), before);
    app->WriteProfileString("system", "FontTempl.cfg", "大");
    EXPECT_EQ(LoadTemplateByName("大", kTemplateFont, nullptr), 0);
    EXPECT_EQ(Height(2001), -20);
    EXPECT_EQ(data()->FindColorItem(4)->color, 0u) << "kind 2 loads no colours";
    // Kind 3 with empty names: the chosen ones of windowstyle.ini.
    ResetDisplaySettings();
    EXPECT_EQ(LoadTemplates("", "", kTemplateColour | kTemplateFont, nullptr), 0);
    EXPECT_EQ(data()->FindColorItem(4)->color, 255u);
    EXPECT_EQ(Height(2001), -20);
}

TEST_F(TemplateStoreTest, FontSizesSurviveSavesAndLoadsAtAZoom)
{
    struct Case {
        float zoom;
        int height, saved;
    } const cases[] = {{1.0f, 12, 12}, {1.0f, -15, -15}, {1.2f, 12, 10}, {1.2f, 15, 13},
                       {1.2f, 16, 13}, {1.2f, -12, -10}, {0.8f, 15, 19}};
    for (const Case& c : cases) {
        SetZoom(c.zoom);
        SetHeight(2001, c.height);
        FontItem* item = data()->FindFontItem(2001);
        const TemplateLine line = MakeFontLine(*item, data()->GetFontZoom());
        EXPECT_EQ(line.key, "指数条-2001");
        EXPECT_EQ(std::atoi(std::string(line.value).substr(7).c_str()), c.saved) << line.value << " " << c.zoom;
        // Ten rounds of save and load: the height moves at most once, then holds.
        app->WriteProfileString("system", "FontTempl.cfg", "");
        int changes = 0, last = c.height;
        for (int round = 0; round < 10; ++round) {
            const TemplateLine written = MakeFontLine(*data()->FindFontItem(2001), data()->GetFontZoom());
            WriteTextFile(Setting("FontTempl.cfg"), "[大]\r\n" + std::string(written.key) + "=" +
                                                         std::string(written.value) + "\r\n");
            ASSERT_EQ(LoadTemplates("x", "大", kTemplateFont, nullptr), 0);
            changes += Height(2001) != last;
            last = Height(2001);
        }
        EXPECT_LE(changes, 1) << c.height << " at " << c.zoom;
        if (c.zoom == 1.0f)
            EXPECT_EQ(last, c.height);
    }
}

TEST_F(TemplateStoreTest, LineWritersBytes)
{
    ColorItem colour;
    colour.id = 4;
    colour.name = "背景";
    colour.penStyle = -1;
    colour.penWidth = 0;
    colour.color = 0xFFC0C0;
    EXPECT_EQ(MakeColourLine(colour).key, "背景-4");
    EXPECT_EQ(MakeColourLine(colour).value, "1;4;-1;0;16761024");
    OptionItem* bit = data()->FindOptionItem(4000);
    ASSERT_NE(bit, nullptr);
    data()->m_displayFlags[0] |= 0x8u;
    EXPECT_EQ(MakeOptionLine(*bit, 8).value, "8;4000;1;8");
    data()->m_displayFlags[0] &= ~0x8u;
    EXPECT_EQ(MakeOptionLine(*bit, 8).value, "8;4000;1;0");
    OptionItem valued;
    valued.id = 4100;
    valued.name = "线型";
    valued.type = kOptionValue;
    valued.value = "2";
    EXPECT_EQ(MakeOptionLine(valued, 8).key, "线型-4100");
    EXPECT_EQ(MakeOptionLine(valued, 8).value, "8;4100;2;2");
    EXPECT_EQ(MakeColumnGroupLine(2, 10057).key, "2");
    EXPECT_EQ(MakeColumnGroupLine(2, 10057).value, "10057");
    FontItem empty;
    empty.id = 7;
    empty.name = "空";
    EXPECT_EQ(MakeFontLine(empty, 1.0f).value, "2;7;0;0;0;0;0;0;0;0;0;0;0;0;0;");
}

TEST_F(TemplateStoreTest, TheCurrentTemplatesKeyIsWrittenThroughACopy)
{
    const std::string path = Setting("ColorTempl.cfg");
    const std::string old = "[蓝]\r\n背景-4=1;4;-1;0;0\r\n[红]\r\n背景-4=1;4;-1;0;255\r\n";
    WriteTextFile(path, old);
    EXPECT_EQ(WriteCurrentTemplateKey("k", "v", kTemplateColour), 0) << "no current template";
    app->WriteProfileString("system", "ColorTempl.cfg", "红");
    for (int failAt = 0; failAt < 4; ++failAt) {
        ProfileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        EXPECT_EQ(WriteCurrentTemplateKey("k", "v", kTemplateColour), 0);
        ProfileWriteAside::SetFailureHook(nullptr);
        EXPECT_EQ(ReadFileBytes(path), old) << failAt;
    }
    // A second reader never finds the file without its sections while it is saved.
    std::atomic<bool> done{false};
    std::atomic<int> misses{0}, reads{0};
    std::thread reader([&] {
        char value[64];
        while (!done) {
            ::GetPrivateProfileStringA("蓝", "背景-4", "", value, sizeof value, path.c_str());
            misses += value[0] == '\0';
            ++reads;
        }
    });
    int saved = 0;
    for (int i = 0; i < 100 && saved == i; ++i)
        saved += WriteCurrentTemplateKey("k", std::to_string(i).c_str(), kTemplateColour) == 1 ? 1 : 0;
    done = true;
    reader.join();
    ASSERT_EQ(saved, 100) << "a save beside the reader failed";
    EXPECT_EQ(misses, 0) << reads << " reads";
    EXPECT_EQ(ReadIniValue(path, "红", "k"), "99");
    EXPECT_EQ(ReadIniValue(path, "蓝", "背景-4"), "1;4;-1;0;0");
}

TEST_F(TemplateStoreTest, MutatedFilesNeverChangeAnItemThroughASkippedLine)
{
    std::mt19937 rng(155);
    const char* numbers[] = {"0", "1", "2", "8", "4", "5", "-1", "65535", "2147483648", "-99999999999", "1e9",
                             "abc", "", "700", "1001", "-1001", "16777216", "2001", "2003", "4000"};
    int applied = 0;
    for (int round = 0; round < 300; ++round) {
        std::string colours = "[蓝]\r\n", fonts = "[蓝]\r\n", groups = "[组]\r\n";
        for (int line = 0; line < 12; ++line) {
            std::string value;
            const int fields = static_cast<int>(rng() % 18);
            for (int f = 0; f < fields; ++f)
                value += std::string(numbers[rng() % std::size(numbers)]) + (rng() % 5 == 0 ? ";;" : ";");
            if (rng() % 20 == 0)
                value += std::string(3000, 'x');
            const std::string key = "k" + std::to_string(line) + "=";
            colours += key + value + "\r\n";
            fonts += key + value + "\r\n";
            groups += key + value + "\r\n";
        }
        WriteTextFile(Setting("ColorTempl.cfg"), colours);
        WriteTextFile(Setting("FontTempl.cfg"), fonts);
        WriteTextFile(Setting("TableColGroup.cfg"), groups);
        ResetDisplaySettings();
        // Which lines would apply, read the way the store reads them.
        CPtrArray lines;
        ReadTemplateSection("蓝", lines, kTemplateColour);
        bool any = false;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            const auto& f = *static_cast<CStringArray*>(lines[i]);
            const int kind = f.GetSize() > 0 ? std::atoi(f[0]) : 0;
            any = any || (kind == 1 && f.GetSize() >= 5) || (kind == 8 && f.GetSize() >= 4) ||
                  (kind == 2 && f.GetSize() >= 16);
        }
        FreeTemplateLines(lines);
        const auto before = Snapshot();
        ASSERT_EQ(LoadTemplates("蓝", "蓝", kTemplateColour | kTemplateFont, nullptr), 0);
        if (!any)
            EXPECT_EQ(Snapshot(), before) << colours;
        else
            ++applied;
        // Whatever applied stays in bounds.
        ColorItemArray& list = data()->GetColorList();
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            ASSERT_LE(list[i]->color, 0xFFFFFFu);
            ASSERT_GE(list[i]->penStyle, -1);
        }
        FontItemArray& fontList = data()->GetFontList();
        for (INT_PTR i = 0; i < fontList.GetSize(); ++i) {
            LOGFONTA font{};
            if (fontList[i]->font != nullptr && fontList[i]->font->GetLogFont(&font) != 0)
                ASSERT_LE(std::abs(font.lfHeight), 1000);
        }
        CStringArray names;
        EXPECT_EQ(LoadTemplateNames(names, kTemplateColumnGroup), 1);
        CPtrArray group;
        EXPECT_EQ(LoadTemplates("组", "", kTemplateColumnGroup, &group), 12);
        FreeTemplateLines(group);
    }
    EXPECT_GT(applied, 0);
}
