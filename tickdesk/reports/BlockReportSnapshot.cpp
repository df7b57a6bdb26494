/*
 * Saves and reloads block results as a stamped archive: a head, a list of reserved numbers, then
 * one entry per block with its stock record and cells. Write and Read build the archive in memory
 * and both go through Serialize, so the storing and loading branches must keep the same field
 * order. Cell maps belong to the table; entries only point to them, and while loading the owner
 * supplies the map that an entry's cells are read into. IsUsable decides afterwards whether the
 * loaded data may be shown.
 */
#include "tickdesk/reports/BlockReportSnapshot.h"
#include <cstring>
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/Dates.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {
// Smallest stored entry: market word, three empty strings (one length byte each, the pinyin's
// 16 bytes aside) and a cell count.
constexpr size_t kMinEntryBytes = 2 + 1 + 1 + 1 + 16 + 4;
// Smallest stored cell: id, flag, two empty strings.
constexpr size_t kMinCellBytes = 4 + 1 + 1 + 1;

// Copies the text up to its first zero byte, at most size bytes, into the zeroed field.
void CopyField(char* field, size_t size, const CString& text)
{
    // Zeroing first pads a short text; a text of size bytes or more fills the field and leaves no
    // terminating zero.
    std::memset(field, 0, size);
    const char* bytes = text;
    for (size_t i = 0; i < size && i < static_cast<size_t>(text.GetLength()) && bytes[i] != 0; ++i)
        field[i] = bytes[i];
}

// Length of the file being loaded, kept per thread so that CheckCount can reach it from the nested
// cell maps without passing it through each call.
struct ArchiveLimit {
    size_t length = 0;
};
thread_local ArchiveLimit g_limit;

// A count read from the archive that cannot fit in the file is a corrupt file.
void CheckCount(int64_t count, size_t each)
{
    // The count is taken as 64 bits so that neither a large DWORD nor the product wraps. A
    // 1000-byte file allows at most 40 entries of 25 bytes; 41 would need 1025 and throws.
    if (count < 0 || static_cast<uint64_t>(count) * each > g_limit.length)
        AfxThrowArchiveException(CArchiveException::badIndex);
}
}  // namespace

// Loading replaces the map's contents and relies on the length limit that
// BlockReportSnapshot::Serialize sets beforehand on the same thread.
void SerializeStockCells(CArchive& ar, StockCellMap& cells)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(cells.size());
        for (const auto& [column, cell] : cells) {
            ar << static_cast<int32_t>(column) << static_cast<BYTE>(cell.textOnly ? 1 : 0);
            ar << cell.value << cell.unit;
        }
        return;
    }
    cells.clear();
    int32_t count = 0;
    ar >> count;
    CheckCount(count, kMinCellBytes);
    for (int32_t i = 0; i < count; ++i) {
        int32_t column = 0;
        BYTE flag = 0;
        AnalysisCell cell;
        ar >> column >> flag >> cell.value >> cell.unit;
        cell.textOnly = flag != 0;
        cells[column] = cell;
    }
}

void BlockSnapshotEntry::Serialize(CArchive& ar, BlockSnapshotOwner* owner)
{
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(stock.key.type) << stock.GetCode() << stock.GetName();
        // Sixteen raw bytes, zeros included.
        CString pinyin;
        // The length is set explicitly because a text assigned up to its first zero could come out
        // shorter than the field.
        std::memcpy(pinyin.GetBufferSetLength(kStockPinyinSize), stock.pinyin, kStockPinyinSize);
        ar << pinyin;
    } else {
        WORD market = 0;
        CString code, name, pinyin;
        ar >> market >> code >> name >> pinyin;
        stock.key.type = market;
        char codeField[sizeof stock.key.code];
        CopyField(codeField, sizeof codeField, code);
        std::memcpy(stock.key.code, codeField, sizeof codeField);
        CopyField(stock.longName, sizeof stock.longName, name);
        CopyField(stock.pinyin, sizeof stock.pinyin, pinyin);
    }
    // The name must already be read here, since the owner finds the block by it. Cells set earlier
    // by AddEntry are used as they are.
    if (cells == nullptr && owner != nullptr)
        cells = owner->CellsOfBlock(stock.GetName());
    if (cells != nullptr) {
        SerializeStockCells(ar, *cells);
        return;
    }
    // The cells are still read so that the archive stands at the next entry; when storing, this
    // writes a count of zero.
    StockCellMap dropped;
    SerializeStockCells(ar, dropped);
}

BlockReportSnapshot::BlockReportSnapshot() { Stamp(); }

BlockReportSnapshot::~BlockReportSnapshot()
{
    Clear();
    m_owner = nullptr;
}

CString BlockReportSnapshot::GetDefaultPath() { return GetFolderPath(kFolderSetting) + kBlockSnapshotFileName; }

// A negative argument selects the current clock, so a caller can fix either value separately.
void BlockReportSnapshot::Stamp(int today, int now)
{
    version = kBlockSnapshotVersion;
    date = today >= 0 ? today : GetTodayDate();
    time = now >= 0 ? now : GetCurrentTimeHms();
    reserved1 = 0;
    reserved2 = 0;
}

bool BlockReportSnapshot::AddEntry(const StockEntry* stock, StockCellMap* cells)
{
    if (stock == nullptr)
        return false;
    const std::string code = static_cast<LPCSTR>(stock->GetCode());
    auto found = m_entries.find(code);
    if (found != m_entries.end()) {
        // A known code keeps its first stock copy; just the cell pointer changes.
        found->second->cells = cells;
        return true;
    }
    auto entry = std::make_unique<BlockSnapshotEntry>();
    entry->stock.CopyFrom(stock);
    entry->cells = cells;
    m_entries[code] = std::move(entry);
    return true;
}

void BlockReportSnapshot::Clear()
{
    // The cells stay with the table's results.
    for (auto& [code, entry] : m_entries)
        entry->cells = nullptr;
    m_entries.clear();
}

void BlockReportSnapshot::Serialize(CArchive& ar, size_t fileLength)
{
    if (ar.IsStoring()) {
        ar << version << date << time << reserved1 << reserved2;
        ar << static_cast<int32_t>(reservedList.size());
        for (int32_t value : reservedList)
            ar << value;
        ar << static_cast<DWORD>(m_entries.size());
        for (auto& [code, entry] : m_entries)
            entry->Serialize(ar, m_owner);
        return;
    }
    // Must be set before the first CheckCount, which measures counts against it.
    g_limit.length = fileLength;
    ar >> version >> date >> time >> reserved1 >> reserved2;
    int32_t n = 0;
    ar >> n;
    CheckCount(n, 4);
    reservedList.assign(static_cast<size_t>(n), 0);
    for (int32_t& value : reservedList)
        ar >> value;
    DWORD m = 0;
    ar >> m;
    CheckCount(m, kMinEntryBytes);
    for (DWORD i = 0; i < m; ++i) {
        auto entry = std::make_unique<BlockSnapshotEntry>();
        entry->Serialize(ar, m_owner);
        // A block without an index record brought no cells: read and dropped.
        if (m_owner != nullptr && entry->cells == nullptr)
            continue;
        // Without an owner, entries are kept even though their cells were dropped. A repeated code
        // replaces the earlier entry.
        const std::string code = static_cast<LPCSTR>(entry->stock.GetCode());
        m_entries[code] = std::move(entry);
    }
}

bool BlockReportSnapshot::Write(const char* path)
{
    if (path == nullptr)
        return false;
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        Serialize(ar, 0);
        // Closing flushes the archive's buffer into the memory file; the length taken below would
        // otherwise miss the last bytes.
        ar.Close();
    }
    const ULONGLONG length = memory.GetLength();
    return WriteFileAside(path, memory.GetBuffer(), static_cast<size_t>(length));
}

bool BlockReportSnapshot::Read(const char* path)
{
    std::vector<uint8_t> bytes;
    // The file is read completely before anything is cleared, so a failed open leaves both the
    // snapshot and the table as they were.
    if (path == nullptr || !ReadWholeFile(path, bytes))
        return false;
    // Entries let go of their cell pointers before the owner frees the maps behind them.
    Clear();
    if (m_owner != nullptr)
        m_owner->ClearSnapshotRows();
    // The memory file works directly on the vector's bytes, so the vector must outlive it.
    CMemFile memory(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&memory, CArchive::load);
        Serialize(ar, bytes.size());
        ar.Close();
    } catch (CException* e) {
        // The library throws its exceptions by pointer, and the catcher has to release them.
        e->Delete();
        return false;
    }
    return true;
}

bool BlockReportSnapshot::IsStale(int minutes, int today, int now) const
{
    if (today < 0)
        today = GetTodayDate();
    if (now < 0)
        now = GetCurrentTimeHms();
    if (date != today)
        return true;
    // The limit takes the hhmm form of the clock: 60 minutes become 100. Saved at 93000 and
    // checked at 101500, the difference 8500 / 100 = 85 is still fresh; at 103000 it reaches 100
    // and is stale.
    const int limit = minutes % 60 + minutes / 60 * 100;
    return (now - time) / 100 >= limit;
}

bool BlockReportSnapshot::IsUsable(int today, int now) const
{
    // Loading accepts any version number, so the version is checked here. An empty snapshot is not
    // usable even when its stamp is fresh, as after construction.
    return version == kBlockSnapshotVersion && reserved2 >= 0 && !IsStale(60, today, now) && !m_entries.empty();
}
