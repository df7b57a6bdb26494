// The formula library's services of the page frame ("Compile Data" relayed by the main frame,
// and the frame's own calls): the records they take, the block tree of the block statistics,
// and the frame-module state the services keep.
#pragma once
#include <windows.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "formula/engine/BlockGroup.h"
#include "formula/engine/WizardKeyRecord.h"

class CDlgHQAlarmList;
class CDlgWaitProgress;
class StockEntry;

// The block tree of code 10 is the formula engine's group set (BlockGroup.h).
using BlockTree = BlockGroupSet;

// Code 15: one stock's statistics result, the values and, last, the stock's total.
struct BlockStatResult {
    int32_t index;
    const double* values;
    int32_t count;
};

// Codes 30 and 80: the block and the caller's array with its capacity.
struct BlockStocksRequest {
    const char* name;
    StockEntry** stocks;
    int32_t capacity;
};

// Code 27: an alert that fired.
struct AlertFiredRecord {
    uint32_t time;  // MMDDhhmm
    StockKey stock;
    const char* reason;
    const char* condition;
};

// Code 17's record: the done and total counts at 28 and 24.
constexpr size_t kProgressTotalAt = 24;
constexpr size_t kProgressDoneAt = 28;

// The frame-module state of the services; one for the program.

struct FormulaServiceState {
    HWND treeReceiver = NULL;
    HWND blockNamesReceiver = NULL;
    HWND alertManager = NULL;
    BlockTree tree;
    int currentGroup = -1;
    CDlgWaitProgress* calcProgress = nullptr;
    bool alertSoundPlaying = false;
    int batchSize = 70;
    // The one quote alarm list; made by the first alarm service, it lives with the program.
    CDlgHQAlarmList* quoteAlarmList = nullptr;
};
FormulaServiceState& GetFormulaServiceState();

// The library's screening and alert manager windows, written by the library through the
// address handed with its opening request (a window handle). Every request that opens a
// screening dialog hands the one screening slot.
void*& ScreeningWindowSlot();
void*& AlertWindowSlot();

// The alert sound's player (PlaySound by default; tests put a recorder in). The previous one.
using AlertSoundPlayer = BOOL (*)(LPCSTR lpszSound, DWORD dwFlags);
AlertSoundPlayer SetAlertSoundPlayer(AlertSoundPlayer player);

// Code 25: the stocks of the lists, each code once, the domestic ones (no index, low nibble
// not 9, code starting "6", "0" or "3") in their ten batches.
std::vector<std::vector<StockKey>> BuildLiveScreeningBatches(const std::vector<const CPtrArray*>& lists);
// One batch's 0x8000 shared-memory request (48 + 8n bytes).
std::vector<uint8_t> BuildSharedMemoryRequest(const std::vector<StockKey>& stocks, uint32_t requester, int batchSize);
// The most stocks one request may carry: its length must fit a composite entry.
constexpr size_t kMaxSharedRequestStocks = (0x7FFF - 48) / 8;

// The alert text of code 27 ("无" for an empty reason; the time as MM-DD hh:mm).
CString FormatAlertText(const AlertFiredRecord& record);

// The quote alarm list's hooks: the active frame, the status bar and the list's end.
void InstallQuoteAlarmHooks();
// Destroys the quote alarm list while the program closes: its engine saves HqAlarm.Dat.
void CloseQuoteAlarmList();
