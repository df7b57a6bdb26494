#include "formula/engine/ThreadEndCleanup.h"
#include <atomic>

namespace {

struct Entry {
    DWORD tlsIndex;
    ThreadEndCleanup::Deleter deleter;
};

// One entry per slot type; slots are made once, as function-local statics, and never removed:
// a thread may end while the statics are being destroyed and still find its object here.
constexpr int kCapacity = 32;
Entry g_entries[kCapacity];
SRWLOCK g_adding = SRWLOCK_INIT;
// Entries below it are written; a thread's end reads them without the lock.
std::atomic<int> g_count{0};

// An object's destructor may touch another slot and make that thread's object again: a few
// passes catch those.
constexpr int kPasses = 4;

void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_DETACH) ThreadEndCleanup::RunForThisThread();
}

}  // namespace

// The loader's TLS callback table of this module (the runtime's entries sort before it).
extern "C" {
__attribute__((used, section(".CRT$XLF"))) PIMAGE_TLS_CALLBACK g_threadEndCleanupCallback = &OnThreadEvent;
}

bool ThreadEndCleanup::Add(DWORD tlsIndex, Deleter deleter) {
    AcquireSRWLockExclusive(&g_adding);
    const int at = g_count.load(std::memory_order_relaxed);
    const bool added = at < kCapacity;
    if (added) {
        g_entries[at] = Entry{tlsIndex, deleter};
        g_count.store(at + 1, std::memory_order_release);
    }
    ReleaseSRWLockExclusive(&g_adding);
    return added;
}

void ThreadEndCleanup::RunForThisThread() {
    for (int pass = 0; pass < kPasses; ++pass) {
        bool found = false;
        const int count = g_count.load(std::memory_order_acquire);
        for (int i = 0; i < count; ++i) {
            void* object = TlsGetValue(g_entries[i].tlsIndex);
            if (object == nullptr) continue;
            TlsSetValue(g_entries[i].tlsIndex, nullptr);
            g_entries[i].deleter(object);
            found = true;
        }
        if (!found) return;
    }
}
