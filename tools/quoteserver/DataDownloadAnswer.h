// The answers to a download window's 0x0403 requests: the market list (operation 128), the
// bars of every security of each market key and of each single key within the asked dates
// (operation 1, one answer per security: sub-kind 1 for the whole history, 8 to be merged for
// a range of dates; then the 0x1000 end), and the deletion
// answers (operation 16; the loopback server keeps its data).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "shared/market/StockKey.h"

// The bytes of a security's bar file of the kind, empty when it has none.
using BarFileReader = std::function<std::vector<uint8_t>(const StockKey& key, uint16_t kind)>;

// The answers in sending order, and one line for the log; none for a request too short or of
// an operation not answered (the line says why).
std::vector<std::vector<uint8_t>> BuildDataDownloadAnswers(const uint8_t* request, size_t length,
                                                            const std::vector<uint16_t>& markets,
                                                            const BarFileReader& readBars, std::string* line);

// As a forwarding target: the answer to a 0x0406 envelope (password at 4, the download
// operation at 18, the forwarded packet from 20, 8 zero bytes after it) is a 0x0403 text of the
// wrapped answer's sub-kind: 1 and 8 with its stock key, 4 with its file name, 0x1000 as 4096.
// With a password to check, a wrong one is refused (no answer). The line never holds the
// password.
std::vector<uint8_t> BuildForwardTargetAnswer(const uint8_t* envelope, size_t length, bool checkPassword,
                                              uint32_t password, std::string* line);
