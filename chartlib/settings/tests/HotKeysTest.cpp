// Hot-key names, bindings and template files: the bytes of a written template, reading it
// back, corrupt and random templates, and a write stopped part-way.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <random>
#include <string>
#include "chartlib/settings/HotKeys.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/market/FileWriteAside.h"
#include "TestProgramFolder.h"

namespace {

// A template laid out by hand, byte by byte.
class TemplateBytes {
public:
    // The value's bytes go in exactly as they lie in memory, low byte first on Windows, so Int(2)
    // adds 02 00 00 00.
    TemplateBytes& Int(int32_t v) { return Raw(&v, 4); }
    TemplateBytes& Word(uint16_t v) { return Raw(&v, 2); }
    // The length counts bytes, not characters, so a Chinese name gives more than its number of
    // characters. An empty text is a single zero byte.
    TemplateBytes& Text(const char* text)
    {
        const size_t length = std::strlen(text);
        bytes += static_cast<char>(length);  // the one-byte length of short strings
        bytes += text;
        return *this;
    }
    // Sixteen bytes: two numbers and eight zeros. The item count therefore starts at offset 16,
    // which the random test below overwrites. Raw gets the size explicitly because a string length
    // would stop at the first zero.
    TemplateBytes& Header() { return Int(0).Int(1).Raw("\0\0\0\0\0\0\0\0", 8); }
    TemplateBytes& Raw(const void* data, size_t size)
    {
        bytes.append(static_cast<const char*>(data), size);
        return *this;
    }
    std::string bytes;
};

// Items and bindings live in process-wide tables, and the tests share one file name, so both are
// cleared before and after each test. Otherwise a count or a "no such file" check would depend on
// the test that ran before.
class HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearHotKeys();
        path = TestProgramFolder() + "hotkeys_test";
        ::DeleteFileA(path.c_str());
    }
    void TearDown() override
    {
        // The hook of the stopped-write test captures locals by reference and must not outlive the
        // test body.
        FileWriteAside::SetFailureHook(nullptr);
        ClearHotKeys();
        ::DeleteFileA(path.c_str());
    }
    // Fills the item before registering it, since registering binds the text and chord the item
    // has at that moment. An empty text and an empty chord add no binding. The item stays in the
    // global list after the return; callers don't delete it.
    static CHotKeyItem* AddItem(int32_t id, const char* name, const char* text, const char* keys)
    {
        auto* item = new CHotKeyItem;
        item->commandId = id;
        item->name = name;
        item->text = text;
        item->chord = ParseKeyText(keys);
        GetHotKeyItemList().Add(item);
        RegisterHotKeyItem(item);
        return item;
    }
    // Two items, a text binding and two chords.
    static void FillSample()
    {
        AddItem(0, "成交明细", "600000", "Ctrl+F5");
        AddItem(3, "深证领先", "", "");
        // Bound directly, without an item that carries the chord: command 3 gets a chord binding
        // while its own item keeps an empty one.
        SetChordCommand(ParseKeyText("Shift+A").Packed(), 3);
    }
    // The bytes FillSample must produce: the items (id, name, text, modifiers, key), then the text
    // bindings, then the chord bindings, each group led by its count. Ctrl+F5 appears as the two
    // words 0x08 and 0x74 in its item, but as the single number 0x00740008 in its binding. Shift+A
    // stands before it although it was bound later.
    static std::string SampleBytes()
    {
        TemplateBytes t;
        t.Header().Int(2);
        t.Int(0).Text("成交明细").Text("600000").Word(0x08).Word(0x74);
        t.Int(3).Text("深证领先").Text("").Word(0).Word(0);
        t.Int(1).Text("600000").Int(0);
        t.Int(2).Int(0x00410004).Int(3).Int(0x00740008).Int(0);
        return t.bytes;
    }
    std::string path;
};

// Each text is parsed and then shown again, and the two needn't match: modifiers come back in the
// fixed order Ctrl, Shift, Alt whatever order they were typed in. Ctrl is 0x08, Shift 0x04 and Alt
// 0x10, so all three give 0x1C.
TEST(HotKeyNames, TextsBecomeChordsAndChordsTexts)
{
    struct Case {
        const char* text;
        uint16_t modifiers;
        uint16_t key;
        const char* shown;
    };
    // F1 to F12 map to 0x70 to 0x7B, in either letter case. F0 and F13 lie outside that range and
    // end up as the plain letter F; a lone "Ctrl" gives both the modifier and the key C.
    const Case cases[] = {
        {"ctrl+alt+f12", 0x18, 0x7B, "Ctrl+Alt+F12"},
        {"Shift+a", 0x04, 0x61, "Shift+1"},  // 0x61 is the numeric-pad 1
        {"Ctrl", 0x08, 0x43, "Ctrl+C"},
        {"Alt+Shift+Ctrl+F1", 0x1C, 0x70, "Ctrl+Shift+Alt+F1"},
        {"F13", 0, 'F', "F"},
        {"F0", 0, 'F', "F"},
        {"7", 0, '7', "7"},
        {"", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HotKeyChord chord = ParseKeyText(c.text);
        EXPECT_EQ(chord.modifiers, c.modifiers);
        EXPECT_EQ(chord.key, c.key);
        CHotKeyItem item;
        item.chord = chord;
        EXPECT_EQ(std::string(item.GetKeyText()), c.shown);
    }
    // The pad digit 9 has a name, while 0x60 just below pad 1 and 0x7C just above F12 give an
    // empty text.
    EXPECT_EQ(std::string(KeyCodeName(0x69)), "9");
    EXPECT_EQ(std::string(KeyCodeName(0x6F)), "?");
    EXPECT_EQ(std::string(KeyCodeName(0x60)), "");
    EXPECT_EQ(std::string(KeyCodeName(0x7C)), "");
    EXPECT_EQ(std::string(KeyCodeName(0x0D)), "");
    // The key fills the high word and the modifiers the low one: 0x74 and 0x08 pack to 0x00740008.
    EXPECT_EQ(ParseKeyText("Ctrl+F5").Packed(), 0x00740008u);
}

TEST_F(HotKeysTest, BindingsReplaceAndRefuseIdsOutsideTheCommands)
{
    EXPECT_TRUE(SetChordCommand(0x00740008, 2));
    // Setting a bound chord again overwrites its command; reading a template treats a repeated
    // chord the other way round.
    EXPECT_TRUE(SetChordCommand(0x00740008, 5));
    int32_t id = -1;
    ASSERT_TRUE(FindChordCommand(0x00740008, &id));
    EXPECT_EQ(id, 5);
    EXPECT_FALSE(SetChordCommand(0x00750008, 16));
    EXPECT_FALSE(SetChordCommand(0x00750008, -1));
    // A refused id must leave no trace, so the chord is still unbound after both attempts.
    EXPECT_FALSE(FindChordCommand(0x00750008, &id));
    EXPECT_TRUE(SetTextCommand("600000", 1));
    EXPECT_FALSE(SetTextCommand("000001", 99));
    EXPECT_EQ(GetTextBindingCount(), 1);
    ClearHotKeys();
    EXPECT_EQ(GetChordBindingCount(), 0);
    EXPECT_EQ(GetTextBindingCount(), 0);
}

// Compares the file with hand-laid bytes first, because a write and a read that shared the same
// mistake would still agree with each other.
TEST_F(HotKeysTest, AWrittenTemplateHasTheArchiveLayoutAndReadsBackWhole)
{
    FillSample();
    ASSERT_TRUE(LoadHotKeyTemplate(path.c_str(), kHotKeyWrite));
    EXPECT_EQ(ReadFileBytes(path), SampleBytes());

    // Replace mode drops the items already in memory, so the list holds two afterwards and not
    // four.
    ASSERT_TRUE(LoadHotKeyTemplate(path.c_str(), kHotKeyReplace));
    ASSERT_EQ(GetHotKeyItemList().GetSize(), 2);
    const CHotKeyItem* first = GetHotKeyItemList()[0];
    EXPECT_EQ(first->commandId, 0);
    EXPECT_EQ(std::string(first->name), "成交明细");
    EXPECT_EQ(std::string(first->text), "600000");
    EXPECT_EQ(std::string(first->GetKeyText()), "Ctrl+F5");
    EXPECT_EQ(GetChordBindingCount(), 2);
    int32_t id = -1;
    EXPECT_TRUE(FindChordCommand(0x00410004, &id));
    EXPECT_EQ(id, 3);
    EXPECT_TRUE(FindTextCommand("600000", &id));
    EXPECT_EQ(id, 0);
    // Written again, the same bytes.
    const std::string again = TestProgramFolder() + "hotkeys_again";
    // This write starts from what was loaded, so a field lost in reading would show up as a
    // difference in the bytes.
    ASSERT_TRUE(LoadHotKeyTemplate(again.c_str(), kHotKeyWrite));
    EXPECT_EQ(ReadFileBytes(again), SampleBytes());
    ::DeleteFileA(again.c_str());
}

TEST_F(HotKeysTest, ReadingKeepsTheFirstOfTwoBindingsOfAChordAndDropsBadIds)
{
    TemplateBytes t;
    // No items, and one text binding whose command 40 is out of range.
    t.Header().Int(0).Int(1).Text("x").Int(40);
    // Three chords: Ctrl+F5 to 4, Ctrl+F5 again to 7, and Ctrl+F6 to -3. The first keeps its 4,
    // the second is ignored and the third is dropped.
    t.Int(3).Int(0x00740008).Int(4).Int(0x00740008).Int(7).Int(0x00750008).Int(-3);
    WriteTextFile(path, t.bytes);
    SetChordCommand(0x00410004, 1);
    // Out-of-range ids are skipped one by one; they don't make the load fail.
    ASSERT_TRUE(LoadHotKeyTemplate(path.c_str(), kHotKeyAdd));
    int32_t id = -1;
    ASSERT_TRUE(FindChordCommand(0x00740008, &id));
    EXPECT_EQ(id, 4);
    EXPECT_TRUE(FindChordCommand(0x00410004, &id));  // added to, not replaced
    EXPECT_FALSE(FindChordCommand(0x00750008, &id));
    EXPECT_FALSE(FindTextCommand("x", &id));
}

TEST_F(HotKeysTest, UnreadableAndCorruptTemplatesLeaveNothing)
{
    FillSample();
    // Replace mode empties the tables even when the load then fails, so the sample filled above is
    // gone.
    EXPECT_FALSE(LoadHotKeyTemplate(path.c_str(), kHotKeyReplace));  // no such file
    EXPECT_EQ(GetHotKeyItemList().GetSize(), 0);
    EXPECT_EQ(GetChordBindingCount(), 0);

    // Cut short: removed, and the additive load changes nothing.
    FillSample();
    const std::string whole = SampleBytes();
    // Only one byte of the last command id remains. Everything before it reads well, which shows
    // that entries already read are not kept when a later one fails.
    WriteTextFile(path, whole.substr(0, whole.size() - 3));
    EXPECT_FALSE(LoadHotKeyTemplate(path.c_str(), kHotKeyAdd));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(GetHotKeyItemList().GetSize(), 2);
    EXPECT_EQ(GetChordBindingCount(), 2);

    // A count far past the file refuses before anything is made.
    TemplateBytes huge;
    // A 20-byte file that claims over two thousand million items.
    huge.Header().Int(0x7FFFFFFF);
    WriteTextFile(path, huge.bytes);
    EXPECT_FALSE(LoadHotKeyTemplate(path.c_str(), kHotKeyReplace));
    EXPECT_EQ(GetHotKeyItemList().GetSize(), 0);
}

// Lets the write fail at step 0, then at step 1 and so on, until a run gets through without
// reaching the failing step. With three steps, runs 0 to 2 fail and run 3 succeeds. The loop's
// limit must stay above the number of steps, or the successful run is never tried.
TEST_F(HotKeysTest, AStoppedWriteLeavesTheOldTemplateByteForByte)
{
    FillSample();
    ASSERT_TRUE(LoadHotKeyTemplate(path.c_str(), kHotKeyWrite));
    const std::string old = ReadFileBytes(path);
    // Makes the new content differ from the old file, so an untouched file can be told from a
    // rewritten one.
    AddItem(5, "自选板块", "", "Alt+F9");
    for (int failAt = 0; failAt < 6; ++failAt) {
        SCOPED_TRACE(failAt);
        int steps = 0;
        FileWriteAside::SetFailureHook([&](int step) {
            ++steps;
            return step == failAt;
        });
        const bool written = LoadHotKeyTemplate(path.c_str(), kHotKeyWrite);
        FileWriteAside::SetFailureHook(nullptr);
        // The hook counts its calls, so a count above failAt means the failing step was reached.
        if (failAt < steps) {
            EXPECT_FALSE(written);
            EXPECT_EQ(ReadFileBytes(path), old);
        } else {
            EXPECT_TRUE(written);
            EXPECT_NE(ReadFileBytes(path), old);
            break;
        }
    }
}

TEST_F(HotKeysTest, RandomAndMutatedTemplatesNeverCrashOrAllocatePastTheFile)
{
    FillSample();
    AddItem(8, "个股资料", "000001", "Ctrl+Shift+F10");
    ASSERT_TRUE(LoadHotKeyTemplate(path.c_str(), kHotKeyWrite));
    const std::string good = ReadFileBytes(path);
    // A fixed seed repeats the same files on every run, so a failing round can be replayed.
    std::mt19937 random(20261218);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = good;
        const int kind = round % 4;
        if (kind == 0) {
            // The extra one allows every length from an empty file to the whole template.
            bytes.resize(random() % (good.size() + 1));
        } else if (kind == 1) {
            for (int n = 1 + random() % 4; n > 0; --n)
                bytes[random() % bytes.size()] = static_cast<char>(random());
        } else if (kind == 2) {
            const int32_t count = static_cast<int32_t>(random());
            // Offset 16 is the item count, right after the header.
            std::memcpy(&bytes[16], &count, 4);
        } else {
            bytes.resize(random() % 200);
            for (char& c : bytes)
                c = static_cast<char>(random());
        }
        WriteTextFile(path, bytes);
        // Parity ties the mode to the kind: cut files and changed counts are added, altered bytes
        // and pure noise replace.
        const int mode = round % 2 ? kHotKeyReplace : kHotKeyAdd;
        // Replace mode starts from an empty list, so nothing is subtracted; add mode must leave
        // out the items of earlier rounds.
        const INT_PTR before = mode == kHotKeyReplace ? 0 : GetHotKeyItemList().GetSize();
        LoadHotKeyTemplate(path.c_str(), mode);
        // Every item takes at least ten bytes of the file.
        ASSERT_LE(GetHotKeyItemList().GetSize() - before, static_cast<INT_PTR>(bytes.size() / 10));
        // Added items pile up over the rounds; clearing them now and then keeps the list short.
        if (GetHotKeyItemList().GetSize() > 64)
            ClearHotKeys();
    }
}

TEST_F(HotKeysTest, TheListShowsTheNineDefaultCommandsAndRegistersItsRows)
{
    // The list-view window class must be registered before Create can use it.
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_POPUP | LVS_REPORT, RECT{0, 0, 300, 200}, nullptr, 0));
    // Name, text and key each need a column, or the cells read below would not exist.
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNA info = {LVCF_WIDTH, 0, 80};
        ListView_InsertColumn(list.GetSafeHwnd(), column, &info);
    }
    FillHotKeyList(&list);
    const char* names[] = {"成交明细", "分价表", "上证领先", "深证领先", "日线/分时走势切换",
                           "自选板块", "日线周期-操作", "日线周期+操作", "个股资料"};
    ASSERT_EQ(list.GetItemCount(), 9);
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(std::string(list.GetItemText(row, 0)), names[row]);
        EXPECT_EQ(std::string(list.GetItemText(row, 1)), "");
        EXPECT_EQ(std::string(list.GetItemText(row, 2)), "");
        // The row's item data is a pointer to its item, and the command id equals the row number.
        const auto* item = reinterpret_cast<const CHotKeyItem*>(list.GetItemData(row));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->commandId, row);
    }
    // Chords set on the rows' items are bound by registering the list.
    GetHotKeyItemList()[4]->chord = ParseKeyText("Ctrl+F6");
    // The item changes after the list was filled, so the bindings found below can only come from
    // RegisterHotKeyList reading the items again.
    GetHotKeyItemList()[4]->text = "399001";
    RegisterHotKeyList(&list);
    int32_t id = -1;
    EXPECT_TRUE(FindChordCommand(0x00750008, &id));
    EXPECT_EQ(id, 4);
    EXPECT_TRUE(FindTextCommand("399001", &id));
    EXPECT_EQ(id, 4);
    // The window goes before TearDown clears the items its rows point to.
    list.DestroyWindow();
}

TEST_F(HotKeysTest, TemplateNamesMustBePlainFileNames)
{
    EXPECT_FALSE(std::string(HotKeyTemplatePath("mine")).empty());
    EXPECT_NE(std::string(HotKeyTemplatePath("mine")).find("Keyboard\\mine"), std::string::npos);
    // Path separators, a drive colon, parent folders, a Windows device name and an empty name each
    // give an empty path, so a template name can't lead outside the Keyboard folder.
    for (const char* bad : {"..\\evil", "a/b", "C:x", "", "NUL", ".."})
        EXPECT_TRUE(std::string(HotKeyTemplatePath(bad)).empty()) << bad;
}

}  // namespace
