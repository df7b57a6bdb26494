// The line answers of the publishing window: key-value lines, action lists, department and
// column lists, as tables; random lines never read past their strings.
#include <gtest/gtest.h>
#include <windows.h>
#include <climits>
#include <random>
#include "tickdesk/infoservice/KeyValueAnswers.h"

namespace {

TEST(KeyValueAnswers, KeyValueLinesMatchWithoutCase)
{
    std::vector<char> buffer;
    const struct {
        TextLines lines;
        const char* key;
        long value;
    } cases[] = {
        {{"Action=x", "errorno=3=text"}, "errorno", 3},
        {{"ERRORNO=3"}, "errorno", 3},
        {{"errornox=4", "errorno=5", "errorno=6"}, "errorno", 5},
        {{"noequal", "a=1"}, "errorno", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindKeyValueInt(c.key, buffer, c.lines), c.value) << c.lines.back().GetString();
    ASSERT_EQ(FindKeyValue("errorno", buffer, {"errorno=3=text"}), 1);
    EXPECT_STREQ(buffer.data(), "3=text");
    EXPECT_EQ(FindKeyValue("none", buffer, {"a=b"}), 0);
}

TEST(KeyValueAnswers, ActionListsSplitTheirItems)
{
    CString action;
    TextLines keys, values;
    ASSERT_EQ(ParseActionList("getdepartment=12|营业一部\x02", action, keys, values), 1);
    EXPECT_STREQ(action, "Action=getdepartment\r\n");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_STREQ(keys[0], "12");
    EXPECT_STREQ(values[0], "营业一部");

    ASSERT_EQ(ParseActionList("getservicedetail=1|a|2|x\x02nobar\x02" "3|", action, keys, values), 1);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_STREQ(values[0], "a|2|x");
    EXPECT_STREQ(keys[1], "nobar");
    EXPECT_STREQ(values[1], "");
    EXPECT_STREQ(values[2], "");

    keys = {"kept"};
    EXPECT_EQ(ParseActionList("getrankinfo", action, keys, values), 0);
    EXPECT_STREQ(action, "Action=getrankinfo\r\n") << "the action is set without a list";
    EXPECT_EQ(keys.size(), 1u) << "the outputs stay without a list";
    EXPECT_EQ(ParseActionList("", action, keys, values), 0);
}

TEST(KeyValueAnswers, UnsignedListsAndDepartments)
{
    std::vector<uint32_t> numbers;
    ASSERT_EQ(ParseUnsignedList({"12", "x"}, numbers), 1);
    EXPECT_EQ(numbers, (std::vector<uint32_t>{12u, 4294967295u}));
    EXPECT_EQ(ParseUnsignedList({}, numbers), 0);

    HWND combo = ::CreateWindowA("COMBOBOX", "", CBS_DROPDOWNLIST | WS_POPUP, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
    ASSERT_NE(combo, nullptr);
    GradeEntryMap map;
    ASSERT_EQ(FillDepartments(map, {"12", "7"}, {"营业一部|x", "营业二部"}, combo, false), 1);
    GradeEntry entry;
    ASSERT_TRUE(map.Lookup(7, entry));
    EXPECT_EQ(entry.position, 1);
    EXPECT_STREQ(entry.name, "营业二部");
    ASSERT_TRUE(map.Lookup(12, entry));
    EXPECT_STREQ(entry.name, "营业一部") << "the name before the first bar";
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "no selection";
    DWORD_PTR data = 0;
    ASSERT_EQ(GetComboItemData(combo, data, 1), 1);
    EXPECT_EQ(data, 7u);

    EXPECT_EQ(FillDepartments(map, {"a"}, {"x"}, combo, false), 0);
    EXPECT_EQ(map.GetCount(), 0) << "cleared before the keys failed";
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(FillDepartments(map, {"1", "2"}, {"x"}, combo, false), 0);
    ::DestroyWindow(combo);
}

TEST(KeyValueAnswers, ServiceDetailKeepsTheFirstAndSkipsHiddenLabels)
{
    std::map<int32_t, int32_t> groups;
    GradeEntryMap services, groupMap;
    GradeEntry held;
    held.name = "旧组";
    groupMap.SetAt(9, held);
    const TextLines keys = {"1", "1", "2", "2", "2", "3"};
    const TextLines values = {"研究|10|研究|", "研究|11|隐藏,1|", "快讯|12|快讯,0|http://l", "快讯|10|重复|",
                              "快讯|13||", "短|14|短"};
    ASSERT_EQ(ParseServiceDetail(groups, services, groupMap, keys, values), 1);
    EXPECT_EQ(services.GetCount(), 2);
    GradeEntry entry;
    ASSERT_TRUE(services.Lookup(10, entry));
    EXPECT_STREQ(entry.name, "研究") << "the first item of a service number stays";
    EXPECT_EQ(entry.value, 0);
    ASSERT_TRUE(services.Lookup(12, entry));
    EXPECT_EQ(entry.position, 1);
    EXPECT_STREQ(entry.name, "快讯");
    EXPECT_EQ(entry.value, 1);
    EXPECT_STREQ(entry.text, "http://l");
    EXPECT_FALSE(services.Lookup(11, entry)) << "a second label part of 1 hides the column";
    EXPECT_FALSE(services.Lookup(13, entry)) << "an empty label";
    EXPECT_FALSE(services.Lookup(14, entry)) << "fewer than four fields";
    EXPECT_EQ(groups[12], 2);
    EXPECT_EQ(groupMap.GetCount(), 3) << "groups are added to";
    ASSERT_TRUE(groupMap.Lookup(9, entry));
    ASSERT_TRUE(groupMap.Lookup(2, entry));
    EXPECT_EQ(entry.position, 2);
    EXPECT_EQ(ParseServiceDetail(groups, services, groupMap, {"1"}, {}), 0);
    EXPECT_EQ(services.GetCount(), 2) << "untouched when it cannot start";
}

TEST(KeyValueAnswers, TrimmedTexts)
{
    HWND edit = ::CreateWindowA("EDIT", "  标题 ", WS_POPUP, 0, 0, 100, 20, NULL, NULL, NULL, NULL);
    CString out;
    EXPECT_EQ(GetWindowTextTrimmed(edit, out), 1);
    EXPECT_STREQ(out, "标题");
    ::SetWindowTextA(edit, "   ");
    EXPECT_EQ(GetWindowTextTrimmed(edit, out), 0);
    EXPECT_EQ(GetWindowTextTrimmed(NULL, out), 0);
    ::DestroyWindow(edit);
}

TEST(KeyValueAnswers, RandomLinesStayInsideTheirStrings)
{
    std::mt19937 rng(199);
    const char alphabet[] = "=|,\x02" "ab12\r\n";
    for (int round = 0; round < 3000; ++round) {
        CString line;
        const int length = static_cast<int>(rng() % 40);
        for (int i = 0; i < length; ++i)
            line += alphabet[rng() % (sizeof alphabet - 1)];
        CString action;
        TextLines keys, values;
        const int read = ParseActionList(line, action, keys, values);
        ASSERT_EQ(keys.size(), values.size());
        ASSERT_EQ(read == 1, !values.empty() && read == 1);
        std::map<int32_t, int32_t> groups;
        GradeEntryMap services, groupMap;
        ParseServiceDetail(groups, services, groupMap, keys, values);
        ASSERT_LE(services.GetCount(), static_cast<INT_PTR>(values.size()));
        std::vector<char> buffer;
        FindKeyValueInt("a", buffer, {line});
    }
}

}  // namespace
