// Whole small reference files read into memory.
#pragma once
#include <cstdint>
#include <vector>

// The file's bytes (read shared); false when it cannot be opened or read whole.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out);
// True when the file exists and can be opened for reading.
bool CanReadFile(const char* path);
