#include "tickdesk/settings/DownloadedBars.h"
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include "shared/market/FileWriteAside.h"

namespace {

constexpr size_t kRecord = 40;

uint32_t KeyAt(const uint8_t* record)
{
    uint32_t key;
    std::memcpy(&key, record, 4);
    return key;
}

uint16_t TrendCount(const uint8_t* record)
{
    uint16_t m;
    std::memcpy(&m, record + 168, 2);
    return m;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* out, bool* exists)
{
    std::ifstream in(path, std::ios::binary);
    *exists = static_cast<bool>(in);
    if (!in) return true;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

bool MergeBarRecords(const uint8_t* oldData, size_t oldSize, const uint8_t* newData, size_t newSize,
                     std::vector<uint8_t>* result)
{
    if (newSize == 0 || newSize % kRecord != 0 || oldSize % kRecord != 0) return false;
    const uint32_t k1 = KeyAt(newData);
    const uint32_t k2 = KeyAt(newData + newSize - kRecord);
    if (k2 < k1) return false;
    std::vector<uint8_t> out;
    out.reserve(oldSize + newSize);
    // The filter form for every case: an old file out of order loses or doubles nothing.
    for (size_t at = 0; at < oldSize; at += kRecord)
        if (KeyAt(oldData + at) < k1) out.insert(out.end(), oldData + at, oldData + at + kRecord);
    out.insert(out.end(), newData, newData + newSize);
    for (size_t at = 0; at < oldSize; at += kRecord)
        if (KeyAt(oldData + at) > k2) out.insert(out.end(), oldData + at, oldData + at + kRecord);
    result->swap(out);
    return true;
}

void SwapBarByteOrder(uint8_t* data, size_t size)
{
    for (size_t at = 0; at + kRecord <= size; at += kRecord)
        for (size_t field = 0; field < 8; ++field) std::reverse(data + at + 4 * field, data + at + 4 * field + 4);
}

bool TrendRecordsWhole(const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (at < size) {
        if (size - at < 170) return false;
        const size_t length = 170 + 20 * static_cast<size_t>(TrendCount(data + at));
        if (length > size - at) return false;
        at += length;
    }
    return true;
}

bool WriteTrendRecords(const uint8_t* data, size_t size, bool bBig, std::vector<uint8_t>* out)
{
    if (!TrendRecordsWhole(data, size)) return false;
    out->clear();
    if (!bBig) {
        out->assign(data, data + size);
        return true;
    }
    size_t at = 0;
    while (at < size) {
        const uint16_t m = TrendCount(data + at);
        out->insert(out->end(), data + at, data + at + 120);
        out->insert(out->end(), data + at + 168, data + at + 170);
        out->insert(out->end(), data + at + 170, data + at + 170 + 20 * static_cast<size_t>(m));
        at += 170 + 20 * static_cast<size_t>(m);
    }
    return true;
}

bool WriteBarFile(const char* path, const uint8_t* data, size_t size) { return WriteFileAside(path, data, size); }

bool MergeBarFile(const char* path, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> old;
    bool exists = false;
    if (!ReadWholeFile(path, &old, &exists)) return false;
    if (!exists || old.empty() || old.size() % kRecord != 0) return WriteFileAside(path, data, size);
    std::vector<uint8_t> merged;
    if (!MergeBarRecords(old.data(), old.size(), data, size, &merged)) return false;
    return WriteFileAside(path, merged.data(), merged.size());
}
