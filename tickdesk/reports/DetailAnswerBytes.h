// Reading the answers of the detail tables: the notification's packet, the records it holds
// whole, and the stock's part of pushed quotes and pushed trade blocks. Every count an answer
// states is bounded by the bytes received.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

struct CommNotify;
struct DetailTick;
class QuoteRecordView;

constexpr uint16_t kAnswerPushQuote = 0x0A01;
constexpr size_t kDetailHeadSize = 20;

struct DetailAnswer {
    const uint8_t* packet = nullptr;
    size_t length = 0;
    uint16_t type = 0;
};

// A completed receive with at least a packet head; false otherwise.
bool TakeDetailAnswer(const CommNotify* notify, DetailAnswer* answer);
// Pushed data (0x0A00 to 0x0AFF), or an answer that carries the newest request sequence.
bool IsCurrentOrPushedAnswer(const DetailAnswer& answer);
// The int32 count at countAt, cut to the whole records of size bytes from recordsAt; 0 when
// it is not above 0.
int CountWholeRecords(const DetailAnswer& answer, size_t countAt, size_t recordsAt, size_t size);
// The stock's record in a pushed real-time quote answer; false when absent (or when the
// packet is the market-wide trade push, which shares its type).
bool FindPushedQuote(const DetailAnswer& answer, const StockKey& key, QuoteRecordView* record);
// The stock's block {key, int32 n, n ticks} of a pushed trade answer: the number of its whole
// records (ticks at *ticks), 0 when absent.
int FindPushedTickBlock(const DetailAnswer& answer, const StockKey& key, const DetailTick** ticks);

// Fields of a real-time quote record by offset from its start; 0 outside the bytes received.
int32_t QuoteRecordInt(const QuoteRecordView& record, int offset);
int16_t QuoteRecordShort(const QuoteRecordView& record, int offset);
uint8_t QuoteRecordByte(const QuoteRecordView& record, int offset);
