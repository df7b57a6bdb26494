// Per-thread state that an evaluation reads on every node (the active plan, the shared calls,
// the element pool). This compiler reaches a thread_local object through a library call that
// takes a lock and saves the last error on every access; a Windows TLS slot is one read of the
// thread's own block. The object starts zeroed (plain data) on the thread's first use and is
// deleted when the thread ends, by this module's TLS callback (ThreadEndCleanup): a
// thread_local owner's destructor can run after the runtime has freed the thread's
// thread_local storage. One slot per type, made once as a function-local static.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include "formula/engine/ThreadEndCleanup.h"

template <typename T>
class ThreadSlot {
public:
    ThreadSlot() : index_(TlsAlloc()) {
        if (index_ != TLS_OUT_OF_INDEXES) ThreadEndCleanup::Add(index_, &Delete);
    }
    // The index stays taken: a destructor run later at exit may still reach the slot.
    ~ThreadSlot() = default;
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    T& Get() {
        void* object = Read();
        return object != nullptr ? *static_cast<T*>(object) : Make();
    }
    // The thread's object without making one: null before its first use and once the thread
    // has let it go.
    T* Find() const { return static_cast<T*>(Read()); }

private:
    // The first 64 slots lie in the thread's own block (at 0x1480 in the 64-bit layout), where
    // TlsGetValue reads them too: read inline, as the call costs more than the rest of a short
    // line's bookkeeping.
    static constexpr DWORD kBlockSlots = 64;

    void* Read() const {
        if (index_ == TLS_OUT_OF_INDEXES) return fallback_;
        if (index_ >= kBlockSlots) return TlsGetValue(index_);
        void* object;
        __asm__ volatile("movq %%gs:0x1480(,%1,8), %0" : "=r"(object) : "r"(static_cast<uint64_t>(index_)));
        return object;
    }

    static void Delete(void* object) { delete static_cast<T*>(object); }

    T& Make() {
        std::unique_ptr<T> object(new T());
        // Without a TLS index the thread's object lives as long as the process.
        if (index_ != TLS_OUT_OF_INDEXES) TlsSetValue(index_, object.get());
        else fallback_ = object.get();
        return *object.release();
    }

    // Only without a TLS index: a plain pointer, so no destructor of the runtime's runs on it.
    static inline thread_local T* fallback_ = nullptr;
    const DWORD index_;
};
