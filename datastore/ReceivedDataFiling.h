// The write side of the local data store: each received server answer is filed into the
// intraday file, history files, ranking, finance and mass-trade files it belongs to. Every
// count and item walk is bounded by the bytes received; a packet that claims more is
// dropped whole, before anything is written.
#pragma once
#include <cstdint>
#include "shared/market/StockKey.h"

class IntradayStore;
class StockEntry;

// The stock of the key at +8 of an answer: null for market word 0, a packet too short for
// the key, or a stock that is not in the stock tables (no fallback entry).
StockEntry* FindAnswerStock(const void* packet, int length);
// The market's intraday store, opened and ready; null when the market or file is missing.
IntradayStore* GetMarketIntradayStore(const StockKey& key);
// Writes length bytes at offset of the stock's 310-byte record (after its 16-byte head);
// 0 without key, data, store or a stock of the stock tables.
int WriteIntradayRecord(const StockKey& key, const void* data, int offset, int length);
// The 0x0202 filing: items in the masked form, stock kinds of group 0x1000 only.
void FileMaskedQuoteList(const void* packet, int length);

// Downloaded files (0x0501 to 0x0505) and commentary items (0x0A08).
void FileInformationAnswer(const void* packet, int length);

// Types filed by each branch (offsets in the answer).
void FileQuoteList(const void* packet, int length);        // 0x0201, 0x0203
void FileRankingFile(const void* packet, int length);      // 0x0205
void FileTrendHistory(const void* packet, int length);     // 0x0304, 0x0309
void FileTicks(const void* packet, int length);            // 0x0305, 0x0601, 0x0605
void FileDayHistory(const void* packet, int length);       // 0x0602
void FileFinanceStatements(const void* packet, int length);// 0x0802
void FileMassTrades(const void* packet, int length);       // 0x0901
