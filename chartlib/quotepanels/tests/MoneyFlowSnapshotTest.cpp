/*
 * Drives the saving of money flow blocks end to end: synthetic packets are turned into a block,
 * the block is saved, and the file is read back byte by byte. The fixture points the module folder
 * at a temporary one and resets the message callback, the failure hook and the shared numbers,
 * because these outlive a single test. One test without the fixture feeds the two packet readers
 * cut and random bytes placed against a guard page.
 */
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include "TableFixture.h"
#include "chartlib/quotepanels/MoneyFlowSnapshot.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"

namespace {

int g_messages = 0;
void CountMessage(const char*) { ++g_messages; }

std::string ReadAll(const CString& path)
{
    // Binary mode matters: FlowAnswer puts the byte 0x1A at packet offset 26, and a Windows text
    // stream would end the file there. A file that can't be opened gives an empty string, which
    // the size checks then report.
    std::ifstream in(static_cast<const char*>(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 0x0301 answer whose block carries the marker in class 0's count B.
std::vector<uint8_t> FlowAnswer(int32_t marker)
{
    // The block takes 156 bytes from offset 20, so it ends at 176; the 8 further bytes show that a
    // longer answer is accepted.
    std::vector<uint8_t> p(176 + 8, 0);
    PutValue<uint16_t>(p.data(), 0, 0x0301);
    // Each byte holds its own offset, so a block copied from a shifted position can't compare
    // equal.
    for (size_t i = 20; i < 176; ++i)
        p[i] = static_cast<uint8_t>(i);
    PutValue<int32_t>(p.data(), 20 + 10, marker);
    return p;
}

class MoneyFlowSnapshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = GetModuleFolder();
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof temp, temp);
        // GetTempPathA ends its result with a backslash, so none is added in front of the folder
        // name.
        folder = CString(temp) + "qp_moneyflow\\";
        ::CreateDirectoryA(folder, nullptr);
        SetModuleFolder(folder);
        ::DeleteFileA(GetMoneyFlowSnapshotPath());
        g_messages = 0;
        SetSnapshotMessage(CountMessage);
        GetSharedMoneyFlow() = SharedMoneyFlow{};
    }
    void TearDown() override
    {
        FileWriteAside::SetFailureHook(nullptr);
        SetSnapshotMessage(nullptr);
        SetModuleFolder(saved);
    }
    MoneyFlowBlock Block(int32_t marker)
    {
        const std::vector<uint8_t> answer = FlowAnswer(marker);
        MoneyFlowBlock block;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(MoneyFlowFromAnswer(answer.data(), static_cast<int>(answer.size()), &block));
        return block;
    }

    CString saved;
    CString folder;
};

TEST_F(MoneyFlowSnapshot, TheFileHoldsTheLastBlockOnly)
{
    const MoneyFlowBlock first = Block(1), second = Block(2);
    EXPECT_EQ(1, SaveMoneyFlowSnapshot(first));
    EXPECT_EQ(1, SaveMoneyFlowSnapshot(second));
    const std::string bytes = ReadAll(GetMoneyFlowSnapshotPath());
    // Fatal, because the memcmp below reads 156 bytes and a shorter string would be overrun.
    ASSERT_EQ(156u, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), &second, sizeof second));
    EXPECT_EQ(2, ValueAt<int32_t>(bytes.data(), 10));
    // The top page was closed: its numbers stay.
    for (float n : GetSharedMoneyFlow().numbers)
        EXPECT_EQ(0.0f, n);
}

TEST_F(MoneyFlowSnapshot, APushedEntryFillsTheClassesAndTheOpenTopPage)
{
    std::vector<uint8_t> entry(304, 0);
    for (int k = 0; k < 4; ++k) {
        // Sources lie 8 bytes apart per class: amounts A and B from 32, counts A and B from 64.
        // The last, count B of class 3, ends at 68 + 24 + 4 = 96, the shortest entry accepted.
        PutValue<float>(entry.data(), 32 + 8 * k, 100.0f * (k + 1));
        PutValue<float>(entry.data(), 36 + 8 * k, 200.0f * (k + 1));
        PutValue<int32_t>(entry.data(), 64 + 8 * k, 10 + k);
        PutValue<int32_t>(entry.data(), 68 + 8 * k, 20 + k);
    }
    MoneyFlowBlock block;
    ASSERT_TRUE(MoneyFlowFromEntry(entry.data(), static_cast<int>(entry.size()), &block));
    GetSharedMoneyFlow().showsToday = true;
    EXPECT_EQ(1, SaveMoneyFlowSnapshot(block));
    const std::string bytes = ReadAll(GetMoneyFlowSnapshotPath());
    ASSERT_EQ(156u, bytes.size());
    EXPECT_EQ(20, ValueAt<int32_t>(bytes.data(), 10));          // class 0 count B
    EXPECT_EQ(10, ValueAt<int32_t>(bytes.data(), 14));          // count A
    EXPECT_EQ(100.0f, ValueAt<float>(bytes.data(), 18));        // amount A
    // Classes lie 30 bytes apart in the block, so class 3 starts 90 further on; its amount is 200
    // * 4 = 800.
    EXPECT_EQ(800.0f, ValueAt<float>(bytes.data(), 22 + 90));   // class 3 amount B
    const float* n = GetSharedMoneyFlow().numbers;
    // Four numbers per class: amounts A and B divided by 100, then counts A and B. Class 3 starts
    // at 12, so n[13] is 800 / 100 = 8.
    EXPECT_FLOAT_EQ(1.0f, n[0]);
    EXPECT_FLOAT_EQ(2.0f, n[1]);
    EXPECT_FLOAT_EQ(10.0f, n[2]);
    EXPECT_FLOAT_EQ(20.0f, n[3]);
    EXPECT_FLOAT_EQ(8.0f, n[13]);

    std::vector<uint8_t> quiet(304, 0);
    ASSERT_TRUE(MoneyFlowFromEntry(quiet.data(), static_cast<int>(quiet.size()), &block));
    // An all-zero entry is still saved, and the reused block must lose every value of the earlier
    // entry.
    EXPECT_EQ(1, SaveMoneyFlowSnapshot(block));
    EXPECT_EQ(std::string(156, '\0'), ReadAll(GetMoneyFlowSnapshotPath()));
    EXPECT_FALSE(MoneyFlowFromEntry(quiet.data(), 95, &block));
}

TEST_F(MoneyFlowSnapshot, AFailedWriteLeavesTheOldBlockWhole)
{
    const MoneyFlowBlock old = Block(7), next = Block(8);
    ASSERT_EQ(1, SaveMoneyFlowSnapshot(old));
    for (int failAt = 0; failAt < 6; ++failAt) {
        FileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        const int written = SaveMoneyFlowSnapshot(next);
        FileWriteAside::SetFailureHook(nullptr);
        const std::string bytes = ReadAll(GetMoneyFlowSnapshotPath());
        ASSERT_EQ(156u, bytes.size()) << failAt;
        // A step number the save never reaches makes nothing fail, so the result decides which
        // block must be there; a mixture of both is wrong in either case.
        const MoneyFlowBlock& expected = written == 0 ? old : next;
        EXPECT_EQ(0, std::memcmp(bytes.data(), &expected, sizeof expected)) << failAt;
        // Puts the old block back so that the next round again starts from a file that differs
        // from the new one.
        ASSERT_EQ(1, SaveMoneyFlowSnapshot(old));
    }
}

TEST_F(MoneyFlowSnapshot, AFolderThatCannotBeMadeIsToldOnce)
{
    const CString data = GetFolderPath(kFolderData);
    ::RemoveDirectoryA(data + "RYSS");
    ::DeleteFileA(data + "RYSS");
    {
        // The inner scope closes the stream, so that the blocking file isn't still held open when
        // it is deleted below.
        std::ofstream blocker(static_cast<const char*>(data + "RYSS"));
        blocker << "x";
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0, SaveMoneyFlowSnapshot(Block(i)));
    EXPECT_EQ(1, g_messages);
    ::DeleteFileA(data + "RYSS");
    // The earlier failures must not stick: once the name is free, saving works without any reset.
    EXPECT_EQ(1, SaveMoneyFlowSnapshot(Block(9)));
}

TEST(MoneyFlowBlocks, CutAndRandomSourcesNeverReadPastTheirEnd)
{
    GuardedBytes guard;
    std::vector<uint8_t> answer = FlowAnswer(3);
    for (size_t cut = 0; cut <= answer.size(); ++cut) {
        MoneyFlowBlock block;
        const uint8_t* placed = guard.Place(answer.data(), cut);
        EXPECT_EQ(cut >= 176, MoneyFlowFromAnswer(placed, static_cast<int>(cut), &block)) << cut;
        EXPECT_EQ(cut >= 96, MoneyFlowFromEntry(placed, static_cast<int>(cut), &block)) << cut;
    }
    std::mt19937 random(105);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes(random() % 400);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        const uint8_t* placed = guard.Place(bytes.data(), bytes.size());
        MoneyFlowBlock block;
        // The claim is up to two bytes short of the real size, and an empty vector can even give
        // -2.
        const int claimed = static_cast<int>(bytes.size()) - static_cast<int>(random() % 3);
        if (MoneyFlowFromAnswer(placed, claimed, &block)) {
            EXPECT_EQ(0, std::memcmp(&block, placed + 20, sizeof block));
        }
        MoneyFlowFromEntry(placed, claimed, &block);
    }
}

}  // namespace
