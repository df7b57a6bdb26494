// Per-thread state that an evaluation reads on every node (the active plan, the shared calls,
// the element pool). This compiler reaches a thread_local object through a library call that
// takes a lock and saves the last error on every access; a Windows TLS slot is one read of the
// thread's own block. The object starts zeroed (plain data) on the thread's first use and is
// deleted when the thread ends, by a fiber-local slot's callback: a thread_local owner's
// destructor can run after the runtime has freed the thread's thread_local storage. One slot
// per type.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>

template <typename T>
class ThreadSlot {
public:
    ThreadSlot() : index_(TlsAlloc()), fls_(FlsAlloc(&Release)) { tlsIndex_ = index_; }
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
        if (index_ == TLS_OUT_OF_INDEXES) return fls_ != FLS_OUT_OF_INDEXES ? FlsGetValue(fls_) : fallback_;
        if (index_ >= kBlockSlots) return TlsGetValue(index_);
        void* object;
        __asm__ volatile("movq %%gs:0x1480(,%1,8), %0" : "=r"(object) : "r"(static_cast<uint64_t>(index_)));
        return object;
    }

    // At the thread's end (or the slot's release) the object goes, and the slot is cleared first.
    static void WINAPI Release(void* object) {
        if (object == nullptr) return;
        if (tlsIndex_ != TLS_OUT_OF_INDEXES) TlsSetValue(tlsIndex_, nullptr);
        delete static_cast<T*>(object);
    }

    T& Make() {
        std::unique_ptr<T> object(new T());
        if (index_ != TLS_OUT_OF_INDEXES) TlsSetValue(index_, object.get());
        // Without a fiber-local slot the object lives as long as the process.
        if (fls_ != FLS_OUT_OF_INDEXES) FlsSetValue(fls_, object.get());
        else if (index_ == TLS_OUT_OF_INDEXES) fallback_ = object.get();
        return *object.release();
    }

    static inline DWORD tlsIndex_ = TLS_OUT_OF_INDEXES;
    // Only without either slot: a plain pointer, so no destructor of the runtime's runs on it.
    static inline thread_local T* fallback_ = nullptr;
    const DWORD index_;
    const DWORD fls_;
};
