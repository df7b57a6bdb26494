// The 272 bytes in front of the zlib data of a compressed formula tree file.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct CompressedFileHeader {
    char marker[256];           // "!@#$%^&*()QWAZXSDDCFVGH-1970", zero-padded
    uint8_t reserved[4];
    uint32_t compressedLength;
    uint32_t uncompressedLength;
    uint32_t dataField;         // the data block's pointer in the original; meaningless in a file

    static const char kMarker[];

    CompressedFileHeader();
    // Frees the data block.
    ~CompressedFileHeader();
    CompressedFileHeader(const CompressedFileHeader&) = delete;
    CompressedFileHeader& operator=(const CompressedFileHeader&) = delete;

    // The block the compressed bytes are kept in while the file is read or written; owned.
    uint8_t* Data() const { return m_pData; }
    void SetData(uint8_t* block);  // a block from new[]; the old one is freed
    void ReleaseData();
    // True when the bytes start with the marker (its first count characters).
    static bool StartsWithMarker(const void* bytes, size_t length, size_t count);

    // Kept after the 272 file bytes (this process's pointers do not fit the field).
    uint8_t* m_pData = nullptr;
};
#pragma pack(pop)
static_assert(offsetof(CompressedFileHeader, compressedLength) == 260);
static_assert(offsetof(CompressedFileHeader, uncompressedLength) == 264);
static_assert(offsetof(CompressedFileHeader, dataField) == 268);
// The bytes the file holds.
inline constexpr size_t kCompressedFileHeaderSize = 272;
