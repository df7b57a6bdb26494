// A stand-in for the outside zip library: its UnZip unpacks stored and deflated entries of an
// archive into a folder, taking every name as it stands (the caller checks the names).
#include <windows.h>
#include <zlib.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A read that would pass the end yields zero, so a truncated archive fails the signature
// comparisons in UnZip instead of reading outside the buffer. Copying also allows unaligned
// offsets.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

bool ReadAll(const char* path, std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = GetFileSize(file, nullptr);
    bytes.resize(size);
    DWORD read = 0;
    // An empty file counts as read without calling ReadFile; otherwise a short read is a failure.
    const bool ok = size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
    CloseHandle(file);
    return ok;
}

bool Inflate(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out, size_t outSize)
{
    out.resize(outSize);
    z_stream stream{};
    // Negative window bits select raw deflate, since zip entries carry no zlib header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inSize);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(outSize);
    // One call is enough because the output already has its full size. Data that ends early or
    // unpacks to another length is refused below.
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.total_out == outSize;
}

void WriteEntry(const std::string& folder, std::string name, const std::vector<uint8_t>& data)
{
    for (char& c : name)
        if (c == '/')
            c = '\\';
    std::string path = folder;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    path += name;
    // Creates each parent in turn, ignoring failure for those that exist. Folder "C:\t" with name
    // "a/b.txt" creates "C:\t", then "C:\t\a".
    for (size_t i = folder.size(); i < path.size(); ++i)
        if (path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    // A name ending in a slash is a directory entry, already created by the loop.
    if (!path.empty() && path.back() == '\\')
        return;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (!data.empty())
        WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

// Returns 1 when every entry was read and 0 at the first bad one; entries written before it stay
// on disk.
extern "C" __declspec(dllexport) int WINAPI UnZip(const char* archive, const char* folder)
{
    std::vector<uint8_t> bytes;
    if (archive == nullptr || folder == nullptr || !ReadAll(archive, bytes) || bytes.size() < 22)
        return 0;
    // The end record may be followed by a comment, so the search starts at the last place it fits
    // and steps back to the start of the file.
    size_t end = bytes.size() - 22;
    while (At<uint32_t>(bytes, end) != 0x06054B50) {
        if (end == 0)
            return 0;
        --end;
    }
    const uint16_t count = At<uint16_t>(bytes, end + 10);
    size_t at = At<uint32_t>(bytes, end + 16);
    for (uint16_t i = 0; i < count; ++i) {
        if (At<uint32_t>(bytes, at) != 0x02014B50)
            return 0;
        const uint16_t method = At<uint16_t>(bytes, at + 10);
        const uint32_t packed = At<uint32_t>(bytes, at + 20), size = At<uint32_t>(bytes, at + 24);
        const size_t nameLength = At<uint16_t>(bytes, at + 28);
        // Extra field and comment follow the name in the directory and must be stepped over to
        // reach the next entry.
        const size_t skip = At<uint16_t>(bytes, at + 30) + static_cast<size_t>(At<uint16_t>(bytes, at + 32));
        const size_t local = At<uint32_t>(bytes, at + 42);
        // The size limit of 64 MiB holds before Inflate allocates its output from a number read
        // from the archive.
        if (at + 46 + nameLength > bytes.size() || local + 30 > bytes.size() || size > (64u << 20))
            return 0;
        const std::string name(reinterpret_cast<const char*>(bytes.data()) + at + 46, nameLength);
        // Uses the local header's own name and extra lengths, as the extra field there can differ
        // from the directory's.
        const size_t data = local + 30 + At<uint16_t>(bytes, local + 26) + At<uint16_t>(bytes, local + 28);
        // Checking the data offset first keeps the subtraction from wrapping below zero.
        if (data > bytes.size() || packed > bytes.size() - data)
            return 0;
        std::vector<uint8_t> content;
        if (method == 0 && packed == size)
            content.assign(bytes.begin() + static_cast<long>(data), bytes.begin() + static_cast<long>(data + packed));
        else if (method != 8 || !Inflate(bytes.data() + data, packed, content, size))
            return 0;
        WriteEntry(folder, name, content);
        at += 46 + nameLength + skip;
    }
    return 1;
}
