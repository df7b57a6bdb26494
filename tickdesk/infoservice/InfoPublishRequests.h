// The requests with which an author writes to the information server: the publish request
// (0x0C06) that submits an item for audit and the void request (0x0C08) that withdraws one,
// in the 20-byte information packet head.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "shared/market/InfoIndexRecord.h"
#include "tickdesk/infoservice/AttachmentEntry.h"

constexpr uint16_t kPublishRequestType = 0x0C06;
constexpr uint16_t kVoidRequestType = 0x0C08;
constexpr int kPublishAttachmentsMax = 5;
constexpr int kVoidRequestSize = 264;

// The body: 0, the record, c + 2 + 82k, the five data lengths, the content, "\r\n", the
// directory, the data and a final zero. False (body emptied) for more than five attachments
// or a body the packet head could not carry.
bool BuildPublishRequest(const InfoIndexRecord& record, const std::string& content, const AttachmentList& attachments,
                         std::vector<uint8_t>& body);
// value, position, the record with the void bit set in its state word: 264 bytes.
std::vector<uint8_t> BuildVoidRequest(const InfoIndexRecord& record, int32_t position, uint32_t value);
// The head (type, no sequence, the body length at 4, 0xFFFF at 16) and the body padded to a
// multiple of 8; empty for no body.
std::vector<uint8_t> BuildInfoPacket(uint16_t type, const uint8_t* body, int length);
// Sent on the page frame's road (flags 0, channel 1); nothing for no body.
void SendInfoPacket(uint16_t type, const uint8_t* body, int length);
void SendVoidRequest(const InfoIndexRecord& record, int32_t position, uint32_t value);
