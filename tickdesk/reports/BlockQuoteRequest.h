// The block report's quote request (0x0202: the latest quotes of every member stock in one
// packet) and its answer, filed into the quote map with a text log line per record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "tickdesk/reports/HotBlockList.h"

constexpr uint16_t kBlockQuoteType = 0x0202;
constexpr size_t kBlockQuoteHeadSize = 32;
constexpr size_t kBlockQuoteAnswerRecords = 28;
constexpr size_t kBlockQuoteAnswerRecordSize = 24;
constexpr char kBlockQuoteLogName[] = "TextHq.dat";

// 8n + 36 bytes: the head (type, sequence, byte 3 zero, owner, first key, units, 57, 0,
// 2048, n) and the n keys; a null stock leaves its slot zero. Empty for no stocks.
std::vector<uint8_t> BuildBlockQuoteRequest(const std::vector<const StockEntry*>& stocks, uint8_t sequence,
                                            uint32_t owner);

// The whole 24-byte records of an answer that lie inside the bytes received (its length
// field bounded by them); 0 for an answer too short to carry one.
size_t CountBlockQuoteRecords(const uint8_t* packet, size_t length);

// Replaces the map by the answer's records whose key was asked for (a later record of a
// code replaces the earlier) and writes their log lines to text. The records filed.
int FileBlockQuotes(const uint8_t* packet, size_t length, const std::vector<StockKey>& asked, BlockQuoteMap& quotes,
                    CString& text);
