// The answer to an information-file request (0x0503 of 420 bytes): the request's head and
// name come back with a short demo text as the file's data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Empty for a request shorter than 420 bytes.
std::vector<uint8_t> BuildInfoFileAnswer(const uint8_t* request, size_t length);
