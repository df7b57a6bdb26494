/*
 * Tests how a sysblock.ini and sysblock.dat pair becomes one .blk file per usable ini entry plus
 * block.def, judged by the files left in the fixture's folders. An ini value gives a start and a
 * count, which select a run of 12-byte dat records; the helpers build such a dat and cut out the
 * keys a block file should hold. Some tests call ConvertSystemBlocks directly, others deliver file
 * answers and must wait for the conversion these start. Arrival state outlives a single test, so
 * the fixture resets it.
 */
#include <random>
#include "StoreFixture.h"
#include "datastore/DownloadedFiles.h"
#include "datastore/SystemBlockConversion.h"

namespace {

// Lays out a file answer: 16-bit type at 0, path at 224, content size at 416, content from 420.
// The zero fill terminates the path, which must stay under 192 bytes or it would run into the
// size.
std::vector<uint8_t> FileAnswer(const char* path, const std::string& bytes = "x")
{
    std::vector<uint8_t> packet(420 + bytes.size(), 0);
    const uint16_t type = 0x0505;
    std::memcpy(packet.data(), &type, 2);
    std::memcpy(packet.data() + 224, path, std::strlen(path));
    const int32_t size = static_cast<int32_t>(bytes.size());
    std::memcpy(packet.data() + 416, &size, 4);
    std::memcpy(packet.data() + 420, bytes.data(), bytes.size());
    return packet;
}

// Each record is an 8-byte key followed by four filler bytes, so a filler byte turning up in a
// block file shows that records were copied whole instead of by key. DatOf(12) gives 144 bytes.
std::string DatOf(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        char code[7];
        wsprintfA(code, "%06d", 600000 + i);
        const StockKey key = MakeKey(0x1101, code);
        out.append(reinterpret_cast<const char*>(&key), 8);
        out.append(4, '\x7E');
    }
    return out;
}

// Skips the filler of each record: first 5 and count 3 take the 8 bytes at offsets 60, 72 and 84,
// 24 bytes in all.
std::string KeysOf(const std::string& dat, int first, int count)
{
    std::string out;
    for (int i = first; i < first + count; ++i)
        out += dat.substr(12 * i, 8);
    return out;
}

class SystemBlockConversionTest : public ::testing::Test {
protected:
    SystemBlockConversionTest() { ResetSystemBlockArrivals(); }
    // The destructor body runs before folders_ is destroyed, so a conversion still running gets up
    // to ten seconds to finish while its folders exist.
    ~SystemBlockConversionTest() override { WaitForSystemBlockConversions(10000); }
    std::string Setting(const char* name) const { return folders_.Program() + "Setting\\" + name; }
    std::string Block(const std::string& name) const { return folders_.Program() + "Block\\" + name; }
    SystemBlockConversion Conversion() const
    {
        SystemBlockConversion c;
        c.iniPath = Setting("sysblock.ini").c_str();
        c.datPath = Setting("sysblock.dat").c_str();
        c.blockFolder = (folders_.Program() + "Block\\").c_str();
        return c;
    }
    StoreFolders folders_;
};

const char kIni[] =
    "[行业]\r\n"
    "a=5,3\r\n"
    "b=5\r\n"
    "\"q\"=0,2\r\n"
    "..\\x=0,1\r\n"
    "neg=-3,5\r\n"
    "far=10,99999\r\n"
    "[地区]\r\n"
    "c= 1, 1\r\n"
    "empty=\r\n";

TEST_F(SystemBlockConversionTest, BlocksTakeTheirRunOfKeysCutToTheKeysThatExist)
{
    const std::string dat = DatOf(12);
    WriteFileBytes(Setting("sysblock.ini"), kIni, sizeof(kIni) - 1);
    WriteFileBytes(Setting("sysblock.dat"), dat.data(), dat.size());
    ASSERT_EQ(1, ConvertSystemBlocks(Conversion()));
    // The explicit length keeps the two zero bytes, at which a string built from the bare literal
    // would end.
    const std::string tag("\x78\x03\0\0", 4);
    EXPECT_EQ(tag + KeysOf(dat, 5, 3), ReadFileBytes(Block("a.blk")));
    // An entry with a start but no count leaves a file without even the tag, unlike the entry with
    // an empty value, which leaves no file.
    EXPECT_TRUE(TempFolder::Exists(Block("b.blk")));
    EXPECT_EQ("", ReadFileBytes(Block("b.blk")));
    EXPECT_EQ(tag + KeysOf(dat, 0, 2), ReadFileBytes(Block("'q'.blk")));
    // Start -3 and count 5 ask for records -3 to 1, of which only 0 and 1 exist. In the same way,
    // start 10 is cut to records 10 and 11 of the twelve.
    EXPECT_EQ(tag + KeysOf(dat, 0, 2), ReadFileBytes(Block("neg.blk")));
    EXPECT_EQ(tag + KeysOf(dat, 10, 2), ReadFileBytes(Block("far.blk")));
    EXPECT_EQ(tag + KeysOf(dat, 1, 1), ReadFileBytes(Block("c.blk")));
    EXPECT_FALSE(TempFolder::Exists(Block("empty.blk")));
    // The name with a folder step wrote nothing, inside the Block folder or out of it.
    EXPECT_FALSE(TempFolder::Exists(folders_.Program() + "x.blk"));
    for (const auto& [path, bytes] : folders_.Files())
        EXPECT_EQ(std::string::npos, path.find("x.blk")) << path;
    char value[32] = {};
    // The double quotes of the ini key have become apostrophes in block.def too, matching the name
    // of the block file.
    GetPrivateProfileStringA("行业", "'q'", "", value, sizeof(value), Block("block.def").c_str());
    EXPECT_STREQ("0,2", value);
    GetPrivateProfileStringA("行业", "a", "", value, sizeof(value), Block("block.def").c_str());
    EXPECT_STREQ("5,3", value);
    const std::string log = ReadFileBytes(Setting("runlog.dat"));
    EXPECT_NE(std::string::npos, log.find("REDADOV")) << log;
    EXPECT_NE(std::string::npos, log.find("Read blocks empty fail...")) << log;
}

TEST_F(SystemBlockConversionTest, DatOfWholeRecordsOnlyAndBothFilesNeeded)
{
    WriteFileBytes(Setting("sysblock.ini"), kIni, sizeof(kIni) - 1);
    EXPECT_EQ(0, ConvertSystemBlocks(Conversion()));  // no dat yet
    EXPECT_FALSE(TempFolder::Exists(Block("block.def")));
    // 25 bytes are two records and one byte over, so no block is written, yet block.def is already
    // there as an exact copy of the ini with its quotes unchanged.
    const std::string dat = DatOf(2) + "x";
    WriteFileBytes(Setting("sysblock.dat"), dat.data(), dat.size());
    EXPECT_EQ(0, ConvertSystemBlocks(Conversion()));
    EXPECT_EQ(std::string(kIni), ReadFileBytes(Block("block.def")));
    EXPECT_FALSE(TempFolder::Exists(Block("a.blk")));
}

TEST_F(SystemBlockConversionTest, ThePairStartsOneConversionWhateverTheOrderOfArrival)
{
    const std::string dat = DatOf(12);
    WriteFileBytes(Setting("sysblock.ini"), kIni, sizeof(kIni) - 1);
    WriteFileBytes(Setting("sysblock.dat"), dat.data(), dat.size());
    // The answers carry only a one-byte content: the conversion reads the pair written to disk
    // above. The mixed case of the second name must still match.
    const auto ini = FileAnswer("sysblock.ini"), datAnswer = FileAnswer("SysBlock.dat");
    EXPECT_EQ(0, OnSystemBlockFile(ini.data(), static_cast<int>(ini.size())));
    // A repeated ini does not count as the missing half. The first dat completes the pair and
    // starts the conversion, which uses the pair up, so the second dat returns 0 again.
    EXPECT_EQ(0, OnSystemBlockFile(ini.data(), static_cast<int>(ini.size())));
    EXPECT_NE(0, OnSystemBlockFile(datAnswer.data(), static_cast<int>(datAnswer.size())));
    EXPECT_EQ(0, OnSystemBlockFile(datAnswer.data(), static_cast<int>(datAnswer.size())));
    ASSERT_TRUE(WaitForSystemBlockConversions(10000));
    EXPECT_EQ(4u + 24u, ReadFileBytes(Block("a.blk")).size());
    const auto version = FileAnswer("ClientVersion.ini");
    EXPECT_EQ(1, OnSystemBlockFile(version.data(), static_cast<int>(version.size())));
    auto other = FileAnswer("sysblock.ini");
    // Changes the low byte of the little-endian type, making 0x0505 into 0x0504, so the matching
    // path alone must not count.
    other[0] = 0x04;
    EXPECT_EQ(0, OnSystemBlockFile(other.data(), static_cast<int>(other.size())));
}

TEST_F(SystemBlockConversionTest, StoredFileAnswersReachTheConversion)
{
    const std::string dat = DatOf(8);
    const std::string ini = "[g]\r\nz=1,2\r\n";
    const auto a = FileAnswer("sysblock.dat", dat), b = FileAnswer("sysblock.ini", ini);
    // Here the dat comes first, and the test writes neither file itself: both must be stored from
    // the answers before the conversion can read them.
    FileDownloadedFile(a.data(), static_cast<int>(a.size()));
    FileDownloadedFile(b.data(), static_cast<int>(b.size()));
    ASSERT_TRUE(WaitForSystemBlockConversions(10000));
    EXPECT_EQ(std::string("\x78\x03\0\0", 4) + KeysOf(dat, 1, 2), ReadFileBytes(Block("z.blk")));
}

// Random pairs: every block file lies in the Block folder and holds only whole keys of the dat.
TEST_F(SystemBlockConversionTest, RandomPairsWriteOnlyWholeBlocksInTheBlockFolder)
{
    // The fixed seed makes a failing sequence repeat on the next run.
    std::mt19937 random(3122);
    const char* names[] = {"a", "b\"c", "..\\d", "e/f", "CON", "g", "h h", "C:x"};
    for (int round = 0; round < 1000; ++round) {
        const int records = random() % 20;
        std::string dat = DatOf(records);
        // One dat in five is cut or zero-padded to a length from 0 to 12 bytes above its own,
        // which mostly leaves a partial record at the end.
        if (random() % 5 == 0)
            dat.resize(random() % (dat.size() + 13));
        std::string ini = "[s" + std::to_string(random() % 3) + "]\r\n";
        for (int k = random() % 5; k > 0; --k) {
            const int start = static_cast<int>(random() % 40) - 10, count = static_cast<int>(random() % 40) - 5;
            ini += std::string(names[random() % 8]) + "=" + std::to_string(start) +
                   (random() % 6 ? "," + std::to_string(count) : "") + "\r\n";
        }
        WriteFileBytes(Setting("sysblock.ini"), ini.data(), ini.size());
        WriteFileBytes(Setting("sysblock.dat"), dat.data(), dat.size());
        ConvertSystemBlocks(Conversion());
    }
    // Block files pile up over the rounds, so this single pass sees each one as its last writer
    // left it.
    for (const auto& [path, bytes] : folders_.Files()) {
        if (path.size() < 4 || path.substr(path.size() - 4) != ".blk")
            continue;
        EXPECT_EQ(0u, path.find(folders_.Program() + "Block\\")) << path;
        // The 6 is the length of "Block\", so the search covers the file name alone and finds a
        // step into a subfolder.
        EXPECT_EQ(std::string::npos, path.find('\\', folders_.Program().size() + 6)) << path;
        EXPECT_TRUE(bytes.empty() || (bytes.size() - 4) % 8 == 0) << path;
        // The largest dat has 19 records plus 12 bytes of padding, hence at most 20 keys after the
        // tag.
        EXPECT_LE(bytes.size(), 4u + 8u * 20u) << path;
    }
}

}  // namespace
