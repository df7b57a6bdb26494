// A thread's slot object: made on first use, one per thread, deleted once when its thread ends,
// and the heap left whole however many threads come and go.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include "formula/engine/ThreadSlot.h"

namespace {

std::atomic<int> g_made{0}, g_deleted{0};

struct Counted {
    int uses = 0;
    std::vector<int> held;  // heap memory of its own, freed with it
    Counted() { ++g_made; }
    ~Counted() { ++g_deleted; }
};

ThreadSlot<Counted>& CountedSlot() {
    static ThreadSlot<Counted> slot;
    return slot;
}

TEST(ThreadSlot, EachThreadGetsItsOwnObjectAndLetsItGoWhenItEnds) {
    const int madeBefore = g_made, deletedBefore = g_deleted;
    for (int round = 0; round < 40; ++round) {
        std::vector<std::thread> threads;
        std::atomic<int> shared{0};
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&shared] {
                Counted& mine = CountedSlot().Get();
                if (CountedSlot().Find() != &mine) ++shared;
                for (int k = 0; k < 100; ++k) mine.held.push_back(k);
                ++mine.uses;
                if (CountedSlot().Get().uses != 1) ++shared;
            });
        for (std::thread& t : threads) t.join();
        ASSERT_EQ(0, shared.load()) << "round " << round;
    }
    EXPECT_EQ(160, g_made - madeBefore);
    EXPECT_EQ(160, g_deleted - deletedBefore) << "each ended thread's object is deleted once";
    // The heap still serves blocks after every thread's object went.
    std::vector<std::vector<int>> blocks(200, std::vector<int>(50, 7));
    EXPECT_EQ(7, blocks.back().back());
}

// A DLL's slots are let go by the DLL's own thread-end hook; once the DLL is freed, a thread
// that used them ends without a call into it.
TEST(ThreadSlot, ThreadsEndingAfterTheirLibraryWasFreedCallNothingOfIt) {
    HMODULE library = LoadLibraryA("formula_engine_slotdll.dll");
    ASSERT_NE(nullptr, library);
    using Touch = int (*)();
    auto touch = reinterpret_cast<Touch>(GetProcAddress(library, "TouchThreadObject"));
    auto deleted = reinterpret_cast<Touch>(GetProcAddress(library, "DeletedThreadObjects"));
    ASSERT_NE(nullptr, touch);
    ASSERT_NE(nullptr, deleted);

    std::thread whileLoaded([touch] { touch(); });
    whileLoaded.join();
    EXPECT_EQ(1, deleted()) << "a thread ending while the library is loaded lets its object go";

    std::mutex lock;
    std::condition_variable changed;
    bool touched = false, freed = false;
    std::thread outliving([&] {
        touch();
        std::unique_lock<std::mutex> held(lock);
        touched = true;
        changed.notify_all();
        changed.wait(held, [&] { return freed; });
    });
    {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return touched; });
    }
    ASSERT_TRUE(FreeLibrary(library));
    ASSERT_EQ(nullptr, GetModuleHandleA("formula_engine_slotdll.dll")) << "the library is really gone";
    {
        std::lock_guard<std::mutex> held(lock);
        freed = true;
    }
    changed.notify_all();
    outliving.join();  // a call into the unmapped library would have ended the process here
    std::vector<std::vector<int>> blocks(200, std::vector<int>(50, 7));
    EXPECT_EQ(7, blocks.back().back());
}

}  // namespace
