// The answer to a stock-selection request (0x0506): the request's head with the matching
// securities as text lines "type,exchange,code[,extra]" at byte 280.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kSelectStockType = 0x0506;
constexpr size_t kSelectStockAnswerTextAt = 280;
// What the demo server selects for any condition: two securities and a line a client skips.
constexpr char kDemoSelectionLines[] = "1,SH,600000\r\n2,SZ,000001,ETF\r\nx,y\r\n";

// Empty for a request shorter than its 20-byte head. The condition's length (its text is not
// kept: a condition may name what the user looks for) goes to *conditionLength.
std::vector<uint8_t> BuildSelectStockAnswer(const uint8_t* request, size_t length, const std::string& lines,
                                            int32_t* conditionLength);
