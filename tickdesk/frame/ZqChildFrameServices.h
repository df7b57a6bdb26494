// The frame's "DOWNLOAD_ZQ_MESSAGE" codes and the inflate of its compressed packets.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "datastore/AfterHoursData.h"

constexpr WPARAM kDownloadFinanceFile = 0;
constexpr WPARAM kDownloadExRightFile = 1;
constexpr WPARAM kDownloadKeyboardLists = 2;
constexpr WPARAM kDownloadImportFormulas = 3;
constexpr WPARAM kDownloadFormerNames = 4;
constexpr WPARAM kDownloadHistoryFinance = 6;
// The formula library's import of a formula file.
constexpr uint16_t kImportFormulaFile = 0x910;
constexpr WPARAM kDownloadLocalStore = 5;
constexpr WPARAM kDownloadInflate = 1000;
// The packet: compressed length at 4, uncompressed length at 8, zlib data from 12.
constexpr size_t kDownloadPacketHeader = 12;
// The frame's limit for an inflated length (that of its answer road).
constexpr int32_t kMaxInflatedDownload = 104857600;
// A packet whose sender gave no size: its compressed length is trusted as far as it goes.
constexpr size_t kDownloadPacketUnbounded = static_cast<size_t>(-1) / 2;

// The inflated data, kept until the next packet (a failure keeps the previous buffer and
// answers null): both lengths must be positive, the uncompressed one below the limit, and
// the data must inflate to exactly that length. nAvailable bounds the compressed bytes read.
const uint8_t* InflateDownloadPacket(const uint8_t* pPacket, size_t nAvailable);

// The main window the frame's start-up remembered (null before).
HWND GetProgramMainWindow();

// The after-hours series a chart hands over with service command 3089: the head, the count
// at 70 and the bars' address at 74. It stays in the process: the address is whole.
#pragma pack(push, 1)
struct AfterHoursFiling {
    AfterHoursHead head;
    uint8_t unused[50];
    int32_t count;
    const void* bars;
};
#pragma pack(pop)
static_assert(offsetof(AfterHoursFiling, count) == 70);
static_assert(offsetof(AfterHoursFiling, bars) == 74);

class CZqChildFrame;
// The tools the service commands open, set by their subsystems (nothing before).
struct ServiceCommandHooks {
    void (*runMoveCostDialog)() = nullptr;             // the moving cost-distribution settings
    void (*recalcTechAnalysis)(CZqChildFrame*) = nullptr;  // the active page's analysis again
};
ServiceCommandHooks& GetServiceCommandHooks();
// Sub-command 111: the research-report search for an array of StockEntry pointers (a
// CPtrArray); -1 until the graded information service installs it.
class CPtrArray;
using ResearchReportOpener = LRESULT (*)(const CPtrArray* stocks);
ResearchReportOpener SetResearchReportOpener(ResearchReportOpener opener);
// Where the formula library keeps its screening window's pointer (the screening tools' argument).
void** GetScreeningWindowSlot();
