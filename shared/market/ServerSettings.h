// The settings block a server may send after a channel logs in: ini text filed section by
// section into the information files, the application profile, Communication.ini and
// serversetting.ini, with a few values handed back to the page frame.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

// The block as received: sender kind at 0, status at 16, text length n at 20, text from 24.
constexpr int kServerSettingsHead = 24;
constexpr int kServerKindQuotesSender = 258;

// Where the values the page frame keeps go; each may be null.
struct ServerSettingsOut {
    CString* homePage = nullptr;
    CStringArray* express = nullptr;
    CStringArray* group = nullptr;
    int* userClass = nullptr;
    // The star switch of the graded service: non-zero offers the star ranks of information items.
    int* starSwitch = nullptr;
};

// Files the block into the files of the Setting folder and the application profile. The
// sender is the server kind of the channel the block arrived on (a block whose own word
// disagrees is filed under the channel's kind); blockBytes bounds the text. 0 for a missing
// block or a negative status, 1 otherwise.
int ApplyServerSettings(const uint8_t* block, int blockBytes, int senderKind, const ServerSettingsOut& out);

// The process-wide user group text of the last block that named one.
CString GetServerUserGroup();
