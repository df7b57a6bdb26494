// The graded service's request record and its sender. The record is the plain text-table
// record with the requester's id in place of the four marker bytes, so the answer comes back
// to the dialog that asked.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CommDataManager;

constexpr int kGradedRecordHead = 19;
constexpr int kGradedSendPauseMs = 40;

// The record of text in buffer (text length + 19 bytes); 0, and the buffer untouched, for an
// empty text.
int BuildGradedTextRecord(const std::string& text, uint16_t function, uint32_t requester, std::vector<uint8_t>& buffer);

// Wraps the record in a 3082 packet with the owner and sends it: on the grade dialog's own
// connection manager when one is set (the channel CountConfiguredChannels names), else on
// the page frame's road (flags 1, channel 1), from the application thread only; then pauses
// 40 ms. Nothing is sent for an empty record. True when a live connection took the packet:
// false means no answer will come.
bool SendGradedRequest(const std::vector<uint8_t>& record, uint32_t owner);

// The grade dialog's own connection manager while it has one (null: none).
void SetGradedCommDataManager(CommDataManager* manager);
CommDataManager* GetGradedCommDataManager();

// The page frame's road; tests record what it is given. Null restores the road; the
// previous sender comes back. A sender says whether a server took the packet.
using GradedPacketSender = bool (*)(const void* packet, int length, uint32_t flags, int channel);
GradedPacketSender SetGradedPacketSender(GradedPacketSender sender);
// The page frame's road (or the sender a test put in place), from the application thread.
bool SendOnFrameRoad(const void* packet, int length, uint32_t flags, int channel);

// Whether the caller runs on the application thread (the one the road takes requests from).
bool IsOnApplicationThread();
