// A unit in the page file: its record byte by byte, a unit with two tabbed contents saved and
// read back, page files naming classes that are no page views, and mutated records.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <vector>
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pageviews/PageFile.h"
#include "UnitTestSupport.h"

namespace {

class UnitPageFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildInsertContentMenus();
        for (int id : {40533, 40584})
            SetInsertContentClass(id, RUNTIME_CLASS(CStandInPage));
        m_savedVersion = PageFileVersion;
        PageFileVersion = kPageFileVersion;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "page file owner", WS_POPUP, 0, 0, 420, 320, NULL, NULL));
    }
    void TearDown() override
    {
        Ctrl(false);
        PageFileVersion = m_savedVersion;
        owner.DestroyWindow();
    }
    static void Ctrl(bool down)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    CZqSplitViewBase* Unit() { return MakeView<CZqSplitViewBase>(&owner); }
    // A unit with 走势图 and 成交明细表 as tabs (the second current), number 5, locked.
    CZqSplitViewBase* TwoContentUnit()
    {
        CZqSplitViewBase* unit = Unit();
        unit->OnUnitCommand(40533, 0, nullptr);
        Ctrl(true);
        unit->OnUnitCommand(40584, 0, nullptr);
        Ctrl(false);
        unit->OnUnitCommand(40510, 0, nullptr);
        unit->SetUnitNumber(5);
        return unit;
    }
    CWnd owner;
    WORD m_savedVersion = 0;
};

void Append(std::vector<BYTE>& bytes, std::initializer_list<int> values)
{
    for (int v : values)
        bytes.push_back(static_cast<BYTE>(v));
}

void AppendString(std::vector<BYTE>& bytes, const char* text)
{
    bytes.push_back(static_cast<BYTE>(std::strlen(text)));
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

TEST_F(UnitPageFileTest, AUnitRecordIsItsSixFieldsInOrder)
{
    CZqSplitViewBase* unit = Unit();
    unit->OnUnitCommand(40533, 0, nullptr);
    unit->SetUnitNumber(9);
    std::vector<BYTE> expected;
    Append(expected, {0, 0});                           // 1: the base view's (empty) and a leaf's split mode
    AppendString(expected, "CStandInPage");             // 2: the content's class
    Append(expected, {0});                              // 3: no second content record
    Append(expected, {0x55, 0x9E, 0, 0, 0});            // 5.1: the content: insert command 40533, no table
    Append(expected, {0xFF, 0xFF, 0xFF, 0xFF, 0});      // 5.2: the unit's own page record
    Append(expected, {0x20, 0, 0, 0});                  // 5.3: the flag word
    Append(expected, {1, 0});                           // 5.4, 5.5: a strip, one tab (none stored)
    Append(expected, {9, 0});                           // 6: the unit number
    EXPECT_EQ(StoreRecord(unit), expected);
}

TEST_F(UnitPageFileTest, TwoTabbedContentsComeBackWithTheirTextsAndSelection)
{
    CZqSplitViewBase* saved = TwoContentUnit();
    const std::vector<BYTE> bytes = StoreRecord(saved);
    CZqSplitViewBase* read = Unit();
    ASSERT_NE(read->GetUnitNumber(), 5);
    ASSERT_TRUE(LoadRecord(read, bytes));
    EXPECT_EQ(read->GetUnitNumber(), 5);
    EXPECT_NE(read->TestFlag(kUnitLocked), 0u);
    EXPECT_NE(read->TestFlag(kUnitCaptionAtTop), 0u);
    ASSERT_EQ(read->GetTabCount(), 2);
    EXPECT_NE(read->TestFlag(kUnitTabShown), 0u);
    ASSERT_NE(read->GetContent(), nullptr);
    EXPECT_EQ(read->GetInsertCommand(read->GetContent()), 40584) << "the selected content is current again";
    EXPECT_STREQ(TabText(read, read->GetCoolTab()->GetCurSel()), "成交明细表");
    const int other = 1 - read->GetCoolTab()->GetCurSel();
    EXPECT_STREQ(TabText(read, other), "走势图");
    EXPECT_EQ(read->GetInsertCommand(read->GetTabView(other)), 40533);
    EXPECT_EQ(StoreRecord(read), bytes) << "what was read writes the same bytes";
}

TEST_F(UnitPageFileTest, APageNamingNoPageViewIsRefused)
{
    for (const char* name : {"CWinThread", "CNoSuchView", "CZqSplitterWnd"}) {
        std::vector<BYTE> bytes;
        Append(bytes, {0, 0});
        AppendString(bytes, name);
        Append(bytes, {0, 0x55, 0x9E, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0x20, 0, 0, 0, 1, 0, 9, 0});
        CZqSplitViewBase* unit = Unit();
        EXPECT_FALSE(LoadRecord(unit, bytes)) << name;
        EXPECT_EQ(unit->GetTabCount(), 0) << name;
    }
    // A second content record or a table record has no reader here.
    std::vector<BYTE> second;
    Append(second, {0, 0});
    AppendString(second, "CStandInPage");
    Append(second, {1});
    EXPECT_FALSE(LoadRecord(Unit(), second));
}

TEST_F(UnitPageFileTest, MutatedRecordsAreReadOrRefusedWhole)
{
    const std::vector<BYTE> good = StoreRecord(TwoContentUnit());
    std::mt19937 random(8903);
    int read = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<BYTE> bytes = good;
        switch (random() % 4) {
        case 0:
            bytes.resize(random() % bytes.size());
            break;
        case 1:
            for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
                bytes[random() % bytes.size()] = static_cast<BYTE>(random());
            break;
        case 2:
            bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()), static_cast<BYTE>(random()));
            break;
        default:
            bytes[random() % bytes.size()] ^= static_cast<BYTE>(1u << (random() % 8));
            break;
        }
        CZqSplitViewBase* unit = Unit();
        ASSERT_NE(unit, nullptr);
        if (LoadRecord(unit, bytes)) {
            ++read;
            // What was read writes bytes that read back to the same bytes.
            const std::vector<BYTE> again = StoreRecord(unit);
            CZqSplitViewBase* copy = Unit();
            ASSERT_TRUE(LoadRecord(copy, again)) << "round " << round;
            EXPECT_EQ(StoreRecord(copy), again) << "round " << round;
            copy->DestroyWindow();
        }
        unit->DestroyWindow();
    }
    EXPECT_GT(read, 0);
}

}  // namespace
