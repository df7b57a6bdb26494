// Seeded random and mutated requests and bar files: nothing crashes, traps or reads past its
// input, and whatever bars come back are bars of the file.
#include <cstring>
#include <random>
#include <gtest/gtest.h>
#include "GuardedBytes.h"
#include "StoreFixture.h"
#include "datastore/LocalCommLibrary.h"
#include "datastore/LocalDataSource.h"

namespace {

// Sends 4000 damaged requests through an open handle, then checks the recorded notices together.
// Even rounds start from one 44-byte request, odd rounds from a composite of two, 18 + 4 + 88 =
// 110 bytes.
TEST(StoreFuzz, MutatedRequestsThroughAHandle)
{
    StoreFolders folders;
    NoticeWindow window;
    const StockKey key = MakeKey(0x1101, "600000");
    const std::vector<BarRecord> bars = MakeBars(30);
    folders.WriteDayBars(key, bars);
    LocalCommLibrary library;
    uint32_t handle = 0;
    ConnectInfo info{};
    info.notifyWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window.Handle()));
    info.handleVariable = &handle;
    ASSERT_EQ(1, library.Open(&info));

    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 random(18);
    GuardedBytes guard;
    const std::vector<uint8_t> seeds[] = {HistoryRequest(key), Composite({HistoryRequest(key), HistoryRequest(key)})};
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> packet = seeds[round % 2];
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 4) {
            case 0: packet[random() % packet.size()] = static_cast<uint8_t>(random()); break;
            case 1: packet.resize(random() % (packet.size() + 1)); break;
            case 2: packet.push_back(static_cast<uint8_t>(random())); break;
            default:  // a count or length word
                // Bytes 16 to 19 hold the count, and in a composite also the length of the first
                // part. The size check keeps index 19 inside the packet.
                if (packet.size() >= 20)
                    packet[16 + random() % 4] = static_cast<uint8_t>(random());
            }
            // Shortening can leave nothing, and the next edit would then take a remainder by zero.
            if (packet.empty())
                packet.push_back(0);
        }
        LocalCommand command{kLocalAnswer, 0, static_cast<int32_t>(packet.size()), guard.Place(packet), 1};
        library.Send(handle, &command, 4);
    }
    // Every answer is a pair, and every bar answered is a bar of the file.
    auto& notices = window.Notices();
    ASSERT_EQ(0u, notices.size() % 2);
    for (size_t i = 1; i < notices.size(); i += 2) {
        const std::vector<uint8_t>& answer = notices[i].bytes;
        ASSERT_GE(answer.size(), 20u);
        int32_t count = 0;
        std::memcpy(&count, answer.data() + 16, 4);
        // A 20-byte head and 32 bytes per bar, so three bars make 116. A negative count turns into
        // a huge unsigned length and fails here, before the loop uses it.
        ASSERT_EQ(answer.size(), 20u + 32u * static_cast<uint32_t>(count));
        for (int b = 0; b < count; ++b)
            EXPECT_EQ(0, std::memcmp(answer.data() + 20 + 32 * b, &bars[b], 32));
    }
    // Without this the loop above would also pass if no request had been answered.
    EXPECT_GT(notices.size(), 0u);
    library.Disconnect(handle);
}

TEST(StoreFuzz, RandomBarFilesAndBodies)
{
    StoreFolders folders;
    LocalDataSource source;
    const StockKey key = MakeKey(0x1201, "000002");
    std::mt19937 random(19);
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> file(random() % 1200);
        for (uint8_t& b : file)
            b = static_cast<uint8_t>(random());
        WriteFileBytes(folders.DayFile(key), file.data(), file.size());
        const uint16_t held = static_cast<uint16_t>(random() % 40);
        // Runs from -20 to 59, so zero and negative wishes are covered too.
        const int16_t wanted = static_cast<int16_t>(static_cast<int>(random() % 80) - 20);
        const std::vector<uint8_t> packet = HistoryRequest(key, held, wanted);
        BarRequest body;
        std::memcpy(&body, packet.data() + 20, sizeof(body));
        const int mode = static_cast<int>(random() % 4);
        const BarBlock bars = source.ReadBars(packet.data(), &body, mode, 0);
        // A file that is not a whole number of 40-byte records gives no bars at all, not even its
        // complete ones; mode 3 gives none for any file.
        if (file.size() % 40 != 0 || mode == 3) {
            EXPECT_TRUE(bars.empty());
            continue;
        }
        ASSERT_LE(bars.size() * 40, file.size());
        // The bars are a run of the file's records.
        if (!bars.empty()) {
            bool found = false;
            // Tries record boundaries only, so the bars must be whole, adjacent and in file order.
            // Three bars from a 200-byte file are looked for at 0, 40 and 80.
            for (size_t at = 0; at + bars.size() * 40 <= file.size() && !found; at += 40)
                found = std::memcmp(file.data() + at, bars.data(), bars.size() * 40) == 0;
            EXPECT_TRUE(found);
        }
    }
}

}  // namespace
