// A growable array whose first N elements live inside it: an object made and dropped for every
// line of every security asks the heap for nothing while its count stays small.
#pragma once
#include <cstddef>
#include <vector>

template <typename T, size_t N>
class InlineArray {
public:
    size_t size() const { return count_; }
    T& operator[](size_t i) { return i < N ? inline_[i] : more_[i - N]; }
    const T& operator[](size_t i) const { return i < N ? inline_[i] : more_[i - N]; }
    void push_back(const T& value) {
        if (count_ < N) inline_[count_] = value;
        else more_.push_back(value);
        ++count_;
    }
    // Grows with value-initialised elements (zero for plain data); shrinking keeps the ones
    // inside as they are. The room inside is default-initialised only: plain data there is left
    // unset until an element is added.
    void resize(size_t count) {
        for (size_t i = count_; i < count && i < N; ++i) inline_[i] = T();
        more_.resize(count > N ? count - N : 0);
        count_ = count;
    }

private:
    T inline_[N];
    std::vector<T> more_;
    size_t count_ = 0;
};
