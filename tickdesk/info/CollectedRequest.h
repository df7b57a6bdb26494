// A request a view built for its page's list of requests: taken with its owner and length,
// or freed when it came out empty.
#pragma once
#include <cstdint>
#include <vector>

void CollectBuiltRequest(void* owner, uint8_t* packet, int16_t length, std::vector<void*>& owners,
                         std::vector<uint8_t*>& packets, std::vector<int>& lengths);
