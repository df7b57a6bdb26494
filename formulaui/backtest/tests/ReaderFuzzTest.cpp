// Seeded random and mutated settings and result files through the readers: nothing crashes or
// traps, and whatever is read stays within what the file could hold.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "BacktestTestUtil.h"
#include "formulaui/backtest/ExchResultFile.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {

// Writes a valid file, damages its bytes in seeded rounds and reads each damaged file back, once
// for settings and once for results. Mutate applies one kind of damage to a copy of the valid
// bytes; every tenth round takes RandomBytes instead. The checks tie the element counts to the
// file size, because a damaged count must not make a reader report more than the file could hold.
// The fixed seeds make a failing round repeatable as long as the order of the random draws stays
// the same.
Bytes Mutate(const Bytes& seed, std::mt19937& random) {
    Bytes b = seed;
    const int kind = static_cast<int>(random() % 5);
    const int edits = 1 + static_cast<int>(random() % 8);
    // A cut can leave no bytes, and the modulo below would then divide by zero.
    for (int e = 0; e < edits && !b.empty(); ++e) {
        const size_t at = random() % b.size();
        switch (kind) {
        case 0: b[at] = static_cast<uint8_t>(random()); break;
        case 1: b[at] = 0xFF; break;
        // The position is below the size, so this always shortens and may empty the buffer.
        case 2: b.resize(at); break;
        case 3: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random())); break;
        default:  // a large or negative count somewhere
            // Stops at the buffer's end. In a little-endian int a last byte of 0xFF gives a
            // negative value, 0x7F a large positive one.
            for (size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(random() % 2 ? 0x7F : 0xFF);
        }
    }
    return b;
}

Bytes RandomBytes(std::mt19937& random) {
    // 0 to 599 bytes, so empty files occur too.
    Bytes b(random() % 600);
    for (uint8_t& x : b) x = static_cast<uint8_t>(random());
    return b;
}

// Whatever the optimisation set read holds, it is consistent.
void CheckOptimize(const ExchOptimizeSetting& set, size_t fileSize) {
    if (!set.IsValid()) {
        EXPECT_EQ(0, set.m_count);
        return;
    }
    EXPECT_LE(set.m_count, set.m_capacity);
    // For a 100-byte file the capacity may be at most 4.
    EXPECT_LE(static_cast<size_t>(set.m_capacity) * 25, fileSize);
}

TEST(ExchReaderFuzz, MutatedSettingFiles) {
    EngineTempFolder folder;
    const std::string path = folder.Path() + "exchsetting.cfg";
    ResetRunWide();
    ExchSettings seed;
    seed.model.m_stocks = {FixtureEntry(Key(0x1101, "600000")), FixtureEntry(Key(0x1201, "000001"))};
    seed.optimize.Allocate(3);
    seed.optimize.m_count = 3;
    for (int i = 0; i < 3; ++i) {
        seed.optimize.m_pItems[i] = ExchOptimizeParam{};
        seed.optimize.m_pItems[i].SetName("P", 1);
        seed.optimize.m_pMarks[i] = 'y';
    }
    ASSERT_EQ(1, WriteExchSettingFile(seed, path.c_str()));
    Bytes valid;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), valid));
    std::mt19937 random(150);
    for (int round = 0; round < 3000; ++round) {
        const Bytes b = round % 10 == 0 ? RandomBytes(random) : Mutate(valid, random);
        EngineTempFolder::WriteFile(path, b.data(), b.size());
        ExchSettings s;
        // The result is ignored, since refusing and accepting are both allowed; only what was read
        // is checked.
        ReadExchSettingFile(s, path.c_str(), nullptr, FixtureEntry);
        EXPECT_LE(s.model.m_stocks.size() * 3, b.size()) << round;
        CheckOptimize(s.optimize, b.size());
        if (HasFailure()) break;
    }
}

TEST(ExchReaderFuzz, MutatedResultFiles) {
    EngineTempFolder folder;
    const std::string path = folder.Path() + "r.exh";
    ResetRunWide();
    auto run = FixtureRun();
    ExchSettings seed;
    ASSERT_EQ(0, SaveExchResultFile(path.c_str(), seed, run.get()));
    Bytes valid;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), valid));
    std::mt19937 random(103);
    for (int round = 0; round < 3000; ++round) {
        const Bytes b = round % 10 == 0 ? RandomBytes(random) : Mutate(valid, random);
        EngineTempFolder::WriteFile(path, b.data(), b.size());
        ExchSettings s;
        ExchRunResult r;
        LoadExchResultFile(path.c_str(), s, r);
        size_t trades = 0;
        for (const auto& book : r.m_books.m_books) trades += static_cast<size_t>(book->GetTradeCount());
        EXPECT_LE(trades * sizeof(ExchTrade), b.size()) << round;
        EXPECT_LE(static_cast<size_t>(r.m_statistics.GetCount()) * 288, b.size()) << round;
        EXPECT_LE(static_cast<size_t>(r.m_books.GetCount()) * 122, b.size()) << round;
        CheckOptimize(s.optimize, b.size());
        if (HasFailure()) break;
    }
}

}  // namespace
