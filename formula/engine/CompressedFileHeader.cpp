#include "formula/engine/CompressedFileHeader.h"
#include <cstring>

const char CompressedFileHeader::kMarker[] = "!@#$%^&*()QWAZXSDDCFVGH-1970";

CompressedFileHeader::CompressedFileHeader()
    : marker{}, reserved{}, compressedLength(0), uncompressedLength(0), dataField(0) {
    std::memcpy(marker, kMarker, sizeof(kMarker) - 1);
}

CompressedFileHeader::~CompressedFileHeader() { ReleaseData(); }

void CompressedFileHeader::SetData(uint8_t* block) {
    ReleaseData();
    m_pData = block;
}

void CompressedFileHeader::ReleaseData() {
    delete[] m_pData;
    m_pData = nullptr;
}

bool CompressedFileHeader::StartsWithMarker(const void* bytes, size_t length, size_t count) {
    if (count > sizeof(kMarker) - 1) count = sizeof(kMarker) - 1;
    return bytes != nullptr && length >= count && std::memcmp(bytes, kMarker, count) == 0;
}
