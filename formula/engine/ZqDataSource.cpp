/*
 * Holds one security's bars as series and gets finance data, ex-rights and quotes through requests
 * to the main window. SetBars sizes the bar series and hands the raw records to m_pending; a
 * series is converted when LookupSeries first reads it, so a formula pays just for the series it
 * uses. Sources can hang under a parent: options are tested at the root of that chain, and the
 * chain setters write to the source and its ancestors. Code that writes a series itself has to go
 * through GetOrCreateSeries, which first settles the pending conversion.
 */
#include "formula/engine/ZqDataSource.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "formula/engine/DataSeries.h"
#include "formula/engine/FormulaMainWindow.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockSummary.h"
#include "shared/market/ValueItems.h"

IMPLEMENT_DYNCREATE(CZqDataSource, CObject)

namespace {

// Bar record fields.
constexpr int kBarDate = offsetof(BarRecord, date), kBarOpen = offsetof(BarRecord, open),
              kBarHigh = offsetof(BarRecord, high), kBarLow = offsetof(BarRecord, low),
              kBarClose = offsetof(BarRecord, close), kBarAmount = offsetof(BarRecord, amount),
              kBarVolume = offsetof(BarRecord, volume), kBarNetValue = offsetof(BarRecord, extraPrice);

// Calls fn on the source and on every parent up the chain (a chain is short; the bound only
// guards against a cycle).
template <typename Fn>
void ForEachInChain(CZqDataSource* source, Fn fn) {
    // The source itself comes first and the topmost parent last, an order TestRootFlags relies on.
    // The walk ends after 64 sources.
    for (int i = 0; i < 64 && source != nullptr; ++i, source = source->m_pParent) fn(source);
}

}  // namespace

CZqDataSource::CZqDataSource() : CZqDataSource(nullptr, kSourceDefaultFlags) {}

// The request is copied as a block of sizeof(SourceRequest) bytes, so the caller must pass at
// least that many and may drop its own afterwards. A null request gives a zeroed one.
CZqDataSource::CZqDataSource(const void* request, int32_t flags)
    : m_flags(0), m_pRequest(new SourceRequest), m_volumeUnit(1.0), m_amountUnit(1.0), m_spare(0), m_priceUnit(1.0),
      m_priceDecimals(0), m_periodType(0), m_netValueUnit(1000.0), m_barCount(0), m_pBarRecords(nullptr),
      m_pReference(nullptr), m_pChild1(nullptr), m_pChild0(nullptr), m_pParent(nullptr), m_finance{},
      m_pStockRecord(nullptr), m_areaValues{}, m_area{}, m_slotIndex(0), m_directSeries{} {
    if (request != nullptr) std::memcpy(m_pRequest, request, sizeof(SourceRequest));
    else std::memset(m_pRequest, 0, sizeof(SourceRequest));
    m_flags |= flags;
}

CZqDataSource::~CZqDataSource() {
    delete m_pRequest;
    m_pRequest = nullptr;
    RemoveAllSeries();
    m_texts.RemoveAll();
    m_records.Clear();
    // This drops the pointers without deleting the entries, since FetchExRights copies them from a
    // list that it gets from the main window.
    m_exRights.RemoveAll();
    // A null block makes StoreBlock free the whole map; the key plays no part then.
    StoreBlock(0, nullptr);
}

// m_series owns the series and m_directSeries repeats some of its pointers, so deletion goes
// through the map alone. The direct array must be cleared with it, or FindSeries would return
// deleted series, and the pending bars are dropped because their targets are gone.
void CZqDataSource::RemoveAllSeries() {
    for (POSITION pos = m_series.GetStartPosition(); pos != nullptr;) {
        WORD key;
        void* series;
        m_series.GetNextAssoc(pos, key, series);
        delete static_cast<DataSeries*>(series);
    }
    m_series.RemoveAll();
    std::fill(m_directSeries, m_directSeries + kDirectSeries, nullptr);
    m_pending.Drop();
}

void CZqDataSource::SetRequest(const void* request, int32_t periodType) {
    m_periodType = periodType;
    if (request != nullptr) std::memcpy(m_pRequest, request, sizeof(SourceRequest));
    else std::memset(m_pRequest, 0, sizeof(SourceRequest));
}

// The lambda overwrites root at each step, so the last source visited remains. A source without a
// parent is its own root, and flags set on a child alone have no effect on this test.
int32_t CZqDataSource::TestRootFlags(int32_t mask) const {
    const CZqDataSource* root = this;
    ForEachInChain(const_cast<CZqDataSource*>(this), [&](CZqDataSource* s) { root = s; });
    return root->m_flags & mask;
}

DataSeries* CZqDataSource::FindSeries(WORD key) const {
    // Keys 0 to 8 are answered from the array without a map lookup; null there means that the
    // series was not created yet.
    if (key < kDirectSeries) return m_directSeries[key];
    void* series = nullptr;
    return m_series.Lookup(key, series) ? static_cast<DataSeries*>(series) : nullptr;
}

// Although const, this may fill the elements of the series: pending bars for the key are converted
// into it before the pointer is returned. Null means that there is no such series.
CalcValue* CZqDataSource::LookupSeries(WORD key) const {
    DataSeries* series = FindSeries(key);
    if (series == nullptr) return nullptr;
    if (m_pending.Holds(key)) m_pending.Convert(key, series->Elements());
    return series->Elements();
}

CalcValue* CZqDataSource::LookupSeriesFrom(WORD key, int32_t from) const {
    DataSeries* series = FindSeries(key);
    if (series == nullptr) return nullptr;
    if (m_pending.Holds(key)) m_pending.ConvertFrom(key, series->Elements(), from);
    return series->Elements();
}

// Counting converts nothing: SetBars has already sized the series, so the count holds even while
// its elements are pending.
int32_t CZqDataSource::GetSeriesCount(WORD key) const {
    const DataSeries* series = FindSeries(key);
    return series != nullptr ? series->Count() : 0;
}

// Release has to come before SizeSeries, because it works on the existing elements at their
// present size.
DataSeries* CZqDataSource::GetOrCreateSeries(int32_t newCount, int32_t oldCount, WORD key, bool keep) {
    // The caller writes the series itself: bars not yet converted must not overwrite it later.
    if (DataSeries* existing = FindSeries(key)) m_pending.Release(key, existing->Elements(), keep);
    return SizeSeries(newCount, oldCount, key, keep, false);
}

DataSeries* CZqDataSource::SizeSeries(int32_t newCount, int32_t oldCount, WORD key, bool keep, bool overwritten) {
    if (DataSeries* existing = FindSeries(key)) {
        existing->SetSize(newCount, oldCount, keep, overwritten);
        return existing;
    }
    auto* series = new DataSeries();
    // A new series has no elements to preserve, so keep is passed as false whatever the caller
    // asked for.
    series->SetSize(newCount, oldCount, false);
    m_series.SetAt(key, series);
    // The array has to follow the map for these keys, since FindSeries does not look in the map
    // for them.
    if (key < kDirectSeries) m_directSeries[key] = series;
    return series;
}

// Takes over a new set of bars in a fixed order: units, series sizes, ex-rights and finance, then
// the pending conversion. A zero unit, or a negative spare or decimals value, leaves the earlier
// setting in place. A negative count or null records are treated as no bars.
int CZqDataSource::SetBars(const void* records, int32_t count, int32_t volumeUnit, int32_t amountUnit, int16_t spare,
                           int32_t priceUnit, int16_t priceDecimals, int, bool keep, bool lent) {
    if (volumeUnit != 0) m_volumeUnit.value = volumeUnit;
    if (amountUnit != 0) m_amountUnit.value = amountUnit;
    if (spare >= 0) m_spare = spare;
    if (priceUnit != 0) m_priceUnit.value = priceUnit;
    if (priceDecimals >= 0) m_priceDecimals = priceDecimals;
    if (count < 0 || records == nullptr) count = 0;
    // First bar to convert. With keep, 100 old bars and 105 new ones give 100, so bars 100 to 104
    // are converted. With 105 old and 105 new it is 0 and the whole set is converted again.
    const int32_t first = (keep && m_barCount < count) ? m_barCount : 0;
    for (WORD key = kSeriesOpen; key <= kSeriesNetValue; ++key) {
        // Kept elements of the last bars must be converted before the array is resized.
        if (keep) LookupSeries(key);
        // Every element is converted again from first on; the front is kept.
        SizeSeries(count, m_barCount, key, keep, first == 0);
    }
    // The flags are read at the root, so a child source follows the ex-rights and finance choice
    // of the chain it hangs in, but fetches for its own security.
    if (TestRootFlags(kSourceExRightsForward | kSourceExRightsBackward)) FetchExRights(&m_pRequest->key);
    if (TestRootFlags(kSourceWantsFinance)) FetchFinance(&m_pRequest->key);
    m_barCount = count;
    m_pBarRecords = static_cast<const uint8_t*>(records);
    ++m_loadCount;
    m_pending.Hold(m_pBarRecords, first, count,
                   {m_priceUnit.value, m_volumeUnit.value, m_amountUnit.value, m_netValueUnit.value}, lent);
    return 1;
}

// Loads the bars of this source's security and lays them out on the dates of the reference, so
// that bar i of both sources belongs to the same day or period. The result has exactly as many
// bars as the reference. The reference needs its raw records: a source that was itself filled here
// has none and gives -1.
int CZqDataSource::LoadAlignedBars(LPCSTR code) {
    CZqDataSource* reference = m_pReference;
    if (reference == nullptr || reference->m_pBarRecords == nullptr || reference->m_barCount < 1 ||
        !HasFormulaMainWindow())
        return -1;
    if (m_pRequest == nullptr) return -2;
    if (code != nullptr && *code != '\0') m_pRequest->key.SetCode(code);
    auto* entry = reinterpret_cast<StockEntry*>(SendCompileData(kServiceStockEntry, reinterpret_cast<LPARAM>(&m_pRequest->key)));
    if (entry == nullptr) return 0;
    // The bar request is sent with the whole m_pRequest, so the code and the market type of the
    // entry found must both be in it before the next call.
    m_pRequest->key.type = entry->key.type;
    auto* answer = reinterpret_cast<const BarRecordsAnswer*>(SendCompileData(kServiceBars, reinterpret_cast<LPARAM>(m_pRequest)));
    if (answer == nullptr || answer->records == nullptr || answer->count < 1) return -3;
    StockKey key = entry->key;
    auto decimals = static_cast<int16_t>(SendCompileData(kServicePriceDecimals, reinterpret_cast<LPARAM>(&key)));
    auto unit = static_cast<int32_t>(SendCompileData(kServicePriceUnit, reinterpret_cast<LPARAM>(&key)));
    const auto* bars = static_cast<const uint8_t*>(answer->records);
    int32_t barCount = answer->count;
    int32_t count = reference->m_barCount;
    std::vector<uint8_t> aligned(static_cast<size_t>(count) * kBarRecordSize, 0);
    for (int32_t i = 0; i < count; ++i) {
        int32_t date = ValueAt<int32_t>(reference->m_pBarRecords + static_cast<size_t>(i) * kBarRecordSize, kBarDate);
        uint8_t* out = aligned.data() + static_cast<size_t>(i) * kBarRecordSize;
        // Binary search, which needs the bars in ascending date order. With dates 1, 3, 5 and a
        // wanted date of 4, mid 1 is too early and mid 2 too late, so low passes high and found
        // stays -1.
        int32_t low = 0, high = barCount - 1, found = -1;
        while (low <= high) {
            int32_t mid = low + (high - low) / 2;
            int32_t d = ValueAt<int32_t>(bars + static_cast<size_t>(mid) * kBarRecordSize, kBarDate);
            if (d == date) { found = mid; break; }
            if (d < date) low = mid + 1;
            else high = mid - 1;
        }
        if (found >= 0) {
            std::memcpy(out, bars + static_cast<size_t>(found) * kBarRecordSize, kBarRecordSize);
            continue;
        }
        // The reference has a date on which this security has no bar. These fields, the date among
        // them, get the invalid marker; the remaining bytes keep the zeros the buffer was made
        // with.
        for (int offset : {kBarDate, kBarOpen, kBarHigh, kBarLow, kBarClose, kBarVolume, kBarAmount})
            PutValue(out, offset, kInvalidValueInt);
    }
    // The amount unit of 0 keeps the one already set, while the volume unit becomes 1. The records
    // are not lent, because the buffer ends with this method.
    SetBars(aligned.data(), count, 1, 0, 0, unit, decimals, 0, false);
    // SetBars stored the address of the local buffer, which must not outlive it.
    m_pBarRecords = nullptr;
    return 1;
}

// Besides storing the reference, this swaps an index code for its counterpart in the reference's
// market: "1A0001" becomes "2A01" under a Shenzhen reference, and the reverse under a Shanghai
// one. Just the code changes here; LoadAlignedBars sets the market type later.
void CZqDataSource::SetReferenceSource(CZqDataSource* source) {
    m_pReference = source;
    if (source == nullptr || source->m_pRequest == nullptr || m_pRequest == nullptr) return;
    CString code = m_pRequest->key.GetCode();
    MarketType market = MarketOf(source->m_pRequest->key.type);
    LPCSTR replacement = nullptr;
    if (code.CompareNoCase("1A0001") == 0 && market == kMarketShenzhen) replacement = "2A01";
    else if (code.CompareNoCase("2A01") == 0 && market == kMarketShanghai) replacement = "1A0001";
    if (replacement != nullptr) m_pRequest->key.SetCode(replacement);
}

void CZqDataSource::FetchExRights(const StockKey* key) {
    if (!HasFormulaMainWindow()) return;
    auto* list = reinterpret_cast<CPtrArray*>(SendCompileData(kServiceExRights, reinterpret_cast<LPARAM>(key)));
    // Without an answer the earlier list stays as it was; the old entries are removed once a new
    // list is at hand.
    if (list == nullptr) return;
    m_exRights.RemoveAll();
    for (INT_PTR i = 0; i < list->GetSize(); ++i) m_exRights.Add(list->GetAt(i));
}

namespace {
CodeMatchLookup g_codeMatchLookup = nullptr;
FinanceRecordSource g_financeSource = nullptr;
}  // namespace

ZQ_SEAM(CodeMatchLookup);
void SetCodeMatchLookup(CodeMatchLookup lookup) { ZQ_SEAM_SET(CodeMatchLookup, lookup); g_codeMatchLookup = lookup; }
ZQ_SEAM(FinanceRecordSource);
void SetFinanceRecordSource(FinanceRecordSource source) {
    ZQ_SEAM_SET(FinanceRecordSource, source);
    g_financeSource = source;
}

void CZqDataSource::FetchStockRecord(const StockKey* key, float* record) {
    // The program that owns the finance map copies from it on any thread; a library asks
    // its main window.
    if (g_financeSource != nullptr) {
        if (key == nullptr || !g_financeSource(key, record)) std::memset(record, 0, sizeof(float) * kFinanceFloatCount);
        return;
    }
    const void* block = key != nullptr && HasFormulaMainWindow()
                            ? reinterpret_cast<const void*>(SendCompileData(kServiceFinance, reinterpret_cast<LPARAM>(key)))
                            : nullptr;
    if (block != nullptr) std::memcpy(record, block, sizeof(float) * kFinanceFloatCount);
    else std::memset(record, 0, sizeof(float) * kFinanceFloatCount);
}

// A null key keeps the present security, while a null record clears the finance block.
void CZqDataSource::SetStockRecord(const StockKey* key, const float* record) {
    if (key != nullptr && m_pRequest != nullptr) m_pRequest->key = *key;
    if (record != nullptr) std::memcpy(m_finance, record, sizeof(m_finance));
    else std::memset(m_finance, 0, sizeof(m_finance));
    // This must follow the key assignment, as the lookup goes by the key in m_pRequest.
    AttachCodeMatches();
}

void CZqDataSource::SetStock(const StockKey* key) {
    float record[kFinanceFloatCount];
    FetchStockRecord(key, record);
    SetStockRecord(key, record);
}

void CZqDataSource::AttachCodeMatches() {
    m_pCodeMatches = g_codeMatchLookup != nullptr && m_pRequest != nullptr ? g_codeMatchLookup(&m_pRequest->key) : nullptr;
}

void CZqDataSource::FetchFinance(const StockKey* key) { FetchStockRecord(key, m_finance); }

// An all-zero block stands for no data, which is also what a failed fetch leaves behind.
// EnsureFinance therefore asks again at the next read as long as the block is zero.
bool CZqDataSource::FinanceIsZero() const {
    static const float kZero[kFinanceFloatCount] = {};
    return std::memcmp(m_finance, kZero, sizeof(m_finance)) == 0;
}

void CZqDataSource::EnsureFinance() {
    if (FinanceIsZero() && m_pRequest != nullptr) FetchFinance(&m_pRequest->key);
}

CalcValue CZqDataSource::GetFinanceItem(unsigned id) {
    EnsureFinance();
    // Still zero after the fetch: the sentinel lets the caller tell missing data from an item
    // whose value is really 0.
    if (FinanceIsZero()) return CalcValue(kLowSentinel);
    return CalcValue(GetFinanceValue(m_finance, id));
}

CalcValue CZqDataSource::GetFinanceItemByIndex(int index) {
    EnsureFinance();
    if (FinanceIsZero() || index < -1 || index > 37) return CalcValue(kLowSentinel);
    // The offset of 2 maps index -1 to float 1 and index 37 to float 39, the last of the 40. Float
    // 0 cannot be reached this way.
    return CalcValue(m_finance[index + 2]);
}

// The market type picks the finance item: B shares have their own, an index yields 0, and other
// securities use the circulating A item.
CalcValue CZqDataSource::GetCirculatingShares() {
    if (m_pRequest == nullptr) return CalcValue(0.0);
    MarketType word = m_pRequest->key.type;
    CalcValue value;
    if (GetMarketCategoryIndex(word) == kCategoryBShare) value = GetFinanceItem(kFinanceBShares);
    else if (IsIndexMarketType(word)) return CalcValue(0.0);
    else value = GetFinanceItem(kFinanceCirculatingA);
    // The sentinel must stay unscaled, or callers could no longer recognise it; a stored 50
    // becomes 5000.
    if (value.value != kLowSentinel) value.value *= 100;
    return value;
}

// A null code means this source's own security, whereas an empty one is sent as given. The
// sentinel is returned when there is no main window or no quote.
CalcValue CZqDataSource::RequestDataFromMain(int fieldId, double, LPCSTR code) {
    CString text = (code != nullptr) ? CString(code) : (m_pRequest != nullptr ? m_pRequest->key.GetCode() : CString());
    if (!HasFormulaMainWindow()) return CalcValue(kLowSentinel);
    auto* record = reinterpret_cast<const StockSummary*>(
        SendCompileData(kServiceQuote, reinterpret_cast<LPARAM>((LPCSTR)text)));
    if (record == nullptr) return CalcValue(kLowSentinel);
    StockKey key = record->key;
    double unit = HasFormulaMainWindow()
                      ? static_cast<double>(static_cast<int32_t>(SendCompileData(kServicePriceUnit, reinterpret_cast<LPARAM>(&key))))
                      : 0.0;
    return CalcValue(GetRealtimeValue(record, fieldId, unit));
}

// The bits have to reach the top of the chain, because TestRootFlags looks there. Child sources
// below this one are not visited.
void CZqDataSource::SetChainFlags(int32_t bits) {
    ForEachInChain(this, [&](CZqDataSource* s) { s->m_flags |= bits; });
}

void CZqDataSource::ClearChainFlags(int32_t bits) {
    ForEachInChain(this, [&](CZqDataSource* s) { s->m_flags &= ~bits; });
}

// Unlike SetChainFlags this replaces the whole word, so bits that are missing from value are lost
// in each source visited.
void CZqDataSource::AssignChainFlags(int32_t value) {
    ForEachInChain(this, [&](CZqDataSource* s) { s->m_flags = value; });
}

void CZqDataSource::AddChainText(LPCSTR text) {
    // Each source keeps its own copy of the text, and null is added as an empty string, so every
    // call adds one entry.
    ForEachInChain(this, [&](CZqDataSource* s) { s->m_texts.Add(text != nullptr ? text : ""); });
}

void CZqDataSource::ClearChainTexts() {
    ForEachInChain(this, [&](CZqDataSource* s) { s->m_texts.RemoveAll(); });
}

void CZqDataSource::SetDrawingArea(int left, int top, int right, int bottom, int a, int b, int c) {
    m_area = RECT{left, top, right, bottom};
    m_areaValues[0] = a;
    m_areaValues[1] = b;
    m_areaValues[2] = c;
}

void CZqDataSource::StoreBlock(WORD key, const StoredBlock* block) {
    if (block == nullptr) {
        for (POSITION pos = m_blocks.GetStartPosition(); pos != nullptr;) {
            WORD k;
            void* entry;
            m_blocks.GetNextAssoc(pos, k, entry);
            auto* stored = static_cast<StoredBlock*>(entry);
            // The bytes and the struct were allocated separately and are freed separately.
            delete[] stored->data;
            delete stored;
        }
        m_blocks.RemoveAll();
        return;
    }
    void* entry = nullptr;
    StoredBlock* stored = m_blocks.Lookup(key, entry) ? static_cast<StoredBlock*>(entry) : nullptr;
    if (stored == nullptr) {
        stored = new StoredBlock();
        m_blocks.SetAt(key, stored);
    }
    // The old bytes go before the new ones are copied, so block must not be the entry already
    // stored under this key.
    delete[] stored->data;
    stored->data = nullptr;
    stored->size = 0;
    // An empty block leaves an entry with null data and size 0, which GetStoredBlock reports as
    // null.
    if (block->size < 1 || block->data == nullptr) return;
    stored->data = new uint8_t[static_cast<size_t>(block->size)];
    std::memcpy(stored->data, block->data, static_cast<size_t>(block->size));
    stored->size = block->size;
}

// The block returned still belongs to this source; the next StoreBlock for the key, or one with a
// null block, frees its bytes.
const StoredBlock* CZqDataSource::GetStoredBlock(WORD key) const {
    void* entry = nullptr;
    if (!m_blocks.Lookup(key, entry) || entry == nullptr) return nullptr;
    auto* stored = static_cast<const StoredBlock*>(entry);
    return stored->data != nullptr && stored->size >= 1 ? stored : nullptr;
}

// With a null source, or the same one twice, the link does nothing and m_pParent stays null.
// Otherwise the child joins the parent's chain, so its root flags come from there.
DataSourceLink::DataSourceLink(CZqDataSource* parent, CZqDataSource* child, int slot) : m_pParent(nullptr) {
    if (parent == nullptr || child == nullptr || parent == child) return;
    m_pParent = parent;
    child->m_pParent = parent;
    // Slots 0 and 1 also register the child with the parent; any other slot sets the child's
    // parent pointer alone.
    if (slot == 1) {
        child->m_slotIndex = 1;
        parent->m_pChild1 = child;
    } else if (slot == 0) {
        child->m_slotIndex = 0;
        parent->m_pChild0 = child;
    }
}

DataSourceLink::~DataSourceLink() {
    if (m_pParent == nullptr) return;
    m_pParent->m_pChild1 = nullptr;
    m_pParent->m_pChild0 = nullptr;
}
