// The page frame's request to the data install worker.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

constexpr uint16_t kInstallData = 0x0008;
constexpr uint16_t kInstallStatements = 0x8000;
constexpr uint16_t kInstallExport = 0x0800;
constexpr uint16_t kInstallEnd = 0x0400;

struct InstallRequest {
    uint16_t flags = 0;
    HWND window = nullptr;  // receives the progress notices
    CString path;           // file, folder or archive to install, or the export target
    // Export only: the day-data export's parameters.
    int32_t start = 0;
    int32_t endOrCount = 0;
    int32_t dataKind = 0;   // 0 day bars, 1 five-minute bars
};

// The running report of a job, sent once at its end (wParam 8).
struct PromptMessage {
    uint8_t kind = 0;
    CString text;
};
