/*
 * Keeps one open file per market word: a header, a table with a key and a record for each stock,
 * and data blocks appended behind the table. BuildIndex compares the file with the trading date
 * and stock list, replaces it when they differ, and loads the records into a map. Reads and writes
 * for a single stock find their offsets through that map, so they fail until an index has been
 * built. Writes into the open file go through WriteAt, where a test hook can stop them, and file
 * exceptions end there and in the read helpers as plain failure results.
 */
#include "datastore/IntradayStore.h"
#include <algorithm>
#include <cstring>
#include <mutex>
#include "platform/classlib/FileException.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketFile.h"

namespace {

// Takes the whole code array, including what follows a shorter code, so two codes match only if
// their padding matches too. The market type is left out: within one store, keys with the same
// code share one entry.
std::string CodeKey(const StockKey& key)
{
    return std::string(key.code, key.code + sizeof(key.code));
}

bool IsEmptyKey(const StockKey& key)
{
    static const StockKey zero{};
    return std::memcmp(&key, &zero, sizeof(key)) == 0;
}

// The store of each market word; a store lives to the end of the run (or FreeIntradayStores).
std::map<MarketType, std::unique_ptr<IntradayStore>>& Stores()
{
    // Allocated and not deleted, so the map is not torn down among other static objects at exit.
    // The same holds for the hook and its lock.
    static auto* stores = new std::map<MarketType, std::unique_ptr<IntradayStore>>;
    return *stores;
}

std::mutex& HookLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

IntradayStore::FailureHook& Hook()
{
    static auto* hook = new IntradayStore::FailureHook;
    return *hook;
}

int& HookStep()
{
    static int step = 0;
    return step;
}

// False when the test hook stops this write.
bool WriteAllowed()
{
    std::lock_guard<std::mutex> guard(HookLock());
    // A hook returning true stops the write. The step advances only while a hook is set: one that
    // returns true for step 1 lets a data block be written and stops the record that should
    // follow. The hook runs under the lock, so it must not call SetFailureHook.
    return !(Hook() && Hook()(HookStep()++));
}

}  // namespace

void IntradayStore::SetFailureHook(FailureHook hook)
{
    std::lock_guard<std::mutex> guard(HookLock());
    Hook() = std::move(hook);
    HookStep() = 0;
}

// A file already held is kept, and path and truncate are then ignored. The file also stays held
// when IsReady makes the result 0.
int IntradayStore::Open(const CString& path, bool truncate)
{
    if (!file_) {
        auto file = std::make_unique<CFile>();
        const UINT shared = CFile::modeReadWrite | CFile::shareDenyNone;
        const bool exists = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
        // modeCreate empties an existing file, so it is added only when the file is missing or
        // truncation is asked for.
        if (!file->Open(path, exists && !truncate ? shared : shared | CFile::modeCreate))
            return 0;
        file_ = std::move(file);
        path_ = path;
    }
    return IsReady() ? 1 : 0;
}

void IntradayStore::Close()
{
    // Abort closes the file without throwing, so Close needs no handler.
    if (file_)
        file_->Abort();
    file_.reset();
}

uint64_t IntradayStore::Length() const
{
    try {
        return file_ ? file_->GetLength() : 0;
    } catch (CFileException* e) {
        e->Delete();
        // A length of 0 makes ReadAt refuse a read of one byte or more.
        return 0;
    }
}

bool IntradayStore::WriteAt(uint64_t offset, const void* bytes, size_t size)
{
    // The hook is asked only when a file is held, so its steps count real write attempts.
    if (!file_ || !WriteAllowed())
        return false;
    try {
        file_->Seek(static_cast<LONGLONG>(offset), CFile::begin);
        file_->Write(bytes, static_cast<UINT>(size));
        return true;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

bool IntradayStore::ReadAt(uint64_t offset, void* bytes, size_t size)
{
    if (!file_ || offset + size > Length())
        return false;
    try {
        file_->Seek(static_cast<LONGLONG>(offset), CFile::begin);
        return file_->Read(bytes, static_cast<UINT>(size)) == size;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

int IntradayStore::CompareHeaders(const void* a, const void* b)
{
    // A missing header counts as different. The sign otherwise follows byte order, not date order;
    // Matches uses only whether the result is zero.
    if (a == nullptr || b == nullptr)
        return 1;
    const int c = std::memcmp(a, b, sizeof(FenHeader));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool IntradayStore::Matches(const FenHeader& header, const std::vector<StockKey>& keys)
{
    FenHeader stored{};
    // The header holds the trading date and the count, so a new day or a longer list is enough for
    // a mismatch. The length test makes sure the whole table is there.
    if (Length() < kFenHeaderSize + static_cast<uint64_t>(keys.size()) * kFenEntrySize ||
        !ReadAt(0, &stored, sizeof(stored)) || CompareHeaders(&stored, &header) != 0)
        return false;
    // Keys are compared slot by slot, so the same stocks in another order do not match.
    for (size_t i = 0; i < keys.size(); ++i) {
        StockKey key;
        if (!ReadAt(kFenHeaderSize + i * kFenEntrySize, &key, sizeof(key)) || key != keys[i])
            return false;
    }
    return true;
}

int IntradayStore::Rebuild(const FenHeader& header, const std::vector<StockKey>& keys)
{
    // Blocks of the old file are not carried over: the zeroed records have blockOffset 0, which
    // WriteDataBlock takes as no block yet.
    std::vector<uint8_t> bytes(kFenHeaderSize + keys.size() * kFenEntrySize, 0);
    std::memcpy(bytes.data(), &header, sizeof(header));
    for (size_t i = 0; i < keys.size(); ++i) {
        uint8_t* entry = bytes.data() + kFenHeaderSize + i * kFenEntrySize;
        std::memcpy(entry, &keys[i], sizeof(StockKey));
        // The record starts behind the 8-byte key of its slot; for slot 2 that is kFenHeaderSize +
        // 2 * kFenEntrySize + 8.
        const int32_t recordOffset = static_cast<int32_t>(kFenHeaderSize + i * kFenEntrySize + 8);
        std::memcpy(entry + 8 + offsetof(FenIndexEntry, recordOffset), &recordOffset, sizeof(recordOffset));
    }
    // Written aside and moved over the old file (closed meanwhile, or it could not be
    // replaced): a build cut short leaves the old day readable.
    const CString path = path_;
    Close();
    const bool written = WriteFileAside(path, bytes.data(), bytes.size());
    // Reopened even after a failed write, so the store goes on with the old file while the result
    // is 0.
    Open(path, false);
    return written && file_ ? 1 : 0;
}

int IntradayStore::BuildIndex(FenHeader expected, const std::vector<StockKey>& list, bool rebuild)
{
    if (!file_)
        return 0;
    // At most 10000 entries; the header holds the count actually kept, so the next build
    // with the same list finds the file its own.
    std::vector<StockKey> keys(list.begin(), list.begin() + std::min<size_t>(list.size(), kFenMaxEntries));
    if (keys.empty())
        return 0;
    expected.count = static_cast<int32_t>(keys.size());
    // The rebuild flag asks for a file of today's list; one that already is keeps its day.
    (void)rebuild;
    // entries_ is cleared only after this step, so a failed rebuild leaves the former map in
    // place.
    if (!Matches(expected, keys) && !Rebuild(expected, keys))
        return 0;
    entries_.clear();
    std::vector<uint64_t> blockStarts;
    for (size_t i = 0; i < keys.size(); ++i) {
        // An empty key keeps its slot in the file, so later stocks do not shift, but it gets no
        // map entry.
        if (IsEmptyKey(keys[i]))
            continue;
        FenIndexEntry entry{};
        if (!ReadAt(kFenHeaderSize + i * kFenEntrySize + 8, &entry, sizeof(entry)))
            return 0;
        // Worked out from the slot instead of taken from the file, so later writes land in this
        // stock's own record whatever was stored there.
        entry.recordOffset = static_cast<int32_t>(kFenHeaderSize + i * kFenEntrySize + 8);
        // Starts are gathered even from a slot whose map entry a duplicate will replace, since its
        // block still bounds the one before it.
        if (entry.blockOffset > 0)
            blockStarts.push_back(static_cast<uint64_t>(entry.blockOffset));
        entries_[CodeKey(keys[i])] = entry;  // a later duplicate of a code takes its place
    }
    SizeBlocks(kFenHeaderSize + static_cast<uint64_t>(keys.size()) * kFenEntrySize, std::move(blockStarts));
    return 1;
}

// A block reaches to the next block or to the end of the file: blocks are appended one after
// another and never move. The first word of a record is not read for it: it is zero, though
// earlier files of this program hold the block size there.
void IntradayStore::SizeBlocks(uint64_t tableEnd, std::vector<uint64_t> starts)
{
    // With blocks at 1000 and 1600, a table ending at or before 1000 and a file of 2400 bytes, the
    // sizes come out as 600 and 800.
    const uint64_t fileEnd = Length();
    std::sort(starts.begin(), starts.end());
    for (auto& [code, entry] : entries_) {
        entry.blockSize = 0;
        const auto start = static_cast<uint64_t>(entry.blockOffset);
        if (entry.blockOffset <= 0 || start < tableEnd || start >= fileEnd)
            continue;  // a block inside the entries or past the file is none
        // upper_bound looks for a strictly later start, so a block does not end at itself, and two
        // entries with the same start get the same size.
        const auto next = std::upper_bound(starts.begin(), starts.end(), start);
        const uint64_t end = next == starts.end() ? fileEnd : *next;
        entry.blockSize = static_cast<int32_t>(std::min<uint64_t>(end - start, INT32_MAX));
    }
}

FenIndexEntry* IntradayStore::Entry(const StockKey& key)
{
    // Only a stock of the stock tables: no read or write lands in another stock's record.
    if (FindStock(&key, false) == nullptr)
        return nullptr;
    // The pointer stays good while other entries are added, but not past the clearing of entries_
    // in BuildIndex.
    const auto found = entries_.find(CodeKey(key));
    return found == entries_.end() ? nullptr : &found->second;
}

const FenIndexEntry* IntradayStore::FindIndexEntry(const StockKey& key) const
{
    return const_cast<IntradayStore*>(this)->Entry(key);
}

// The first write for a stock appends a whole block of blockSize bytes, so buffer must hold that
// many even if usedLength is smaller. Later writes stay within that block and ignore the blockSize
// passed in.
int IntradayStore::WriteDataBlock(const StockKey& key, const void* buffer, int usedLength, int blockSize)
{
    FenIndexEntry* entry = Entry(key);
    if (entry == nullptr || !file_ || buffer == nullptr || usedLength <= 0)
        return 0;
    // Changes are made on a copy and put into the map last, so a failed write leaves the entry in
    // memory as it was.
    FenIndexEntry updated = *entry;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (updated.blockOffset == 0) {
        if (blockSize < 1 || usedLength > blockSize)
            return 0;
        const uint64_t end = Length();
        // Offsets are stored in 32 bits, so the block must also end within that range: with a
        // blockSize of 1000 the file may be at most 2147482647 bytes long before the append.
        if (end > INT32_MAX - static_cast<uint64_t>(blockSize) || !WriteAt(end, bytes, static_cast<size_t>(blockSize)))
            return 0;
        updated.blockOffset = static_cast<int32_t>(end);
        updated.blockSize = blockSize;
        updated.usedLength = usedLength;
    } else {
        if (updated.blockSize < kTickHeadSize || usedLength > updated.blockSize)
            return 0;  // never past the block
        // A longer buffer updates only the part behind the head, and its own head bytes are
        // ignored: kTickHeadSize + 40 bytes write just the last 40. A buffer no longer than the
        // head writes into the head and leaves usedLength alone.
        if (usedLength > kTickHeadSize) {
            if (!WriteAt(static_cast<uint64_t>(updated.blockOffset) + kTickHeadSize, bytes + kTickHeadSize,
                         static_cast<size_t>(usedLength - kTickHeadSize)))
                return 0;
            updated.usedLength = usedLength;
        } else if (!WriteAt(static_cast<uint64_t>(updated.blockOffset), bytes, static_cast<size_t>(usedLength))) {
            return 0;
        }
    }
    // The record tells of the data only once the data is there; its first word stays zero.
    FenIndexEntry stored = updated;
    stored.blockSize = 0;
    if (!WriteAt(static_cast<uint64_t>(updated.recordOffset), &stored, sizeof(stored)))
        return 0;
    *entry = updated;
    return 1;
}

std::vector<uint8_t> IntradayStore::ReadDataBlock(const StockKey& key, void* record, int recordLength)
{
    const FenIndexEntry* entry = Entry(key);
    // SizeBlocks gives size 0 to a block outside the data area, so the comparison with blockSize
    // turns such an entry away. Failures return an empty vector; a block that is returned has at
    // least its head.
    if (entry == nullptr || entry->blockOffset <= 0 || entry->usedLength < kTickHeadSize ||
        entry->usedLength > entry->blockSize || recordLength < 0 || recordLength > kFenRecordSize)
        return {};
    std::vector<uint8_t> block(static_cast<size_t>(entry->usedLength));
    if (!ReadAt(static_cast<uint64_t>(entry->blockOffset), block.data(), block.size()))
        return {};
    if (record != nullptr && recordLength > 0 &&
        !ReadAt(static_cast<uint64_t>(entry->recordOffset), record, static_cast<size_t>(recordLength)))
        return {};
    return block;
}

// offset counts from kMinuteStateOffset, so the record bytes before that point cannot be reached
// through this call. The copy in the map is not changed.
int IntradayStore::WriteRecordPart(const StockKey& key, const void* bytes, int offset, int length)
{
    const FenIndexEntry* entry = Entry(key);
    if (entry == nullptr || bytes == nullptr || offset < 0 || length <= 0 ||
        kMinuteStateOffset + offset + length > kFenRecordSize)
        return 0;
    return WriteAt(static_cast<uint64_t>(entry->recordOffset) + kMinuteStateOffset + offset, bytes,
                   static_cast<size_t>(length)) ? 1 : 0;
}

int IntradayStore::ReadRecord(const StockKey& key, void* record, int length)
{
    const FenIndexEntry* entry = Entry(key);
    if (entry == nullptr || record == nullptr || length <= 0 || length > kFenRecordSize)
        return 0;
    // Reads from the file, not the map, so the first word comes back as stored there and not as
    // the block size held in memory.
    return ReadAt(static_cast<uint64_t>(entry->recordOffset), record, static_cast<size_t>(length)) ? 1 : 0;
}

std::vector<uint8_t> IntradayStore::ReadAllEntries(int& count)
{
    count = 0;
    FenHeader header{};
    // Goes by the file's own header and not by entries_, so it works before an index is built and
    // also returns slots with an empty key. The limit on count bounds the allocation below.
    if (Length() <= kFenHeaderSize || !ReadAt(0, &header, sizeof(header)) || header.marker != kFenMarker ||
        header.count <= 0 || header.count > kFenMaxEntries)
        return {};
    std::vector<uint8_t> entries(static_cast<size_t>(header.count) * kFenEntrySize);
    if (!ReadAt(kFenHeaderSize, entries.data(), entries.size()))
        return {};
    count = header.count;
    return entries;
}

IntradayStore* GetIntradayStore(MarketInfo* market)
{
    if (market == nullptr || market->marketWord == 0)
        return nullptr;
    std::unique_ptr<IntradayStore>& store = Stores()[market->marketWord];
    if (!store)
        store = std::make_unique<IntradayStore>();
    // Opening is tried again on each call until a file is held. The store is returned even if that
    // fails, so callers have to test IsStoreOpen or HasFile.
    if (!store->HasFile())
        store->Open(GetMinuteIndexFilePath(market->marketWord), false);
    return store.get();
}

int BuildMarketCodeIndex(MarketInfo* market, bool rebuild)
{
    IntradayStore* store = GetIntradayStore(market);
    if (store == nullptr || !store->HasFile())
        return 0;
    std::vector<StockKey> keys;
    for (int i = 0; i < market->GetStockCount(); ++i) {
        const StockEntry* entry = market->GetStock(i);
        // A missing stock entry becomes an empty key, which keeps slot numbers in step with stock
        // numbers.
        keys.push_back(entry ? entry->key : StockKey{});
    }
    if (keys.empty())
        return 0;
    // The count is left 0 here; BuildIndex fills it in once the list has been cut to its limit.
    const FenHeader expected{kFenMarker, market->block.tradingDate, kFenVersion, 0};
    return store->BuildIndex(expected, keys, rebuild) == 1 ? 1 : 0;
}

void BuildAllMarketIndexes()
{
    ForEachMarket([](MarketType, MarketInfo* market) {
        // The result is dropped, so a market whose index could not be built is not reported to the
        // caller.
        BuildMarketCodeIndex(market, false);
        return true;
    });
}

bool IsStoreOpen(const IntradayStore* store)
{
    return store != nullptr && store->HasFile() && store->IsReady();
}

// The returned pointer leads into block, so it holds only while the caller keeps that vector
// unchanged.
const uint8_t* ReadMinuteData(const StockKey& key, std::vector<uint8_t>& block, int& count)
{
    count = 0;
    IntradayStore* store = GetIntradayStore(GetMarketInfo(key.type));
    if (!IsStoreOpen(store))
        return nullptr;
    uint8_t record[kFenRecordSize];
    block = store->ReadDataBlock(key, record, sizeof(record));
    if (block.size() < static_cast<size_t>(kTickHeadSize))
        return nullptr;
    // A trailing partial record is not counted. A block with nothing behind its head gives count 0
    // with a non-null pointer, which must not be read through.
    count = static_cast<int>((block.size() - kTickHeadSize) / kMinuteRecordSize);
    return block.data() + kTickHeadSize;
}

void FreeIntradayStores()
{
    // Pointers handed out by GetIntradayStore are dead after this. The next call makes a new store
    // with an empty map, which needs BuildMarketCodeIndex again before stocks can be read.
    Stores().clear();
}
