#include "tickdesk/shell/PerfDataProcessEnumerator.h"
#include <winperf.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <algorithm>

namespace {

// A copy of the record at offset, when it lies inside the bytes.
template <class T>
bool ReadAt(const uint8_t* data, size_t size, size_t offset, T& out)
{
    if (offset > size || size - offset < sizeof(T))
        return false;
    std::memcpy(&out, data + offset, sizeof(T));
    return true;
}

bool Inside(size_t size, size_t offset, size_t length) { return offset <= size && length <= size - offset; }

std::string InstanceName(const uint8_t* data, size_t size, size_t offset, DWORD bytes)
{
    if (bytes < sizeof(wchar_t) || !Inside(size, offset, bytes))
        return {};
    std::wstring wide(bytes / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), data + offset, wide.size() * sizeof(wchar_t));
    wide.resize(std::wcslen(wide.c_str()));
    char name[MAX_PATH + 1] = "";
    const int length = ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), name, MAX_PATH,
                                             nullptr, nullptr);
    return std::string(name, length > 0 ? static_cast<size_t>(length) : 0);
}

class RegKey {
public:
    ~RegKey()
    {
        if (key != NULL)
            ::RegCloseKey(key);
    }
    HKEY key = NULL;
};

}  // namespace

void PerfDataProcessEnumerator::FindIndices(const char* names, size_t size, DWORD& objectIndex, DWORD& counterIndex)
{
    objectIndex = 0;
    counterIndex = 0;
    size_t at = 0;
    const char* index = nullptr;
    while (at < size) {
        const void* end = std::memchr(names + at, 0, size - at);
        if (end == nullptr)
            break;
        const char* text = names + at;
        const size_t length = static_cast<size_t>(static_cast<const char*>(end) - text);
        if (length == 0)
            break;
        if (index == nullptr) {
            index = text;
        } else {
            if (objectIndex == 0 && _stricmp(text, "Process") == 0)
                objectIndex = static_cast<DWORD>(std::strtoul(index, nullptr, 10));
            else if (counterIndex == 0 && _stricmp(text, "ID Process") == 0)
                counterIndex = static_cast<DWORD>(std::strtoul(index, nullptr, 10));
            index = nullptr;
        }
        at += length + 1;
    }
}

bool PerfDataProcessEnumerator::ParseBlock(const uint8_t* data, size_t size, DWORD idCounterIndex,
                                           std::vector<std::pair<DWORD, std::string>>& processes)
{
    processes.clear();
    PERF_DATA_BLOCK block;
    if (data == nullptr || !ReadAt(data, size, 0, block) || std::wmemcmp(block.Signature, L"PERF", 4) != 0)
        return false;
    const size_t objectAt = block.HeaderLength;
    PERF_OBJECT_TYPE object;
    if (block.NumObjectTypes == 0 || !ReadAt(data, size, objectAt, object) ||
        !Inside(size, objectAt, object.TotalByteLength))
        return true;
    const size_t objectEnd = objectAt + object.TotalByteLength;
    // The id counter's offset in each instance's counter block.
    size_t counterAt = objectAt + object.HeaderLength;
    DWORD idOffset = 0;
    bool found = false;
    for (DWORD i = 0; i < object.NumCounters && !found; ++i) {
        PERF_COUNTER_DEFINITION counter;
        if (!ReadAt(data, objectEnd, counterAt, counter) || counter.ByteLength == 0)
            return true;
        if (counter.CounterNameTitleIndex == idCounterIndex) {
            idOffset = counter.CounterOffset;
            found = true;
        }
        counterAt += counter.ByteLength;
    }
    if (!found || object.NumInstances <= 0)
        return true;
    size_t instanceAt = objectAt + object.DefinitionLength;
    for (LONG i = 0; i < object.NumInstances; ++i) {
        PERF_INSTANCE_DEFINITION instance;
        if (!ReadAt(data, objectEnd, instanceAt, instance) || instance.ByteLength < sizeof instance ||
            !Inside(objectEnd, instanceAt, instance.ByteLength))
            break;
        const size_t blockAt = instanceAt + instance.ByteLength;
        PERF_COUNTER_BLOCK counters;
        DWORD id = 0;
        if (!ReadAt(data, objectEnd, blockAt, counters) || counters.ByteLength < sizeof counters ||
            !Inside(objectEnd, blockAt, counters.ByteLength) || idOffset > counters.ByteLength ||
            counters.ByteLength - idOffset < sizeof id)
            break;
        std::memcpy(&id, data + blockAt + idOffset, sizeof id);
        if (id != 0) {
            const size_t nameAt = instanceAt + instance.NameOffset;
            const size_t nameEnd = std::min(objectEnd, blockAt);
            std::string name = instance.NameOffset >= sizeof instance
                                   ? InstanceName(data, nameEnd, nameAt, instance.NameLength)
                                   : std::string();
            processes.emplace_back(id, name + ".exe");
        }
        instanceAt = blockAt + counters.ByteLength;
    }
    return true;
}

BOOL PerfDataProcessEnumerator::Enumerate()
{
    Clear();
    char keyName[128];
    std::snprintf(keyName, sizeof keyName, "%s\\%03x", "software\\microsoft\\windows nt\\currentversion\\perflib", 9);
    RegKey perflib;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &perflib.key) != ERROR_SUCCESS)
        throw ProcessEnumError("RegOpenKeyEx() failed");
    DWORD namesSize = 0;
    if (::RegQueryValueExA(perflib.key, "Counters", nullptr, nullptr, nullptr, &namesSize) != ERROR_SUCCESS ||
        namesSize == 0 || namesSize > kMaxPerfDataBytes)
        throw ProcessEnumError("RegQueryValueEx() failed");
    std::vector<char> names(namesSize + 2, '\0');
    if (::RegQueryValueExA(perflib.key, "Counters", nullptr, nullptr, reinterpret_cast<BYTE*>(names.data()),
                           &namesSize) != ERROR_SUCCESS)
        throw ProcessEnumError("RegQueryValueEx() failed");
    DWORD objectIndex = 0;
    DWORD counterIndex = 0;
    FindIndices(names.data(), std::min<size_t>(namesSize, names.size()), objectIndex, counterIndex);
    char object[16];
    std::snprintf(object, sizeof object, "%lu", static_cast<unsigned long>(objectIndex));
    std::vector<uint8_t> data(51200);
    LONG status = ERROR_MORE_DATA;
    DWORD read = 0;
    for (;;) {
        read = static_cast<DWORD>(data.size());
        status = ::RegQueryValueExA(HKEY_PERFORMANCE_DATA, object, nullptr, nullptr, data.data(), &read);
        if (status != ERROR_MORE_DATA)
            break;
        if (data.size() + 25600 > kMaxPerfDataBytes)
            break;
        data.resize(data.size() + 25600);
    }
    ::RegCloseKey(HKEY_PERFORMANCE_DATA);
    if (status != ERROR_SUCCESS)
        throw ProcessEnumError("RegQueryValueEx() failed");
    std::vector<std::pair<DWORD, std::string>> processes;
    ParseBlock(data.data(), std::min<size_t>(read, data.size()), counterIndex, processes);
    for (auto& [id, name] : processes)
        Add(id, std::move(name));
    return TRUE;
}
