// The checks every receiver of the graded service makes before an answer is parsed: the
// notice, the packet, the optional "2003" prefix, the frame head and its check word, the
// record head, the validation notice and the server's own message. Every length comes from
// the peer and is bounded by the bytes received.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

struct CommNotify;

enum class GradedVerdict {
    kIgnored,        // not for this receiver, or malformed: dropped silently
    kHandled,        // a validation notice that asks for nothing
    kServerMessage,  // show message
    kRecord,         // record holds the answer record for the table of function
};

struct GradedAnswer {
    GradedVerdict verdict = GradedVerdict::kIgnored;
    bool warning = false;  // the prefix announced another length: "Worning!!!!" is shown first
    CString message;
    uint16_t function = 0;
    std::vector<uint8_t> record;  // from the record head to the end of the body
};

constexpr char kGradedLengthWarning[] = "Worning!!!!";

// The answer body (the packet's bytes from 20 on).
GradedAnswer AcceptGradedBody(const uint8_t* body, int length);
// A "VEL Comm Data" notice: only a complete receive of a 3082 packet whose owner is
// receiverId is looked at.
GradedAnswer AcceptGradedAnswer(const CommNotify* notify, uint32_t receiverId);
