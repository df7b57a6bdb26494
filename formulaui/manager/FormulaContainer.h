// The compressed container around a formula archive: the 272-byte CompressedFileHeader followed
// by the archive compressed with zlib's compress.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "formula/engine/CompressedFileHeader.h"

// The characters a loader and the import compare: a tree load tests the first 24, the import
// reader all 28.
inline constexpr size_t kContainerSignatureLength = 28;
inline constexpr size_t kContainerLoadSignatureLength = 24;
// More than any formula file holds; a stored length above it is damage.
inline constexpr uint32_t kMaxContainerArchive = 64u * 1024 * 1024;

// True when the buffer begins with all 28 signature characters.
bool IsContainerSignature(const void* bytes, size_t length);

// A header holding the compressed bytes (Data()), or null when compress fails. zlib is given an
// output buffer as long as the input, so data that does not shrink is refused and the caller
// stores the plain archive.
std::unique_ptr<CompressedFileHeader> CompressToContainer(const void* data, size_t length);

// The header's data uncompressed: exactly its stored uncompressed length, or false (a stored
// length of 0 or above kMaxContainerArchive, zlib failing, or another length coming out).
bool InflateContainer(const CompressedFileHeader& header, std::vector<uint8_t>& out);

// The container's file bytes: header and compressed data.
std::vector<uint8_t> ContainerBytes(const CompressedFileHeader& header);

// Reads a container from file bytes (at least the header and a compressed length no larger
// than the bytes after it) and inflates it; false on any damage. The signature is not tested.
bool InflateContainerBytes(const uint8_t* bytes, size_t length, std::vector<uint8_t>& out);
