// The hot-block report's saved results: per block its index record and its result cells,
// kept in BlockReport.dat so that the report opened again within the hour, or offline,
// shows them without a new quote request.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/LongStockEntry.h"
#include "tickdesk/reports/AnalysisResults.h"

class CArchive;

constexpr int32_t kBlockSnapshotVersion = 1001;
constexpr char kBlockSnapshotFileName[] = "BlockReport.dat";

// What the snapshot asks of its table while reading or writing.
class BlockSnapshotOwner {
public:
    virtual ~BlockSnapshotOwner() = default;
    // The table's rows emptied and its cell maps freed.
    virtual void ClearSnapshotRows() = 0;
    // The cells of the block-index record of that long name, registered with the table's
    // results and its row appended; null when market 0x1400 has no such block.
    virtual StockCellMap* CellsOfBlock(const CString& longName) = 0;
};

struct BlockSnapshotEntry {
    LongStockEntry stock;            // a copy of the block's index record
    StockCellMap* cells = nullptr;   // not owned: the table's results hold it

    void Serialize(CArchive& ar, BlockSnapshotOwner* owner);
};

// The four fields of a cell map in the archive: column id, text flag, value, unit.
void SerializeStockCells(CArchive& ar, StockCellMap& cells);

class BlockReportSnapshot {
public:
    BlockReportSnapshot();
    ~BlockReportSnapshot();
    BlockReportSnapshot(const BlockReportSnapshot&) = delete;
    BlockReportSnapshot& operator=(const BlockReportSnapshot&) = delete;

    void SetOwner(BlockSnapshotOwner* owner) { m_owner = owner; }
    // The default file: BlockReport.dat in the Setting folder.
    static CString GetDefaultPath();

    // Written aside and moved over the old file; false leaves the old file whole.
    bool Write(const char* path);
    // False for a null path or a file that cannot be opened (the snapshot unchanged); a file
    // that ends early or is corrupt keeps what was read before the fault and answers false.
    bool Read(const char* path);
    // The entry of the stock's code gets the cells; a new one copies the stock's record.
    bool AddEntry(const StockEntry* stock, StockCellMap* cells);
    void Clear();
    // With now's date and time (yyyymmdd, hhmmss); the current clock by default.
    bool IsStale(int minutes, int today = -1, int now = -1) const;
    bool IsUsable(int today = -1, int now = -1) const;
    // Version, date, time and the reserved fields as a new save writes them.
    void Stamp(int today = -1, int now = -1);

    int32_t version = kBlockSnapshotVersion;
    int32_t date = 0;
    int32_t time = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    std::vector<int32_t> reservedList;

    const std::map<std::string, std::unique_ptr<BlockSnapshotEntry>>& Entries() const { return m_entries; }

private:
    void Serialize(CArchive& ar, size_t fileLength);

    // Ordered by code, so a write repeats byte for byte.
    std::map<std::string, std::unique_ptr<BlockSnapshotEntry>> m_entries;
    BlockSnapshotOwner* m_owner = nullptr;
};
