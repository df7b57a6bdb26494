/*
 * Drives page-style loading and saving through a real ini file that the tests write, load and read
 * back. CPublicData holds the current style, and its return values tell whether a load or save
 * took effect. The fixture removes the file around each test, while the hot-key tables and the
 * style-name list outlive a single call, so the tests clear them by hand.
 */
#include <gtest/gtest.h>
#include "chartlib/settings/HotKeys.h"
#include "chartlib/settings/PageStyles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "TestProgramFolder.h"

namespace {

// The program folder is set up before the path is asked for, and the path is kept so that both
// ends of a test delete the same file.
class PageStylesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestProgramFolder();
        path_ = std::string(GetWindowStyleFilePath());
        ::DeleteFileA(path_.c_str());
    }
    void TearDown() override { ::DeleteFileA(path_.c_str()); }
    std::string path_;
};

TEST_F(PageStylesTest, LoadingTheCurrentStyle)
{
    CPublicData data;
    EXPECT_EQ(data.LoadCurrentPageStyle(), 0);  // no file: construction values stay
    EXPECT_EQ(data.m_currentPageStyle.id, 0x80);
    EXPECT_EQ(data.m_currentPageStyle.flags, 1);

    // The key says Dark but the section is [dark]: sections match in any letter case, and the
    // loaded name keeps the key's spelling.
    WriteTextFile(path_, "[页面风格]\n当前风格=Dark\n[dark]\n风格ID=5\n[Plain]\n是否显示窗口tab=0\n");
    EXPECT_EQ(data.LoadCurrentPageStyle(), 1);
    EXPECT_EQ(data.m_currentPageStyle.id, 5);
    EXPECT_STREQ(data.m_currentPageStyle.name, "Dark");
    EXPECT_EQ(data.m_currentPageStyle.flags, 1);  // no tab key: tabs shown
    // The mask is tested against the id, not the flags: 5 & 4 = 4, while flags 1 & 4 would give 0.
    EXPECT_EQ(data.TestStyleFlags(0x04), 4);

    ::WritePrivateProfileStringA("页面风格", "当前风格", "DARK", path_.c_str());
    EXPECT_EQ(data.LoadCurrentPageStyle(), 0);  // the same style in other letter case

    // A style without its id is repaired, not loaded.
    ::WritePrivateProfileStringA("页面风格", "当前风格", "Plain", path_.c_str());
    // This first load only writes id 0 into the section and leaves Dark current; the second load
    // finds the id and switches.
    EXPECT_EQ(data.LoadCurrentPageStyle(), 0);
    EXPECT_EQ(ReadIniValue(path_, "Plain", "风格ID"), "0");
    EXPECT_STREQ(data.m_currentPageStyle.name, "Dark");
    EXPECT_EQ(data.LoadCurrentPageStyle(), 1);
    EXPECT_EQ(data.m_currentPageStyle.id, 0);
    EXPECT_EQ(data.m_currentPageStyle.flags, 0);
}

TEST_F(PageStylesTest, EachStyleLoadsTheHotKeyTemplateItNames)
{
    ClearHotKeys();
    // The binding goes out to the template file and the tables are emptied, so finding Ctrl+F7
    // later proves that the style load brought it back.
    ASSERT_TRUE(SetChordCommand(ParseKeyText("Ctrl+F7").Packed(), 6));
    const std::string keys = std::string(HotKeyTemplatePath("mine"));
    ASSERT_FALSE(keys.empty());
    ASSERT_TRUE(LoadHotKeyTemplate(keys.c_str(), kHotKeyWrite));
    ClearHotKeys();
    WriteTextFile(path_, "[页面风格]\n当前风格=Dark\n[Dark]\n风格ID=5\n快键模板=mine\n[Light]\n风格ID=6\n"
                         "快键模板=..\\mine\n");
    CPublicData data;
    EXPECT_EQ(data.LoadCurrentPageStyle(), 1);
    int32_t id = -1;
    EXPECT_TRUE(FindChordCommand(ParseKeyText("Ctrl+F7").Packed(), &id));
    EXPECT_EQ(id, 6);
    // A template name that is no plain file name loads nothing; the old keys go.
    ::WritePrivateProfileStringA("页面风格", "当前风格", "Light", path_.c_str());
    // The style itself still loads and reports 1; a refused template name does not fail it.
    EXPECT_EQ(data.LoadCurrentPageStyle(), 1);
    EXPECT_EQ(GetChordBindingCount(), 1);  // not loaded: the tables stay as they were
    ::DeleteFileA(keys.c_str());
    ClearHotKeys();
}

TEST_F(PageStylesTest, TabToggleKeepsBitOne)
{
    CPublicData data;
    data.m_currentPageStyle.name = "Dark";
    struct Step {
        uint8_t from;
        int value;
        uint8_t to;
    };
    // A value of -1 flips bit 0 and keeps the rest: 3 (binary 11) becomes 2 (binary 10). The value
    // 0x107 ends as 7, its low byte.
    const Step steps[] = {{3, -1, 2}, {2, -1, 3}, {0, -1, 1}, {1, -1, 0}, {0, 0x107, 7}};
    for (const Step& step : steps) {
        data.m_currentPageStyle.flags = step.from;
        data.m_currentPageStyle.SetShowWindowTab(step.value);
        EXPECT_EQ(data.m_currentPageStyle.flags, step.to) << int(step.from);
        EXPECT_EQ(ReadIniValue(path_, "Dark", "是否显示窗口tab"), std::to_string(step.to));
    }
}

TEST_F(PageStylesTest, TemplateChoiceAndStyleNames)
{
    CPublicData data;
    CString colour, font, keys;
    EXPECT_EQ(data.LoadTemplateChoice(colour, font, keys), 0);  // no current style
    EXPECT_EQ(data.SaveTemplateChoice("蓝色", "", "快键一"), 1);
    EXPECT_EQ(ReadIniValue(path_, "页面风格", "配色模板"), "蓝色");
    EXPECT_EQ(ReadIniValue(path_, "页面风格", "字体模板"), "(none)");
    CStringArray sections;
    CPublicData::ReadIniSectionNames(nullptr, sections, path_.c_str(), nullptr);
    EXPECT_EQ(sections.GetSize(), 1);  // no style name: no hot-key template written

    data.m_currentPageStyle.name = "Dark";
    data.SaveTemplateChoice("", "", "快键二");
    EXPECT_EQ(ReadIniValue(path_, "页面风格", "配色模板"), "蓝色");  // empty names write nothing
    EXPECT_EQ(data.LoadTemplateChoice(colour, font, keys), 0);      // no font template yet
    // A result of 0 does not mean untouched outputs: the names that were found are still handed
    // back.
    EXPECT_STREQ(colour, "蓝色");
    EXPECT_STREQ(keys, "快键二");
    data.SaveTemplateChoice(nullptr, "大字", nullptr);
    EXPECT_EQ(data.LoadTemplateChoice(colour, font, keys), 1);
    EXPECT_STREQ(font, "大字");

    // The names: every section but the style section, in file order, read once.
    WriteTextFile(path_, "[页面风格]\na=1\n[Dark]\n风格ID=1\n[Light]\n风格ID=2\n");
    CStringArray* names = GetPageStyleNames();
    ASSERT_EQ(names->GetSize(), 2);
    EXPECT_STREQ((*names)[0], "Dark");
    EXPECT_STREQ((*names)[1], "Light");
    WriteTextFile(path_, "[页面风格]\n[Other]\n");
    EXPECT_EQ(GetPageStyleNames()->GetSize(), 2);
    // The list is reread only once it is empty, so a rewritten file stays unseen until RemoveAll.
    names->RemoveAll();
    EXPECT_EQ(GetPageStyleNames()->GetSize(), 1);
    WriteTextFile(path_, "[页面风格]\n");
    names->RemoveAll();
    EXPECT_EQ(GetPageStyleNames()->GetSize(), 0);
}

}  // namespace
