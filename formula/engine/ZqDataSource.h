// The market data a formula is evaluated over: one security's bars as eight element series
// keyed by a small number, its finance block, its ex-rights list and access to its real-time
// quote. What it does not hold it asks of the main window with "Compile Data".
#pragma once
#include <cstdint>
#include <windows.h>
#include "formula/engine/CalcValue.h"
#include "formula/engine/PendingBars.h"
#include "formula/engine/RecordBuffer.h"
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/Object.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/BarRecord.h"
#include "shared/market/PacketHeader.h"

class DataSeries;
class FormulaSeries;

// The request a data source loads its bars with: a packet head, then the security.
#pragma pack(push, 1)
struct SourceRequest {
    PacketHeader header;  // type at the start, bars wanted at byte 16
    StockKey key;         // market word at byte 20, code at bytes 22-27
};
#pragma pack(pop)
static_assert(sizeof(SourceRequest) == 28);

enum DataSeriesKey : WORD {
    kSeriesOpen = 1, kSeriesHigh = 2, kSeriesLow = 3, kSeriesClose = 4,
    kSeriesVolume = 5, kSeriesAmount = 6, kSeriesDate = 7, kSeriesNetValue = 8,
};

enum DataSourceFlags : int32_t {
    kSourceDailyDates = 1,
    kSourceIntraday = 2,
    kSourceExRightsForward = 0x20000,
    kSourceExRightsBackward = 0x40000,
    kSourceWantsFinance = 0x100000,
    kSourceDefaultFlags = 0x120000,
};

inline constexpr int kFinanceFloatCount = 40;

// A stored block of the block map: owned bytes and their size.
struct StoredBlock {
    uint8_t* data = nullptr;
    int32_t size = 0;
};

class CZqDataSource : public CObject {
    DECLARE_DYNCREATE(CZqDataSource)
public:
    // Dynamic creation: no request, ex-rights and finance wanted.
    CZqDataSource();
    CZqDataSource(const void* request, int32_t flags);
    ~CZqDataSource() override;
    CZqDataSource(const CZqDataSource&) = delete;
    CZqDataSource& operator=(const CZqDataSource&) = delete;

    void Serialize(CArchive&) override {}
    virtual void RemoveAllSeries();

    void SetRequest(const void* request, int32_t periodType);
    int32_t TestRootFlags(int32_t mask) const;
    CalcValue* LookupSeries(WORD key) const;
    // The series with only its bars from `from` on known to be converted (a last-bars evaluation
    // that reads no earlier bar); a later LookupSeries converts the rest.
    CalcValue* LookupSeriesFrom(WORD key, int32_t from) const;
    int32_t GetSeriesCount(WORD key) const;
    // A series the caller writes itself, sized as DataSeries::SetSize does.
    DataSeries* GetOrCreateSeries(int32_t newCount, int32_t oldCount, WORD key, bool keep);
    // Lent, the records are read where they are, series by series as a formula reads them, until
    // ReturnLentBars or the next SetBars: the caller keeps them unchanged until then (LentBars).
    int SetBars(const void* records, int32_t count, int32_t volumeUnit, int32_t amountUnit, int16_t spare,
                int32_t priceUnit, int16_t priceDecimals, int key, bool keep, bool lent = false);
    // The caller is done with lent records: the series not read by now hold invalid bars, and
    // nothing reads the records themselves any more (an index aligned to this source's dates).
    void ReturnLentBars() {
        if (m_pending.Lent()) m_pBarRecords = nullptr;
        m_pending.EndLoan();
    }
    bool HoldsLentBars() const { return m_pending.Lent(); }
    // Counts the SetBars calls: a caller that reads its bars again in a later lock scope of a
    // shared source tells by it whether another one loaded its own in between.
    uint64_t LoadCount() const { return m_loadCount; }
    // 1; -1 without a usable reference or main window; -2 without a request; 0 for a security
    // the main program does not know; -3 when it has no bars.
    int LoadAlignedBars(LPCSTR code);
    void SetReferenceSource(CZqDataSource* source);
    void FetchExRights(const StockKey* key);
    void FetchFinance(const StockKey* key);
    CalcValue GetFinanceItem(unsigned id);
    CalcValue GetFinanceItemByIndex(int index);
    CalcValue GetCirculatingShares();
    CalcValue RequestDataFromMain(int fieldId, double argument, LPCSTR code);

    // Record files (486-byte finance records).
    int LoadRecordFiles(LPCSTR blockName, int32_t fromDate, int32_t toDate, RecordBuffer* buffer);
    CalcValue ReadRecordField(LPCSTR fieldName, LPCSTR blockName, int32_t fromDate, int32_t toDate,
                              FormulaSeries* index, int32_t dateOffset, FormulaSeries* result);
    CalcValue ReadStockRecordField(LPCSTR fieldName, LPCSTR code, int32_t fromDate, int32_t toDate,
                                   FormulaSeries* index, int32_t dateOffset, FormulaSeries* result);

    // The main program's own operations.
    void SetChainFlags(int32_t bits);
    void ClearChainFlags(int32_t bits);
    void AssignChainFlags(int32_t value);
    void AddChainText(LPCSTR text);
    void ClearChainTexts();
    void SetDrawingArea(int left, int top, int right, int bottom, int a, int b, int c);
    // With a block: stores a copy under the key. Without one: frees every block.
    void StoreBlock(WORD key, const StoredBlock* block);
    const StoredBlock* GetStoredBlock(WORD key) const;
    void AttachStockRecord(void* record) { m_pStockRecord = record; }
    // The stock to evaluate: its key, its 160-byte record from the main window ("Compile Data"
    // 65541, zeroed without an answer) and its matches of the last selection.
    void SetStock(const StockKey* key);
    // SetStock in two steps, so that the send to the main window can happen before a caller
    // takes the evaluation lock: the fetch, then the store.
    static void FetchStockRecord(const StockKey* key, float* record);
    void SetStockRecord(const StockKey* key, const float* record);
    // The match list that the code-match lookup gives the current stock, or null.
    void AttachCodeMatches();
    const void* GetCodeMatches() const { return m_pCodeMatches; }

    const SourceRequest* GetRequest() const { return m_pRequest; }
    const float* GetFinanceBlock() const { return m_finance; }
    CPtrArray& GetExRights() { return m_exRights; }

    int32_t m_flags;
    SourceRequest* m_pRequest;
    CalcValue m_volumeUnit;
    CalcValue m_amountUnit;
    int16_t m_spare;
    CalcValue m_priceUnit;
    int16_t m_priceDecimals;
    int32_t m_periodType;
    CalcValue m_netValueUnit;
    CMapWordToPtr m_series;  // DataSeries*, owned
    int32_t m_barCount;
    const uint8_t* m_pBarRecords;
    uint64_t m_loadCount = 0;
    CZqDataSource* m_pReference;
    CZqDataSource* m_pChild1;
    CZqDataSource* m_pChild0;
    CZqDataSource* m_pParent;
    CPtrArray m_exRights;
    float m_finance[kFinanceFloatCount];
    void* m_pStockRecord;
    RecordBuffer m_records;
    CStringArray m_texts;
    int32_t m_areaValues[3];
    RECT m_area;
    CMapWordToPtr m_blocks;  // StoredBlock*, owned
    int32_t m_slotIndex;
    const void* m_pCodeMatches = nullptr;

private:
    DataSeries* FindSeries(WORD key) const;
    DataSeries* SizeSeries(int32_t newCount, int32_t oldCount, WORD key, bool keep, bool overwritten);
    bool FinanceIsZero() const;
    void EnsureFinance();
    CalcValue ReadFieldInto(int fieldId, RecordBuffer& buffer, int32_t fromDate, int32_t toDate, FormulaSeries* index,
                            int32_t dateOffset, FormulaSeries* result, bool loadBlock, LPCSTR blockName);

    mutable PendingBars m_pending;  // bars of the last SetBars not yet converted, series by series
    // The bar series of m_series by key, as every read of a bar name looks one up.
    static constexpr WORD kDirectSeries = kSeriesNetValue + 1;
    DataSeries* m_directSeries[kDirectSeries];
};

// The lookup of a stock's matches of the last selection, which the calculation sets.
using CodeMatchLookup = const void* (*)(const StockKey* key);
void SetCodeMatchLookup(CodeMatchLookup lookup);
// Where a program that holds the finance data itself copies a stock's 160-byte record from
// (false: it has none); without one the record is asked of the main window.
using FinanceRecordSource = bool (*)(const StockKey* key, float* record);
void SetFinanceRecordSource(FinanceRecordSource source);

// Hangs a child source under a parent for one step of work.
class DataSourceLink {
public:
    DataSourceLink(CZqDataSource* parent, CZqDataSource* child, int slot);
    ~DataSourceLink();
    DataSourceLink(const DataSourceLink&) = delete;
    DataSourceLink& operator=(const DataSourceLink&) = delete;

private:
    CZqDataSource* m_pParent;
};
