// The older record layout the import still reads: a table of entry offsets and one entry per
// formula (type code, name, parameter records and a chain of length-prefixed blocks). Every
// position is checked against the entry's size and the buffer's length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

// A length-prefixed block: the offset of its 32-bit length word; the bytes follow it.
struct OldBlockSpan {
    size_t offset = 0;
    uint32_t length = 0;
    size_t DataOffset() const { return offset + 4; }
};

// One entry parsed out of the buffer; offsets are from the buffer's start.
struct OldEntryRecord {
    size_t entry = 0;
    int32_t typeCode = 0;
    CString name;                    // the zero-terminated text at +8
    std::vector<size_t> parameters;  // the 32-byte parameter records
    OldBlockSpan text1, text2, text3;
    OldBlockSpan block4;
    bool hasGroup = false;
    OldBlockSpan group;
};

enum OldEntryResult { kOldEntryKept = 0, kOldEntrySkipped = 1, kOldEntryDropped = 2 };

// Parses the entry of that size at that offset; a type code of 1 is skipped, a damaged entry dropped.
OldEntryResult ParseOldEntry(const uint8_t* bytes, size_t length, size_t entry, int64_t size, OldEntryRecord& out);

// The kept entries of a buffer in the older layout; false when it is no such file (shorter than its
// header, an entry count below 1, or an offset table that does not lie inside the buffer).
bool ParseOldLayout(const uint8_t* bytes, size_t length, std::vector<OldEntryRecord>& records);

// What a buffer read for the import holds: the first two ints as an ExportFileHeader's count and
// version tell an archive; anything else is the older layout or no formula file.
enum ImportContent { kImportArchive = 0, kImportOldLayout = 1, kImportNotFormulaFile = 2 };
ImportContent RecognizeImportBuffer(const uint8_t* bytes, size_t length, std::vector<OldEntryRecord>* records = nullptr);
