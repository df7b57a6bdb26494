#include "shared/skin/ModuleStamp.h"
#include <cstring>
#include <memory>
#include "platform/classlib/FileFind.h"
#include "shared/skin/ModuleStampMark.h"

namespace {

// Larger files are no module of ours; never allocate their size.
constexpr ULONGLONG kMaxStampedFileSize = 256ull * 1024 * 1024;

// The two halves live in separate arrays, each with its own terminator.
const char kMarkerHead[] = ZQ_MODULE_STAMP_MARKER_HEAD;
const char kMarkerTail[] = ZQ_MODULE_STAMP_MARKER_TAIL;

// The text at p up to its NUL or the end; copied cut to the field when not empty. Returns the
// position behind the text's NUL (end when there is none).
const char* TakeText(const char* p, const char* end, char* field, size_t fieldSize)
{
    const char* stop = static_cast<const char*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    if (!stop)
        stop = end;
    const size_t length = static_cast<size_t>(stop - p);
    if (length > 0) {
        const size_t kept = length < fieldSize - 1 ? length : fieldSize - 1;
        std::memcpy(field, p, kept);
        field[kept] = 0;
    }
    return stop < end ? stop + 1 : end;
}

template <typename Visit>
int VisitStampedFiles(const char* pattern, Visit visit)
{
    CFileFind finder;
    if (!pattern || !finder.FindFile(pattern))
        return 0;
    const char* slash = std::strrchr(pattern, '\\');
    const CString folder = slash ? CString(pattern, static_cast<int>(slash - pattern + 1)) : CString();
    BOOL more = TRUE;
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory())
            continue;
        const CString name = finder.GetFileName();
        ModuleStampRecord record;
        InitModuleStampRecord(&record);
        if (ReadModuleStamp(folder + name, &record))
            visit(name, record);
    }
    return 1;
}

} // namespace

void InitModuleStampRecord(ModuleStampRecord* record)
{
    std::memset(record, 0, sizeof(*record));
    std::memcpy(record->marker, kMarkerHead, sizeof(kMarkerHead) - 1);
    std::memcpy(record->marker + sizeof(kMarkerHead) - 1, kMarkerTail, sizeof(kMarkerTail));
}

const char* FindBytes(const char* buffer, size_t length, const char* pattern)
{
    const size_t n = std::strlen(pattern);
    if (!buffer || length == 0 || n == 0 || n > length)
        return nullptr;
    for (size_t i = 0; i + n <= length; ++i)
        if (buffer[i] == pattern[0] && std::memcmp(buffer + i, pattern, n) == 0)
            return buffer + i;
    return nullptr;
}

int ParseModuleStamp(const char* buffer, size_t length, ModuleStampRecord* record)
{
    const char* end = buffer + length;
    const char* found = FindBytes(buffer, length, record->marker);
    if (!found)
        return 0;
    const char* p = found + std::strlen(record->marker);
    if (p < end)
        ++p; // the marker's NUL
    if (p < end && *p) {
        p = TakeText(p, end, record->description, sizeof(record->description));
        if (p < end && *p)
            TakeText(p, end, record->version, sizeof(record->version));
    }
    return 1;
}

int ReadModuleStamp(const char* path, ModuleStampRecord* record)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    int result = 0;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0
        && static_cast<ULONGLONG>(size.QuadPart) <= kMaxStampedFileSize) {
        const DWORD length = static_cast<DWORD>(size.QuadPart);
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1]());
        DWORD read = 0;
        if (buffer && ::ReadFile(file, buffer.get(), length, &read, nullptr) && read == length)
            result = ParseModuleStamp(buffer.get(), length, record);
    }
    ::CloseHandle(file);
    return result;
}

int ListModuleStamps(const char* pattern, CStringArray& entries, int mode)
{
    return VisitStampedFiles(pattern, [&](const CString& name, const ModuleStampRecord& record) {
        if (mode == 1)
            entries.Add(CString(record.description) + "(" + name + ")\t" + record.version);
        else
            entries.Add(CString(record.version));
    });
}

int ListModuleVersions(const char* pattern, CPtrArray& entries)
{
    return VisitStampedFiles(pattern, [&](const CString& name, const ModuleStampRecord& record) {
        auto* entry = new ModuleVersionEntry;
        entry->fileName = name;
        std::memcpy(entry->version, record.version, sizeof(entry->version));
        entries.Add(entry);
    });
}
