#include "shared/market/ProgramIcon.h"
#include <windows.h>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "shared/market/FileWriteAside.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/PathParts.h"
#include "shared/market/PeIconResources.h"

namespace {

// Program and icon files larger than this are refused.
constexpr LONGLONG kMaxFileBytes = 512LL * 1024 * 1024;
constexpr size_t kHeadSize = 6;
constexpr size_t kGroupEntrySize = 14;
constexpr size_t kFileEntrySize = 16;

enum class ReadResult { kRead, kCannotOpen, kNoMemory };

ReadResult ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    if (path == nullptr || *path == '\0')
        return ReadResult::kCannotOpen;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ReadResult::kCannotOpen;
    LARGE_INTEGER size{};
    ReadResult result = ReadResult::kCannotOpen;
    if (::GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= kMaxFileBytes) {
        try {
            bytes.assign(static_cast<size_t>(size.QuadPart), 0);
            DWORD got = 0;
            if (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size())
                result = ReadResult::kRead;
        } catch (const std::bad_alloc&) {
            result = ReadResult::kNoMemory;
        }
    }
    ::CloseHandle(file);
    return result;
}

uint16_t U16(const uint8_t* at)
{
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

uint32_t U32(const uint8_t* at)
{
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void Put32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

// The group 10111 and its icon resources, each entry's icon checked to exist.
struct ProgramIcons {
    const PeResourceData* group = nullptr;
    std::vector<const PeResourceData*> icons;  // in entry order
    size_t count = 0;
};

int FindProgramIcons(const std::vector<uint8_t>& file, PeIconResources& resources, ProgramIcons& out)
{
    const int parsed = resources.Parse(file);
    if (parsed != 0)
        return parsed;
    out.group = resources.FindGroup(kProgramIconGroupId);
    if (out.group == nullptr || out.group->size < kHeadSize)
        return -7;
    const uint8_t* group = file.data() + out.group->offset;
    out.count = U16(group + 4);
    if ((out.group->size - kHeadSize) / kGroupEntrySize < out.count)
        return -7;
    for (size_t i = 0; i < out.count; ++i) {
        const uint8_t* entry = group + kHeadSize + i * kGroupEntrySize;
        const PeResourceData* icon = resources.FindIcon(U16(entry + 12));
        if (icon == nullptr)
            return -6;
        out.icons.push_back(icon);
    }
    return 0;
}

int Replace(const char* programFile, const char* iconFile)
{
    std::vector<uint8_t> program, icon;
    ReadResult read = ReadWholeFile(programFile, program);
    if (read != ReadResult::kRead)
        return read == ReadResult::kNoMemory ? -5 : -1;
    read = ReadWholeFile(iconFile, icon);
    if (read != ReadResult::kRead)
        return read == ReadResult::kNoMemory ? -5 : -2;
    PeIconResources resources;
    ProgramIcons found;
    const int located = FindProgramIcons(program, resources, found);
    if (located != 0)
        return located;
    if (icon.size() < kHeadSize)
        return -2;
    uint8_t* group = program.data() + found.group->offset;
    if (U16(icon.data() + 2) != U16(group + 2) || U16(icon.data() + 4) != found.count)
        return -8;
    const size_t count = found.count;
    if ((icon.size() - kHeadSize) / kFileEntrySize < count)
        return -2;
    // Every image is checked before anything changes: each where its entry says, inside the file.
    std::vector<size_t> starts(count), sizes(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = icon.data() + kHeadSize + i * kFileEntrySize;
        const size_t size = U32(entry + 8);
        const size_t at = U32(entry + 12);
        if (at > icon.size() || size > icon.size() - at)
            return -2;
        const uint8_t* slot = group + kHeadSize + i * kGroupEntrySize;
        if (size > U32(slot + 8) || size > found.icons[i]->size)
            return -9;
        starts[i] = at;
        sizes[i] = size;
    }
    std::memcpy(group, icon.data(), kHeadSize);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = icon.data() + kHeadSize + i * kFileEntrySize;
        uint8_t* slot = group + kHeadSize + i * kGroupEntrySize;
        std::memcpy(slot, entry, 4);  // width, height, colour count, reserved
        Put32(slot + 8, static_cast<uint32_t>(sizes[i]));
        std::memcpy(program.data() + found.icons[i]->offset, icon.data() + starts[i], sizes[i]);
    }
    return WriteFileAside(programFile, program.data(), program.size()) ? 1 : -1;
}

}  // namespace

int ReplaceProgramIcon(const char* programFile, const char* iconFile)
{
    try {
        return Replace(programFile, iconFile);
    } catch (const std::bad_alloc&) {
        return -5;
    }
}

int ExtractProgramIconFrom(const char* programFile, const char* target)
{
    if (target == nullptr || *target == '\0')
        return 0;
    try {
        std::vector<uint8_t> program;
        if (ReadWholeFile(programFile, program) != ReadResult::kRead)
            return 0;
        PeIconResources resources;
        ProgramIcons found;
        if (FindProgramIcons(program, resources, found) != 0)
            return 0;
        const uint8_t* group = program.data() + found.group->offset;
        std::vector<uint8_t> out(group, group + kHeadSize);
        out.resize(kHeadSize + found.count * kFileEntrySize, 0);
        uint32_t offset = static_cast<uint32_t>(out.size());
        for (size_t i = 0; i < found.count; ++i) {
            const uint8_t* slot = group + kHeadSize + i * kGroupEntrySize;
            const uint32_t size = U32(slot + 8);
            if (size > found.icons[i]->size)
                return 0;  // the group names more bytes than its image has
            uint8_t* entry = out.data() + kHeadSize + i * kFileEntrySize;
            std::memcpy(entry, slot, 4);
            Put32(entry + 8, size);
            Put32(entry + 12, offset);
            offset += size;
        }
        for (size_t i = 0; i < found.count; ++i) {
            const uint8_t* image = program.data() + found.icons[i]->offset;
            out.insert(out.end(), image, image + U32(group + kHeadSize + i * kGroupEntrySize + 8));
        }
        // Every missing folder on the way to the target.
        const int folderLength = PathFolderLength(target);
        if (folderLength > 0) {
            const std::string folder(target, static_cast<size_t>(folderLength));
            if (!(folder.size() <= 3 && folder.size() >= 2 && folder[1] == ':') && !CreateFolderPath(folder.c_str(), true))
                return 0;
        }
        return WriteFileAside(target, out.data(), out.size()) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int ExtractProgramIcon(const char* target)
{
    char own[MAX_PATH * 2] = "";
    const DWORD n = ::GetModuleFileNameA(nullptr, own, sizeof own);
    if (n == 0 || n >= sizeof own)
        return 0;
    return ExtractProgramIconFrom(own, target);
}
