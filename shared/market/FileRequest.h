// The file request (0x0505) that asks a server for one synchronised file by name.
#pragma once
#include <cstdint>

constexpr uint16_t kFileRequestType = 0x0505;
constexpr int kFileRequestLength = 436;

// A new 436-byte request for the file name of the path (the folder part is not sent); null
// for an empty name. A non-zero stamp override goes to offset 20.
uint8_t* BuildFileRequest(const char* path, uint8_t sequence, int16_t* length, int32_t stampOverride);
