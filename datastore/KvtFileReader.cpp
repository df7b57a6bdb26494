/*
 * Reads a .kvt container block by block and widens its 30-byte records into full bars. Open checks
 * the header and sets the block and record sizes before it calls BuildIndex. NextBlock and
 * ReadBlockKey know the block layout, while GetBars and GetRawRecords find a block by key and hand
 * out a copy.
 */
#include "datastore/KvtFileReader.h"
#include <cstring>
#include <vector>
#include "shared/market/BarRecord.h"
#include "shared/market/PacketBytes.h"

namespace {

constexpr int32_t kBarExtraUnset = 2147483647;

}  // namespace

int CKvtFileReader::Open(CString path, const int32_t* goOn)
{
    if (path.IsEmpty()) {
        Close();
        return 1;
    }
    if (!OpenFile(path, ".kvt", CFile::shareDenyNone))
        return 0;
    int32_t magic = 0;
    // The length test comes first, so a file under 16 bytes is refused before its marker is read.
    if (m_length < kKvtHeaderSize || ReadAt(0, &magic, 4) < 4 || magic != kKvtMagic) {
        Close();
        return 0;
    }
    m_headerSize = kKvtBlockHeaderSize;
    m_recordSize = kKvtRecordSize;
    BuildIndex(goOn);
    return 1;
}

// Moves offset past one block and returns its data length; 0 ends the walk. With offset 16 and
// length 60, offset becomes 16 + 28 + 60 = 104. When a check fails, offset is left as it was.
int32_t CKvtFileReader::NextBlock(int64_t& offset)
{
    KvtBlockHeader header;
    try {
        if (ReadAt(offset, &header, sizeof(header)) < sizeof(header) || header.marker != kDayDataMarker)
            return 0;
    } catch (CFileException* e) {
        e->Delete();
        return 0;
    }
    // The length is bounded by the file: a block that claims more ends the walk.
    if (header.length < 0 || header.length > m_length - offset - kKvtBlockHeaderSize)
        return 0;
    offset += kKvtBlockHeaderSize + static_cast<int64_t>(header.length);
    return header.length;
}

bool CKvtFileReader::ReadBlockKey(int64_t offset, StockKey& key)
{
    KvtBlockHeader header;
    try {
        if (ReadAt(offset, &header, sizeof(header)) < sizeof(header))
            return false;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    key = header.key;
    return true;
}

const ReadBlock* CKvtFileReader::GetRawRecords(const StockKey& key)
{
    // Thread-local storage shared by all readers: the next call on the same thread overwrites the
    // earlier result.
    thread_local std::vector<uint8_t> raw;
    thread_local ReadBlock block;
    const ReadBlock* records = FindBlock(key);
    if (records == nullptr)
        return nullptr;
    raw.assign(records->data, records->data + records->size);
    block.data = raw.data();
    block.size = raw.size();
    return &block;
}

const ReadBlock* CKvtFileReader::GetBars(const void* packet, int /*priceUnit*/)
{
    thread_local std::vector<uint8_t> bars;
    thread_local ReadBlock block;
    if (packet == nullptr)
        return nullptr;
    const ReadBlock* records = FindBlock(ValueAt<StockKey>(packet, 20));
    if (records == nullptr)
        return nullptr;
    // A partial record at the end is dropped: 95 bytes give 3 bars.
    const size_t count = records->size / kKvtRecordSize;
    if (count == 0)
        return nullptr;
    bars.assign(count * sizeof(BarRecord), 0);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* bar = bars.data() + i * sizeof(BarRecord);
        // This fills seven whole fields and the low half of the eighth; the other bytes start as
        // zero from the assign.
        std::memcpy(bar, records->data + i * kKvtRecordSize, kKvtRecordSize);
        std::memcpy(bar + offsetof(BarRecord, extraPrice), &kBarExtraUnset, 4);
    }
    block.data = bars.data();
    block.size = bars.size();
    return &block;
}
