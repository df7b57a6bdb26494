// The data source's readers of the 486-byte finance record files: the per-date average over a
// block's members, and one security's records.
#include <algorithm>
#include <map>
#include <new>
#include <cstring>
#include <vector>
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/FileException.h"
#include "platform/classlib/MemoryException.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RunLog.h"

namespace {

const char kModule[] = "FormulaBase";
const char kSourceFile[] = ".\\ZqDataSource";

// Only the floats of the value area are summed. The other bytes of into stay as they are, so a
// running sum keeps the rest of the first record copied for its date.
void AddValues(uint8_t* into, const uint8_t* from) {
    for (int i = 0; i < kFinanceRecordValues; ++i) {
        const size_t at = kRecordValuesOffset + i * 4;
        PutValue(into, at, ValueAt<float>(into, at) + ValueAt<float>(from, at));
    }
}

// count must not be zero. LoadRecordFiles meets this because a date gets its index and its first
// count in the same pass of the loop.
void DivideValues(uint8_t* record, int count) {
    for (int i = 0; i < kFinanceRecordValues; ++i) {
        const size_t at = kRecordValuesOffset + i * 4;
        PutValue(record, at, ValueAt<float>(record, at) / static_cast<float>(count));
    }
}

// The records sorted by date, so that dates can be found by binary search.
void SortByDate(RecordBuffer& buffer) {
    // Positions are sorted instead of the records themselves, so each record is copied just once,
    // into a new array that then replaces the old one. Indexes and record pointers taken before
    // the call no longer fit afterwards.
    std::vector<int32_t> order(static_cast<size_t>(buffer.Count()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return buffer.DateOf(a) < buffer.DateOf(b); });
    std::vector<uint8_t> sorted;
    sorted.reserve(buffer.Bytes().size());
    for (int32_t i : order) sorted.insert(sorted.end(), buffer.Record(i), buffer.Record(i) + kFinanceRecordSize);
    buffer.Bytes() = std::move(sorted);
}

// The value is stored even when no attachment could be made. Such an element carries no date, and
// a later read that uses the series as its index skips it.
void SetTaggedValue(CalcValue& element, double value, int32_t date) {
    element.value = value;
    CalcAttachment* attachment = element.SetAttachment(nullptr, true);
    if (attachment != nullptr) attachment->tag = date;
}

bool HasAttachment(const CalcValue& e) { return e.attachment != nullptr; }

void LogUnknownField(LPCSTR fieldName, int line) {
    CString description(fieldName != nullptr ? fieldName : "");
    description += ":Cann't know ID!";
    WriteErrorLog(kModule, kSourceFile, line, description);
}

}  // namespace

// Each average divides by the number of records found for that date, not by the size of the block.
// If two of three members report 2.0 and 4.0 for a date, the result is 6.0 / 2 = 3.0.
int CZqDataSource::LoadRecordFiles(LPCSTR blockName, int32_t fromDate, int32_t toDate, RecordBuffer* buffer) {
    if (buffer == nullptr) return 0;
    LPCSTR name = blockName != nullptr ? blockName : "";
    if (buffer->HasCacheKey(fromDate, name)) return buffer->Count();
    buffer->Clear();  // no longer any security's whole file
    std::vector<CString> members;
    ReadBlockMemberCodes(name, members);
    std::map<int32_t, int32_t> indexOfDate, countOfDate;
    for (const CString& code : members) {
        RecordBuffer records;
        // A member without a readable file of its own adds neither to the sums nor to the counts,
        // so it does not pull an average towards zero.
        if (!ReadSecurityRecordFile(code, records) || !records.HoldsSecurity(code)) continue;
        for (int32_t i = 0; i < records.Count(); ++i) {
            int32_t date = records.DateOf(i);
            if (date < fromDate || date > toDate) continue;
            auto at = indexOfDate.find(date);
            if (at == indexOfDate.end()) {
                // Count() before Append is the position the new record will take. An index is kept
                // rather than a pointer, since a growing buffer may move its bytes.
                indexOfDate[date] = buffer->Count();
                buffer->Append(records.Record(i));
            } else {
                AddValues(buffer->Record(at->second), records.Record(i));
            }
            countOfDate[date]++;
        }
    }
    // This has to come before SortByDate, after which the positions in indexOfDate would belong to
    // other dates.
    for (const auto& [date, index] : indexOfDate) DivideValues(buffer->Record(index), countOfDate[date]);
    SortByDate(*buffer);
    buffer->SetCacheKey(fromDate, name);
    return buffer->Count();
}

// Without a usable index, result gets one element per record in the date range. With one, result
// gets the index's length and element i answers index date i. The values travel through result
// alone, as each path returns the same kSeriesMarker.
CalcValue CZqDataSource::ReadFieldInto(int fieldId, RecordBuffer& buffer, int32_t fromDate, int32_t toDate,
                                       FormulaSeries* index, int32_t dateOffset, FormulaSeries* result, bool loadBlock,
                                       LPCSTR blockName) {
    if (index == nullptr || !index->HasElements() || index->count < 1) {
        if (loadBlock) LoadRecordFiles(blockName, fromDate, toDate, &buffer);
        std::vector<int32_t> range;
        for (int32_t i = 0; i < buffer.Count(); ++i)
            if (buffer.DateOf(i) >= fromDate && buffer.DateOf(i) <= toDate) range.push_back(i);
        if (range.empty() || result == nullptr) return CalcValue(kSeriesMarker);
        result->SetSize(static_cast<int32_t>(range.size()), CalcValue());
        for (int32_t k = 0; k < result->count; ++k)
            SetTaggedValue(result->elements[k], GetRecordFieldValue(buffer.Record(range[k]), fieldId), buffer.DateOf(range[k]));
        return CalcValue(kSeriesMarker);
    }
    if (result == nullptr) return CalcValue(kSeriesMarker);
    result->SetSize(index->count, CalcValue());
    // A dateOffset of -1 adds -10000, which turns the tag 20240105 into 20230105.
    double offset = static_cast<double>(dateOffset) * 10000.0;
    const CalcValue& first = index->elements[0];
    const CalcValue& last = index->elements[index->count - 1];
    if (loadBlock && HasAttachment(first) && HasAttachment(last))
        LoadRecordFiles(blockName, static_cast<int32_t>(offset + first.attachment->tag),
                        static_cast<int32_t>(offset + last.attachment->tag), &buffer);
    for (int32_t i = 0; i < index->count && i < result->count; ++i) {
        if (!HasAttachment(index->elements[i])) continue;
        double wanted = offset + index->elements[i].attachment->tag;
        // Casting a double outside the int32 range is undefined. An offset of 300000 already adds
        // 3000000000 and is skipped here, and the negated form of the test also rejects a NaN tag.
        if (!(wanted >= -2147483648.0 && wanted <= 2147483647.0)) continue;
        int32_t at = buffer.FindDate(static_cast<int32_t>(wanted));
        // A skipped element keeps the CalcValue() that SetSize gave it, so result stays aligned
        // with the index.
        if (at < 0) continue;
        SetTaggedValue(result->elements[i], GetRecordFieldValue(buffer.Record(at), fieldId), buffer.DateOf(at));
    }
    return CalcValue(kSeriesMarker);
}

CalcValue CZqDataSource::ReadRecordField(LPCSTR fieldName, LPCSTR blockName, int32_t fromDate, int32_t toDate,
                                         FormulaSeries* index, int32_t dateOffset, FormulaSeries* result) {
    // Emptied before any check, so that an unknown field name leaves no values of an earlier call
    // behind.
    if (result != nullptr) result->Release();
    int fieldId = GetRecordFieldId(fieldName);
    if (fieldId == -1) {
        LogUnknownField(fieldName, 1104);
        return CalcValue(kSeriesMarker);
    }
    try {
        return ReadFieldInto(fieldId, m_records, fromDate, toDate, index, dateOffset, result, true, blockName);
    } catch (CFileException* e) {
        CString text;
        text.Format("File:%s, cause:%d, Oserror:%d", (LPCSTR)e->m_strFileName, e->m_cause, static_cast<int>(e->m_lOsError));
        WriteErrorLog(kModule, kSourceFile, 1191, text);
        e->Delete();
    } catch (CMemoryException* e) {
        WriteErrorLog(kModule, kSourceFile, 1196, "MemoryException");
        e->Delete();
    } catch (const std::bad_alloc&) {
        WriteErrorLog(kModule, kSourceFile, 1196, "MemoryException");
    }
    return CalcValue(kSeriesMarker);
}

CalcValue CZqDataSource::ReadStockRecordField(LPCSTR fieldName, LPCSTR code, int32_t fromDate, int32_t toDate,
                                              FormulaSeries* index, int32_t dateOffset, FormulaSeries* result) {
    if (result != nullptr) result->Release();
    int fieldId = GetRecordFieldId(fieldName);
    if (fieldId == -1) {
        LogUnknownField(fieldName, 993);
        return CalcValue(kSeriesMarker);
    }
    CString security = (code != nullptr && *code != '\0') ? CString(code) : m_pRequest->key.GetCode();
    try {
        // m_records serves block averages and single securities alike. Dropping the key keeps a
        // later LoadRecordFiles from taking this security's records for a block average.
        m_records.ClearCacheKey();
        // A block average also starts with a member's records: only a whole file of the
        // security counts as its records.
        bool held = m_records.HoldsSecurity(security) && m_records.IsWholeFileOf(security);
        if (!held && !ReadSecurityRecordFile(security, m_records))
            return CalcValue(kSeriesMarker);
        // With loadBlock false the records already in the buffer are used and blockName is not
        // read, so null will do.
        return ReadFieldInto(fieldId, m_records, fromDate, toDate, index, dateOffset, result, false, nullptr);
    } catch (CMemoryException* e) {
        WriteErrorLog(kModule, kSourceFile, 1196, "MemoryException");
        e->Delete();
    } catch (const std::bad_alloc&) {
        WriteErrorLog(kModule, kSourceFile, 1196, "MemoryException");
    }
    return CalcValue(kSeriesMarker);
}
