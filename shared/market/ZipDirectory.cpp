#include "shared/market/ZipDirectory.h"
#include <cstring>
#include "shared/market/ReferenceFileBytes.h"

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kEntrySignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr size_t kEndSize = 22;
constexpr size_t kEntrySize = 46;
constexpr size_t kLocalSize = 30;
constexpr size_t kMaxComment = 65535;

template <typename T>
T At(const uint8_t* bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

}  // namespace

bool ReadZipEntryNames(const uint8_t* bytes, size_t size, std::vector<std::string>& names)
{
    names.clear();
    if (bytes == nullptr || size < kEndSize)
        return false;
    // The end record is the last one whose comment reaches exactly to the end of the file.
    size_t end = size - kEndSize + 1;
    const size_t lowest = size - kEndSize > kMaxComment ? size - kEndSize - kMaxComment : 0;
    bool found = false;
    while (end-- > lowest) {
        if (At<uint32_t>(bytes, end) == kEndSignature && end + kEndSize + At<uint16_t>(bytes, end + 20) == size) {
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    // One disk only, and no 64-bit extension whose entries this reader would not see.
    if (At<uint16_t>(bytes, end + 4) != 0 || At<uint16_t>(bytes, end + 6) != 0)
        return false;
    const uint16_t count = At<uint16_t>(bytes, end + 10);
    const uint32_t directorySize = At<uint32_t>(bytes, end + 12);
    const uint32_t directoryAt = At<uint32_t>(bytes, end + 16);
    if (count == 0xFFFF || directoryAt == 0xFFFFFFFFu || At<uint16_t>(bytes, end + 8) != count)
        return false;
    if (directoryAt > end || directorySize > end - directoryAt)
        return false;
    size_t at = directoryAt;
    const size_t limit = directoryAt + static_cast<size_t>(directorySize);
    for (uint16_t i = 0; i < count; ++i) {
        if (at + kEntrySize > limit || At<uint32_t>(bytes, at) != kEntrySignature)
            return false;
        const size_t nameLength = At<uint16_t>(bytes, at + 28);
        const size_t extra = At<uint16_t>(bytes, at + 30) + static_cast<size_t>(At<uint16_t>(bytes, at + 32));
        const uint32_t localAt = At<uint32_t>(bytes, at + 42);
        if (at + kEntrySize + nameLength + extra > limit)
            return false;
        std::string name(reinterpret_cast<const char*>(bytes) + at + kEntrySize, nameLength);
        // An unpacker may take the name from the local header: it must say the same.
        if (localAt > directoryAt || directoryAt - localAt < kLocalSize ||
            At<uint32_t>(bytes, localAt) != kLocalSignature)
            return false;
        const size_t localName = At<uint16_t>(bytes, localAt + 26);
        if (localName != nameLength || localAt + kLocalSize + localName > directoryAt ||
            std::memcmp(bytes + localAt + kLocalSize, name.data(), nameLength) != 0)
            return false;
        names.push_back(std::move(name));
        at += kEntrySize + nameLength + extra;
    }
    return true;
}

bool IsContainedZipName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    if (name.find(':') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t stop = name.find_first_of("/\\", start);
        if (stop == std::string::npos)
            stop = name.size();
        std::string element = name.substr(start, stop - start);
        // The system drops trailing dots and blanks, so ".. " is ".." too.
        while (!element.empty() && (element.back() == '.' || element.back() == ' '))
            element.pop_back();
        if (element.empty() && stop - start >= 2)
            return false;
        start = stop + 1;
    }
    return true;
}

bool ZipEntriesStayInside(const char* archive)
{
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
    if (!ReadWholeFile(archive, bytes) || !ReadZipEntryNames(bytes.data(), bytes.size(), names))
        return false;
    for (const std::string& name : names)
        if (!IsContainedZipName(name))
            return false;
    return true;
}
