/*
 * Checks the block files, definition files and block listings of CPublicData against real files in
 * the test block folder. Small helpers build headers and members as raw bytes, so whole files are
 * compared as strings. The fixture empties the folder and registers the fixture markets before
 * each test, and keeps three stock entries that the tests offer as members. Later tests add a
 * window that records notices of changes, and two with fixed seeds feed random bytes, names and
 * definitions.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/BlockDefinitions.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/BlockMarket.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "TestProgramFolder.h"

namespace {

// The bytes of a member as a block file holds them. The key starts zeroed, so unused code bytes
// are 0 and the comparisons are exact.
std::string KeyBytes(MarketType type, const char* code)
{
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return std::string(reinterpret_cast<const char*>(&key), sizeof key);
}

// The four header bytes in memory order: 888 is 0x378, so the file starts with 78 03 00 00. The
// case with a cut header uses the first two of these.
std::string Word(int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A 12-byte member of the old layout, with the code at bytes 2 to 7. The letters at 0 and 8 are
// filler that must not turn up in a converted file. The code needs at least six characters,
// because six are copied.
std::string OldMember(const char* code)
{
    std::string member(12, '\0');
    member[0] = 'x';
    std::memcpy(&member[2], code, 6);
    member[8] = 'y';
    return member;
}

// A missing file gives a text of its own, so it cannot be mistaken for an empty one.
std::string ReadBytes(const std::string& path)
{
    return ReadFileBytes(path, "(missing)");
}


// Every name of a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    HANDLE search = ::FindFirstFileA((folder + "*").c_str(), &data);
    // A folder that cannot be searched gives no names at all, whereas an empty one still gives "."
    // and "..".
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // The first name comes with opening the search, so it is stored before the next is asked for.
    do
        names.push_back(data.cFileName);
    while (::FindNextFileA(search, &data));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

class BlockFilesTest : public ::testing::Test {
protected:
    // Cleans up first as well, so files left by an aborted run cannot disturb a test. The entries
    // are looked up anew each time, because TearDown frees the markets.
    void SetUp() override
    {
        TestProgramFolder();
        folder_ = std::string(GetBlockFolder());
        Clean();
        FreeAllMarkets();
        RegisterFixtureMarkets();
        pufa_ = FindStockByCode("600000", 0x1100, kSearchCode | kSearchNoFallback, false);
        handan_ = FindStockByCode("600001", 0x1100, kSearchCode | kSearchNoFallback, false);
        shenfa_ = FindStockByCode("000001", 0x1200, kSearchCode | kSearchNoFallback, false);
        // The tests use the three entries without further checks, so a failed lookup has to stop
        // here.
        ASSERT_TRUE(pufa_ && handan_ && shenfa_);
    }
    void TearDown() override
    {
        Clean();
        FreeAllMarkets();
    }
    void Clean()
    {
        // The names are all collected before the first delete, so the search is not affected by
        // it. DeleteFile fails on a directory, which RemoveDirectory then takes if it is empty.
        for (const std::string& name : FolderNames(folder_)) {
            std::string path = folder_ + name;
            if (name != "." && name != ".." && !::DeleteFileA(path.c_str()))
                ::RemoveDirectoryA(path.c_str());
        }
    }
    std::string Path(const std::string& name) const { return folder_ + name; }
    // Gives the names joined with bars and the function's own answer through count. The two are
    // kept apart because the answer may be larger than the number of names.
    std::string Names(int kind, CListCtrl* list = nullptr, int* count = nullptr)
    {
        CStringArray names;
        int result = data_.GetBlockNames(kind, &names, list, nullptr);
        if (count != nullptr)
            *count = result;
        std::string joined;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            joined += std::string(names[i]) + "|";
        return joined;
    }
    // Each read also checks that the answer equals the number of entries stored.
    int Read(const char* name, CStringArray* names = nullptr)
    {
        CPtrArray stocks;
        int count = data_.ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr, names);
        EXPECT_EQ(stocks.GetSize(), count);
        return count;
    }
    std::string folder_;
    CPublicData data_;
    StockEntry* pufa_ = nullptr;
    StockEntry* handan_ = nullptr;
    StockEntry* shenfa_ = nullptr;
};

TEST_F(BlockFilesTest, ReadingAndAppendingFiles)
{
    // The members carry the types 0x1101 and 0x1201, although SetUp looks the stocks up with
    // 0x1100 and 0x1200.
    const std::string pufa = KeyBytes(0x1101, "600000");
    const std::string handan = KeyBytes(0x1101, "600001");
    const std::string shenfa = KeyBytes(0x1201, "000001");
    struct Case {
        const char* what;
        std::string bytes;
        int count;                 // members read
        std::string afterAppend;   // the file after appending 深发展A, 浦发银行, 深发展A
    };
    // Each file is read and then offered the same three stocks. Stray bytes after the last whole
    // member disappear on appending, and a member already there is not added again. A member
    // unknown to the tables is not counted but stays in the file. A file with another header is
    // left alone. The old layout is recognised although its header 0x7700A5 has more than 0xA5 in
    // it, and becomes header 888 with 8-byte members.
    const Case cases[] = {
        {"magic only", Word(888), 0, Word(888) + shenfa + pufa},
        {"stray bytes", Word(888) + pufa + "abc", 1, Word(888) + pufa + shenfa},
        {"member unknown to the tables", Word(888) + KeyBytes(0x1101, "699999") + handan, 1,
         Word(888) + KeyBytes(0x1101, "699999") + handan + shenfa + pufa},
        {"empty", "", 0, Word(888) + shenfa + pufa},
        {"header cut short", "\x78\x03", 0, Word(888) + shenfa + pufa},
        {"another header", Word(777) + pufa, 0, Word(777) + pufa},
        {"old layout", Word(0x7700A5) + OldMember("600000") + OldMember("000001"), 2,
         Word(888) + pufa + shenfa},
        // An unknown code keeps the old file as it is (nothing appended to it), its known
        // members still read.
        {"old layout with an unknown code",
         Word(0x7700A5) + OldMember("600000") + OldMember("123456") + OldMember("000001"), 2,
         Word(0x7700A5) + OldMember("600000") + OldMember("123456") + OldMember("000001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTextFile(Path("测试.blk"), c.bytes);
        // Reading comes first, so an old file whose codes are all known is already converted when
        // the stocks are offered.
        EXPECT_EQ(Read("测试"), c.count);
        EXPECT_EQ(Read(" 测试 "), c.count);  // the name is trimmed
        CPtrArray offered;
        offered.Add(shenfa_);
        offered.Add(pufa_);
        // The first stock is offered twice: the file must gain it once, while the answer still
        // counts all three.
        offered.Add(shenfa_);
        // 0 is expected where the file must stay as it was: with the foreign header, and in the
        // case whose expected bytes equal the ones written.
        int expected = c.bytes.substr(0, 4) == Word(777) || c.afterAppend == c.bytes ? 0 : 3;
        EXPECT_EQ(data_.AddStocksToBlock("测试", kBlockAddStocks, &offered, nullptr, FALSE), expected);
        EXPECT_EQ(ReadBytes(Path("测试.blk")), c.afterAppend);
    }

    // An unknown code: read in order without it, the file untouched.
    const std::string unknown = Word(0xA5) + OldMember("000001") + OldMember("999999") + OldMember("600001");
    WriteTextFile(Path("old.blk"), unknown);
    CStringArray names;
    EXPECT_EQ(Read("old", &names), 2);
    EXPECT_EQ(ReadBytes(Path("old.blk")), unknown);
    ASSERT_EQ(names.GetSize(), 2);
    // The second name belongs to 600001, so the unknown code between the two left no gap in the
    // list.
    EXPECT_STREQ(names[1], "邯郸钢铁");
    // Every code known: converted in order; read again it is a plain file.
    WriteTextFile(Path("old.blk"), Word(0xA5) + OldMember("000001") + OldMember("600001"));
    // Cleared so that the size checked below counts this read alone.
    names.RemoveAll();
    EXPECT_EQ(Read("old", &names), 2);
    EXPECT_EQ(ReadBytes(Path("old.blk")), Word(888) + shenfa + handan);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_STREQ(names[1], "邯郸钢铁");
    EXPECT_FALSE(FileExists(Path("old.blk.tmp")));

    // Membership looks at all eight bytes.
    StockKey key = handan_->key;
    EXPECT_EQ(data_.ReadBlockFile(nullptr, "old", TRUE, &key, nullptr, nullptr), 1);
    // The code stays the same and just the type changes, which must be enough to make it a
    // different stock.
    key.type = 0x1201;
    EXPECT_EQ(data_.ReadBlockFile(nullptr, "old", TRUE, &key, nullptr, nullptr), 0);
    // Asking for membership without a key is answered like a stock that is not there.
    EXPECT_EQ(data_.ReadBlockFile(nullptr, "old", TRUE, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(data_.ReadBlockFile(nullptr, "missing", FALSE, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(data_.ReadBlockFile(nullptr, nullptr, FALSE, nullptr, nullptr, nullptr), 0);

    // One stock: appended once, the number offered answered.
    EXPECT_EQ(data_.AddStocksToBlock("one", kBlockAddStock, pufa_, nullptr, FALSE), 1);  // no file: nothing made
    EXPECT_FALSE(FileExists(Path("one.blk")));
    // An empty file is enough for appending: the header is written along with the first member.
    WriteTextFile(Path("one.blk"), "");
    EXPECT_EQ(data_.AddStocksToBlock("one", kBlockAddStock, pufa_, nullptr, FALSE), 1);
    EXPECT_EQ(data_.AddStocksToBlock("one", kBlockAddStock, pufa_, nullptr, FALSE), 1);
    EXPECT_EQ(ReadBytes(Path("one.blk")), Word(888) + pufa);
    EXPECT_EQ(data_.AddStocksToBlock("one", kBlockAddStock, nullptr, nullptr, FALSE), 0);  // no active list
}

TEST_F(BlockFilesTest, ReadRowsCarryTheEntries)
{
    // The list control is a child window, so it needs a real parent, which is destroyed at the end
    // together with it.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "blocks", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT, CRect(0, 0, 200, 150), &parent, 100));
    WriteTextFile(Path("rows.blk"), Word(888) + KeyBytes(0x1201, "000001") + KeyBytes(0x1101, "600000"));
    // No stock array is passed here: the rows alone receive the result, and the answer still
    // counts both.
    EXPECT_EQ(data_.ReadBlockFile(nullptr, "rows", FALSE, nullptr, &list, nullptr), 2);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_STREQ(list.GetItemText(0, 0), "深发展A");
    // The row's data is the pointer to the stock entry itself, in the order of the file.
    EXPECT_EQ(list.GetItemData(1), reinterpret_cast<DWORD_PTR>(pufa_));
    EXPECT_EQ(list.GetItemImage(1), 0);
    parent.DestroyWindow();
}

// Names from files, dialogs and the server never leave the block folder.
TEST_F(BlockFilesTest, RefusedNamesReadAsMissingAndMakeNothing)
{
    const std::string program = TestProgramFolder();
    // Called before the names are collected, so that anything it makes is in both lists.
    GetFolderPath(kFolderSetting);  // the run log's folder
    const std::vector<std::string> before = FolderNames(program);
    CPtrArray offered;
    offered.Add(pufa_);
    // Parent steps, both separators, a drive, a wildcard, device names in either case, a control
    // character, and names that are empty or blank once trimmed.
    for (const char* name : {"..\\x", "a\\b", "a/b", "..", "c:x", "x*", "CON", "nul", "a\tb", "", "   "}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(GetBlockFilePath(name).IsEmpty());
        EXPECT_EQ(data_.AddStocksToBlock(name, kBlockAddStocks, &offered, "组", FALSE), 0);
        EXPECT_EQ(data_.AddStocksToBlock(name, kBlockCreate, nullptr, "组", FALSE), 0);
        // Refusal is -1 here and 0 for the others, because 0 is the proper answer for a block
        // replaced by an empty list.
        EXPECT_EQ(data_.ReplaceBlockStocks(name, offered), -1);
        EXPECT_EQ(data_.ReadBlockFile(nullptr, name, FALSE, nullptr, nullptr, nullptr), 0);
    }
    EXPECT_EQ(FolderNames(program), before);
    // An empty folder still lists these two names, so nothing was made in it.
    EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{".", ".."}));
    // A GBK character whose trail byte is a backslash is one character of a plain name.
    EXPECT_EQ(data_.AddStocksToBlock("\x95\x5C", kBlockAddStocks, &offered, nullptr, FALSE), 1);
    // Adding a list of stocks makes a missing file, unlike adding a single one, which leaves
    // "one.blk" missing in the test above.
    EXPECT_TRUE(FileExists(Path("\x95\x5C.blk")));
}

TEST_F(BlockFilesTest, RewritesGoThroughATemporaryFile)
{
    const std::string old = Word(165) + OldMember("600000");
    WriteTextFile(Path("keep.blk"), old);
    ASSERT_TRUE(::CreateDirectoryA(Path("keep.blk.tmp").c_str(), nullptr));  // the temporary cannot be made
    // The stock is still read although the converted file cannot be stored, so reading does not
    // depend on being able to write.
    EXPECT_EQ(Read("keep"), 1);  // converted in memory all the same
    EXPECT_EQ(ReadBytes(Path("keep.blk")), old);
    CPtrArray stocks;
    stocks.Add(handan_);
    // Replacing and creating both fail while the temporary name is blocked, and the old bytes must
    // be intact after both.
    EXPECT_EQ(data_.ReplaceBlockStocks("keep", stocks), -1);
    EXPECT_EQ(data_.AddStocksToBlock("keep", kBlockCreate, nullptr, nullptr, FALSE), 0);
    EXPECT_EQ(ReadBytes(Path("keep.blk")), old);
    ::RemoveDirectoryA(Path("keep.blk.tmp").c_str());

    // Replacing the members: each once, in order; the old ones gone.
    stocks.Add(pufa_);
    stocks.Add(handan_);
    // The answer counts the members written, 2 of the 3 offered, where AddStocksToBlock answers
    // with the number offered.
    EXPECT_EQ(data_.ReplaceBlockStocks("keep", stocks), 2);
    EXPECT_EQ(ReadBytes(Path("keep.blk")), Word(888) + KeyBytes(0x1101, "600001") + KeyBytes(0x1101, "600000"));
    EXPECT_EQ(data_.ReplaceBlockStocks("keep", CPtrArray()), 0);
    // A block without members keeps its four header bytes.
    EXPECT_EQ(ReadBytes(Path("keep.blk")), Word(888));
    EXPECT_FALSE(FileExists(Path("keep.blk.tmp")));
}

TEST_F(BlockFilesTest, DefinitionEntriesCreateAndDelete)
{
    // The same name stands in two groups here and in block.def as well, to show how far a delete
    // reaches.
    WriteTextFile(Path("UsrDefblock.def"), "[自定义板块]\n自选板块=-\n我的=\n[其他]\n我的=\n留下=\n");
    WriteTextFile(Path("block.def"), "[行业]\n我的=\n");
    WriteTextFile(Path("我的.blk"), Word(888) + KeyBytes(0x1101, "600000"));
    // The group given is not one of the user file's groups, yet the name has to go from all of
    // that file's groups, together with the block file.
    EXPECT_EQ(data_.AddStocksToBlock("我的", kBlockDelete, nullptr, "行业", TRUE), 1);
    EXPECT_FALSE(FileExists(Path("我的.blk")));
    // The text "(none)" means the key is absent; an empty text means the key is there without a
    // value.
    EXPECT_EQ(ReadIniValue(Path("UsrDefblock.def"), "自定义板块", "我的"), "(none)");
    EXPECT_EQ(ReadIniValue(Path("UsrDefblock.def"), "其他", "我的"), "(none)");
    EXPECT_EQ(ReadIniValue(Path("UsrDefblock.def"), "其他", "留下"), "");
    EXPECT_EQ(ReadIniValue(Path("block.def"), "行业", "我的"), "");  // block.def keeps it

    // The name is trimmed for both the file and the entry, as the next two checks show.
    EXPECT_EQ(data_.AddStocksToBlock(" 新的 ", kBlockCreate, nullptr, "自定义板块", FALSE), 1);
    // A new block file has no bytes at all, not even a header; reading takes it as a block without
    // members.
    EXPECT_EQ(ReadBytes(Path("新的.blk")), "");
    EXPECT_EQ(ReadIniValue(Path("UsrDefblock.def"), "自定义板块", "新的"), "");
    // The commands that touch just an entry answer 0 even when they succeed, so the file has to be
    // looked at to see the effect.
    EXPECT_EQ(data_.AddStocksToBlock("新的", kBlockRemoveEntry, nullptr, "自定义板块", FALSE), 0);
    EXPECT_EQ(ReadIniValue(Path("UsrDefblock.def"), "自定义板块", "新的"), "(none)");
    EXPECT_EQ(data_.AddStocksToBlock("热点", kBlockAddEntry, nullptr, "概念", TRUE), 0);
    // With the last argument TRUE the entry goes into block.def, and no block file is made for it.
    EXPECT_EQ(ReadIniValue(Path("block.def"), "概念", "热点"), "");
    EXPECT_FALSE(FileExists(Path("热点.blk")));

    // A definition file that is missing is made first.
    EXPECT_EQ(data_.AddStocksToBlock("x", kBlockAddEntry, nullptr, "g", FALSE), 0);
    ::DeleteFileA(Path("UsrDefblock.def").c_str());
    EXPECT_EQ(data_.AddStocksToBlock("x", kBlockRemoveEntry, nullptr, "g", FALSE), 0);
    // Even removing an entry makes the missing definition file.
    EXPECT_TRUE(FileExists(Path("UsrDefblock.def")));
}

TEST_F(BlockFilesTest, ListingBlockNames)
{
    // Three of these are listed: 自选板块, 钢铁 and 煤炭, whose capital extension counts too. Left out are
    // 条件选股, the name with a second dot, the other extension, the file without a name and the
    // directory made next.
    for (const char* name : {"钢铁.blk", "条件选股.blk", "a.b.blk", "自选板块.blk", "煤炭.BLK", "x.txt", ".blk"})
        WriteTextFile(Path(name), Word(888));
    ::CreateDirectoryA(Path("folder.blk").c_str(), nullptr);
    int count = 0;
    std::string files = Names(kBlockKindFiles, nullptr, &count);
    EXPECT_EQ(files.substr(0, std::string("自选板块|").size()), "自选板块|");
    // Only the first place is fixed, so the other two names are checked by total length and by
    // search, not by order.
    EXPECT_EQ(files.size(), std::string("自选板块|钢铁|煤炭|").size());
    EXPECT_NE(files.find("|钢铁|"), std::string::npos);
    EXPECT_NE(files.find("|煤炭|"), std::string::npos);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(data_.GetBlockNames(kBlockKindFiles, nullptr, nullptr, nullptr), 0);
    // With a name given the answer is whether that block exists, not how many there are.
    EXPECT_EQ(data_.GetBlockNames(kBlockKindFiles, nullptr, nullptr, "钢铁"), 1);
    EXPECT_EQ(data_.GetBlockNames(kBlockKindFiles, nullptr, nullptr, "条件选股"), 1);  // the file exists
    EXPECT_EQ(data_.GetBlockNames(kBlockKindFiles, nullptr, nullptr, "a"), 0);
    EXPECT_EQ(data_.GetBlockNames(0x13, nullptr, nullptr, "钢铁"), 1);  // only the low bits count

    WriteTextFile(Path("UsrDefHot.def"), "[热门板块定义]\n热点一=\n自选板块=\n热点二=\n");
    WriteTextFile(Path("UsrDefblock.def"), "[自定义板块]\n自选板块=-\n我的=\n");
    WriteTextFile(Path("block.def"), "[行业]\n钢铁=\n银行=\n[自定义板块]\n我的=\n[地区]\n上海=\n");

    // Hot blocks: 自选板块 is a row of the list but not one of the names.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "blocks", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT, CRect(0, 0, 200, 150), &parent, 100));
    // Left in the list on purpose: if filling did not clear it, the row count below would be 4.
    list.InsertItem(0, "stale");
    EXPECT_EQ(Names(kBlockKindHot, &list, &count), "热点一|热点二|");
    EXPECT_EQ(count, 3);
    ASSERT_EQ(list.GetItemCount(), 3);
    // It stands second in the definition file but must come first in the list.
    EXPECT_STREQ(list.GetItemText(0, 0), "自选板块");
    EXPECT_STREQ(list.GetItemText(2, 0), "热点二");
    EXPECT_EQ(list.GetItemImage(0), kBlockRowImage);
    parent.DestroyWindow();

    // Here 自选板块 is among the names, so the answer and the number of names agree, unlike for the
    // hot blocks.
    EXPECT_EQ(Names(kBlockKindUser, nullptr, &count), "自选板块|我的|");
    EXPECT_EQ(count, 2);
    // The group 自定义板块 of block.def is left out, so 我的 does not appear; the other groups follow in
    // file order.
    EXPECT_EQ(Names(kBlockKindSystem, nullptr, &count), "钢铁|银行|上海|");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(data_.IsBlockName("自选板块"), 1);
    EXPECT_EQ(data_.IsBlockName("我的"), 1);
    // A system block is not accepted, although its file exists and block.def names it.
    EXPECT_EQ(data_.IsBlockName("钢铁"), 0);
    EXPECT_EQ(data_.IsBlockName(""), 0);
    EXPECT_STREQ(data_.GetSelfBlockName(), "自选板块");

    EXPECT_STREQ(data_.GetSystemBlockName(0), "");  // no cache yet
    EXPECT_EQ(data_.LoadSystemBlockNames(), 3);
    WriteTextFile(Path("block.def"), "[行业]\n钢铁=\n");
    // The file now names one block, so an answer of 3 can come only from the names loaded before.
    EXPECT_EQ(data_.LoadSystemBlockNames(), 3);  // kept while it holds names
    EXPECT_STREQ(data_.GetSystemBlockName(2), "上海");
    // An index past the end or below zero gives an empty text.
    EXPECT_STREQ(data_.GetSystemBlockName(3), "");
    EXPECT_STREQ(data_.GetSystemBlockName(-1), "");
}

TEST_F(BlockFilesTest, BlocksOfAStock)
{
    // 600001 is in all three blocks and 600000 in one, while 000001 is in none and serves for the
    // last check.
    WriteTextFile(Path("钢铁.blk"), Word(888) + KeyBytes(0x1101, "600001"));
    WriteTextFile(Path("银行.blk"), Word(888) + KeyBytes(0x1101, "600000") + KeyBytes(0x1101, "600001"));
    WriteTextFile(Path("自选板块.blk"), Word(888) + KeyBytes(0x1101, "600001"));
    WriteTextFile(Path("block.def"), "[行业]\n银行=\n");
    WriteTextFile(Path("UsrDefblock.def"), "[行业]\n钢铁=\n");
    CStringArray names;
    // An entry put in beforehand shows that the search appends and does not clear the array.
    names.Add("kept");
    EXPECT_EQ(data_.FindBlocksOfStock(handan_, names, "行业"), 3);
    // The names from block.def come before those from UsrDefblock.def for the same group.
    EXPECT_STREQ(names[1], "银行");
    EXPECT_STREQ(names[2], "钢铁");
    names.RemoveAll();
    EXPECT_EQ(data_.FindBlocksOfStock(handan_, names, nullptr), 3);
    // Without a group the user's own block comes first.
    EXPECT_STREQ(names[0], "自选板块");
    names.RemoveAll();
    EXPECT_EQ(data_.FindBlocksOfStock(shenfa_, names, nullptr), 0);
}

// The main data object's window hears of a change before the file changes.
class RecordingData : public MainDataObject {
public:
    // While an instance lives, GetMainDataObject returns it, and after its destruction null again;
    // the test checks both. The window and the list stay the caller's and must outlive it.
    RecordingData(HWND window, CPtrArray* active) : m_window(window), m_active(active) {}
    HWND GetDataWindow() const override { return m_window; }
    bool GetActiveStocks(CPtrArray& out) override
    {
        // False tells the caller that there is no active list, which differs from a list that is
        // empty.
        if (m_active == nullptr)
            return false;
        out.Append(*m_active);
        return true;
    }

private:
    HWND m_window;
    CPtrArray* m_active;
};

class NoticeWindow : public CWnd {
public:
    std::vector<std::string> seen;  // the block file's bytes at each notice
    std::string path;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The file is read inside the handler, so each entry shows its state at that very moment.
        // The test runs no message loop, so the notice must be sent, not posted, to be seen in
        // time. Other messages are not recorded.
        if (message == g_msgCompileData && wParam == 45 && lParam == 0)
            seen.push_back(ReadBytes(path));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(BlockFilesTest, ChangesAreAnnouncedAndUseTheActiveList)
{
    NoticeWindow window;
    window.path = Path("选.blk");
    ASSERT_TRUE(window.CreateEx(0, nullptr, "data", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    CPtrArray active;
    active.Add(shenfa_);
    active.Add(handan_);
    {
        // The inner block ends the object's life before the window is destroyed, so it does not
        // hold a dead handle.
        RecordingData data(window.GetSafeHwnd(), &active);
        ASSERT_EQ(GetMainDataObject(), &data);
        WriteTextFile(window.path, Word(888));
        // No stock is passed, so the two from the active list are added, in that list's order.
        EXPECT_EQ(data_.AddStocksToBlock("选", kBlockAddStock, nullptr, nullptr, FALSE), 2);
        EXPECT_EQ(ReadBytes(window.path), Word(888) + KeyBytes(0x1201, "000001") + KeyBytes(0x1101, "600001"));
        CPtrArray one;
        one.Add(pufa_);
        EXPECT_EQ(data_.ReplaceBlockStocks("选", one), 1);
        ASSERT_EQ(window.seen.size(), 2u);
        EXPECT_EQ(window.seen[0], Word(888));  // told before the change
        // The 4 header bytes and two members of 8: the file as the add left it, before the
        // replacement.
        EXPECT_EQ(window.seen[1].size(), 20u);
        EXPECT_EQ(data_.AddStocksToBlock("..", kBlockAddStock, nullptr, nullptr, FALSE), 0);
        EXPECT_EQ(window.seen.size(), 2u);  // a refused name changes nothing and tells nobody
    }
    EXPECT_EQ(GetMainDataObject(), nullptr);
    window.DestroyWindow();
}

// Random block files and names: nothing crashes or reads past a file, every count stays
// within the file's whole members, and nothing is written outside the block folder.
TEST_F(BlockFilesTest, RandomFilesAndNames)
{
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(20261217);
    const std::string program = TestProgramFolder();
    GetFolderPath(kFolderSetting);  // the run log's folder
    const std::vector<std::string> before = FolderNames(program);
    const std::string seeds[] = {Word(888) + KeyBytes(0x1101, "600000") + KeyBytes(0x1201, "000001"),
                                 Word(165) + OldMember("600001") + OldMember("000001")};
    CPtrArray offered;
    offered.Add(pufa_);
    offered.Add(shenfa_);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = seeds[round % 2];
        // The seeds are 20 and 28 bytes long and the new length runs from 0 to 47, so a file may
        // be cut anywhere, even inside the header, or padded with zeros.
        bytes.resize(random() % 48);
        // Up to three bytes are overwritten, which may hit the header, a type or a code.
        for (int flips = random() % 4; flips > 0 && !bytes.empty(); --flips)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        WriteTextFile(Path("r.blk"), bytes);
        int count = Read("r");
        ASSERT_GE(count, 0);
        // The bound takes the shorter member size of 8: a file of 20 bytes allows at most (20 - 4)
        // / 8 = 2. Old members take 12 bytes, so they stay below it.
        ASSERT_LE(count, bytes.size() < 4 ? 0 : static_cast<int>((bytes.size() - 4) / 8));
        int result = data_.AddStocksToBlock("r", kBlockAddStocks, &offered, nullptr, FALSE);
        // Either the file is refused or both stocks offered are counted; a partial count would be
        // an error.
        ASSERT_TRUE(result == 0 || result == 2);

        std::string name;
        // Builds up to five characters from separators, wildcards, lead bytes, a control character
        // and plain letters. The 18th choice is the literal's own NUL, which ends the name early
        // when it is passed on.
        for (int length = random() % 6; length > 0; --length)
            name += "a.\\/:*?\"<>|\x95\x5C\x81 C\x01"[random() % 18];
        data_.AddStocksToBlock(name.c_str(), round % 3 == 0 ? kBlockCreate : kBlockAddStocks, &offered, nullptr, FALSE);
        CString path = GetBlockFilePath(name.c_str());
        if (!path.IsEmpty()) {
            // A name that is accepted must give a path that begins with the block folder.
            ASSERT_EQ(std::string(path).compare(0, folder_.size(), folder_), 0);
        }
    }
    EXPECT_EQ(FolderNames(program), before);
}

// Random definition files: the listings, the start-up rebuild and the block market stay
// within the block folder and never fail hard.
TEST_F(BlockFilesTest, RandomDefinitionFiles)
{
    std::mt19937 random(1217);
    const std::string program = TestProgramFolder();
    GetFolderPath(kFolderSetting);  // the run log's folder
    const std::vector<std::string> before = FolderNames(program);
    CreatePlaceholderMarkets();
    // A row has 16 bytes, which must hold the longest piece and its NUL. The last row is empty and
    // adds nothing to the text.
    const char pieces[][16] = {"[", "]", "=", "\r\n", "\n", "自定义板块", "自选板块", "..\\x", "a/b", "CON",
                               "钢铁", ";", " ", "\x95\x5C", "\x81", "-", "[行业]", "\0"};
    for (int round = 0; round < 100; ++round) {
        for (const char* file : {"block.def", "UsrDefblock.def", "UsrDefHot.def"}) {
            std::string text;
            for (int n = random() % 24; n > 0; --n)
                text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, Path(file).c_str());
            // The call just before, with null arguments, flushes what the profile functions have
            // cached for the file, so that this direct write is what they read next.
            WriteTextFile(Path(file), text);
        }
        for (int kind : {kBlockKindHot, kBlockKindUser, kBlockKindSystem, kBlockKindFiles}) {
            CStringArray names;
            int count = data_.GetBlockNames(kind, &names, nullptr, nullptr);
            // One more than the names is allowed, because the hot listing counts 自选板块 without
            // putting it among them.
            ASSERT_LE(count, static_cast<int>(names.GetSize()) + 1);
            // Each listed name is then opened as a block, so forms such as "..\x" reach the file
            // functions through a listing as well.
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                data_.ReadBlockFile(nullptr, names[i], FALSE, nullptr, nullptr, nullptr);
        }
        // The rebuild must answer 1 whatever the text of the definition files.
        ASSERT_EQ(RebuildBlockDefinitions(), 1);
        // The rounds alternate between both values of the argument.
        BuildBlockMarket(round % 2);
    }
    EXPECT_EQ(FolderNames(program), before);
}

}  // namespace
