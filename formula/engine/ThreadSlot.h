// Per-thread state that an evaluation reads on every node (the active plan, the shared calls,
// the element pool). This compiler reaches a thread_local object through a library call that
// takes a lock and saves the last error on every access; a Windows TLS slot is one read of the
// thread's own block. The object starts zeroed (plain data) on the thread's first use and is
// deleted when the thread ends. One slot per type.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>

template <typename T>
class ThreadSlot {
public:
    ThreadSlot() : index_(TlsAlloc()) {}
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
        if (index_ >= kBlockSlots) return index_ != TLS_OUT_OF_INDEXES ? TlsGetValue(index_) : nullptr;
        void* object;
        __asm__ volatile("movq %%gs:0x1480(,%1,8), %0" : "=r"(object) : "r"(static_cast<uint64_t>(index_)));
        return object;
    }

    // Owns the thread's object; ending the thread clears the slot before the object goes.
    struct Owner {
        DWORD index = TLS_OUT_OF_INDEXES;
        std::unique_ptr<T> object;
        ~Owner() {
            if (index != TLS_OUT_OF_INDEXES) TlsSetValue(index, nullptr);
        }
    };

    T& Make() {
        static thread_local Owner owner;
        if (owner.object == nullptr) {
            owner.object.reset(new T());
            owner.index = index_;
            if (index_ != TLS_OUT_OF_INDEXES) TlsSetValue(index_, owner.object.get());
        }
        return *owner.object;
    }

    const DWORD index_;
};
