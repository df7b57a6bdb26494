// A DLL with a thread slot of its own, for the test of threads that end after it was freed.
// Its source stays out of tests/*.cpp so that the test executable does not take it in.
#include <atomic>
#include "formula/engine/ThreadSlot.h"

namespace {

std::atomic<int> g_deleted{0};

struct ThreadObject {
    int uses = 0;
    ~ThreadObject() { ++g_deleted; }
};

ThreadSlot<ThreadObject>& Slot() {
    static ThreadSlot<ThreadObject> slot;
    return slot;
}

}  // namespace

extern "C" __declspec(dllexport) int TouchThreadObject() { return ++Slot().Get().uses; }

extern "C" __declspec(dllexport) int DeletedThreadObjects() { return g_deleted; }
