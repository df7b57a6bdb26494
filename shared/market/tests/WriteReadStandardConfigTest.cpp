#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "MarketTempFolder.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
std::string Joined(const CStringArray& list)
{
    std::string text;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        text += std::string(i ? "|" : "") + list.GetAt(i).GetString();
    return text;
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string longValue(300, 'v');
        MarketTempFolder::WriteBytes(file, "[first]\r\nname=value\r\nempty=\r\nnumber=42\r\nnegative=-7\r\n"
                                           "smallest=-2147483648\r\nspaced =  padded  \r\nlong=" +
                                               longValue + "\r\n[second]\r\nb=2\r\na=1\r\n");
    }
    MarketTempFolder temp;
    const std::string file = temp.File("test.ini");
    const std::string missing = temp.File("missing.ini");
};

TEST_F(IniFileTest, StringReaders)
{
    struct Case {
        const char* key;
        const char* file;
        int result;
        const char* out;   // what the output holds afterwards ("untouched" keeps the marker)
        const char* orDefault;
    } cases[] = {
        {"name", file.c_str(), 1, "value", "value"},
        {"empty", file.c_str(), 0, "", "dflt"},
        {"absent", file.c_str(), 0, "", "dflt"},
        {"spaced", file.c_str(), 1, "padded", "padded"},
        {"name", missing.c_str(), 0, "untouched", "dflt"},
        {"name", nullptr, 0, "untouched", "dflt"},
    };
    for (const Case& c : cases) {
        CString out = "untouched";
        EXPECT_EQ(c.result, ReadProfileString("first", c.key, out, c.file)) << c.key;
        EXPECT_STREQ(c.out, out) << c.key;
        EXPECT_STREQ(c.orDefault, ReadProfileStringOr("first", c.key, "dflt", c.file)) << c.key;
    }
    EXPECT_STREQ(std::string(300, 'v').c_str(), ReadProfileValue("first", "long", "", file.c_str()));
    EXPECT_STREQ("dflt", ReadProfileValue("first", "absent", "dflt", file.c_str()));
}

TEST_F(IniFileTest, IntegerReaders)
{
    struct Case {
        const char* key;
        const char* file;
        int intResult;    // ReadProfileInt with default 99
        int valueResult;  // ReadProfileIntValue
        int valueOut;     // its output (-5 when untouched)
    } cases[] = {
        {"number", file.c_str(), 42, 1, 42},
        {"negative", file.c_str(), -7, 1, -7},
        {"empty", file.c_str(), 0, 1, 0},           // an empty value gives 0
        {"absent", file.c_str(), 99, 0, 0},         // a missing key gives the default
        {"smallest", file.c_str(), 99, 0, 0},       // the sentinel itself reads as missing
        {"name", file.c_str(), 0, 1, 0},            // text that is no number
        {"number", missing.c_str(), 99, 0, -5},
        {"number", nullptr, 99, 0, -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.intResult, ReadProfileInt("first", c.key, 99, c.file)) << c.key;
        int out = -5;
        EXPECT_EQ(c.valueResult, ReadProfileIntValue("first", c.key, out, c.file)) << c.key;
        EXPECT_EQ(c.valueOut, out) << c.key;
    }
}

TEST_F(IniFileTest, KeyAndSectionLists)
{
    CStringArray list;
    list.Add("stale");
    EXPECT_EQ(1, ReadProfileKeys(nullptr, list, file.c_str()));
    EXPECT_EQ("first|second", Joined(list));
    EXPECT_EQ(1, ReadProfileKeys("second", list, file.c_str()));
    EXPECT_EQ("b|a", Joined(list));
    EXPECT_EQ(1, ReadProfileSection("second", list, file.c_str()));
    EXPECT_EQ("2|1", Joined(list));
    EXPECT_EQ(1, ReadProfileKeys("nothing", list, file.c_str()));
    EXPECT_EQ(0, list.GetSize());

    const std::string empty = temp.File("empty.ini");
    MarketTempFolder::WriteBytes(empty, "");
    list.Add("stale");
    EXPECT_EQ(0, ReadProfileKeys(nullptr, list, empty.c_str()));
    EXPECT_EQ(0, list.GetSize());
    EXPECT_EQ(0, ReadProfileSection("first", list, missing.c_str()));
    EXPECT_EQ(0, ReadProfileKeys("first", list, nullptr));
}

TEST_F(IniFileTest, WritersCreateAndDelete)
{
    const std::string fresh = temp.File("fresh.ini");
    EXPECT_EQ(1, WriteProfileInt("s", "n", -12, fresh.c_str()));
    EXPECT_EQ(1, WriteProfileString("s", "t", "text", fresh.c_str()));
    EXPECT_EQ(-12, ReadProfileInt("s", "n", 0, fresh.c_str()));
    CString out;
    EXPECT_EQ(1, ReadProfileString("s", "t", out, fresh.c_str()));
    EXPECT_EQ(1, WriteProfileString("s", "t", nullptr, fresh.c_str()));
    EXPECT_EQ(0, ReadProfileString("s", "t", out, fresh.c_str()));
    EXPECT_EQ(0, WriteProfileString("s", "t", "x", nullptr));
    EXPECT_EQ(0, WriteProfileInt("s", "t", 1, nullptr));
    // An empty file name would write into win.ini: nothing is written.
    EXPECT_EQ(0, WriteProfileInt("ZqEmptyFileName", "t", 1, ""));
    EXPECT_EQ(-7, static_cast<int>(GetProfileIntA("ZqEmptyFileName", "t", -7)));
}

struct TextCase {
    const char* name;
    const char* text;
    int length;  // -1: the text's length plus its terminating zero
    const char* section;
    const char* key;
    bool withList;
    int result;
    const char* out;
    const char* list;
};

TEST(ReadProfileFromText, Rules)
{
    const char* ini = "; comment\n[main]\n,x=1\n#y=2\n$z=3\n  a = 1 \r\nb=\nnoequals\n[other]\nc=3\n[main]\nd=4\n";
    const TextCase cases[] = {
        {"value", ini, -1, "main", "a", false, 1, "1", ""},
        {"keys of the section", ini, -1, "main", nullptr, true, 1, "", "a|b"},
        {"comment lines skipped", ini, -1, "main", "x", false, 0, "", ""},
        {"empty value", ini, -1, "main", "b", false, 0, "", ""},
        {"a later section ends the walk", ini, -1, "main", "d", false, 0, "", ""},
        {"section names", ini, -1, nullptr, nullptr, true, 1, "", "main|other|main"},
        {"other section", ini, -1, "other", "c", true, 1, "3", "c"},
        {"missing section", ini, -1, "none", "a", true, 0, "", ""},
        {"section without bracket", "[open\nk=v", -1, "open", "k", false, 1, "v", ""},
        {"carriage returns only", "[s]\rk=v\r", -1, "s", "k", false, 1, "v", ""},
        {"length without the zero keeps the last line", "[s]\nk=value", 11, "s", "k", false, 1, "value", ""},
        {"length bounds the text", "[s]\nk=value", 8, "s", "k", false, 1, "va", ""},
        {"names compared exactly", "[S]\nK=v", -1, "s", "k", false, 0, "", ""},
        {"empty text", "", 1, "s", "k", true, 0, "", ""},
        {"zero length", "[s]\nk=v", 0, "s", "k", true, 0, "", ""},
    };
    for (const TextCase& c : cases) {
        CString out = "stale";
        CStringArray list;
        list.Add("stale");
        const int length = c.length < 0 ? static_cast<int>(std::strlen(c.text)) + 1 : c.length;
        const int result = ReadProfileFromText(c.section, c.key, &out, c.withList ? &list : nullptr, c.text, length);
        EXPECT_EQ(c.result, result) << c.name;
        if (c.length != 0) {
            EXPECT_STREQ(c.out, out) << c.name;
        }
        if (c.withList && c.length != 0) {
            EXPECT_EQ(c.list, Joined(list)) << c.name;
        }
    }
    EXPECT_EQ(0, ReadProfileFromText("s", "k", nullptr, nullptr, nullptr, 10));
}

TEST(IsCodeInHexList, ReadsHexTextsByTheirLow16Bits)
{
    CStringArray list;
    EXPECT_EQ(0, IsCodeInHexList(list, 0x1101));
    list.Add("1200");
    list.Add("0x1101");
    list.Add("21101");
    EXPECT_EQ(1, IsCodeInHexList(list, 0x1101));
    EXPECT_EQ(1, IsCodeInHexList(list, 0x1200));
    EXPECT_EQ(0, IsCodeInHexList(list, 0x4100));
}

TEST(LoadContextHelpText, FindsTheEntryAndAppendsAMissingKeyOnce)
{
    MarketTempFolder temp;
    const std::string file = temp.File("HelpID.cfg");
    MarketTempFolder::WriteBytes(file, "[dlg-1]\r\nFirst help\r\n[dlg-2]\r\n\r\nSecond\r\n");
    EXPECT_STREQ("First help\r\n", LoadContextHelpText(file.c_str(), "[dlg-1]"));
    EXPECT_STREQ("Second\r\n", LoadContextHelpText(file.c_str(), "[dlg-2]"));
    EXPECT_STREQ("这是什么?", LoadContextHelpText(file.c_str(), "[new]"));
    const std::string appended = MarketTempFolder::ReadBytes(file);
    EXPECT_EQ("[dlg-1]\r\nFirst help\r\n[dlg-2]\r\n\r\nSecond\r\n\r\n[new]\r\n", appended);
    EXPECT_STREQ("这是什么?", LoadContextHelpText(file.c_str(), "[new]"));
    EXPECT_EQ(appended, MarketTempFolder::ReadBytes(file));
    EXPECT_STREQ("这是什么?", LoadContextHelpText(temp.File("none.cfg").c_str(), "[k]"));
    EXPECT_FALSE(MarketTempFolder::Exists(temp.File("none.cfg")));
    EXPECT_STREQ("这是什么?", LoadContextHelpText(file.c_str(), ""));
}
}  // namespace
