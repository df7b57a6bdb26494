// The answer side of a report table: which "VEL Comm Data" answers it takes, and how each
// answer type fills its rows. Every count an answer states is bounded by the bytes that
// came; records that do not fit are dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/StockKey.h"
#include "tickdesk/grid/ReportCellWriter.h"
#include "tickdesk/grid/ReportRowFiller.h"

struct CommNotify;
class QuoteRecordView;
class ReportAnswerTarget;
class StockEntry;

// Answer types.
constexpr uint16_t kAnswerStockList = 0x0201;
constexpr uint16_t kAnswerSortedPage = 0x0203;
constexpr uint16_t kAnswerStockList2 = 0x0207;
constexpr uint16_t kAnswerLevel2 = 0x0509;
constexpr uint16_t kAnswerInfoList = 0x0606;
constexpr uint16_t kAnswerListQuote = 0x0901;
constexpr uint16_t kAnswerPush = 0x0A01;
constexpr uint16_t kAnswerPushNotice = 0x0AAA;
constexpr uint16_t kAnswerBlock = 0x0B07;
constexpr uint16_t kAnswerBlock2 = 0x0B0C;

class ReportAnswerReader {
public:
    explicit ReportAnswerReader(ReportAnswerTarget& target);
    ReportAnswerReader(const ReportAnswerReader&) = delete;
    ReportAnswerReader& operator=(const ReportAnswerReader&) = delete;

    // The cell setters and row fillers the answers write through.
    ReportCellWriter& Writer() { return m_writer; }
    ReportRowFiller& Filler() { return m_filler; }

    // Takes a complete answer (sub-kind 4) that belongs to the newest request or is pushed
    // data; 1 when it was dispatched, 0 when refused.
    int OnCommData(const CommNotify* notify);

    bool IsAnswerForRequester(const void* packet, size_t length);
    // 0 for a pushed 0x0A01 of another sequence, else 1.
    static int AcceptPushedSequence(uint8_t sequence, uint16_t type);
    // The stock found for the head's key is stock (null: the current stock).
    bool IsAnswerForStock(const void* packet, size_t length, const StockEntry* stock);
    // Records of the stock among the 32-bit counted records from +20 (null: the current
    // stock). With records, appends each and returns their number; without, returns the
    // index of the first (its offset in *offset) or -1.
    int FindQuoteRecords(const void* packet, size_t length, size_t* offset, const StockEntry* stock,
                         std::vector<size_t>* records);
    // Tick records {key, int32 m, m x 24 bytes} from +20: 0 when the first is the stock's,
    // the negated offset of the stock's record otherwise, -1 when none.
    int64_t FindTickRecordOffset(const void* packet, size_t length, const StockEntry* stock);

    void OnStockListAnswer(const uint8_t* packet, size_t length, size_t first, int64_t count);
    void OnReportPageAnswer(const uint8_t* packet, size_t length, int64_t count);
    void OnRealtimePush(const uint8_t* packet, size_t length, size_t first, int64_t count);
    void OnQuoteBlockAnswer(const uint8_t* packet, size_t length);
    void OnLevel2Answer(const uint8_t* packet, size_t length);
    // The Level-2 columns of one row from a record of a sub-type (100, 101, 106, 107, 108).
    void FillLevel2Row(int row, int subType, const uint8_t* record, size_t size);

private:
    void OnSortedPageTotal(const uint8_t* packet, size_t length, int64_t count);
    void TakePreviousClose(StockEntry* stock, const QuoteRecordView& record);
    int FillRow(int row, StockEntry* stock, const QuoteRecordView& record, const void* colourSet, int flags);
    void ApplyServerOrder(const uint8_t* keys, int64_t count);
    void FinishAnswer();

    ReportAnswerTarget& m_target;
    ReportCellWriter m_writer;
    ReportRowFiller m_filler;
};

// Same market word and the same code, letter case aside.
bool IsSameStockKey(const StockKey& a, const StockKey& b);
