// A zip archive of stored entries, built in memory for the install tests.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Bitwise CRC-32 in its reflected form: the low bit, negated, becomes a mask of all ones or zeros
// that decides whether the polynomial is mixed in. Empty input gives 0.
inline uint32_t ZipCrc(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Grows the local entries and the central directory side by side, then joins them and adds the
// 22-byte end record. One entry "a" holding "hi" takes 33 bytes of body and 47 of directory, 102
// in total.
inline std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries)
{
    auto put16 = [](std::string& out, uint32_t v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8 & 0xFF); };
    auto put32 = [&](std::string& out, uint32_t v) { put16(out, v & 0xFFFF), put16(out, v >> 16); };
    std::string body, directory;
    for (const auto& [name, data] : entries) {
        // Must be taken before the header is appended: the body opens the archive, so its present
        // size is this entry's offset in the file.
        const uint32_t offset = static_cast<uint32_t>(body.size());
        const uint32_t crc = ZipCrc(data), size = static_cast<uint32_t>(data.size());
        put32(body, 0x04034B50);
        put16(body, 10), put16(body, 0), put16(body, 0), put16(body, 0), put16(body, 0);
        // Stored data is not compressed, so the packed and unpacked sizes are the same.
        put32(body, crc), put32(body, size), put32(body, size);
        put16(body, static_cast<uint32_t>(name.size())), put16(body, 0);
        body += name + data;
        put32(directory, 0x02014B50);
        put16(directory, 20), put16(directory, 10), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0);
        put32(directory, crc), put32(directory, size), put32(directory, size);
        put16(directory, static_cast<uint32_t>(name.size())), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, offset);
        directory += name;
    }
    std::string end;
    put32(end, 0x06054B50);
    put16(end, 0), put16(end, 0);
    put16(end, static_cast<uint32_t>(entries.size())), put16(end, static_cast<uint32_t>(entries.size()));
    // The directory follows the body directly, which makes the body's final size the directory's
    // offset.
    put32(end, static_cast<uint32_t>(directory.size())), put32(end, static_cast<uint32_t>(body.size()));
    put16(end, 0);
    return body + directory + end;
}
