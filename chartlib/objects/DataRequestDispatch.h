// The request dispatcher of pages and tables: it takes copies of the requests a view built,
// gives each the channel of its server kind and hands it to the program's request road
// (which the page frame puts in place at start-up).
#pragma once
#include <cstdint>
#include <vector>

class CObject;

// Dispatch flags.
constexpr uint32_t kDispatchUnsorted = 0x1;
constexpr uint32_t kDispatchSorted = 0x2;
constexpr uint32_t kDispatchAfterSortedPage = 0x402;

// Sends one packet on a channel (1 to 6); the packet stays the caller's.
using DataRequestSender = void (*)(const void* packet, int length, int channel);
void SetDataRequestSender(DataRequestSender sender);
DataRequestSender GetDataRequestSender();

// Packets without a channel of their own go by the market of their first security, and to
// the quotes channel when they name none. The arrays stay the caller's; lengths of 0 or
// less, null packets and a missing sender send nothing. The number of packets sent.
int DispatchDataRequests(uint8_t sequence, const std::vector<uint8_t*>& packets, const std::vector<int>& lengths,
                         const std::vector<void*>& owners, uint32_t flags);
