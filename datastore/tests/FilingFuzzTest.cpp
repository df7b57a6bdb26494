// Seeded answers of every filed type at their true length, then cut and mutated, filed
// through command 3089; seeded requests of the stored answers; random code lists and area
// slots. Nothing crashes, reads past the bytes received or writes outside the test's folders.
#include <random>
#include <set>
#include "FilingFixture.h"
#include "GuardedBytes.h"
#include "OutsideNames.h"
#include "datastore/LocalCommLibrary.h"
#include "datastore/SharedQuoteArea.h"

namespace {

// Sends whole and damaged packets through the library and checks what reaches the disk, then feeds
// random lists and counts to the shared-memory reader. The seeds are built at full length, so that
// a changed byte or a cut makes their counts disagree with the bytes present. The first test files
// answers and sends requests in one connection, and measures the files an answer may have made.
// The second writes a code list and slot counts directly and bounds the number of bars returned.
// Both use fixed random seeds, so a failing round comes back on the next run.
class FilingFuzzTest : public FilingFixture {
protected:
    void SetUp() override
    {
        // The seeds name stocks of these three markets. 0x8100 is there for its shorter quote
        // items, 24 bytes after the common 184 where the others have 112.
        Market(0x1100, 0x1101, {"600000", "600001", "1A0001"});
        Market(0x1200, 0x1201, {"000001"});
        Market(0x8100, 0x8100, {"USDJPY"});
    }
    // head bytes from +16 with the count (countSize bytes) at +16 + countAt, then the items.
    static std::vector<uint8_t> Body(size_t head, size_t countAt, int32_t count, size_t countSize, size_t items, int tag)
    {
        // Body(84, 80, 4, 2, 64, 11) puts its count at 16 + 80 = +96 and its items from +100. The
        // rest of the head keeps pattern bytes, not zeros. countAt + countSize must not exceed
        // head.
        std::vector<uint8_t> body = Pattern(head, tag);
        // Copies the low bytes of the count, which come first on Windows, so a size of 2 stores a
        // 16-bit count.
        std::memcpy(body.data() + countAt, &count, countSize);
        const auto data = Pattern(items, tag + 1);
        body.insert(body.end(), data.begin(), data.end());
        return body;
    }
    // One answer of every filed type, each as long as its counts say.
    std::vector<std::vector<uint8_t>> Seeds() const
    {
        const StockKey a = MakeKey(0x1101, "600000"), fx = MakeKey(0x8100, "USDJPY");
        std::vector<std::vector<uint8_t>> seeds;
        std::vector<uint8_t> list;
        Append<uint16_t>(list, 2);
        list.resize(4, 0);
        for (const StockKey& key : {a, fx}) {
            Append(list, key);
            // The key is already in the list, so an item takes 8 + 184 + 112 = 304 bytes for a and
            // 8 + 184 + 24 = 216 for fx. A reader cannot step through this list with one fixed
            // size.
            list.resize(list.size() + 184 + (key.type == fx.type ? 24 : 112), 0x31);
        }
        seeds.push_back(Answer(0x0201, StockKey{}, list));
        seeds.push_back(Answer(0x0203, StockKey{}, list));
        std::vector<uint8_t> masked;
        // The two masks have 28 and 6 bits set, which gives the 34 four-byte values behind each
        // key. The third word is the length of the items, 2 * (8 + 136) = 288.
        Append<uint32_t>(masked, 0x0FFFFFFF);
        Append<uint32_t>(masked, 0x3F);
        Append<uint32_t>(masked, 2 * (8 + 34 * 4));
        for (int i = 0; i < 2; ++i) {
            Append(masked, a);
            masked.resize(masked.size() + 34 * 4, 0x22);
        }
        seeds.push_back(Answer(0x0202, StockKey{}, masked));
        std::vector<uint8_t> ranking = {3, 0, 4, 0, 0, 0, 9, 0};  // mask, rows, file number 9
        const auto rows = Pattern(4 * 2 * 16, 5);
        ranking.insert(ranking.end(), rows.begin(), rows.end());
        seeds.push_back(Answer(0x0205, StockKey{0x1101, {}}, ranking));
        for (uint16_t type : {0x0301, 0x0302})
            seeds.push_back(Answer(type, a, Body(296, 0, 5, 2, 5 * 8, 7)));
        seeds.push_back(Answer(0x0303, a, Body(4, 0, 6, 2, 6 * 8, 8)));
        seeds.push_back(Answer(0x060B, a, Body(4, 0, 6, 2, 6 * 4, 9)));
        seeds.push_back(Answer(0x0603, a, Body(4, 0, 21, 4, 21 * 24, 10)));
        for (const auto& [type, size] : std::vector<std::pair<uint16_t, size_t>>{
                 {0x0702, 16}, {0x0703, 8}, {0x0704, 12}, {0x0705, 16}, {0x0706, 16}})
            seeds.push_back(Answer(type, a, Body(84, 80, 4, 2, 4 * size, 11)));
        std::vector<uint8_t> trend = Body(124, 120, 3, 2, 3 * 20, 12);
        // Replaces the pattern bytes at +16, which would otherwise make an arbitrary date.
        PutValue<int32_t>(trend.data(), 0, kFixtureDate);
        seeds.push_back(Answer(0x0304, a, trend));
        seeds.push_back(Answer(0x0309, a, trend));
        seeds.push_back(Answer(0x0305, a, Body(140, 136, 3, 2, 3 * 24, 13)));
        seeds.push_back(Answer(0x0601, a, Body(4, 0, 3, 2, 3 * 24, 14)));
        seeds.push_back(Answer(0x0605, a, Body(4, 0, 3, 2, 3 * 16, 15)));
        std::vector<uint8_t> history = Body(12, 8, 2, 4, 2 * 96, 16);
        PutValue<int32_t>(history.data(), 4, 0);
        seeds.push_back(Answer(0x0602, a, history));
        seeds.push_back(Answer(0x0802, a, Body(4, 0, 2, 2, 2 * 160, 17)));
        // The same stock comes twice with another market's between, so the 0x1100 file is due two
        // records and the 0x1200 file one.
        seeds.push_back(MassAnswer({MassRecord(a, 1), MassRecord(MakeKey(0x1201, "000001"), 2), MassRecord(a, 3)}));
        seeds.push_back(Answer(0x0503, a, Pattern(404, 18)));
        seeds.push_back(Answer(0x0A08, a, Pattern(40, 19)));
        return seeds;
    }
    // Requests answered from the stored files.
    static std::vector<std::vector<uint8_t>> RequestSeeds()
    {
        std::vector<std::vector<uint8_t>> seeds;
        // Low byte first, the words are 0x1101, 1, 1 and 9: the type and file number of the
        // ranking seed.
        seeds.push_back(Request(0x0205, 1, {0x01, 0x11, 1, 0, 1, 0, 9, 0}));
        seeds.push_back(Request(0x0802, 0, {}, MakeKey(0x1101, "600000")));
        std::vector<uint8_t> mass(132, 0);
        Append<int32_t>(mass, 2);
        Append<MarketType>(mass, 0x1100);
        Append<MarketType>(mass, 0x1200);
        mass.resize(144, 0);
        seeds.push_back(Request(0x0901, 18, mass));
        std::vector<uint8_t> info(400, 0);
        // The name of the file the test writes to UsrDefInfo; the zeros around it end the string.
        std::memcpy(info.data() + 208, "notes.txt", 9);
        seeds.push_back(Request(0x0504, 50, info));
        return seeds;
    }
    static void Mutate(std::vector<uint8_t>& packet, std::mt19937& random)
    {
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // packet must not be empty here, as its size is a divisor. The cut in case 1 can leave
            // nothing, which is why a zero byte is put back after each edit.
            switch (random() % 5) {
            case 0: packet[random() % packet.size()] = static_cast<uint8_t>(random()); break;
            case 1: packet.resize(random() % (packet.size() + 1)); break;
            case 2: packet.push_back(static_cast<uint8_t>(random())); break;
            case 3:  // a count or length word
                // The furthest byte picked is 16 + 11 = 27, so 28 bytes are needed.
                if (packet.size() >= 28)
                    packet[16 + random() % 12] = static_cast<uint8_t>(random());
                break;
            default:  // a word further in (the counts at +96, +136, +144, +152)
                // Offsets are multiples of 8 up to 152, taken modulo the size so that a short
                // packet is hit as well. One time in three the byte is 0xFF, which makes a count
                // very large or negative.
                if (!packet.empty())
                    packet[(random() % 20) * 8 % packet.size()] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : random());
            }
            if (packet.empty())
                packet.push_back(0);
        }
        // Up to half the capacity may follow the packet when it is placed, so the packet itself
        // may take no more than the other half.
        if (packet.size() > GuardedBytes::kCapacity / 2)
            packet.resize(GuardedBytes::kCapacity / 2);
    }
};

TEST_F(FilingFuzzTest, MutatedAnswersAndRequestsStayInTheirFolders)
{
    const std::string folder = std::string(GetFolderPath(kFolderInfoData)) + "UsrDefInfo\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    TempFolder::WriteBytes(folder + "notes.txt", "user notes");
    // Taken before the first packet is sent, to compare with the names found at the end.
    const std::set<std::string> outside = OutsideNames();
    LocalCommLibrary library;
    uint32_t handle = 0;
    ConnectInfo info{};
    // Windows handles carry 32 significant bits, so the cast loses nothing in a 64-bit build.
    info.notifyWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window_.Handle()));
    info.handleVariable = &handle;
    ASSERT_EQ(1, library.Open(&info));
    GuardedBytes guard;
    const auto seeds = Seeds();
    const auto requests = RequestSeeds();
    const std::string finance = StockFile(MakeKey(0x1101, "600000"), kDataFinance);
    const std::string ranking = MarketFolder(0x1100) + "OTHER\\1101.GEN9";
    std::set<std::string> reached;
    std::mt19937 random(42);
    for (int round = 0; round < 4000; ++round) {
        const bool filing = round % 5 != 4;
        // An even round and the odd one after it share a seed: round 6 files seed 3 whole, round 7
        // files it mutated. One round in five sends a request instead, and those are mutated each
        // time.
        std::vector<uint8_t> packet = filing ? seeds[(round / 2) % seeds.size()] : requests[round % requests.size()];
        if (round % 2 == 1 || !filing)
            Mutate(packet, random);
        const int32_t size = static_cast<int32_t>(packet.size());
        // Half the rounds the packet is followed by readable bytes, so that a file written
        // from past its end shows it.
        uint8_t* placed = guard.Place(packet, random() % 2 ? 0 : GuardedBytes::kCapacity / 2);
        // placed stays the same for both kinds; the command decides whether the packet is filed or
        // answered.
        const LocalCommand command = filing ? LocalCommand{kLocalFileData, kFixtureDate, size, placed, size}
                                            : LocalCommand{kLocalAnswer, 0, size, placed, 1};
        // The files whose whole content comes from one answer hold no byte beyond it.
        const std::vector<std::pair<std::string, int64_t>> bounded = {
            {finance, size - 20}, {ranking, size}, {MassFile(0x1100), size - 148 + 16}, {MassFile(0x1200), size - 148 + 16}};
        // A longer file from an earlier round would break the bound of a short answer, so the four
        // files are removed first.
        if (filing)
            for (const auto& file : bounded)
                DeleteFileA(file.first.c_str());
        library.Send(handle, &command, sizeof(command));
        // A damaged answer may leave no file, so just those present are measured. The comma
        // expression notes the path as reached and keeps the condition true.
        if (filing)
            for (const auto& [path, most] : bounded)
                if (TempFolder::Exists(path) && (reached.insert(path), true))
                    ASSERT_LE(static_cast<int64_t>(TempFolder::ReadBytes(path).size()), most) << path << " round " << round;
    }
    library.Disconnect(handle);
    // Every answer came as a start and a complete notice.
    EXPECT_EQ(0u, window_.Notices().size() % 2);
    // Filed whole, the seeds did reach their files.
    for (const std::string& path : {finance, ranking, MassFile(0x1100), MassFile(0x1200)})
        EXPECT_EQ(1u, reached.count(path)) << path;
    // The loop does not delete these three, so it is enough that they exist at the end.
    for (int16_t kind : {kDataTicks, kDataTrendHistory, kDataDayHistory})
        EXPECT_TRUE(TempFolder::Exists(StockFile(MakeKey(0x1101, "600000"), kind))) << kind;
    // Nothing was made beside the test's own folders.
    std::set<std::string> now = OutsideNames();
    // What is left are names added during the test; a name that disappeared is not reported.
    for (const std::string& name : outside)
        now.erase(name);
    for (const std::string& name : now)
        ADD_FAILURE() << "made outside the test's folders: " << name;
}

TEST(FilingFuzz, RandomCodeListsAndSlots)
{
    StoreFolders folders;
    const std::string listFolder = folders.Program() + "DownloadDataTemp\\CodeList\\";
    // CreateDirectoryA makes one level at a time, so the parent folder comes first.
    CreateDirectoryA((folders.Program() + "DownloadDataTemp").c_str(), nullptr);
    CreateDirectoryA(listFolder.c_str(), nullptr);
    // Lets go of an area opened earlier, so that the reader opens the mapping made below.
    SharedQuoteArea::Close();
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSharedAreaSize,
                                        kSharedQuoteAreaName);
    ASSERT_NE(nullptr, mapping);
    auto* view = static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(nullptr, view);
    std::mt19937 random(43);
    const char* codes[] = {"600000", "600001", "000001", "1A0001"};
    for (int round = 0; round < 1500; ++round) {
        // A code list of random records, some naming the codes asked for.
        std::string list(random() % 300, '\0');
        for (char& c : list)
            c = static_cast<char>(random());
        // Records are 11 bytes with the code at +4 to +9. A list of 25 bytes has records at 0 and
        // 11 and three bytes left over, so lists ending in part of a record are tried too.
        for (size_t at = 0; at + 11 <= list.size(); at += 11)
            if (random() % 2)
                std::memcpy(&list[at + 4], codes[random() % 4], 6);
        TempFolder::WriteBytes(listFolder + "CodeList.css", list);
        LocalDataSource source;  // each source loads the list once
        // Random counts in random slots of the area.
        for (int k = 0; k < 8; ++k) {
            const int32_t slot = static_cast<int32_t>(random() % (kSharedMaxSlot + 1));
            // One count in three is any 32-bit value, negative ones included; the others run from
            // 0 to 109. Counts from earlier rounds stay in their slots.
            const int32_t count = static_cast<int32_t>(random() % 3 == 0 ? random() : random() % 110);
            std::memcpy(view + kSharedHeaderSize + static_cast<size_t>(slot) * kSharedSlotSize, &count, 4);
        }
        const auto packet = HistoryRequest(MakeKey(0x1101, codes[random() % 4]), static_cast<uint16_t>(random() % 3),
                                           100, 16, static_cast<int16_t>(random() % 2 ? 1 : 7));
        BarRequest body;
        std::memcpy(&body, packet.data() + 20, sizeof(body));
        const BarBlock bars = source.ReadSharedMemoryBars(packet.data(), &body, static_cast<int>(random() % 4), 0);
        // Holds whatever count the slot claims.
        ASSERT_LE(bars.size(), static_cast<size_t>(kSharedMaxBars));
    }
    // The named mapping lives until its last view and handle are closed, so the reader's go as
    // well and later tests do not find these counts.
    SharedQuoteArea::Close();
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}

}  // namespace
