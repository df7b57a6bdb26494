// The program files the update prompt fetches (0x0401), served from a folder of update files
// given to the server: the files, the update's manifest and its signature, by plain name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "shared/market/UpdateFileRecord.h"

constexpr size_t kUpdateFileLimit = 8u << 20;  // under the server's per-client output bound

enum class UpdateFileOutcome { kAnswered, kBadRequest, kNotHeld };

// The answer to one request: its type and tag (+4) echoed, the data length at +276, the file
// from +280. The name at +32 (at most 256 bytes, bounded by the bytes received) must be a plain
// file name of folder; nothing else is read.
UpdateFileOutcome AnswerUpdateFile(const std::string& folder, const uint8_t* request, size_t length,
                                   std::vector<uint8_t>& answer, std::string& name);

// Tests: changes one to four bytes of the file data of an answer (nothing for an answer
// without data), chosen by the seed; the header and its lengths stay as they are.
void MutateUpdateAnswer(std::vector<uint8_t>& answer, uint32_t seed);
