#include "datastore/HisDataBaseFile.h"
#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include "platform/classlib/FileException.h"
#include "platform/classlib/MemoryException.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/RunLog.h"

namespace {

constexpr char kModule[] = "ZqDiskLib";
constexpr char kSource[] = "HisDataBaseFile";

struct Layout {
    uint16_t recordSize;
    uint16_t entrySize;
    int32_t capacity;
};

Layout LayoutOf(int32_t type)
{
    switch (type) {
    case kHisDayBaseType:
        return {96, 16, 250};
    case kHisTrendType:
        return {20, 140, 250};
    case kHisTickType:
        return {24, 16, 250};
    case kHisTickRecordType:
        return {16, 16, 250};
    case kHisSmallType:
        return {16, 16, 12};
    default:
        return {0, 0, 0};
    }
}

}  // namespace

CHisDataBaseFile::CHisDataBaseFile(const CString& path, int32_t type, Access access) : path_(path), access_(access)
{
    const Layout layout = LayoutOf(type);
    header_.type = type;
    header_.created = static_cast<int32_t>(std::time(nullptr));
    header_.version = kHisVersion;
    header_.recordSize = layout.recordSize;
    header_.entrySize = layout.entrySize;
    header_.capacity = layout.capacity;
    if (!path_.IsEmpty())
        Reopen();
}

CHisDataBaseFile::~CHisDataBaseFile()
{
    try {
        if (file_)
            file_->Close();
    } catch (CException* e) {
        e->Delete();
        WriteErrorLog(kModule, kSource, __LINE__, "Close file fialed!");
    }
}

bool CHisDataBaseFile::Reopen()
{
    file_.reset();
    auto file = std::make_unique<CFile>();
    UINT flags = CFile::shareDenyNone | CFile::typeBinary;
    flags |= access_ == Access::ReadOnly ? CFile::modeRead : CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate;
    if (!file->Open(path_, flags))
        return false;
    file_ = std::move(file);
    return true;
}

void CHisDataBaseFile::LogFileError(const CString& file, int cause, long osError) const
{
    CString text;
    text.Format("File:%s, cause:%d, Oserror:%d", static_cast<const char*>(file), cause, static_cast<int>(osError));
    WriteErrorLog(kModule, kSource, __LINE__, text);
}

uint64_t CHisDataBaseFile::Length() const
{
    return file_ ? file_->GetLength() : 0;
}

bool CHisDataBaseFile::ReadAt(uint64_t offset, void* bytes, size_t size)
{
    if (offset > Length() || size > Length() - offset)
        return false;
    file_->Seek(static_cast<LONGLONG>(offset), CFile::begin);
    return file_->Read(bytes, static_cast<UINT>(size)) == size;
}

bool CHisDataBaseFile::Load()
{
    if (!file_)
        return false;
    try {
        directory_.clear();
        HisFileHeader stored{};
        if (!ReadAt(0, &stored, sizeof(stored)))
            stored = HisFileHeader{};
        const bool accepted = stored.inUse >= 0 && stored.inUse <= stored.capacity && stored.recordSize != 0 &&
                              stored.entrySize != 0 && stored.capacity == header_.capacity &&
                              stored.recordSize == header_.recordSize && stored.entrySize == header_.entrySize &&
                              stored.type == header_.type && stored.version == header_.version;
        if (accepted) {
            header_ = stored;
        } else {
            // Another layout (or a type without one) is never read; a writer starts it afresh.
            if (access_ == Access::ReadOnly || header_.recordSize == 0)
                return false;
            header_.inUse = 0;
            file_.reset();
            const bool replaced = WriteFileAside(path_, &header_, sizeof(header_));
            if (!Reopen() || !replaced)
                return false;
        }
        directory_.assign(static_cast<size_t>(header_.entrySize) * static_cast<size_t>(header_.capacity), 0);
        const uint64_t length = Length();
        const uint64_t present = length > kHisHeaderSize ? std::min<uint64_t>(length - kHisHeaderSize, directory_.size()) : 0;
        if (present > 0 && !ReadAt(kHisHeaderSize, directory_.data(), static_cast<size_t>(present)))
            return false;
        return true;
    } catch (CFileException* e) {
        LogFileError(e->m_strFileName, e->m_cause, e->m_lOsError);
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        WriteErrorLog(kModule, kSource, __LINE__, "MemoryException");
    } catch (const std::bad_alloc&) {
        WriteErrorLog(kModule, kSource, __LINE__, "MemoryException");
    }
    directory_.clear();
    return false;
}

HisDayEntry CHisDataBaseFile::EntryAt(int index) const
{
    HisDayEntry entry{};
    std::memcpy(&entry, directory_.data() + static_cast<size_t>(index) * header_.entrySize, sizeof(entry));
    return entry;
}

bool CHisDataBaseFile::EntryFits(const HisDayEntry& entry) const
{
    const uint64_t blocksStart = kHisHeaderSize + static_cast<uint64_t>(header_.entrySize) * header_.capacity;
    return entry.blockOffset > 0 && static_cast<uint64_t>(entry.blockOffset) >= blocksStart && entry.count > 0 &&
           entry.room >= entry.count &&
           static_cast<uint64_t>(entry.blockOffset) + static_cast<uint64_t>(entry.count) * header_.recordSize <= Length();
}

int CHisDataBaseFile::FindEntry(int32_t key, int32_t tradingDate) const
{
    const int inUse = header_.inUse;
    if (key < 0) {
        const HisDayEntry newest = EntryAt(inUse - 1);
        int64_t back = key;
        if (tradingDate > newest.key)
            ++back;  // the trading date itself counts as the first day back
        back = -back;
        const bool valid = newest.blockOffset > 0 && newest.count > 0 && newest.room >= newest.count;
        if (!valid || back > inUse)
            return -1;
        return inUse - 1 - static_cast<int>(back);
    }
    if (key == 0)
        key = tradingDate;
    for (int i = 0; i < inUse; ++i)
        if (EntryAt(i).key == key)
            return i;
    return -1;
}

bool CHisDataBaseFile::ReadBlock(std::vector<uint8_t>* records, void* entry, int32_t key, int16_t skip,
                                 int16_t wanted, int32_t tradingDate)
{
    if ((records == nullptr && entry == nullptr) || !file_ || directory_.empty() || header_.inUse < 1)
        return false;
    if (wanted < 0 || skip < -1)
        return false;
    try {
        const int index = FindEntry(key, tradingDate);
        if (index < 0 || index >= header_.inUse)
            return false;
        const HisDayEntry day = EntryAt(index);
        if (!IsUsableKey(day.key) || !EntryFits(day))
            return false;
        int take = wanted;
        if (skip == -1) {
            skip = 0;
            take = day.count;
        }
        // Only the records before the last skip ones.
        take = std::max(0, std::min<int>(take, day.count - skip));
        const int first = day.count - skip - take;
        const uint64_t start = static_cast<uint64_t>(day.blockOffset) + static_cast<uint64_t>(std::max(0, first)) * header_.recordSize;
        if (entry != nullptr)
            std::memcpy(entry, directory_.data() + static_cast<size_t>(index) * header_.entrySize, header_.entrySize);
        if (records == nullptr)
            return true;
        records->assign(static_cast<size_t>(take) * header_.recordSize, 0);
        if (records->empty() || !ReadAt(start, records->data(), records->size())) {
            records->clear();
            return false;
        }
        return true;
    } catch (CFileException* e) {
        LogFileError(e->m_strFileName, e->m_cause, e->m_lOsError);
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        WriteErrorLog(kModule, kSource, __LINE__, "MemoryException");
    } catch (const std::bad_alloc&) {
        WriteErrorLog(kModule, kSource, __LINE__, "MemoryException");
    }
    if (records != nullptr)
        records->clear();
    return false;
}

int CHisDataBaseFile::RoomHeld(const HisDayEntry& entry) const
{
    // A day keeps no more room than lies between its block and the next one (or the end).
    uint64_t limit = Length();
    for (int i = 0; i < header_.inUse; ++i) {
        const HisDayEntry other = EntryAt(i);
        if (other.blockOffset > entry.blockOffset)
            limit = std::min<uint64_t>(limit, static_cast<uint64_t>(other.blockOffset));
    }
    const uint64_t held = limit > static_cast<uint64_t>(entry.blockOffset)
                              ? (limit - static_cast<uint64_t>(entry.blockOffset)) / header_.recordSize
                              : 0;
    return static_cast<int>(std::min<uint64_t>(entry.room, held));
}

bool CHisDataBaseFile::ReadDays(int32_t replacedKey, bool dropOldest, std::vector<Day>& days)
{
    for (int i = 0; i < header_.inUse; ++i) {
        const HisDayEntry entry = EntryAt(i);
        // Days the file cannot show are not carried over.
        if (entry.key == replacedKey || !IsUsableKey(entry.key) || !EntryFits(entry))
            continue;
        Day day;
        const uint8_t* bytes = directory_.data() + static_cast<size_t>(i) * header_.entrySize;
        day.entry.assign(bytes, bytes + header_.entrySize);
        auto* head = reinterpret_cast<HisDayEntry*>(day.entry.data());
        head->room = static_cast<uint16_t>(std::max<int>(entry.count, RoomHeld(entry)));
        day.records.resize(static_cast<size_t>(entry.count) * header_.recordSize);
        if (!ReadAt(static_cast<uint64_t>(entry.blockOffset), day.records.data(), day.records.size()))
            return false;
        days.push_back(std::move(day));
    }
    auto keyOf = [](const Day& day) { return reinterpret_cast<const HisDayEntry*>(day.entry.data())->key; };
    std::stable_sort(days.begin(), days.end(), [&](const Day& a, const Day& b) { return keyOf(a) < keyOf(b); });
    if (dropOldest && !days.empty())
        days.erase(days.begin());
    return true;
}

bool CHisDataBaseFile::WriteBlock(const void* records, int count, const void* entry, int32_t key)
{
    if (!file_ || directory_.empty() || records == nullptr || count <= 0 || count > 0xFFFF || !IsUsableKey(key))
        return false;
    try {
        HisDayEntry old{};
        int existing = -1;
        for (int i = 0; i < header_.inUse && existing < 0; ++i)
            if (EntryAt(i).key == key)
                existing = i, old = EntryAt(i);
        std::vector<Day> days;
        if (!ReadDays(key, false, days))
            return false;
        // A full directory gives up its oldest day.
        if (existing < 0 && static_cast<int>(days.size()) >= header_.capacity)
            days.erase(days.begin());

        Day day;
        day.entry.assign(header_.entrySize, 0);
        if (entry != nullptr)
            std::memcpy(day.entry.data(), entry, header_.entrySize);
        else if (existing >= 0)
            std::memcpy(day.entry.data(), directory_.data() + static_cast<size_t>(existing) * header_.entrySize,
                        header_.entrySize);
        HisDayEntry head;
        std::memcpy(&head, day.entry.data(), sizeof(head));
        head.key = key;
        head.count = static_cast<uint16_t>(count);
        // The day keeps the room it had; the caller's entry cannot claim room the file lacks.
        head.room = static_cast<uint16_t>(std::max(count, existing >= 0 && EntryFits(old) ? RoomHeld(old) : 0));
        std::memcpy(day.entry.data(), &head, sizeof(head));
        const auto* from = static_cast<const uint8_t*>(records);
        day.records.assign(from, from + static_cast<size_t>(count) * header_.recordSize);
        const auto at = std::upper_bound(days.begin(), days.end(), key, [](int32_t k, const Day& d) {
            return k < reinterpret_cast<const HisDayEntry*>(d.entry.data())->key;
        });
        days.insert(at, std::move(day));

        // Every day gets its whole room, back to back after the directory.
        HisFileHeader header = header_;
        header.inUse = static_cast<int32_t>(days.size());
        std::vector<uint8_t> directory(directory_.size(), 0);
        uint64_t offset = kHisHeaderSize + directory.size();
        for (size_t i = 0; i < days.size(); ++i) {
            auto* e = reinterpret_cast<HisDayEntry*>(days[i].entry.data());
            if (offset > INT32_MAX)
                return false;
            e->blockOffset = static_cast<int32_t>(offset);
            offset += static_cast<uint64_t>(e->room) * header_.recordSize;
            std::memcpy(directory.data() + i * header_.entrySize, days[i].entry.data(), header_.entrySize);
        }
        if (offset > INT32_MAX)
            return false;
        std::vector<uint8_t> bytes(static_cast<size_t>(offset), 0);
        std::memcpy(bytes.data(), &header, sizeof(header));
        std::memcpy(bytes.data() + sizeof(header), directory.data(), directory.size());
        for (const Day& d : days) {
            const auto* e = reinterpret_cast<const HisDayEntry*>(d.entry.data());
            std::memcpy(bytes.data() + e->blockOffset, d.records.data(), d.records.size());
        }
        if (!Replace(bytes))
            return false;
        header_ = header;
        directory_ = std::move(directory);
        return true;
    } catch (CFileException* e) {
        LogFileError(e->m_strFileName, e->m_cause, e->m_lOsError);
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        WriteErrorLog(kModule, kSource, __LINE__, "MemoryException");
    } catch (const std::bad_alloc&) {
        WriteErrorLog(kModule, kSource, __LINE__, "MemoryException");
    }
    return false;
}

bool CHisDataBaseFile::Replace(const std::vector<uint8_t>& bytes)
{
    // The file is closed for the replacement (an open file cannot be replaced) and opened
    // again whatever came of it.
    file_.reset();
    const bool replaced = WriteFileAside(path_, bytes.data(), bytes.size());
    const bool reopened = Reopen();
    return replaced && reopened;
}
