// What the data-forwarding centre sends to its server and hands to outside windows: the
// requests, the texts of init.dat and the information file's name, apart from its window so
// that each can be checked over bytes and the library's market tables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/classlib/String.h"

class StockEntry;

// The initialisation request for a server kind (258 quotes, 263 Hong Kong, 264 futures, 265
// forex, 266 outer): 36 + 8n bytes for the n known markets of the library's tables, one entry
// for each of them in the kind's group with its check word.
std::vector<uint8_t> BuildForwardInitRequest(uint32_t serverKind);

// Applies the market records of a 0x0101 answer to the library's tables; a record that the
// loader refuses is skipped, one that does not fit the bytes left ends the walk. The count of
// records applied.
int ApplyForwardInitAnswer(const uint8_t* answer, size_t length);

// The init.dat text of a real-time answer (0x0201 or 0x0A01): per record "%i,%s," and the
// integers of its market group. False for an answer without records.
bool BuildRealtimeText(const uint8_t* answer, size_t length, std::string& text);

// The init.dat text of a code list: "%i,%s,%s,%i,%i;" per stock.
std::string BuildCodeListText(const std::vector<const StockEntry*>& stocks);

// The securities a stock selection (the data of command 0x100002: selector at 4, market word
// at 8, up to 12 words from 48 ended by 0) names, from the library's tables. status receives
// the texts a failed selection shows.
std::vector<const StockEntry*> CollectForwardStocks(const uint8_t* selection, size_t length,
                                                    const std::function<void(const CString&)>& status);

// The 420-byte 0x0503 request for an information file: the name (at most 64 bytes) at 164,
// the path prefix and the name (at most 192 bytes) at 228, owner the centre's id.
std::vector<uint8_t> BuildInfoFileRequest(const char* name, size_t nameLength, const char* pathPrefix,
                                          uint32_t owner);

// The file name under LMEDATA of a 0x0503 answer and its data: the title at 160 cut before
// its first slash, backslash or colon, and refused unless what remains is one plain file name.
// False for an answer too short, a data length past its bytes or a refused title.
bool ReadInfoFileAnswer(const uint8_t* answer, size_t length, CString& fileName, const uint8_t*& data,
                        size_t& dataLength);
