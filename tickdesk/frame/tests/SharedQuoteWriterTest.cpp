// The 0x8000 answers into the shared quote area of another program (a mapping the test makes
// as that program would): slots, counter, the last-code field and the notice, each record
// bounded by the answer.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "FrameFixture.h"
#include "datastore/LocalDataSource.h"
#include "datastore/SharedQuoteArea.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/SharedQuoteWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Record {
    int32_t n;
    const char* code;
    int items;  // the items the record really carries (n when 0 <= n)
};

// An answer: type 0x8000, the record count at 20, the records from 24, item k of a record
// filled with the byte (record + 1) * 16 + k % 16.
Bytes Answer(const std::vector<Record>& records, int32_t count = -1)
{
    Bytes packet(24, 0);
    packet[0] = 0x00;
    packet[1] = 0x80;
    const int32_t n = count >= 0 ? count : static_cast<int32_t>(records.size());
    std::memcpy(&packet[20], &n, 4);
    for (size_t r = 0; r < records.size(); ++r) {
        Bytes record(12 + 40 * static_cast<size_t>(records[r].items) + 40, 0);
        std::memcpy(&record[0], &records[r].n, 4);
        std::memcpy(&record[6], records[r].code, std::min<size_t>(6, std::strlen(records[r].code)));
        for (int k = 0; k < records[r].items; ++k)
            std::memset(&record[12 + 40 * static_cast<size_t>(k)], static_cast<int>((r + 1) * 16 + k % 16), 40);
        packet.insert(packet.end(), record.begin(), record.end());
    }
    return packet;
}

// The window of the other program that is told of new records.
class Receiver : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT compileData = ::RegisterWindowMessageA("Compile Data");
        if (message == compileData) {
            notices.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> notices;
};

class SharedQuotes : public ::testing::Test {
protected:
    void SetUp() override
    {
        SharedQuoteArea::Close();
        mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSharedAreaSize,
                                       kSharedQuoteAreaName);
        ASSERT_NE(mapping, nullptr);
        view = static_cast<uint8_t*>(::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        ASSERT_NE(view, nullptr);
        std::memset(view, 0, kSharedAreaSize);
        const int32_t counter = 100;
        std::memcpy(view, &counter, 4);
        // Codes and slots, as the other program lists them.
        const CString folder = GetFolderPath(kFolderDownloadDataTemp) + "CodeList\\";
        ASSERT_TRUE(CreateFolderPath(folder, true));
        std::string list;
        for (const auto& [slot, code] : std::vector<std::pair<int32_t, const char*>>{
                 {5, "600000"}, {3000, "600001"}, {3001, "600002"}, {6, "000001"}}) {
            char record[11] = {};
            std::memcpy(record, &slot, 4);
            std::memcpy(record + 4, code, 6);
            list.append(record, sizeof record);
        }
        FILE* f = std::fopen(folder + "CodeList.css", "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(list.data(), 1, list.size(), f);
        std::fclose(f);
        LocalDataSource source;
        ASSERT_TRUE(LoadCodeList(source));
        ASSERT_TRUE(receiver.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    }
    void TearDown() override
    {
        SharedQuoteArea::Close();
        if (view != nullptr)
            ::UnmapViewOfFile(view);
        if (mapping != nullptr)
            ::CloseHandle(mapping);
        receiver.DestroyWindow();
    }
    void SetReceiver(HWND window)
    {
        const uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
        std::memcpy(view + 8, &handle, 4);
    }
    int32_t Counter() const { return ValueAt(0); }
    int32_t ValueAt(size_t at) const
    {
        int32_t v = 0;
        std::memcpy(&v, view + at, 4);
        return v;
    }
    const uint8_t* Slot(int slot) const { return view + kSharedHeaderSize + static_cast<size_t>(slot) * kSharedSlotSize; }

    HANDLE mapping = nullptr;
    uint8_t* view = nullptr;
    Receiver receiver;
};

}  // namespace

TEST_F(SharedQuotes, RecordsFillTheirSlotsWithinBoundsAndTellTheReceiver)
{
    SetReceiver(receiver.m_hWnd);
    Bytes answer = Answer({{200, "600000", 200}, {0, "000001", 0}, {2, "600000", 2}});
    ASSERT_TRUE(WriteSharedQuoteAnswer(answer.data(), static_cast<int>(answer.size())));
    int32_t written = 0;
    std::memcpy(&written, &answer[24], 4);
    EXPECT_EQ(written, 151) << "the answer's count is clamped for the pages after";
    // The third record was found 52 + 40 * 200 bytes on (the first's length as it came): its
    // two items are in slot 5 now.
    EXPECT_EQ(ValueAt(kSharedHeaderSize + 5 * kSharedSlotSize), 2);
    EXPECT_EQ(Slot(5)[4], 3 * 16);
    EXPECT_EQ(Slot(5)[4 + 40], 3 * 16 + 1);
    // The first record's 101 items stayed inside the slot: the tail of its own items stays
    // where the longer record put it, and the next slot (000001's, its record had no items) is
    // untouched.
    EXPECT_EQ(Slot(5)[4 + 100 * 40], 16 + 100 % 16);
    for (int i = 0; i < kSharedSlotSize; ++i)
        ASSERT_EQ(Slot(6)[i], 0) << "slot 6 byte " << i;
    EXPECT_EQ(Counter(), 98) << "one per written record";
    ASSERT_EQ(receiver.notices.size(), 2u);
    EXPECT_EQ(receiver.notices[0], std::make_pair(WPARAM(50), LPARAM(0)));
    EXPECT_EQ(std::memcmp(view + 272, "600000", 6), 0);
}

TEST_F(SharedQuotes, SlotsUpTo3000AndNoReceiver)
{
    Bytes answer = Answer({{1, "600001", 1}, {1, "600002", 1}, {1, "999999", 1}});
    std::memcpy(view + 272, "KEEPKEEP", 8);
    ASSERT_TRUE(WriteSharedQuoteAnswer(answer.data(), static_cast<int>(answer.size())));
    EXPECT_EQ(ValueAt(kSharedHeaderSize + 12132000), 1) << "slot 3000 at 12,132,000";
    EXPECT_EQ(view[kSharedHeaderSize + 12132000 + 4], 16);
    EXPECT_EQ(ValueAt(kSharedHeaderSize + 3001 * kSharedSlotSize), 0) << "slot 3001 is skipped";
    EXPECT_EQ(Counter(), 99) << "only the record with a slot counts";
    EXPECT_EQ(std::memcmp(view + 272, "KEEPKEEP", 8), 0) << "no receiver: the last-code field stays";
    EXPECT_TRUE(receiver.notices.empty());
}

TEST_F(SharedQuotes, WithoutTheMappingTheAnswerIsNotHandedOn)
{
    SharedQuoteArea::Close();
    ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
    view = nullptr;
    mapping = nullptr;
    Bytes answer = Answer({{1, "600000", 1}});
    EXPECT_FALSE(WriteSharedQuoteAnswer(answer.data(), static_cast<int>(answer.size())));
    Bytes skipped = Answer({{0, "600000", 0}});
    EXPECT_FALSE(WriteSharedQuoteAnswer(skipped.data(), static_cast<int>(skipped.size())));
}

TEST_F(SharedQuotes, RandomAndMutatedAnswersStayInTheirBytesAndSlots)
{
    SetReceiver(receiver.m_hWnd);
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    const size_t span = 4 * page;
    auto* block = static_cast<uint8_t*>(::VirtualAlloc(nullptr, span + page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(::VirtualProtect(block + span, page, PAGE_NOACCESS, &old));
    std::mt19937 random(20121);
    const Bytes base = Answer({{3, "600000", 3}, {1, "600001", 1}, {2, "000001", 2}});
    Bytes header(view + 12, view + 272);
    const char* codes[] = {"600000", "600001", "600002", "000001", "123456"};
    for (int round = 0; round < 3000; ++round) {
        Bytes packet;
        if (round % 3 == 0) {
            packet.resize(random() % span);
            for (uint8_t& b : packet)
                b = static_cast<uint8_t>(random());
            if (packet.size() >= 24) {
                const int32_t count = static_cast<int32_t>(random() % 8);
                std::memcpy(&packet[20], &count, 4);
            }
        } else {
            packet = base;
            for (int m = 0, edits = 1 + static_cast<int>(random() % 6); m < edits; ++m) {
                const size_t at = random() % packet.size();
                switch (random() % 4) {
                case 0: packet[at] = static_cast<uint8_t>(random()); break;
                case 1: packet.resize(at); break;
                case 2: {  // an item count anywhere
                    const int32_t n = static_cast<int32_t>(random() % 400) - 50;
                    if (at + 4 <= packet.size())
                        std::memcpy(&packet[at], &n, 4);
                    break;
                }
                default:
                    if (at + 6 <= packet.size())
                        std::memcpy(&packet[at], codes[random() % 5], 6);
                }
                if (packet.empty())
                    break;
            }
        }
        if (packet.size() > span)
            packet.resize(span);
        uint8_t* at = block + span - packet.size();
        std::memcpy(at, packet.data(), packet.size());
        WriteSharedQuoteAnswer(at, static_cast<int>(packet.size()));
        // Slot 5 and 6 are neighbours: each count stays within 101, and nothing reaches the
        // header's other program's part or the slots around the used ones.
        ASSERT_LE(ValueAt(kSharedHeaderSize + 5 * kSharedSlotSize), kSharedMaxBars);
        ASSERT_LE(ValueAt(kSharedHeaderSize + 6 * kSharedSlotSize), kSharedMaxBars);
        ASSERT_EQ(std::memcmp(header.data(), view + 12, header.size()), 0) << round;
        for (int slot : {4, 7, 2999})
            ASSERT_EQ(ValueAt(kSharedHeaderSize + static_cast<size_t>(slot) * kSharedSlotSize), 0) << round;
    }
    ::VirtualFree(block, 0, MEM_RELEASE);
}
