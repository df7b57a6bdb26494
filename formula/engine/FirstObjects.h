// Room for N objects of which only the first count are made, and unmade with it: a fixed-size
// scratch table that an evaluation makes for every node but whose use is mostly a few entries
// would otherwise construct and destroy all N each time. Objects are default-initialized: T's
// constructor or its members' initializers give every value, without zeroing each object first.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>

template <typename T, size_t N>
class FirstObjects {
    static_assert(!std::is_trivially_default_constructible_v<T>, "a plain T would be left unset");

public:
    explicit FirstObjects(size_t count = 0) : count_(count < N ? count : N) {
        for (size_t i = 0; i < count_; ++i) new (Slot(i)) T;
    }
    ~FirstObjects() {
        for (size_t i = count_; i-- > 0;) (*this)[i].~T();
    }
    FirstObjects(const FirstObjects&) = delete;
    FirstObjects& operator=(const FirstObjects&) = delete;

    size_t size() const { return count_; }
    // Makes one more; the caller keeps size() below N.
    T& Add() {
        T* made = new (Slot(count_)) T;
        ++count_;
        return *made;
    }
    T& operator[](size_t i) { return *std::launder(reinterpret_cast<T*>(Slot(i))); }
    T* data() { return count_ > 0 ? &(*this)[0] : nullptr; }

private:
    void* Slot(size_t i) { return room_ + i * sizeof(T); }

    alignas(T) unsigned char room_[N * sizeof(T)];
    size_t count_;
};
