// The log line of an information command the HTML command dialog sends (add-account 0x0B30,
// express 0x0009, download-index 0x0008). The server answers none of them; the password of an
// add-account request is never part of its line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t kAddAccountRequest = 0x0B30;
constexpr uint16_t kExpressCommandRequest = 0x0009;
constexpr uint16_t kDownIndexRequest = 0x0008;

// Empty for another type or a packet too short for its fields.
std::string DescribeInfoCommand(const uint8_t* packet, size_t length);
