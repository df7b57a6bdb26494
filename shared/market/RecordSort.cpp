#include "shared/market/RecordSort.h"
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

template <typename T>
int CompareValues(const void* a, const void* b)
{
    T x, y;
    std::memcpy(&x, a, sizeof(T));
    std::memcpy(&y, b, sizeof(T));
    return x == y ? 0 : (x > y ? 1 : -1);
}

template <typename T>
int CompareFloats(const void* a, const void* b)
{
    T x, y;
    std::memcpy(&x, a, sizeof(T));
    std::memcpy(&y, b, sizeof(T));
    if (std::isnan(x) || std::isnan(y))
        return -1;
    return x == y ? 0 : (x > y ? 1 : -1);
}

// A zero byte after the first shortens the compared length, so a text equals its extensions.
int CompareByteStrings(const uint8_t* a, const uint8_t* b, int length)
{
    for (int p = 1; p < length; ++p)
        if (a[p] == 0) {
            length = p;
            break;
        }
    for (int p = 1; p < length; ++p)
        if (b[p] == 0) {
            length = p;
            break;
        }
    for (int p = 0; p < length; ++p)
        if (a[p] != b[p])
            return a[p] < b[p] ? -1 : 1;
    return 0;
}

// Compares keys of one type; inlined into the sort loops.
template <int KeyType>
struct KeyCompare {
    int length;
    int operator()(const uint8_t* a, const uint8_t* b) const
    {
        if constexpr (KeyType == kKeyInt32)
            return CompareValues<int32_t>(a, b);
        else if constexpr (KeyType == kKeyUInt32)
            return CompareValues<uint32_t>(a, b);
        else if constexpr (KeyType == kKeyInt16)
            return CompareValues<int16_t>(a, b);
        else if constexpr (KeyType == kKeyUInt16)
            return CompareValues<uint16_t>(a, b);
        else if constexpr (KeyType == kKeyFloat)
            return CompareFloats<float>(a, b);
        else if constexpr (KeyType == kKeyDouble)
            return CompareFloats<double>(a, b);
        else if constexpr (KeyType == 1)
            return CompareByteStrings(a, b, length);
        else
            return 0;
    }
};

template <typename KeyOrder>
class RecordRange {
public:
    RecordRange(const RecordSortSpec& spec, KeyOrder compare)
        : base_(static_cast<uint8_t*>(spec.data)), size_(static_cast<size_t>(spec.recordSize)),
          keyOffset_(spec.keyOffset), compare_(compare), temp_(new uint8_t[size_])
    {
    }

    uint8_t* At(int32_t index) const { return base_ + static_cast<ptrdiff_t>(index) * static_cast<ptrdiff_t>(size_); }
    int Compare(int32_t a, int32_t b) const { return compare_(At(a) + keyOffset_, At(b) + keyOffset_); }

    void Swap(int32_t a, int32_t b)
    {
        if (a == b)
            return;
        std::memcpy(temp_.get(), At(a), size_);
        std::memcpy(At(a), At(b), size_);
        std::memcpy(At(b), temp_.get(), size_);
    }

private:
    uint8_t* base_;
    size_t size_;
    int keyOffset_;
    KeyOrder compare_;
    std::unique_ptr<uint8_t[]> temp_;
};

struct Span {
    int32_t lo, hi;
};

// sign 1 sorts ascending, -1 descending: every comparison is taken times sign.
template <typename KeyOrder>
int QuickSort(const RecordSortSpec& spec, KeyOrder compare, int sign, int stackSize)
{
    RecordRange<KeyOrder> range(spec, compare);
    const int32_t first = spec.first;
    const int32_t last = spec.last;
    if (last - first == 1) {
        if (range.Compare(first, last) * sign > 0)
            range.Swap(first, last);
        return 0;
    }
    constexpr int32_t kShortRun = 10;  // shorter parts are left to the insertion pass
    int peak = 0;
    {
        std::vector<Span> stack;
        stack.reserve(static_cast<size_t>(stackSize));
        stack.push_back({first, last});
        peak = 1;
        bool full = false;
        while (!stack.empty() && !full) {
            const Span span = stack.back();
            stack.pop_back();
            const int32_t mid = span.lo + (span.hi - span.lo) / 2;
            range.Swap(mid, span.hi);
            const int32_t pivot = span.hi;
            int32_t t = span.lo - 1;
            int32_t j = span.hi;
            for (;;) {
                do
                    ++t;
                while (t < span.hi && range.Compare(t, pivot) * sign < 0);
                // Stop at the range's own start, never in records outside it.
                do
                    --j;
                while (j > span.lo && range.Compare(j, pivot) * sign > 0);
                if (t >= j)
                    break;
                range.Swap(t, j);
            }
            range.Swap(t, span.hi);
            const Span parts[2] = {{span.lo, t - 1}, {t + 1, span.hi}};
            for (const Span& part : parts) {
                if (part.hi - part.lo + 1 < kShortRun)
                    continue;
                if (static_cast<int>(stack.size()) == stackSize) {
                    full = true;
                    break;
                }
                stack.push_back(part);
                if (static_cast<int>(stack.size()) > peak)
                    peak = static_cast<int>(stack.size());
            }
        }
    }
    for (int32_t i = first + 1; i <= last; ++i)
        for (int32_t k = i; k > first && range.Compare(k, k - 1) * sign < 0; --k)
            range.Swap(k, k - 1);
    return peak;
}

int SortByKeyType(const RecordSortSpec* spec, int sign, int stackSize)
{
    if (spec == nullptr || spec->data == nullptr || spec->recordSize <= 0 || spec->first < 0 ||
        spec->last <= spec->first)
        return 0;
    const int type = spec->keyType;
    if (type >= 1)
        return QuickSort(*spec, KeyCompare<1>{type}, sign, stackSize);
    switch (type) {
    case kKeyInt32:
    case kKeyInt32B:
        return QuickSort(*spec, KeyCompare<kKeyInt32>{0}, sign, stackSize);
    case kKeyUInt32:
    case kKeyUInt32B:
        return QuickSort(*spec, KeyCompare<kKeyUInt32>{0}, sign, stackSize);
    case kKeyInt16:
        return QuickSort(*spec, KeyCompare<kKeyInt16>{0}, sign, stackSize);
    case kKeyUInt16:
        return QuickSort(*spec, KeyCompare<kKeyUInt16>{0}, sign, stackSize);
    case kKeyFloat:
        return QuickSort(*spec, KeyCompare<kKeyFloat>{0}, sign, stackSize);
    case kKeyDouble:
        return QuickSort(*spec, KeyCompare<kKeyDouble>{0}, sign, stackSize);
    default:
        return QuickSort(*spec, KeyCompare<0>{0}, sign, stackSize);
    }
}

}  // namespace

int CompareRecordKeys(const void* a, const void* b, int keyType)
{
    if (a == nullptr || b == nullptr)
        return 0;
    if (keyType >= 1 && keyType <= 32767)
        return CompareByteStrings(static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b), keyType);
    switch (keyType) {
    case kKeyInt32:
    case kKeyInt32B:
        return CompareValues<int32_t>(a, b);
    case kKeyUInt32:
    case kKeyUInt32B:
        return CompareValues<uint32_t>(a, b);
    case kKeyInt16:
        return CompareValues<int16_t>(a, b);
    case kKeyUInt16:
        return CompareValues<uint16_t>(a, b);
    case kKeyFloat:
        return CompareFloats<float>(a, b);
    case kKeyDouble:
        return CompareFloats<double>(a, b);
    default:
        return 0;
    }
}

int BinarySearchRecords(const RecordSortSpec* spec, const void* probe, int ascending)
{
    if (spec == nullptr || probe == nullptr || spec->data == nullptr || spec->recordSize <= 0 || spec->first < 0)
        return -1;
    const auto* base = static_cast<const uint8_t*>(spec->data);
    int32_t first = spec->first;
    int32_t last = spec->last;
    while (first <= last) {
        const int32_t mid = first + (last - first) / 2;
        const int c = CompareRecordKeys(base + static_cast<ptrdiff_t>(mid) * spec->recordSize + spec->keyOffset,
                                        probe, spec->keyType);
        if (c == 0)
            return mid;
        if (ascending ? c < 0 : c > 0)
            first = mid + 1;
        else
            last = mid - 1;
    }
    return -1;
}

int QuickSortRecords(const RecordSortSpec* spec) { return SortByKeyType(spec, 1, kAscendingSortStackSize); }
int QuickSortRecordsDesc(const RecordSortSpec* spec) { return SortByKeyType(spec, -1, kDescendingSortStackSize); }
