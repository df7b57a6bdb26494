/*
 * Starts, tracks and stops one background formula calculation at a time, and supplies its data
 * sources, window messages and date look-ups. The run is steered by one atomic state:
 * StartCalcThread sets it to starting and waits for it to change, BeginCalcRun sets running, a
 * stop request swaps running for stop requested, and EndCalcRun returns it to idle. Waiting for a
 * run means watching that state, as the thread handle is closed at once. The data sources must be
 * made with EnsureCalcDataSources before snapshots or series are asked for; until then those calls
 * give null.
 */
#include "chartlib/indicators/FormulaCalc.h"
#include <cstring>
#include <memory>
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/CodeMatches.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/BarSnapshot.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/ColumnTable.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/BarRecord.h"
#include "shared/market/Dates.h"
#include "shared/market/RunLog.h"

namespace {

LocalDataSource* g_localSource = nullptr;
// A one-pointer holder, as the evaluation context keeps its data source.
CZqDataSource** g_calcSource = nullptr;

// Replacement routines by kind; a null entry means the default is used.
LPTHREAD_START_ROUTINE g_routines[3] = {};

HANDLE CreateCalcThread(LPTHREAD_START_ROUTINE routine, void* argument, DWORD* id) {
    return CreateThread(nullptr, 0, routine, argument, 0, id);
}
CalcThreadCreator g_threadCreator = &CreateCalcThread;
std::atomic<bool> g_lastBarsEnabled{true};
std::atomic<int64_t> g_lastBarsRuns{0};

constexpr DWORD kStopGraceMs = 100;
constexpr DWORD kStartPollMs = 20;
constexpr DWORD kExitWaitMs = 3000;

// The routine of each kind; a test may put another in its place.
LPTHREAD_START_ROUTINE RoutineOr(CalcRoutineKind kind) {
    // Indexed by the numeric value of CalcRoutineKind, so the order here has to follow that
    // enumeration.
    static const LPTHREAD_START_ROUTINE kDefaults[3] = {&BlockReportCalc, &UserBlockCalc, &TechSortCalc};
    LPTHREAD_START_ROUTINE routine = g_routines[static_cast<int>(kind)];
    return routine != nullptr ? routine : kDefaults[static_cast<int>(kind)];
}

// Compiling into the shared formula maps is refused while a run reads them.
struct InstallCompileGate {
    // Runs during static initialisation, so the gate is in place before main.
    InstallCompileGate() { SetSharedCompileGate(&IsCalcActive); }
} g_compileGate;

// Frees the data sources at exit once no worker reads them.
struct CalcSourcesAtExit {
    ~CalcSourcesAtExit() { ReleaseCalcDataSources(); }
} g_sourcesAtExit;

}  // namespace

CalcState& GetCalcState() {
    // Never destroyed: the exit's release of the data sources still reads it.
    static CalcState* state = new CalcState;
    return *state;
}

// Leaving the starting state is what releases the caller waiting in StartCalcThread.
void BeginCalcRun() {
    GetCalcState().state.store(kCalcRunning);
    ClearCalcGroups();
}

// Idle is stored last: a waiter or a new start may go on as soon as it sees idle, so the groups
// must be cleared and the request's flags read before that.
void EndCalcRun(bool sendEnd) {
    CalcState& calc = GetCalcState();
    ClearCalcGroups();
    if (sendEnd) SendCalcMessage(kCalcEndMessage, calc.request != nullptr ? calc.request->flags : 0);
    calc.state.store(kCalcIdle);
}

// Anything but idle counts as active, including a run that has been asked to stop and has not
// ended yet.
bool IsCalcActive() { return GetCalcState().state.load() != kCalcIdle; }

void SetCalcRoutine(CalcRoutineKind kind, LPTHREAD_START_ROUTINE routine) { g_routines[static_cast<int>(kind)] = routine; }

void SetCalcThreadCreator(CalcThreadCreator creator) { g_threadCreator = creator != nullptr ? creator : &CreateCalcThread; }

// Returns 1 when the worker has started, 0 when it could not, -1 when another run is still busy or
// the request or its range is missing, and -2 when the range is empty.
int StartFormulaCalc() {
    CalcState& calc = GetCalcState();
    int running = kCalcRunning;
    // A running calculation is asked to stop and gets 100 ms. If it has not ended by then, the
    // next test refuses the new start, and the caller may try again.
    if (calc.state.compare_exchange_strong(running, kCalcStopRequested)) Sleep(kStopGraceMs);
    if (calc.state.load() >= kCalcStarting) return -1;
    CalcRequest* request = calc.request;
    if (request == nullptr) return -1;
    const uint16_t flags = request->flags;
    LPTHREAD_START_ROUTINE routine = nullptr;
    // The order of the tests is a priority: a request with both the history and the block report
    // flag runs the history scan.
    if (flags & kCalcHistoryScan) {
        routine = &HistoryScanCalc;
    } else if (flags & kCalcBlockReport) {
        WriteCalcRunLog(__LINE__, "创建计算线程");
        routine = RoutineOr(CalcRoutineKind::BlockReport);
    } else if (flags & kCalcUserBlock) {
        routine = RoutineOr(CalcRoutineKind::UserBlock);
    } else if (flags & kCalcTechSort) {
        routine = RoutineOr(CalcRoutineKind::TechSort);
    }
    // A thread that could not start is reported as such for every kind.
    if (routine != nullptr) return StartCalcThread(routine);
    // Only the condition selection comes this far, so the other kinds do not need a range.
    if (request->range == nullptr) return -1;
    if (calc.range.GetSize() == 0) return -2;
    // Old matches are cleared after the checks, so a refused start leaves them in place.
    ClearCodeMatches(false);
    return StartCalcThread(&ConditionSelectCalc);
}

// Blocks the caller until the worker has left the starting state, polling every 20 ms.
int StartCalcThread(LPTHREAD_START_ROUTINE routine) {
    CalcState& calc = GetCalcState();
    calc.threadId = static_cast<DWORD>(-1);
    // Stored before the thread exists; stored afterwards, it could overwrite the state the worker
    // has already set.
    calc.state.store(kCalcStarting);
    DWORD id = 0;
    calc.thread = g_threadCreator(routine, &calc.state, &id);
    if (calc.thread == nullptr) {
        // Nothing runs: a later start must not be refused for the rest of the run.
        calc.state.store(kCalcIdle);
        return 0;
    }
    calc.threadId = id;
    // Closing the handle does not end the thread.
    CloseHandle(calc.thread);
    calc.thread = nullptr;
    while (calc.state.load() == kCalcStarting) Sleep(kStartPollMs);
    return calc.state.load() != kCalcCouldNotStart ? 1 : 0;
}

// Does nothing unless a run is in the running state, so a repeated call does not wait again.
void RequestCalcStop() {
    int running = kCalcRunning;
    if (GetCalcState().state.compare_exchange_strong(running, kCalcStopRequested)) Sleep(kStopGraceMs);
}

// Returns true once the state is idle and false at the timeout. Messages are dispatched while
// waiting because the worker may be sending to a window of this thread; without that each would
// wait for the other.
bool StopCalcAndWait(DWORD timeoutMs) {
    CalcState& calc = GetCalcState();
    int running = kCalcRunning;
    calc.state.compare_exchange_strong(running, kCalcStopRequested);
    const DWORD start = GetTickCount();
    while (calc.state.load() != kCalcIdle) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start >= timeoutMs) return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void SetCalcLastBarsEnabled(bool enabled) { g_lastBarsEnabled = enabled; }
bool IsCalcLastBarsEnabled() { return g_lastBarsEnabled; }
void NoteCalcLastBarsRun() { ++g_lastBarsRuns; }
int64_t CountCalcLastBarsRuns() { return g_lastBarsRuns; }

// Makes only what is missing, so it can be called before each run. The objects live until
// ReleaseCalcDataSources.
int EnsureCalcDataSources() {
    if (g_localSource == nullptr) g_localSource = new LocalDataSource();
    if (g_calcSource == nullptr) {
        auto* source = new CZqDataSource(nullptr, kSourceDefaultFlags);
        // Bars come from the local files: nothing is asked of the main window with them.
        source->AssignChainFlags(0);
        g_calcSource = new CZqDataSource*(source);
    }
    return 1;
}

void ReleaseCalcDataSources() {
    // After three seconds with a run still active the sources are left allocated, since freeing
    // them would pull them from under the worker.
    if (IsCalcActive() && !StopCalcAndWait(kExitWaitMs)) return;  // a worker still reads them
    delete g_localSource;
    g_localSource = nullptr;
    if (g_calcSource != nullptr) {
        delete *g_calcSource;
        delete g_calcSource;
        g_calcSource = nullptr;
    }
}

CZqDataSource* GetCalcDataSource() { return g_calcSource != nullptr ? *g_calcSource : nullptr; }
LocalDataSource* GetCalcLocalSource() { return g_localSource; }

CalcValue* GetCalcDateSeries() {
    CZqDataSource* source = GetCalcDataSource();
    return source != nullptr ? source->LookupSeries(kSeriesDate) : nullptr;
}

// Returns a new object that the caller has to delete, or null when the match is outside the loaded
// bars or one of the seven series is missing.
BarSnapshot* GetBarSnapshot(const CalcMatch& match) {
    CZqDataSource* source = GetCalcDataSource();
    if (source == nullptr || match.date <= 0 || match.bar < 0 || match.bar >= source->m_barCount) return nullptr;
    // The order must match the float members of BarSnapshot from date onwards, because the values
    // are written through one pointer as consecutive floats.
    const WORD keys[] = {kSeriesDate, kSeriesOpen, kSeriesHigh, kSeriesLow, kSeriesClose, kSeriesAmount, kSeriesVolume};
    CalcValue* series[7];
    for (int i = 0; i < 7; ++i)
        if ((series[i] = source->LookupSeries(keys[i])) == nullptr) return nullptr;
    auto* snapshot = new BarSnapshot;
    const int32_t bar = match.bar;
    float* fields = &snapshot->date;
    for (int i = 0; i < 7; ++i) fields[i] = static_cast<float>(series[i][bar].value);
    // The first bar has no predecessor, so the two previous fields keep what the constructor gave
    // them.
    if (bar > 0) {
        snapshot->previousClose = static_cast<float>(series[4][bar - 1].value);
        snapshot->previousHigh = static_cast<float>(series[2][bar - 1].value);
    }
    return snapshot;
}

namespace {

// The binary search of both look-ups: the exact index, or the middle where the walk between
// the last too-high and too-low bars changes sign; -2 marks an exact hit in *middle.
bool SearchBars(int32_t date, const BarRecord* bars, int count, int* middle) {
    // Needs bars in ascending date order. For dates 10, 20, 30, 40 and a search for 25, the last
    // bars too low and too high are 1 and 2, and the walk leaves the middle at 2, the first later
    // bar. Beyond either end it stays at the last bar probed: 0 for 5 and 3 for 45.
    int low = 0, high = count - 1, mid = 0, tooHigh = -1, tooLow = -1;
    while (low <= high) {
        mid = (low + high) / 2;
        if (bars[mid].date == date) {
            *middle = mid;
            return true;
        }
        if (bars[mid].date > date) {
            tooHigh = mid;
            high = mid - 1;
        } else {
            tooLow = mid;
            low = mid + 1;
        }
    }
    if (tooHigh >= 0 && tooLow >= 0) {
        const int from = tooLow < tooHigh ? tooLow : tooHigh, to = tooLow < tooHigh ? tooHigh : tooLow;
        const bool startsAbove = bars[from].date > date;
        for (int i = from; i <= to; ++i)
            if ((bars[i].date > date) != startsAbove) {
                mid = i;
                break;
            }
    }
    *middle = mid;
    return false;
}

}  // namespace

// Without an exact match, direction 0 gives the nearest earlier bar and other directions the
// nearest later one. With dates 10, 20, 30, 40, the date 25 gives 1 or 2.
int FindBarByDate(int32_t date, int32_t, const BarRecord* bars, int count, int direction) {
    if (count <= 0 || bars == nullptr) return -1;
    int m = 0;
    if (SearchBars(date, bars, count, &m)) return m;
    if (m < 0 || m + 1 > count) return -1;
    if (bars[m].date == date) return m;
    const bool later = bars[m].date > date;
    const bool nextLater = m + 1 < count && bars[m + 1].date > date;
    if (direction == 0) {
        if (later && m > 0 && bars[m - 1].date < date) return m - 1;
        if (nextLater && !later) return m;
        return -1;
    }
    if (later && m >= 1 && bars[m - 1].date < date) return m;
    if (nextLater && !later) return m + 1;
    // A date before the first bar gives bar 0 when looking forward; direction 0 has already
    // returned -1 for it.
    return bars[0].date > date ? 0 : -1;
}

// A date after the last bar gives count, one past the end, so the result must be checked before it
// is used as an index. Empty input gives -1.
int FindBarAtOrAfter(int32_t date, int32_t, const BarRecord* bars, int count) {
    if (count <= 0 || bars == nullptr) return -1;
    int m = 0;
    if (SearchBars(date, bars, count, &m)) return m;
    if (m > count) m = count;
    if (m < count && bars[m].date < date) ++m;
    return m;
}

// The handle is tested as well as the pointer, since the window may have been destroyed during a
// run.
bool CalcWindowExists() {
    const HWND window = GetCalcState().window;
    return window != nullptr && IsWindow(window);
}

LRESULT SendCalcMessage(WPARAM code, LPARAM argument) {
    if (!CalcWindowExists()) return 0;
    // Entered in the process's register: the receivers act only on senders of this process.
    return AfxSendInProcess(GetCalcState().window, g_msgCompileData, code, argument);
}

void WriteCalcRunLog(int line, LPCSTR description) {
    CString text;
    text.Format("模块：%s  文件：%s 行：%d \r\n\t\t\t描述：%s", "FormulaCalcl", ".\\FormulaCalc", line,
                description != nullptr ? description : "");
    WriteRunLog(text);
}

// The format receives a single string argument, so it must hold one %s and no other specifier.
void WriteCalcExceptionLog(int line, LPCSTR format) {
    CString text;
    text.Format(format, std::strerror(static_cast<int>(GetLastError())));
    WriteCalcRunLog(line, text);
}

// The record lives on this stack frame, so its address is good only until the send returns.
void SendColumnNames(ColumnTable* table, int32_t firstId, int32_t endId) {
    ColumnNamingRecord record;
    record.firstId = firstId;
    record.endId = endId;
    record.table = table;
    SendCalcMessage(kCalcColumnsMessage, reinterpret_cast<LPARAM>(&record));
}

int RegisterColumns(ColumnTable* table, const CPtrArray* columns) {
    if (table == nullptr || columns == nullptr || columns->GetSize() == 0) return 0;
    for (INT_PTR i = 0; i < columns->GetSize(); ++i) {
        auto* column = static_cast<BlockColumn*>(columns->GetAt(i));
        // Columns keep the ids they already have; empty entries are passed over.
        if (column != nullptr) table->AddName(column->id, column->name);
    }
    auto* first = static_cast<BlockColumn*>(columns->GetAt(0));
    auto* last = static_cast<BlockColumn*>(columns->GetAt(columns->GetSize() - 1));
    SendColumnNames(table, first != nullptr ? first->id : 0, last != nullptr ? last->id : 0);
    return 1;
}

int RegisterNewColumns(ColumnTable* table, const CPtrArray* columns) {
    if (table == nullptr || columns == nullptr || columns->GetSize() == 0) return 0;
    CalcState& calc = GetCalcState();
    const int32_t first = calc.columnCounter;
    for (INT_PTR i = 0; i < columns->GetSize(); ++i) {
        auto* column = static_cast<BlockColumn*>(columns->GetAt(i));
        // An empty entry uses up an id too, so a column's id is the first id plus its index. With
        // the counter at 100 and three entries the ids are 100 to 102, and the counter ends at
        // 103.
        const int32_t id = calc.columnCounter++;
        if (column != nullptr) {
            column->id = id;
            table->AddName(id, column->name);
        }
    }
    SendColumnNames(table, first, calc.columnCounter);
    return 1;
}

namespace {

// Splits a date packed as year, month and day digits: 20240315 gives 2024, 3 and 15.
int64_t DaysOfPacked(int32_t date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }

}  // namespace

// Goes through a day count, so month ends and leap years come out right: 20240301 less 1 day is
// 20240229.
int32_t PackedDateLessDays(int32_t date, int32_t days) {
    return CivilFromDays(DaysOfPacked(date) - days);
}

// Negative when the second date is earlier; 20231230 to 20240102 is 3.
int32_t DaysBetweenPackedDates(int32_t from, int32_t to) {
    return static_cast<int32_t>(DaysOfPacked(to) - DaysOfPacked(from));
}
