/*
 * Tests SharedQuoteArea, a named Win32 file mapping, as its reader, its writer and its maker. In
 * the first fixture a child process runs DISABLED_Publish, which creates the area and fills slots,
 * while the parent reads bars back through LocalDataSource and a code list that maps codes to
 * slots. Two named events order the two sides: the parent waits for "ready" before it reads, and
 * the child holds the mapping until "done". In the second fixture the test holds the mapping
 * itself, so it can look at raw header bytes through a second view. SharedQuoteArea keeps its
 * state in the process, so both fixtures close it before and after each test.
 */
#include <atomic>
#include <thread>
#include "ChildProcess.h"
#include "StoreFixture.h"
#include "datastore/LocalDataSource.h"
#include "datastore/SharedQuoteArea.h"
#include "shared/market/PacketBytes.h"

namespace {

// Names of the variables through which Publish hands the child the area size and the names of the
// two events.
const char kSizeVariable[] = "ZQ_DATASTORE_AREA_SIZE";
const char kReadyVariable[] = "ZQ_DATASTORE_AREA_READY";
const char kDoneVariable[] = "ZQ_DATASTORE_AREA_DONE";

// Slot contents of the publisher: (slot, bar count, first close).
struct Slot {
    int slot;
    int32_t count;
    int32_t firstClose;
};
// Slots 5 and 3000 are read back; the counts 102, 0 and -1 must make a read come back empty. Slot
// 3000 and 101 bars are the highest values accepted, since the tests refuse slot 3001 and 102
// bars.
const Slot kSlots[] = {{5, 3, 1000}, {7, 102, 2000}, {3000, 101, 3000}, {9, 0, 0}, {11, -1, 0}};

BarRecord SlotBar(const Slot& slot, int i)
{
    // Date and close both rise by one per bar, so a shifted or swapped bar shows up: slot 5 holds
    // closes 1000, 1001 and 1002 from 20261201 on.
    return MakeBar(20261201 + i, slot.firstClose + i);
}

// The other process: creates the area, fills the slots, names a window, then waits.
TEST(SharedQuoteAreaChild, DISABLED_Publish)
{
    const DWORD size = static_cast<DWORD>(std::strtoul(child::Variable(kSizeVariable).c_str(), nullptr, 10));
    // The events are opened, not created, so the parent must have made both before it starts this
    // process. Each handle asks only for the right it needs: setting one, waiting on the other.
    HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, child::Variable(kReadyVariable).c_str());
    HANDLE done = ::OpenEventA(SYNCHRONIZE, FALSE, child::Variable(kDoneVariable).c_str());
    ASSERT_TRUE(size > 0 && ready && done);
    // Backed by the paging file, so the memory starts as zeros and a slot that is not filled has a
    // count of 0.
    HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, kSharedQuoteAreaName);
    ASSERT_NE(nullptr, mapping);
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(nullptr, view);
    // A smaller area has no room for slot 3000, and filling it would write past the view. It is
    // published empty, and "ready" is still set.
    if (size >= static_cast<DWORD>(kSharedAreaSize)) {
        const int32_t window = 0x00012345;
        std::memcpy(view + 8, &window, 4);
        for (const Slot& slot : kSlots) {
            uint8_t* at = view + kSharedHeaderSize + static_cast<size_t>(slot.slot) * kSharedSlotSize;
            std::memcpy(at, &slot.count, 4);
            // The count is stored as given, but the bars stop at kSharedMaxBars, so a count of 102
            // does not write beyond that many. Counts of 0 and -1 write no bars.
            for (int i = 0; i < slot.count && i < kSharedMaxBars; ++i) {
                const BarRecord bar = SlotBar(slot, i);
                // Bars follow the four-byte count, 40 bytes each: bar 2 starts at 4 + 80 = 84
                // within the slot.
                std::memcpy(at + 4 + 40 * i, &bar, 40);
            }
        }
    }
    ::SetEvent(ready);
    // A named mapping disappears with its last handle and view, so this process has to stay until
    // the parent is finished. The time limit keeps it from staying forever if the parent dies.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(done, 30000));
    ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
    ::CloseHandle(ready);
    ::CloseHandle(done);
}

class SharedQuoteAreaTest : public ::testing::Test {
protected:
    SharedQuoteAreaTest()
    {
        // Starts from a closed area, whatever an earlier test in this process left open.
        SharedQuoteArea::Close();
        const std::string folder = folders_.Program() + "DownloadDataTemp\\CodeList\\";
        CreateDirectoryA((folders_.Program() + "DownloadDataTemp").c_str(), nullptr);
        CreateDirectoryA(folder.c_str(), nullptr);
        std::string list;
        for (const auto& [code, slot] : std::vector<std::pair<const char*, int32_t>>{
                 {"600000", 5}, {"600001", -1}, {"600002", 3001}, {"600003", 7}, {"600004", 3000}, {"600005", 9},
                 {"600006", 11}, {"600007", 1}}) {
            // An eleven-byte record: the slot in bytes 0 to 3, the code in 4 to 9, and a zero left
            // in byte 10.
            char record[11] = {};
            std::memcpy(record, &slot, 4);
            std::memcpy(record + 4, code, 6);
            // The length is passed because the slot number contains zero bytes, at which a plain
            // string append would stop.
            list.append(record, sizeof record);
        }
        list += "abc";  // a remainder is ignored
        TempFolder::WriteBytes(folder + "CodeList.css", list);
    }
    ~SharedQuoteAreaTest() override
    {
        // Runs after a failed assertion too, so the child is released even when a test leaves
        // early. After an explicit Stop the second call finds no publisher and no events, and does
        // nothing.
        SharedQuoteArea::Close();
        Stop();
    }
    // Starts the publisher with an area of size bytes and waits until it is filled.
    bool Publish(DWORD size)
    {
        // Process id and tick count keep the event names of parallel or repeated runs apart.
        const std::string tag = std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount());
        const std::string readyName = "zq-area-ready-" + tag, doneName = "zq-area-done-" + tag;
        // Manual reset: once set, an event stays set, so it does not matter whether the other side
        // is already waiting.
        ready_ = ::CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
        done_ = ::CreateEventA(nullptr, TRUE, FALSE, doneName.c_str());
        publisher_ = child::Start("SharedQuoteAreaChild.DISABLED_Publish",
                                  {{kSizeVariable, std::to_string(size)}, {kReadyVariable, readyName}, {kDoneVariable, doneName}});
        if (publisher_ == nullptr)
            return false;
        HANDLE both[] = {ready_, publisher_};
        // Waiting on the process as well ends the wait early if the child exits before it is
        // ready; that gives index 1 and so false. If both are signalled, the lower index wins and
        // the result is true.
        return ::WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
    }
    int Stop()
    {
        int code = 0;
        // "Done" must be set before Finish, because the child is waiting for it.
        if (publisher_ != nullptr) {
            ::SetEvent(done_);
            code = child::Finish(publisher_);
            publisher_ = nullptr;
        }
        // Outside the publisher check, so the events are closed even when the child could not be
        // started.
        for (HANDLE* h : {&ready_, &done_})
            if (*h != nullptr)
                ::CloseHandle(*h), *h = nullptr;
        return code;
    }
    BarBlock Read(const char* code, int16_t period = 1, int mode = kBarsOlder, uint16_t held = 0)
    {
        const auto packet = HistoryRequest(MakeKey(0x1101, code), held, 100, 16, period);
        BarRequest body;
        // The body lies at offset 20 of the packet. A copy is passed, and compared afterwards,
        // because ReadSharedMemoryBars takes it by non-const pointer.
        std::memcpy(&body, packet.data() + 20, sizeof(body));
        const BarRequest before = body;
        BarBlock bars = source_.ReadSharedMemoryBars(packet.data(), &body, mode, 0);
        EXPECT_EQ(0, std::memcmp(&before, &body, sizeof(body)));  // the caller's body as it was
        return bars;
    }

    StoreFolders folders_;
    LocalDataSource source_;
    HANDLE publisher_ = nullptr;
    HANDLE ready_ = nullptr;
    HANDLE done_ = nullptr;
};

TEST_F(SharedQuoteAreaTest, BarsPublishedByAnotherProcess)
{
    // Nothing is published yet: nothing is read, and the area is not made here.
    EXPECT_TRUE(Read("600000").empty());
    EXPECT_EQ(0, SharedQuoteArea::IsOpen());
    EXPECT_EQ(nullptr, ::OpenFileMappingA(FILE_MAP_READ, FALSE, kSharedQuoteAreaName));

    ASSERT_TRUE(Publish(kSharedAreaSize));
    const BarBlock bars = Read("600000", 7);  // weekly asked: the slot's day bars
    ASSERT_EQ(3u, bars.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, std::memcmp(&bars[i], &static_cast<const BarRecord&>(SlotBar(kSlots[0], i)), 40)) << i;
    EXPECT_EQ(101u, Read("600004").size());
    EXPECT_EQ(3u, Read("600000", 1, kBarsWholeFile).size());
    // With two bars held, this mode gives nothing from the shared area, although the slot has
    // three.
    EXPECT_TRUE(Read("600000", 1, kBarsWholeUnheld, 2).empty());
    EXPECT_EQ(reinterpret_cast<HWND>(0x00012345), SharedQuoteArea::GetNotifyWindow());

    // The first two fail on the slot number in the code list, the next three on the count stored
    // in the slot, and the last has no record in the list.
    const struct {
        const char* code;
        const char* why;
    } refused[] = {{"600001", "slot -1"}, {"600002", "slot 3001"}, {"600003", "102 bars"}, {"600005", "0 bars"},
                   {"600006", "-1 bars"}, {"699999", "not listed"}};
    for (const auto& r : refused)
        EXPECT_TRUE(Read(r.code).empty()) << r.why;
    EXPECT_EQ(0, Stop());
}

TEST_F(SharedQuoteAreaTest, AnAreaSmallerThanTheLayoutIsRefused)
{
    // The mapping exists under the right name but holds only one page, so Open has to refuse it by
    // its size, not because it is missing.
    ASSERT_TRUE(Publish(4096));
    EXPECT_EQ(0, SharedQuoteArea::Open());
    EXPECT_EQ(0, SharedQuoteArea::IsOpen());
    EXPECT_TRUE(Read("600000").empty());
    EXPECT_EQ(0, Stop());
}

// The test stands for the publisher in its own process.
class OwnAreaTest : public ::testing::Test {
protected:
    OwnAreaTest()
    {
        SharedQuoteArea::Close();
        // Made before Open is called, so Open finds an area of full size. The handle also lets a
        // test map a second view of the same memory.
        mapping_ = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSharedAreaSize,
                                        kSharedQuoteAreaName);
    }
    ~OwnAreaTest() override
    {
        SharedQuoteArea::Close();
        ::CloseHandle(mapping_);
    }
    HANDLE mapping_;
};

TEST_F(OwnAreaTest, WritesStopAtTheEndOfTheDataPart)
{
    ASSERT_EQ(1, SharedQuoteArea::Open());
    // Nothing wraps: past the end or before the start stands at the end.
    EXPECT_EQ(kSharedDataSize, SharedQuoteArea::SetPosition(kSharedDataSize + 4044, 0));
    EXPECT_EQ(kSharedDataSize, SharedQuoteArea::SetPosition(-40, 0));
    // Reports success although there is no room left; the position after it shows that nothing was
    // stored.
    EXPECT_EQ(1, SharedQuoteArea::Write("y", 1));
    EXPECT_EQ(kSharedDataSize, SharedQuoteArea::Position()) << "nothing written at the end";
    EXPECT_EQ(kSharedDataSize - 40, SharedQuoteArea::SetPosition(kSharedDataSize - 40, 0));
    std::vector<uint8_t> bytes(100, 0xAB);
    // Only 40 bytes are left, so the first 40 of the 100 are stored and the other 60 dropped.
    ASSERT_EQ(1, SharedQuoteArea::Write(bytes.data(), 100));
    EXPECT_EQ(kSharedDataSize, SharedQuoteArea::Position());
    EXPECT_EQ(kSharedDataSize, SharedQuoteArea::HighWaterMark());
    std::vector<uint8_t> tail(40);
    ASSERT_TRUE(SharedQuoteArea::Read(kSharedDataSize - 40, tail.data(), 40));
    EXPECT_EQ(std::vector<uint8_t>(40, 0xAB), tail);
    EXPECT_EQ(1, SharedQuoteArea::Write(bytes.data(), 5));
    EXPECT_EQ(kSharedDataSize, SharedQuoteArea::Position());
    // A read is not shortened as a write is: 40 bytes from 39 before the end would pass it by one,
    // so the whole read fails.
    EXPECT_FALSE(SharedQuoteArea::Read(kSharedDataSize - 39, tail.data(), 40));
    EXPECT_EQ(0, SharedQuoteArea::Write(bytes.data(), 0));
    EXPECT_EQ(0, SharedQuoteArea::SetPosition(5, 3));
}

TEST_F(OwnAreaTest, TheOtherProcesssMarkNeverGivesANegativePosition)
{
    ASSERT_EQ(1, SharedQuoteArea::Open());
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    // The mark at offset 4 can be changed by another process, so it may hold any value. Origin 2
    // counts from it: -1 with an offset of -3 would give -4, and INT32_MIN would overflow. Each
    // result must still lie between 0 and kSharedDataSize.
    for (int32_t mark : {-1, INT32_MIN, -kSharedDataSize - 7, INT32_MAX}) {
        std::memcpy(view + 4, &mark, 4);
        const int32_t position = SharedQuoteArea::SetPosition(-3, 2);
        EXPECT_GE(position, 0) << mark;
        EXPECT_LE(position, kSharedDataSize) << mark;
        EXPECT_EQ(1, SharedQuoteArea::Write("x", 1));
    }
    const int32_t counter = 4;
    std::memcpy(view, &counter, 4);
    EXPECT_EQ(4, SharedQuoteArea::GetCounter());
    EXPECT_EQ(1, SharedQuoteArea::ResetIfCounted());
    EXPECT_EQ(0, SharedQuoteArea::GetCounter());
    EXPECT_EQ(0, view[kSharedHeaderSize + kSharedDataSize - 1]);
    ::UnmapViewOfFile(view);
}

TEST_F(OwnAreaTest, HeaderFieldsAndAClosedArea)
{
    const uint8_t key[8] = {1, 0x11, '6', '0', '0', '0', '0', '0'};
    const std::vector<uint8_t> bytes(8, 1);
    // Used before the first Open and after Close. The fixture's mapping exists both times, so
    // these zeros show that the calls do not open the area by themselves.
    const auto closed = [&] {
        EXPECT_EQ(0, SharedQuoteArea::IsOpen());
        EXPECT_EQ(0, SharedQuoteArea::SetCounter(3));
        EXPECT_EQ(0, SharedQuoteArea::GetCounter());
        EXPECT_EQ(nullptr, SharedQuoteArea::GetNotifyWindow());
        EXPECT_EQ(0, SharedQuoteArea::SetLastStock(key));
        EXPECT_EQ(0, SharedQuoteArea::ResetIfCounted());
        EXPECT_EQ(0, SharedQuoteArea::Write(bytes.data(), 8));
    };
    closed();
    ASSERT_EQ(1, SharedQuoteArea::Open());
    EXPECT_EQ(1, SharedQuoteArea::SetCounter(9));
    EXPECT_EQ(1, SharedQuoteArea::SetLastStock(key));
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    int32_t counter = 0;
    std::memcpy(&counter, view, 4);
    EXPECT_EQ(9, counter);
    // The last stock is stored at offset 272 as the eight key bytes: the type word 0x1101, low
    // byte first, then six digits.
    EXPECT_EQ(0, std::memcmp(view + 272, key, 8));
    ::UnmapViewOfFile(view);
    SharedQuoteArea::Close();
    closed();
}

// One thread closes and reopens the area 300 times while this one writes and reads 64 KiB at a
// time. If Close could unmap during a copy, the access would fault and end the process.
TEST_F(OwnAreaTest, ACloseNeverUnmapsTheViewUnderAWrite)
{
    ASSERT_EQ(1, SharedQuoteArea::Open());
    std::atomic<bool> stop{false};
    std::thread closer([&] {
        for (int i = 0; i < 300; ++i) {
            SharedQuoteArea::Close();
            SharedQuoteArea::Open();
        }
        stop = true;
    });
    std::vector<uint8_t> bytes(1 << 16, 0x5A), back(1 << 16);
    while (!stop) {
        SharedQuoteArea::SetPosition(0, 0);
        // Results are not checked, since a call may fall between Close and Open and find the area
        // closed.
        SharedQuoteArea::Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        SharedQuoteArea::Read(0, back.data(), static_cast<int32_t>(back.size()));
    }
    closer.join();
}

TEST(CodeList, RecordsOfElevenBytes)
{
    StoreFolders folders;
    LocalDataSource source;
    const std::string folder = folders.Program() + "DownloadDataTemp\\CodeList\\";
    EXPECT_FALSE(LoadCodeList(source));  // no file
    // Two records of eleven bytes and a remainder of three, which must not count as a record.
    std::string list(25, '\0');
    const int32_t one = 1, two = 2;
    std::memcpy(&list[0], &one, 4);
    std::memcpy(&list[4], "1234567", 7);  // seven characters: the first six are the key
    std::memcpy(&list[11], &two, 4);
    std::memcpy(&list[15], "2A01", 4);    // shorter than six
    TempFolder::WriteBytes(folder + "CodeList.css", list);
    ASSERT_TRUE(LoadCodeList(source));
    // A value neither record holds, so the 1 below has to come from the lookup.
    int slot = -5;
    EXPECT_TRUE(FindCodeSlot("123456", slot));
    EXPECT_EQ(1, slot);
    EXPECT_TRUE(FindCodeSlot("2A01", slot));
    EXPECT_EQ(2, slot);
    // Trailing spaces are part of the key, so a padded code does not match the shorter one.
    EXPECT_FALSE(FindCodeSlot("2A01  ", slot));
    TempFolder::WriteBytes(folder + "CodeList.css", "");
    EXPECT_FALSE(LoadCodeList(source));
}

}  // namespace

namespace {

// The formula library's mapping: made for the current user alone, its header set as the
// library uses it.
TEST(SharedQuoteAreaMap, MadeForTheUserWithTheHeaderOfTheLibrary)
{
    const char name[] = "ZqAreaMapTest146";
    ASSERT_EQ(1, SharedQuoteArea::Map(name));
    HANDLE other = ::OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    ASSERT_NE(other, nullptr);
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(other, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view + 12)), name);
    EXPECT_EQ(0, ValueAt<int32_t>(view, 0));
    EXPECT_EQ(0, ValueAt<int32_t>(view, 4));
    // The header keeps the window in 32 bits; Windows window handles have no more significant bits
    // than that, even in a 64-bit process.
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x123456));
    ASSERT_EQ(1, SharedQuoteArea::SetNotifyWindow(window));
    EXPECT_EQ(0x123456, ValueAt<int32_t>(view, 8));
    std::memcpy(view + 272, "600000\0\0", 8);
    EXPECT_EQ("600000", SharedQuoteArea::LastCode());
    // One access entry, for the user that made it.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD needed = 0;
    ::GetKernelObjectSecurity(other, DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::vector<uint8_t> bytes(needed);
    descriptor = bytes.data();
    // The call before this one passed no buffer, just to learn the size. The list found below
    // points into this buffer, so the buffer must outlive it.
    if (needed != 0 && ::GetKernelObjectSecurity(other, DACL_SECURITY_INFORMATION, descriptor, needed, &needed)) {
        BOOL present = FALSE, defaulted = FALSE;
        PACL acl = nullptr;
        ASSERT_TRUE(::GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted));
        // A descriptor without an access list, or with a null one, lets everyone in, so both are
        // ruled out before the entries are counted.
        ASSERT_TRUE(present);
        ASSERT_NE(acl, nullptr);
        EXPECT_EQ(1u, acl->AceCount);
    }
    ::UnmapViewOfFile(view);
    ::CloseHandle(other);
    SharedQuoteArea::Close();
}

}  // namespace
