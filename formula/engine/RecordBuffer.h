// Loaded 486-byte finance records with the key of what they were loaded for.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

inline constexpr int kFinanceRecordSize = 486;
inline constexpr int kFinanceRecordValues = 118;
inline constexpr int kRecordDateOffset = 6;
inline constexpr int kRecordValuesOffset = 14;
inline constexpr int kFirstRecordDate = 19710101;

class RecordBuffer {
public:
    int32_t Count() const { return static_cast<int32_t>(m_bytes.size() / kFinanceRecordSize); }
    const uint8_t* Record(int32_t index) const;
    uint8_t* Record(int32_t index);
    int32_t DateOf(int32_t index) const;
    void Clear() {
        m_bytes.clear();
        m_wholeFileOf.Empty();
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    // Sorts the records by the unsigned number at record offset 6, ascending (equal ones keep
    // their order); nothing for an empty buffer.
    void SortRecords();
    // Appends one record; its bytes are copied.
    void Append(const uint8_t* record);

    void SetCacheKey(int32_t date, LPCSTR text);
    void ClearCacheKey() { SetCacheKey(0, ""); }
    bool HasCacheKey(int32_t date, LPCSTR text) const;
    // Not empty, the first record carries the code (when one is given) and a date from 19710101.
    bool HoldsSecurity(LPCSTR code) const;
    // Marks the buffer as holding the whole record file of the code (empty: it does not).
    void SetWholeFileOf(LPCSTR code) { m_wholeFileOf = code != nullptr ? code : ""; }
    bool IsWholeFileOf(LPCSTR code) const { return !m_wholeFileOf.IsEmpty() && m_wholeFileOf == code; }
    // Index of the record of that date (records sorted by date), or -1.
    int32_t FindDate(int32_t date) const;

private:
    std::vector<uint8_t> m_bytes;
    CString m_wholeFileOf;
    int32_t m_cacheDate = 0;
    char m_cacheText[33] = {};
};

// Field ids: 50000 + i for value i (0..117), 50118 the date, else the low sentinel.
double GetRecordFieldValue(const uint8_t* record, int fieldId);
// The field id of a field name through the shared field-name map; a name not in the map that
// starts with a digit gives its number + 50000 up to 50999; otherwise -1.
int GetRecordFieldId(LPCSTR fieldName);
// The shared field-name map (names -> records whose first int32 is the field id); null when none.
class CMapStringToPtr;
void SetRecordFieldNameMap(CMapStringToPtr* map);

// Codes from formulas become file names: six letters or digits only.
bool IsValidRecordCode(LPCSTR code);
// A block name without path separators, "..", ":" or control characters.
bool IsValidBlockName(LPCSTR name);
// The full path of name inside folder; empty when it would leave the folder.
CString MakePathInside(const CString& folder, const CString& name);
// Appends the codes of a block's members, read by the block files' one reader; 0 when the file
// cannot be read, holds no member or the name is not valid.
int ReadBlockMemberCodes(LPCSTR blockName, std::vector<CString>& codes);
// What made a record file unreadable: a file error's cause and system error, or memory. A
// missing file is none.
struct RecordFileError {
    CString path;
    int cause = 0;
    unsigned long osError = 0;
    bool memory = false;
};
// Reads a security's record file whole (length a positive multiple of 486; a code beginning
// "003" from the file of its "600" code); 0 and an empty buffer otherwise.
int ReadSecurityRecordFile(LPCSTR code, RecordBuffer& buffer, RecordFileError* error = nullptr);
