// The one background calculation of the program: its shared state, starting and stopping its
// worker thread, the two data sources every stock is loaded into, and what the workers share
// (messages to the requesting window, run-log lines, result-column naming, bar look-ups).
#pragma once
#include <windows.h>
#include <atomic>
#include <cstdint>
#include "chartlib/indicators/CalcMatch.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class CExpressionMap;
class CZqDataSource;
class ColumnTable;
class LocalDataSource;
struct BarRecord;
struct BarSnapshot;
struct CalcRequest;
struct CalcValue;

// Values of the state word.
enum CalcStateValue : int {
    kCalcIdle = 0,
    kCalcStarting = 1,
    kCalcRunning = -2,
    kCalcStopRequested = 2,
    kCalcCouldNotStart = -1,
};

constexpr int32_t kFirstColumnId = 11324;
constexpr int32_t kResetColumnId = 11364;

// Codes of "Compile Data" from a worker to its window.
enum CalcMessageCode : WPARAM {
    kCalcResultMessage = 4,
    kCalcEndMessage = 5,
    kCalcNoMatchMessage = 99,
    kCalcColumnsMessage = 30,
    kCalcUserBlockMessage = 15,
};

struct CalcState {
    // Receives every message of the running calculation; kept as a handle and tested with
    // IsWindow before each send, since the window object may be gone.
    HWND window = nullptr;
    CalcRequest* request = nullptr;  // the caller's
    std::atomic<int> state{kCalcIdle};
    HANDLE thread = nullptr;
    DWORD threadId = static_cast<DWORD>(-1);
    int32_t allBars = 0;
    // Copied by the caller before each start; read without locks while the state is not 0.
    CExpressionMap* formulaMaps[3] = {};
    intptr_t fourthShared = 0;
    CPtrArray groups;    // CalcGroup*, owned
    int32_t columnCounter = kFirstColumnId;
    CPtrArray range;     // StockEntry*: the stocks of the run, filled by the caller
    CString conditionText;  // the last selection's description
};

CalcState& GetCalcState();

// Starts the calculation of the current request (see CalcState); 1 when a worker started, 0
// when none could be, -1 while one is starting or stopping or without a request or range, -2
// for an empty range of a selection.
int StartFormulaCalc();
// Starts routine on the worker thread and waits until it has left the starting state: 1, or 0
// when it could not start or no thread could be made.
int StartCalcThread(LPTHREAD_START_ROUTINE routine);
// A running calculation is asked to stop; 100 ms are given to it.
void RequestCalcStop();
// True while a calculation is starting, running or stopping: callers must not change the
// request, the range or the formula maps then.
bool IsCalcActive();
// Asks a running calculation to stop and waits for its end at most timeoutMs, handling this
// thread's messages meanwhile (the worker sends to it); true when it ended.
bool StopCalcAndWait(DWORD timeoutMs);

// In place of the routine of a kind (block report, user-defined block, technical sort): a
// test's; null gives the kind its own back.
enum class CalcRoutineKind { BlockReport, UserBlock, TechSort };
void SetCalcRoutine(CalcRoutineKind kind, LPTHREAD_START_ROUTINE routine);

// Test hook: makes the thread (CreateThread by default); null for a failure.
using CalcThreadCreator = HANDLE (*)(LPTHREAD_START_ROUTINE routine, void* argument, DWORD* id);
void SetCalcThreadCreator(CalcThreadCreator creator);

// Whether a last-bar condition calculates only the last bars of its formula (on by default;
// off, for checks, every bar is calculated).
void SetCalcLastBarsEnabled(bool enabled);
bool IsCalcLastBarsEnabled();
// Items calculated over their last bars only, since the program started.
void NoteCalcLastBarsRun();
int64_t CountCalcLastBarsRuns();

int EnsureCalcDataSources();
// Frees both at exit, once no worker reads them; a worker that has not ended within a few
// seconds keeps them.
void ReleaseCalcDataSources();
CZqDataSource* GetCalcDataSource();
LocalDataSource* GetCalcLocalSource();
CalcValue* GetCalcDateSeries();

// A new snapshot of the match's bar (the caller frees it), or null.
BarSnapshot* GetBarSnapshot(const CalcMatch& match);

// Bar searches in 40-byte bar records by date. Direction 0: the last bar on or before the date;
// 1: the first bar on or after it. -1 when there is none.
int FindBarByDate(int32_t date, int32_t ignored, const BarRecord* bars, int count, int direction);
// The first bar dated on or after the date; count when every bar is earlier.
int FindBarAtOrAfter(int32_t date, int32_t ignored, const BarRecord* bars, int count);

// "Compile Data" to the requesting window when it is set and still a window; 0 otherwise.
LRESULT SendCalcMessage(WPARAM code, LPARAM argument);
bool CalcWindowExists();
// One run-log line of the calculation with its source line and description.
void WriteCalcRunLog(int line, LPCSTR description);
// The run-log line of an exception other than a memory one: format holds one "%s", which gets
// the run-time library's text of the last system error.
void WriteCalcExceptionLog(int line, LPCSTR format);

// Names the columns in the table with their own ids (message 30: first id, last id), or with
// ids of the column counter (first id, one past the last). 1 when the list has columns.
int RegisterColumns(ColumnTable* table, const CPtrArray* columns);
int RegisterNewColumns(ColumnTable* table, const CPtrArray* columns);
// Message 30 for the ids from first up to end.
void SendColumnNames(ColumnTable* table, int32_t firstId, int32_t endId);

// The common frame's first step (running, the previous groups released) and its last ones
// (groups released, message 5 with the flags word when sendEnd, idle as the very last step).
void BeginCalcRun();
void EndCalcRun(bool sendEnd);

// The common frame's checks: the worker goes on only while the state is running.
inline bool CalcKeepsRunning() { return GetCalcState().state.load() == kCalcRunning; }

// yyyymmdd less days (days as whole calendar days).
int32_t PackedDateLessDays(int32_t date, int32_t days);
// Whole days from one yyyymmdd to another.
int32_t DaysBetweenPackedDates(int32_t from, int32_t to);
