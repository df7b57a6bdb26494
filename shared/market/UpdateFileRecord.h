// The update prompt's program file request (0x0401) and its answer, as both ends read them:
// the request is 288 bytes with the name at +32; the answer a 280-byte head with the request's
// tag and the data length at +276, then the file's bytes.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint16_t kUpdateFileType = 0x0401;
constexpr size_t kUpdateFileTagAt = 4;
constexpr size_t kUpdateFileBodyLengthAt = 16;
constexpr uint16_t kUpdateFileBodyLength = 268;
constexpr size_t kUpdateFileNameAt = 32;
constexpr size_t kUpdateFileNameBytes = 256;
constexpr size_t kUpdateFileRequestSize = kUpdateFileNameAt + kUpdateFileNameBytes;
constexpr size_t kUpdateAnswerLengthAt = 276;
constexpr size_t kUpdateAnswerDataAt = 280;
static_assert(kUpdateFileRequestSize == 288);
static_assert(kUpdateFileBodyLengthAt + 4 + kUpdateFileBodyLength == kUpdateFileRequestSize);
