/*
 * Packs an archive into a header plus zlib data and unpacks it again. Writing runs
 * CompressToContainer, then ContainerBytes; reading runs InflateContainerBytes, which rebuilds the
 * header and hands over to InflateContainer. Both readers empty the output first, so a false
 * result leaves it empty.
 */
#include "formulaui/manager/FormulaContainer.h"
#include <zlib.h>
#include <cstring>

bool IsContainerSignature(const void* bytes, size_t length) {
    return CompressedFileHeader::StartsWithMarker(bytes, length, kContainerSignatureLength);
}

std::unique_ptr<CompressedFileHeader> CompressToContainer(const void* data, size_t length) {
    if (data == nullptr || length == 0 || length > kMaxContainerArchive) return nullptr;
    auto block = std::make_unique<uint8_t[]>(length);
    // compress reads this as the buffer's capacity and overwrites it with the compressed size.
    uLongf packed = static_cast<uLongf>(length);
    if (compress(block.get(), &packed, static_cast<const Bytef*>(data), static_cast<uLong>(length)) != Z_OK)
        return nullptr;
    auto header = std::make_unique<CompressedFileHeader>();
    header->compressedLength = static_cast<uint32_t>(packed);
    header->uncompressedLength = static_cast<uint32_t>(length);
    // The unique_ptr gives the block up here; until this line an early return frees it.
    header->SetData(block.release());
    return header;
}

bool InflateContainer(const CompressedFileHeader& header, std::vector<uint8_t>& out) {
    out.clear();
    if (header.Data() == nullptr || header.compressedLength == 0 || header.uncompressedLength == 0 ||
        header.compressedLength > 0x7FFFFFFFu || header.uncompressedLength > kMaxContainerArchive)
        return false;
    std::vector<uint8_t> plain(header.uncompressedLength);
    uLongf produced = static_cast<uLongf>(plain.size());
    // uncompress also succeeds when the data ends short of the buffer, so the size is compared
    // too.
    if (uncompress(plain.data(), &produced, header.Data(), header.compressedLength) != Z_OK ||
        produced != header.uncompressedLength)
        return false;
    out = std::move(plain);
    return true;
}

std::vector<uint8_t> ContainerBytes(const CompressedFileHeader& header) {
    // Zero-filled, so a header without data still yields its full declared length.
    std::vector<uint8_t> bytes(kCompressedFileHeaderSize + header.compressedLength);
    // The reserved words and the data field are written 0.
    CompressedFileHeader stored;
    stored.compressedLength = header.compressedLength;
    stored.uncompressedLength = header.uncompressedLength;
    std::memcpy(bytes.data(), &stored, kCompressedFileHeaderSize);
    if (header.compressedLength != 0 && header.Data() != nullptr)
        std::memcpy(bytes.data() + kCompressedFileHeaderSize, header.Data(), header.compressedLength);
    return bytes;
}

bool InflateContainerBytes(const uint8_t* bytes, size_t length, std::vector<uint8_t>& out) {
    out.clear();
    // Exactly 272 bytes is refused too, and the subtraction below cannot wrap.
    if (bytes == nullptr || length <= kCompressedFileHeaderSize) return false;
    CompressedFileHeader header;
    std::memcpy(&header, bytes, kCompressedFileHeaderSize);
    header.m_pData = nullptr;  // the copy brought no block of its own
    const size_t rest = length - kCompressedFileHeaderSize;
    // With 300 bytes, rest is 28: a stored length of 29 is refused, while 20 passes and the last 8
    // bytes are ignored.
    if (header.compressedLength == 0 || header.compressedLength > rest) return false;
    auto* block = new uint8_t[header.compressedLength];
    std::memcpy(block, bytes + kCompressedFileHeaderSize, header.compressedLength);
    header.SetData(block);
    return InflateContainer(header, out);
}
