// Downloaded files and commentary items: where each lands, its stamp, what is refused, and
// that a stopped write leaves the old file.
#include <map>
#include <random>
#include <set>
#include "FilingFixture.h"
#include "GuardedBytes.h"
#include "OutsideNames.h"
#include "datastore/DownloadedFiles.h"
#include "datastore/ReceivedTables.h"
#include "shared/market/DownloadStamps.h"
#include "shared/market/FileRequest.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/FixedText.h"

namespace {

std::vector<uint8_t> Stamp(int tag)
{
    return Pattern(16, tag * 16 + 0x80);  // bytes of 0x80 and above too
}

// Builds an answer head by offset: type 0, key 8, stamp 16, key text 32, name prefix 160, path
// 224, data length 416, with the data behind the head. The texts are copied without a length
// check, so the key text must stay under 128 bytes, the prefix under 64 and the path under 192 or
// they run into the next field; the zero fill ends them.
std::vector<uint8_t> FileAnswer(uint16_t type, const std::string& path, const std::vector<uint8_t>& data,
                                int stampTag = 1, const StockKey& key = StockKey{}, const std::string& keyText = "",
                                const std::string& prefix = "")
{
    std::vector<uint8_t> packet(kFileAnswerHead, 0);
    PutValue<uint16_t>(packet.data(), 0, type);
    std::memcpy(packet.data() + 8, &key, 8);
    const auto stamp = Stamp(stampTag);
    std::memcpy(packet.data() + 16, stamp.data(), 16);
    std::memcpy(packet.data() + 32, keyText.data(), keyText.size());
    std::memcpy(packet.data() + 160, prefix.data(), prefix.size());
    std::memcpy(packet.data() + 224, path.data(), path.size());
    PutValue<int32_t>(packet.data(), 416, static_cast<int32_t>(data.size()));
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

std::vector<uint8_t> StampBytes(const std::optional<DownloadStamp>& stamp)
{
    return stamp ? std::vector<uint8_t>(stamp->begin(), stamp->end()) : std::vector<uint8_t>{};
}

// Swaps the program's file opener and block conversion for recorders, so nothing is launched and
// each call can be counted. Market makes 600000 and 600001 the known securities; a key such as
// 999999 stays unknown.
class DownloadedFilesTest : public FilingFixture {
protected:
    void SetUp() override
    {
        Market(0x1100, 0x1101, {"600000", "600001"}, 20261216);
        SetDownloadedFileOpener([this](const char* path) { opened_.push_back(path); });
        SetSystemBlockHandler([this](const void* packet, int) {
            blocks_.push_back(FixedFieldText(static_cast<const char*>(packet) + 224, 192).GetString());
        });
    }
    // The hooks are global and two of them capture this, so they are removed before the fixture
    // dies. TearDown also runs after a failed ASSERT, which covers a failure hook left set by a
    // test.
    void TearDown() override
    {
        SetDownloadedFileOpener(nullptr);
        SetSystemBlockHandler(nullptr);
        FileWriteAside::SetFailureHook(nullptr);
        FreeFinanceMap(false);
    }
    std::string P(const std::string& relative) const { return folders_.Program() + relative; }
    // The test's files less the run log, where refusals are written.
    std::map<std::string, std::string> Stored() const
    {
        auto files = folders_.Files();
        files.erase(P("Setting\\runlog.dat"));
        return files;
    }
    std::vector<std::string> opened_;
    std::vector<std::string> blocks_;
};

TEST_F(DownloadedFilesTest, FilesLandByKindAndNameWithTheirStamps)
{
    const StockKey a = MakeKey(0x1101, "600000");
    struct Case {
        uint16_t type;
        std::string path, prefix, expected;
    };
    // For 0x0505 the name decides: settings, the sysblock and HKSTATIC files and .chm go to
    // Setting, others to DownloadDataTemp, with case ignored, slashes turned round and subfolders
    // kept. For 0x0504 the folder server is dropped. The 0x0501 to 0x0503 answers keep just the
    // last part of the path or URL and go into the folders named by the second and third parts of
    // the key text, so p;F10;K1 gives InfoData\F10\K1; a prefix T7 makes body.txt T7-body.txt.
    const std::vector<Case> cases = {
        {0x0505, "stockclock.ini", "", "Setting\\stockclock.ini"},
        {0x0505, "Info.CFG", "", "Setting\\Info.CFG"},
        {0x0505, "xieyi.htm", "", "Setting\\xieyi.htm"},
        {0x0505, "sysblock", "", "Setting\\sysblock"},
        {0x0505, "SysBlock.dat", "", "Setting\\SysBlock.dat"},
        {0x0505, "HKSTATIC.DAT", "", "Setting\\HKSTATIC.DAT"},
        {0x0505, "help\\guide.chm", "", "Setting\\help\\guide.chm"},
        {0x0505, "pyjc.dat", "", "DownloadDataTemp\\pyjc.dat"},
        {0x0505, "lib/ext/a.dll", "", "DownloadDataTemp\\lib\\ext\\a.dll"},
        {0x0504, "server\\notes.txt", "", "InfoData\\UsrDefInfo\\notes.txt"},
        {0x0501, "f10\\company.txt", "", "InfoData\\F10\\K1\\company.txt"},
        {0x0502, "list.dat", "", "InfoData\\F10\\K1\\list.dat"},
        {0x0503, "x\\body.txt", "T7", "InfoData\\F10\\K1\\T7-body.txt"},
        {0x0502, "http://127.0.0.1/info/news.nws", "", "InfoData\\F10\\K1\\news.nws"},
    };
    int tag = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ++tag;
        // Each case has its own length and stamp, so a result left by an earlier case cannot pass.
        const auto data = Pattern(50 + tag, tag);
        File(FileAnswer(c.type, c.path, data, tag, a, "p;F10;K1;infopath.ini", c.prefix));
        const std::string path = P(c.expected);
        EXPECT_EQ(std::string(data.begin(), data.end()), ReadFileBytes(path));
        EXPECT_EQ(Stamp(tag), StampBytes(ReadDownloadStamp(path.c_str())));
        // Stamps are kept per folder, in a DownLoadCfg.cfg beside the files they describe.
        const std::string folder = path.substr(0, path.rfind('\\') + 1);
        EXPECT_TRUE(TempFolder::Exists(folder + "DownLoadCfg.cfg"));
    }
    // An information tree's item names no security: filed by its section and key.
    const auto tree = Pattern(20, 9);
    File(FileAnswer(0x0502, "https://h/a/tree.nws", tree, 9, StockKey{}, "p;演示;条目;InfoTree.ini"));
    EXPECT_EQ(std::string(tree.begin(), tree.end()), ReadFileBytes(P("InfoData\\演示\\条目\\tree.nws")));
    EXPECT_EQ(std::vector<std::string>{P("Setting\\help\\guide.chm")}, opened_);
    EXPECT_EQ(9u, blocks_.size());  // every stored 0x0505 answer is offered to the block conversion
}

TEST_F(DownloadedFilesTest, RefusedNamesAndPathsStoreNothing)
{
    File(FileAnswer(0x0505, "stockclock.ini", Pattern(10, 1)));
    const auto before = Stored();
    const std::set<std::string> outside = OutsideNames();
    // Besides climbs and absolute paths the list holds device names, which Windows reserves with
    // an extension or in a subfolder too, parts that are blank or empty, a trailing separator, a
    // colon, a wildcard and an environment variable.
    for (const std::string path : {"WELCOME.HTM", "welcome.htm. ", "..\\x.ini", "C:\\x.ini", "\\x.ini", "/x.ini",
                                   "a\\..\\..\\x", "a\\.\\x.ini", "CON", "nul.ini", "sub\\COM1.txt", "a\\ \\x.ini",
                                   "a\\\\x.ini", "", "x.ini\\", "a:b.ini", "*.ini", "%SystemRoot%\\..\\x.ini"}) {
        SCOPED_TRACE(path);
        File(FileAnswer(0x0505, path, Pattern(10, 2)));
        if (path.find("elcome") == std::string::npos && path.find("ELCOME") == std::string::npos)  // dropped by name for 0x0505 only
            File(FileAnswer(0x0504, path, Pattern(10, 2)));
    }
    // A name prefix that is no plain name, and an answer without a known stock.
    File(FileAnswer(0x0503, "a.txt", Pattern(10, 3), 1, MakeKey(0x1101, "600000"), "p;F10;K1;", "..\\..\\x"));
    File(FileAnswer(0x0501, "a.txt", Pattern(10, 3), 1, MakeKey(0x1101, "999999"), "p;F10;K1;"));
    // The key text supplies folder names, so dots there have to be refused as they are in a path.
    File(FileAnswer(0x0501, "a.txt", Pattern(10, 3), 1, MakeKey(0x1101, "600000"), "p;..;..;"));
    EXPECT_EQ(before, Stored());
    // A refusal is written to the run log with its path; Stored leaves that log out, or the
    // comparison above would differ.
    EXPECT_NE(std::string::npos, ReadFileBytes(P("Setting\\runlog.dat")).find("a\\..\\..\\x"));
    EXPECT_EQ(outside, OutsideNames());
    EXPECT_TRUE(opened_.empty());
}

TEST_F(DownloadedFilesTest, ShortAnswersStoreNothing)
{
    // Takes the files with the run log, so even a log line for a short answer would show.
    const auto before = folders_.Files();
    auto packet = FileAnswer(0x0505, "a.ini", Pattern(30, 4));
    // The whole answer has 450 bytes. The cuts leave nothing, the type alone, a head one byte
    // short, a head without data and data one byte short.
    for (const size_t cut : {size_t{0}, size_t{2}, size_t{419}, size_t{420}, size_t{449}}) {
        std::vector<uint8_t> shorter(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(cut));
        File(shorter);
    }
    // A negative length, then one so large that adding the 420-byte head overflows an int;
    // comparing such a sum with the bytes received would let it through.
    PutValue<int32_t>(packet.data(), 416, -1);
    File(packet);
    PutValue<int32_t>(packet.data(), 416, 0x7FFFFFFF);
    File(packet);
    EXPECT_EQ(before, folders_.Files());
}

TEST_F(DownloadedFilesTest, ChmIsOpenedOnlyByItsTrimmedFinalName)
{
    // Windows drops trailing dots and spaces from a name, so "a.chm. ." is stored as a.chm and has
    // to be judged by that. In b.chm.txt the last extension counts.
    File(FileAnswer(0x0505, "a.chm. .", Pattern(8, 1)));
    File(FileAnswer(0x0505, "b.chm.txt", Pattern(8, 1)));
    EXPECT_EQ(std::vector<std::string>{P("Setting\\a.chm")}, opened_);
    EXPECT_TRUE(TempFolder::Exists(P("Setting\\a.chm")));
    EXPECT_TRUE(TempFolder::Exists(P("DownloadDataTemp\\b.chm.txt")));
}

TEST_F(DownloadedFilesTest, StoppedWriteLeavesTheOldFileAndStamp)
{
    const std::string path = P("Setting\\stockclock.ini");
    File(FileAnswer(0x0505, "stockclock.ini", Pattern(40, 1), 1));
    const std::string old = ReadFileBytes(path);
    int stopped = 0;
    // Stops the write at stage 0, then 1 and so on, until a pass reaches no such stage and
    // completes. The hook's stage numbers therefore have to run from 0 without a gap, or the loop
    // ends early.
    for (int step = 0;; ++step) {
        int steps = 0;
        bool hit = false;
        FileWriteAside::SetFailureHook([&](int at) {
            ++steps;
            hit = hit || at == step;
            return at == step;
        });
        File(FileAnswer(0x0505, "stockclock.ini", Pattern(4000, 9), 2));
        FileWriteAside::SetFailureHook(nullptr);
        if (!hit)
            break;
        ++stopped;
        EXPECT_EQ(old, ReadFileBytes(path)) << "step " << step;
        // The stamp must not run ahead of the content: the next unforced file request would send
        // it and claim data that is not on disk.
        EXPECT_EQ(Stamp(1), StampBytes(ReadDownloadStamp(path.c_str()))) << "step " << step;
    }
    EXPECT_GE(stopped, 3);  // open, write, close and replace were each stopped
    File(FileAnswer(0x0505, "stockclock.ini", Pattern(4000, 9), 2));
    EXPECT_EQ(4000u, ReadFileBytes(path).size());
    EXPECT_EQ(Stamp(2), StampBytes(ReadDownloadStamp(path.c_str())));
}

// The whole 436 bytes of a file request as a server reads them.
std::vector<uint8_t> ExpectedFileRequest(const char* name, uint8_t sequence, const std::vector<uint8_t>& stamp,
                                         bool flag, int32_t overrideStamp)
{
    // Later writes land on earlier ones here: the flag goes to 32, where a full 16-byte stamp
    // would have its last four bytes, and an override replaces the first four of the stamp at 20.
    // So the stamp is copied first.
    std::vector<uint8_t> bytes(kFileRequestLength, 0);
    PutValue<uint16_t>(bytes.data(), 0, 0x0505);
    bytes[2] = sequence;
    PutValue<int16_t>(bytes.data(), 16, 51);
    std::copy(stamp.begin(), stamp.end(), bytes.begin() + 20);
    if (flag)
        PutValue<int32_t>(bytes.data(), 32, 1);
    if (overrideStamp != 0)
        PutValue<int32_t>(bytes.data(), 20, overrideStamp);
    std::memcpy(bytes.data() + 228, name, std::strlen(name));
    return bytes;
}

TEST_F(DownloadedFilesTest, FileRequestCarriesTheStampOfTheFiledAnswer)
{
    struct Case {
        const char* path;
        bool forced;
        int32_t overrideStamp;
        bool stamped;  // a stamp is recorded for the file when the request is built
    };
    const std::string full = P("Setting\\stockclock.ini");
    // Rows without a stamp come first, because the first stamped row files the answer and the
    // stamp stays for the rest.
    const Case cases[] = {
        {"stockclock.ini", false, 0, false},          // never received: the flag, a zero stamp
        {"stockclock.ini", true, 0, false},           // forced: 20-35 zero
        {"stockclock.ini", false, 0x11223344, false}, // an override with the flag
        {"stockclock.ini", true, 0x11223344, false},  // an override on a forced request
        {"stockclock.ini", false, 0, true},           // the recorded stamp, its last int32 the flag
        {full.c_str(), false, 0, true},               // a full path reads the stamp beside the file
        {"stockclock.ini", true, 0, true},            // forced: the stamp is not sent
        {"stockclock.ini", false, 0x11223344, true},
        {"stockclock.ini", true, 0x11223344, true},
    };
    const auto stamp = Stamp(3);
    // Twelve of the 16 stamp bytes are sent; the flag takes the place of the last four.
    std::vector<uint8_t> sent(stamp.begin(), stamp.begin() + 12);
    for (const Case& c : cases) {
        if (c.stamped && !ReadDownloadStamp(full.c_str()))
            File(FileAnswer(0x0505, "stockclock.ini", Pattern(20, 1), 3));
        int16_t length = 0;
        std::unique_ptr<uint8_t[]> packet(BuildFileRequest(c.path, 7, &length, c.forced, c.overrideStamp));
        ASSERT_NE(nullptr, packet);
        ASSERT_EQ(kFileRequestLength, length);
        const auto expected = ExpectedFileRequest("stockclock.ini", 7, c.stamped && !c.forced ? sent : std::vector<uint8_t>{},
                                                  !c.forced, c.overrideStamp);
        EXPECT_EQ(expected, std::vector<uint8_t>(packet.get(), packet.get() + length))
            << c.path << " forced " << c.forced << " override " << c.overrideStamp << " stamped " << c.stamped;
    }
    // The stamp-wanted form is the unforced one.
    int16_t length = 0;
    std::unique_ptr<uint8_t[]> wanted(BuildFileRequest("stockclock.ini", 7, &length, 0));
    EXPECT_EQ(ExpectedFileRequest("stockclock.ini", 7, sent, true, 0), std::vector<uint8_t>(wanted.get(), wanted.get() + length));
    // A file that is gone has no stamp any more, and its record goes.
    DeleteFileA(P("Setting\\stockclock.ini").c_str());
    // This read does the cleaning: it finds no file, reports no stamp and removes the entry, which
    // the lookup below then no longer finds.
    EXPECT_FALSE(ReadDownloadStamp(P("Setting\\stockclock.ini").c_str()));
    char value[64] = {};
    GetPrivateProfileStringA(P("Setting\\stockclock.ini").c_str(), "1", "", value, sizeof(value),
                             P("Setting\\DownLoadCfg.cfg").c_str());
    EXPECT_STREQ("", value);
}

TEST_F(DownloadedFilesTest, ReceivedTablesAreInstalledNotWritten)
{
    std::vector<uint8_t> table(16, 0);
    const StockKey a = MakeKey(0x1101, "600000");
    Append(table, a);
    // One record of 168 bytes follows a 16-byte head: the key at 16 and the first value 12 bytes
    // into the record, at 28.
    table.resize(16 + 168, 0);
    PutValue<float>(table.data(), 16 + 12, 4.25f);
    File(FileAnswer(0x0505, "CURFINANCE.FIN", table));
    ASSERT_NE(nullptr, FindFinanceData(&a));
    EXPECT_FLOAT_EQ(4.25f, FindFinanceData(&a)->items[0]);
    EXPECT_FALSE(TempFolder::Exists(P("DownloadDataTemp\\CURFINANCE.FIN")));
    EXPECT_EQ(static_cast<size_t>(kFinanceFileHeadSize + sizeof(FinanceFileRecord)),
              ReadFileBytes(P("Setting\\curfinance.fin")).size());
    // The date noted is the market's, 20261216 from SetUp, not the day the test runs.
    EXPECT_EQ(20261216, GetPrivateProfileIntA("LastUpdated", "curfinance.fin", 0, P("Setting\\Peltomark.ini").c_str()));
}

// Commentary -------------------------------------------------------------------------------

std::vector<uint8_t> Item(int32_t issue, int32_t number, const std::string& title, uint16_t kind,
                          const std::string& text)
{
    // An item is a 76-byte head and its text: issue 0, number 4, title 8, kind 72, text length 74.
    // A title of 64 bytes or more fills its field and leaves no ending zero.
    std::vector<uint8_t> item(76, 0);
    PutValue<int32_t>(item.data(), 0, issue);
    PutValue<int32_t>(item.data(), 4, number);
    std::memcpy(item.data() + 8, title.data(), title.size() < 64 ? title.size() : 64);
    PutValue<uint16_t>(item.data(), 72, kind);
    PutValue<uint16_t>(item.data(), 74, static_cast<uint16_t>(text.size()));
    item.insert(item.end(), text.begin(), text.end());
    if (text.empty())
        item.push_back(0xEE);  // the step of an empty item is 77 bytes
    return item;
}

// A count of -1 stands for the true number of items; another value lets a test claim more items
// than it sends.
std::vector<uint8_t> Commentary(uint16_t key, const std::vector<std::vector<uint8_t>>& items, int count = -1)
{
    std::vector<uint8_t> body;
    Append<uint16_t>(body, key);
    Append<uint16_t>(body, static_cast<uint16_t>(count < 0 ? items.size() : count));
    for (const auto& item : items)
        body.insert(body.end(), item.begin(), item.end());
    return Answer(0x0A08, StockKey{}, body);
}

class CommentaryTest : public DownloadedFilesTest {
protected:
    void SetUp() override
    {
        DownloadedFilesTest::SetUp();
        const std::string ini = P("Setting\\serversetting.ini");
        // A value is a folder name and, after a semicolon, a kind; blanks round each are trimmed.
        // Key 7 stands in two sections, so the order of search decides, and ..\escape gives a
        // folder name that filing refuses.
        WritePrivateProfileStringA("实时解盘-258", "7", "late;258", ini.c_str());
        WritePrivateProfileStringA("实时解盘-264", "7", "  早盘 ; 264 ", ini.c_str());
        WritePrivateProfileStringA("实时解盘-263", "9", "first", ini.c_str());
        WritePrivateProfileStringA("实时解盘-266", "5", "..\\escape", ini.c_str());
    }
    std::string Favorites() const { return P("InfoData\\实时解盘\\"); }
    std::string Index(const std::string& folder) const { return ReadFileBytes(Favorites() + folder + ".fav"); }
};

TEST_F(CommentaryTest, ServerSettingItemsInSectionOrder)
{
    int kind = 0;
    // 264 wins over 258 for key 7 although 258 was written first.
    EXPECT_EQ("早盘", std::string(LoadServerSettingItems(7, nullptr, &kind)));
    EXPECT_EQ(264, kind);
    EXPECT_EQ("first", std::string(LoadServerSettingItems(9, nullptr, &kind)));
    EXPECT_EQ(263, kind);
    EXPECT_EQ("", std::string(LoadServerSettingItems(8, nullptr, &kind)));
    EXPECT_EQ(-1, kind);
    CStringArray list;
    list.Add("stale");
    // Key 0 lists the folders of all sections and empties the list first, so stale is gone. The
    // order is 263, 264, 258, 266, neither numeric nor that of the writes in SetUp, and names are
    // not checked at this point.
    EXPECT_EQ("", std::string(LoadServerSettingItems(0, &list, nullptr)));
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.emplace_back(list[i]);
    EXPECT_EQ((std::vector<std::string>{"first", "早盘", "late", "..\\escape"}), names);
}

TEST_F(CommentaryTest, ItemsAreIndexedWithContentFiles)
{
    // The empty item comes first, so the two behind it are read right only if the walk steps over
    // it correctly.
    File(Commentary(7, {Item(20, 1, "", 0, ""), Item(20, 2, "标题", 0, "正文内容"), Item(20, 3, "link", 1, "http://x/y")}));
    const std::string folder = Favorites() + "早盘\\";
    const std::string index = Index("早盘");
    ASSERT_EQ(3u * kFavoriteItemSize, index.size());
    // Skips one record to the second item. Its fields lie at odd offsets, so they are read through
    // ValueAt rather than by a cast.
    const auto* item = reinterpret_cast<const uint8_t*>(index.data()) + kFavoriteItemSize;
    EXPECT_EQ(0, item[1]);
    EXPECT_EQ(20, ValueAt<int32_t>(item, 3));
    EXPECT_EQ(2, ValueAt<int32_t>(item, 7));
    EXPECT_STREQ("标题", reinterpret_cast<const char*>(item + 11));
    EXPECT_STREQ("202.cnt", reinterpret_cast<const char*>(item + 75));
    EXPECT_EQ(264, ValueAt<uint16_t>(item, 254));
    EXPECT_STREQ("%sF10资讯路径;实时解盘;早盘; ", reinterpret_cast<const char*>(item + 264));
    EXPECT_EQ("正文内容", ReadFileBytes(folder + "202.cnt"));
    EXPECT_EQ("", ReadFileBytes(folder + "201.cnt"));  // T = 0: an empty content, the walk steps 77
    EXPECT_TRUE(TempFolder::Exists(folder + "201.cnt"));
    const auto* link = reinterpret_cast<const uint8_t*>(index.data()) + 2 * kFavoriteItemSize;
    EXPECT_EQ(1, link[1]);
    EXPECT_STREQ("link", reinterpret_cast<const char*>(link + 11));
    // A link keeps its address in the field where other items keep the name of their content file,
    // so no .cnt is written for it.
    EXPECT_STREQ("http://x/y", reinterpret_cast<const char*>(link + 75));
    EXPECT_FALSE(TempFolder::Exists(folder + "203.cnt"));
}

TEST_F(CommentaryTest, NewIssueEmptiesTheIndexAndRepeatsAreIndexedOnce)
{
    File(Commentary(7, {Item(20, 1, "a", 0, "one"), Item(20, 2, "b", 0, "two")}));
    EXPECT_EQ(2u * kFavoriteItemSize, Index("早盘").size());
    File(Commentary(7, {Item(21, 1, "c", 0, "three")}));
    const std::string index = Index("早盘");
    ASSERT_EQ(1u * kFavoriteItemSize, index.size());
    EXPECT_EQ(21, ValueAt<int32_t>(index.data(), 3));
    // Issue, number and title together identify an item. A repeat rewrites the content file
    // 211.cnt and leaves the index at one record.
    File(Commentary(7, {Item(21, 1, "c", 0, "changed")}));
    EXPECT_EQ(1u * kFavoriteItemSize, Index("早盘").size());
    EXPECT_EQ("changed", ReadFileBytes(Favorites() + "早盘\\211.cnt"));
    // Same numbers, another title: a new item.
    File(Commentary(7, {Item(21, 1, "d", 0, "x")}));
    EXPECT_EQ(2u * kFavoriteItemSize, Index("早盘").size());
}

TEST_F(CommentaryTest, UnknownKeyGoesToNoneAndBadFoldersOrWalksStoreNothing)
{
    File(Commentary(99, {Item(5, 5, "t", 0, "x")}));
    const std::string index = Index("none");
    ASSERT_EQ(1u * kFavoriteItemSize, index.size());
    // The kind -1 of an unknown key is stored in 16 bits as 0xFFFF.
    EXPECT_EQ(0xFFFF, ValueAt<uint16_t>(index.data(), 254));
    const auto before = Stored();
    File(Commentary(5, {Item(5, 6, "t", 0, "x")}));               // folder "..\escape"
    // The first item is whole, yet it is not stored either: the walk has to reach its end before
    // anything lands.
    File(Commentary(7, {Item(5, 7, "t", 0, "x")}, 2));            // count past the bytes
    auto cut = Commentary(7, {Item(5, 8, "t", 0, "abcdef")});
    cut.pop_back();                                               // T past the bytes
    File(cut);
    EXPECT_EQ(before, Stored());
}

TEST_F(DownloadedFilesTest, MutatedAnswersStayInTheProgramFolder)
{
    WritePrivateProfileStringA("实时解盘-264", "7", "盘中", P("Setting\\serversetting.ini").c_str());
    const StockKey a = MakeKey(0x1101, "600000");
    std::vector<std::vector<uint8_t>> seeds = {
        FileAnswer(0x0505, "sub\\a.ini", Pattern(64, 1)),
        FileAnswer(0x0505, "help.chm", Pattern(64, 2)),
        FileAnswer(0x0505, "data\\b.bin", Pattern(64, 3)),
        FileAnswer(0x0504, "n.txt", Pattern(64, 4)),
        FileAnswer(0x0503, "c.txt", Pattern(64, 5), 1, a, "p;F10;K1;", "T"),
        Commentary(7, {Item(3, 1, "a", 0, "abc"), Item(3, 2, "", 1, "link"), Item(3, 3, "", 0, "")}),
    };
    std::vector<uint8_t> finance(16, 0);
    Append(finance, a);
    finance.resize(16 + 2 * 168, 0x41);
    seeds.push_back(FileAnswer(0x0505, "curfinance.fin", finance));
    std::vector<uint8_t> exright;
    Append(exright, a);
    exright.resize(16 + 40, 0x42);
    Append<int32_t>(exright, -1);
    Append<int32_t>(exright, -1);
    seeds.push_back(FileAnswer(0x0505, "exright.dat", exright));
    const std::set<std::string> outside = OutsideNames();
    GuardedBytes guard;  // a read past the bytes received traps
    std::mt19937 random(54);
    for (int round = 0; round < 3000; ++round) {
        // Works on a copy, so damage does not add up between rounds; the seeds take turns.
        std::vector<uint8_t> packet = seeds[static_cast<size_t>(round) % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        // A cut can leave the packet empty, and a remainder by size 0 would trap.
        for (int e = 0; e < edits && !packet.empty(); ++e) {
            switch (random() % 4) {
            case 0: packet[random() % packet.size()] = static_cast<uint8_t>(random()); break;
            case 1: packet.resize(random() % (packet.size() + 1)); break;
            case 2: if (packet.size() > 420) packet[416 + random() % 4] = static_cast<uint8_t>(random()); break;
            default:  // a path byte turned into a separator, a dot or a colon
                if (packet.size() > 230) packet[224 + random() % 8] = "\\/.:"[random() % 4];
            }
        }
        if (packet.size() > GuardedBytes::kCapacity)
            packet.resize(GuardedBytes::kCapacity);
        source_.WriteReceivedData(guard.Place(packet), static_cast<int>(packet.size()), 0);
    }
    EXPECT_EQ(outside, OutsideNames());
    // rfind with position 0 matches only at the start, so each file has to lie under the program
    // or the data folder.
    for (const auto& [path, bytes] : folders_.Files())
        EXPECT_TRUE(path.rfind(folders_.Program(), 0) == 0 || path.rfind(folders_.Data(), 0) == 0) << path;
}

}  // namespace
