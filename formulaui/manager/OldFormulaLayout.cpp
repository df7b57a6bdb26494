#include "formulaui/manager/OldFormulaLayout.h"
#include <algorithm>
#include "formula/engine/ExportFileHeader.h"
#include "formula/engine/OldRecordChecks.h"
#include "shared/market/PacketBytes.h"

namespace {

constexpr size_t kTableOffset = 20;
constexpr size_t kParamsOffset = 30;
constexpr size_t kParamRecordSize = 32;
constexpr int32_t kMaxParamRecords = 4;

// The bytes of one entry: a position is good when count bytes from it lie before the limit.
struct EntryBounds {
    const uint8_t* bytes;
    size_t limit;  // the smaller of the entry's end and the buffer's length
    bool Holds(size_t position, size_t count) const { return position <= limit && count <= limit - position; }
    int32_t Int(size_t position) const { return ValueAt<int32_t>(bytes, position); }
};

bool ParamRecordPasses(const EntryBounds& bounds, size_t position) {
    const OldParameterBlock block = ValueAt<OldParameterBlock>(bounds.bytes, position);
    return CheckOldParameterBlock(block, nullptr) == kOldParamsGood;
}

bool ReadBlock(const EntryBounds& bounds, size_t& position, OldBlockSpan& block) {
    if (!bounds.Holds(position, 4)) return false;
    const int32_t length = bounds.Int(position);
    if (length < 0 || !bounds.Holds(position + 4, static_cast<size_t>(length))) return false;
    block.offset = position;
    block.length = static_cast<uint32_t>(length);
    position += 4 + static_cast<size_t>(length);
    return true;
}

enum ChainResult { kChainRead, kChainNotNine, kChainOutside };

// Text blocks 1 to 3 and block 4, whose length word must be 9.
ChainResult ReadChain(const EntryBounds& bounds, size_t position, OldEntryRecord& out) {
    if (!ReadBlock(bounds, position, out.text1) || !ReadBlock(bounds, position, out.text2) ||
        !ReadBlock(bounds, position, out.text3) || !bounds.Holds(position, 4))
        return kChainOutside;
    if (!IsOldRecordKind9(bounds.bytes + position)) return kChainNotNine;
    return ReadBlock(bounds, position, out.block4) ? kChainRead : kChainOutside;
}

// The group block, which lies the length held 9 bytes into block 4, plus 13, after block 4.
bool ReadGroup(const EntryBounds& bounds, OldEntryRecord& out) {
    const size_t start = out.block4.offset;
    if (!bounds.Holds(start + 9, 4)) return false;
    const int32_t skip = bounds.Int(start + 9);
    if (skip < 0) return false;
    size_t position = start + 13 + static_cast<size_t>(skip);
    if (bounds.Holds(position, 12) && bounds.Int(position) == 0 && bounds.Int(position + 4) == 8 && bounds.Int(position + 8) == 784) {
        out.hasGroup = false;  // no group
        return true;
    }
    out.hasGroup = ReadBlock(bounds, position, out.group);
    return out.hasGroup;
}

}  // namespace

OldEntryResult ParseOldEntry(const uint8_t* bytes, size_t length, size_t entry, int64_t size, OldEntryRecord& out) {
    out = OldEntryRecord();
    if (bytes == nullptr || size <= 0 || entry >= length) return kOldEntryDropped;
    const size_t end = static_cast<uint64_t>(size) > length - entry ? length : entry + static_cast<size_t>(size);
    const EntryBounds bounds{bytes, end};
    if (!bounds.Holds(entry, 8)) return kOldEntryDropped;
    out.entry = entry;
    out.typeCode = bounds.Int(entry + 4);
    if (out.typeCode == 1) return kOldEntrySkipped;
    if (size <= 30 || length <= 30 || !bounds.Holds(entry, kParamsOffset)) return kOldEntryDropped;

    const int32_t declared = bounds.Int(entry + 26);
    const int32_t count = std::clamp(declared, 0, kMaxParamRecords);
    const size_t paramsEnd = entry + kParamsOffset + kParamRecordSize * static_cast<size_t>(count);
    if (!bounds.Holds(entry + kParamsOffset, kParamRecordSize * static_cast<size_t>(count))) return kOldEntryDropped;
    for (int32_t i = 0; i < count; ++i) out.parameters.push_back(entry + kParamsOffset + kParamRecordSize * i);

    // Forward a byte at a time to the record that passes while the next one does not; it is skipped.
    size_t position = paramsEnd;
    for (;;) {
        if (!bounds.Holds(position + 1, kParamRecordSize)) return kOldEntryDropped;
        if (ParamRecordPasses(bounds, position) && !ParamRecordPasses(bounds, position + 1)) break;
        ++position;
    }
    const size_t steps = position - paramsEnd;
    ChainResult chain = ReadChain(bounds, position + kParamRecordSize, out);
    if (chain == kChainNotNine) chain = ReadChain(bounds, paramsEnd + 27 + steps, out);
    if (chain != kChainRead || !ReadGroup(bounds, out)) return kOldEntryDropped;

    // The name: the zero-terminated text at +8, inside the entry.
    const size_t nameStart = entry + 8;
    size_t nameEnd = nameStart;
    while (nameEnd < end && bytes[nameEnd] != 0) ++nameEnd;
    out.name = CString(reinterpret_cast<const char*>(bytes + nameStart), static_cast<int>(nameEnd - nameStart));
    return kOldEntryKept;
}

bool ParseOldLayout(const uint8_t* bytes, size_t length, std::vector<OldEntryRecord>& records) {
    records.clear();
    if (bytes == nullptr || length < kTableOffset) return false;
    const int32_t count = ValueAt<int32_t>(bytes, 8);
    if (count < 1) return false;
    // The table, 4 x n at 20, lies inside the buffer before any of it is read.
    if (static_cast<uint64_t>(count) > (length - kTableOffset) / 4) return false;
    const size_t firstEntry = kTableOffset + 4 * static_cast<size_t>(count);
    auto table = [&](int32_t i) { return static_cast<int64_t>(ValueAt<int32_t>(bytes, kTableOffset + 4 * static_cast<size_t>(i))); };
    for (int32_t i = 0; i < count; ++i) {
        int64_t start = 0, size = 0;
        if (i == 0) {
            start = static_cast<int64_t>(firstEntry);
            size = table(0);
        } else {
            start = 4 + table(i - 1);
            size = table(i) - table(i - 1) + 16;
        }
        if (start < 0 || static_cast<uint64_t>(start) >= length) continue;  // dropped
        OldEntryRecord record;
        if (ParseOldEntry(bytes, length, static_cast<size_t>(start), size, record) == kOldEntryKept)
            records.push_back(std::move(record));
    }
    return true;
}

ImportContent RecognizeImportBuffer(const uint8_t* bytes, size_t length, std::vector<OldEntryRecord>* records) {
    if (records != nullptr) records->clear();
    if (bytes == nullptr || length < 8) return kImportNotFormulaFile;
    if (ValueAt<int32_t>(bytes, 4) == ExportFileHeader::kCurrentVersion) return kImportArchive;
    std::vector<OldEntryRecord> parsed;
    if (!ParseOldLayout(bytes, length, parsed)) return kImportNotFormulaFile;
    if (records != nullptr) *records = std::move(parsed);
    return kImportOldLayout;
}
