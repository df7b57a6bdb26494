// The line records a thread keeps for its next lines: a record serves one line at a time, on
// whichever thread the line was made or dropped.
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>
#include "formula/engine/IndicatorLine.h"

namespace {

typedef std::vector<std::unique_ptr<IndicatorLine>> Lines;

// Rounds of lines made and dropped, each line marked as it is made: true when no two lines alive
// at once had one record and every line still bore its own mark at the end of its round.
bool LinesKeepTheirRecords(int32_t mark, int rounds) {
    for (int r = 0; r < rounds; ++r) {
        Lines lines;
        std::set<const IndicatorLine*> records;
        for (int32_t i = 0; i < 40; ++i) {
            lines.push_back(std::make_unique<IndicatorLine>());
            if (!records.insert(lines.back().get()).second) return false;
            lines.back()->int32_68 = mark + i;
        }
        for (int32_t i = 0; i < 40; ++i)
            if (lines[static_cast<size_t>(i)]->int32_68 != mark + i) return false;
    }
    return true;
}

TEST(IndicatorLine, ARecordServesOneLineAtATime) { EXPECT_TRUE(LinesKeepTheirRecords(1000, 20)); }

// Lines made on this thread and dropped on another, while two threads and this one go on making
// lines of their own, rounds times each: true when every thread's lines kept their records.
bool LinesMadeAndDroppedAcrossThreadsKeepTheirRecords(int rounds) {
    Lines handed;
    for (int i = 0; i < 30; ++i) handed.push_back(std::make_unique<IndicatorLine>());
    bool first = false, second = false;
    std::thread a([&] {
        handed.clear();
        first = LinesKeepTheirRecords(2000, rounds);
    });
    std::thread b([&] { second = LinesKeepTheirRecords(3000, rounds); });
    const bool here = LinesKeepTheirRecords(4000, rounds);
    a.join();
    b.join();
    return first && second && here;
}

TEST(IndicatorLine, ThreadsShareNoRecordWhereverTheirLinesAreDropped) {
    EXPECT_TRUE(LinesMadeAndDroppedAcrossThreadsKeepTheirRecords(300));
}

// Threads come and go, each ending with records kept for lines it will never make; the records
// and the heap stay whole for the threads after them.
TEST(IndicatorLine, RecordsOfEndedThreadsLeaveTheHeapWhole) {
    for (int round = 0; round < 12; ++round)
        ASSERT_TRUE(LinesMadeAndDroppedAcrossThreadsKeepTheirRecords(300)) << "round " << round;
}

}  // namespace
