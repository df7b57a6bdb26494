// The feedback request 0x0C14: the text with its zero in blocks of 8 bytes after the header.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

constexpr uint16_t kFeedbackRequestType = 0x0C14;
// The feedback edit holds at most this many bytes.
constexpr int kFeedbackTextLimit = 32000;

// The request for the text; empty when the text is empty or too long for the block count.
std::vector<uint8_t> BuildFeedbackRequest(const std::string& text);
// The text sent: header, the kind line (kind 0 to 3, none otherwise), the time, the user's
// text and four line ends.
std::string BuildFeedbackText(const std::string& header, int kind, const std::tm& when, const std::string& text);
