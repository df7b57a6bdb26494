// The hand-over of a settings block to its worker thread: the page frame builds the job,
// the worker files the block and tells the frame's window with one synchronous message.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "shared/market/ServerSettings.h"

struct ServerSettingsJob {
    virtual ~ServerSettingsJob() = default;

    const uint8_t* block = nullptr;  // the worker's own copy while it runs
    int blockBytes = 0;              // what arrived; bounds the text
    int senderKind = 0;              // the server kind of the channel it arrived on
    ServerSettingsOut out;
    HWND notifyWindow = NULL;
    UINT message = 0;
    std::atomic<int32_t> state{0};  // 1 while the worker starts, 2 once it holds its copy
    uint8_t callerData[36] = {};
    int32_t callerValues[2] = {};
};

// Starts the worker and returns once it has its copy of the block (polled every 20 ms).
// False when no thread could be made: the job is then the caller's and nothing is sent.
bool StartServerSettingsThread(ServerSettingsJob* job);

// The worker's body. The notice is message sent to the notify window with message + 112 and
// the job; a window that answers 1 took the job, any other answer leaves it to the worker,
// which deletes it.
void ServerSettingsThread(ServerSettingsJob* job);
