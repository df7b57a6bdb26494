/*
 * Runs the formula alerts on a worker thread: it turns the alerts into groups once, then makes
 * pass after pass over the stocks of the enabled alerts, evaluating items, combining their matches
 * per group and sending hits to the alert window. The shared state word steers it: the starter
 * stores starting, the worker stores running, a stop request swaps running for stop-requested, and
 * the worker stores idle last. The loops poll that word between alerts, stocks, groups, items and
 * sleep steps. The alert list has to be in the shared state before the start, because loading
 * gives up without it.
 */
#include "chartlib/indicators/AlertScan.h"
#include <memory>
#include <vector>
#include "chartlib/indicators/CalcConditions.h"
#include "chartlib/indicators/CalcGroup.h"
#include "chartlib/indicators/CalcStockItems.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/AlertHit.h"
#include "formula/engine/AlertRecord.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr DWORD kStopGraceMs = 100;
constexpr DWORD kStartPollMs = 20;
constexpr DWORD kStockPauseMs = 2;
// Upper bound of one sleep step, so a long pause between passes notices a stop after about 100 ms.
constexpr DWORD kSleepStepMs = 100;

int64_t SystemClock() { return static_cast<int64_t>(GetTickCount64()); }
void SystemSleep(DWORD ms) { Sleep(ms); }
AlertClock g_clock = &SystemClock;
AlertSleep g_sleep = &SystemSleep;

HANDLE CreateAlertThread(LPTHREAD_START_ROUTINE routine, void* argument, DWORD* id) {
    return CreateThread(nullptr, 0, routine, argument, 0, id);
}
CalcThreadCreator g_threadCreator = &CreateAlertThread;

// False for starting, stop-requested and idle alike, so the loops go on in the running state
// alone.
bool ScanRunning() { return GetAlertScanState().state.load() == kCalcRunning; }

// Answers 0 without sending when the window is null or already destroyed; ScanPass takes a 0 as
// the sign to switch the alert off.
LRESULT SendToAlertWindow(LPARAM argument) {
    const HWND window = GetAlertScanState().window;
    if (window == nullptr || !IsWindow(window)) return 0;
    return AfxSendInProcess(window, g_msgCompileData, kAlertHitMessage, argument);
}

AlertRecord* AlertAt(const CPtrArray& alerts, INT_PTR i) { return static_cast<AlertRecord*>(alerts.GetAt(i)); }

// Reads the stock's whole bar file into the item and evaluates over all of it. A stock that cannot
// be begun, or has no bars, returns before the evaluation.
void EvaluateAlertItem(CalcItem& item, const StockEntry* stock) {
    if (!BeginStockItem(item, stock)) return;
    uint8_t packet[40];
    BuildItemBarPacket(item, packet);
    item.bars = GetCalcLocalSource()->ReadSharedMemoryBars(packet, &item.body, kBarsWholeFile, 0);
    if (item.bars.empty()) return;
    // Nothing reads the calculation source's bars after the item's evaluation: they are lent.
    item.result = RunItemOverBars(item, stock, 0, static_cast<int>(item.bars.size()), false, nullptr,
                                  ItemBarsLoan::kForTheEvaluation);
}

// One group's match from its items' (the items' matches are emptied).
void CombineAlertGroup(CalcGroup& group) {
    group.matches.clear();
    // A lone item hands over its whole match list; a group of several items ends with one match at
    // most.
    if (group.items.size() == 1) {
        group.matches.swap(group.items.front()->matches);
    } else if (!group.items.empty()) {
        // Any-of group: the first item in order that has a match supplies it. If the first item
        // has none and the second has two, the group takes the second item's first match.
        if (group.allFlag == 0) {
            for (auto& item : group.items)
                if (!item->matches.empty()) {
                    group.matches.push_back(item->matches.front());
                    break;
                }
        } else {
            // All-of group: one item without a match leaves the group empty, else the last item's
            // first match stands for the group. Dates are not compared here, unlike in
            // CombineGroupMatches.
            bool all = true;
            for (auto& item : group.items)
                if (item->matches.empty()) {
                    all = false;
                    break;
                }
            if (all) group.matches.push_back(group.items.back()->matches.front());
        }
    }
    // The same items are evaluated again for the next stock, so nothing may stay in them.
    for (auto& item : group.items) item->matches.clear();
}

// The hits of the alert's groups [first, end) for the stock.
int CountAlertHits(CPtrArray& groups, int first, int end) {
    auto* lead = static_cast<CalcGroup*>(groups.GetAt(first));
    int hits = 0;
    // A single group counts its own matches. With more, the lead group's first match is the
    // reference and the later groups' matches inside their window count: a lead match, one fitting
    // match in the second group and none in the third give 1.
    if (end - first == 1) {
        hits = static_cast<int>(lead->matches.size());
    } else {
        for (int g = first + 1; g < end; ++g) {
            auto* later = static_cast<CalcGroup*>(groups.GetAt(g));
            if (!lead->matches.empty())
                for (const CalcMatch& m : later->matches)
                    if (IsMatchInGroupWindow(*later, lead->matches.front(), m)) ++hits;
            // Emptied even when the lead group has no match, so that nothing carries over to the
            // next stock.
            later->matches.clear();
        }
    }
    lead->matches.clear();
    return hits;
}

// The scan's sleep in steps, ending early on a stop.
void SleepWhileRunning(int64_t ms) {
    while (ms > 0 && ScanRunning()) {
        // 250 ms are slept as 100, 100 and 50, with the state read before each step.
        const DWORD step = ms < kSleepStepMs ? static_cast<DWORD>(ms) : kSleepStepMs;
        g_sleep(step);
        ms -= step;
    }
}

// One pass over every alert; false when an alert's groups lie outside the loaded ones.
bool ScanPass(AlertScanState& scan) {
    const CPtrArray& alerts = *scan.alerts;
    for (INT_PTR a = 0; a < alerts.GetSize() && ScanRunning(); ++a) {
        AlertRecord* alert = AlertAt(alerts, a);
        if (alert == nullptr || alert->enabled == 0) continue;
        for (INT_PTR s = 0; s < alert->stocks.GetSize() && ScanRunning(); ++s) {
            // Checked before the indexes reach GetAt; a false answer makes the worker leave its
            // loop.
            if (alert->endGroup < alert->firstGroup || alert->endGroup > scan.groups.GetSize()) return false;
            const auto* stock = static_cast<const StockEntry*>(alert->stocks.GetAt(s));
            if (stock == nullptr || alert->endGroup == alert->firstGroup) continue;
            for (int g = alert->firstGroup; g < alert->endGroup && ScanRunning(); ++g) {
                auto* group = static_cast<CalcGroup*>(scan.groups.GetAt(g));
                for (auto& item : group->items) {
                    if (!ScanRunning()) break;
                    EvaluateAlertItem(*item, stock);
                }
                CombineAlertGroup(*group);
            }
            // A stop may have cut the groups short, so a partly evaluated stock is neither counted
            // nor reported.
            if (!ScanRunning()) break;
            const int hits = CountAlertHits(scan.groups, alert->firstGroup, alert->endGroup);
            if (scan.window != nullptr && hits > 0) {
                // The hit lives on this stack and the window receives its address, so the address
                // is good only until the send returns.
                AlertHit hit;
                hit.stock = stock->key;
                hit.alertIndex = static_cast<int32_t>(a);
                hit.alert = alert;
                if (alert->condition != nullptr) DescribeConditionItem(hit.description, alert->condition->condition);
                if (SendToAlertWindow(reinterpret_cast<LPARAM>(&hit)) == 0) alert->enabled = 0;
            }
            g_sleep(kStockPauseMs);
            if (alert->enabled == 0) break;
        }
    }
    return true;
}

}  // namespace

AlertScanState& GetAlertScanState() {
    // Allocated on first use and never deleted, so the state outlives static destruction at
    // process exit.
    static AlertScanState* state = new AlertScanState;
    return *state;
}

void SetAlertScanClock(AlertClock clock, AlertSleep sleep) {
    g_clock = clock != nullptr ? clock : &SystemClock;
    g_sleep = sleep != nullptr ? sleep : &SystemSleep;
}

void SetAlertThreadCreator(CalcThreadCreator creator) {
    g_threadCreator = creator != nullptr ? creator : &CreateAlertThread;
}

int StartAlertScanThread() {
    AlertScanState& scan = GetAlertScanState();
    if (scan.state.load() == kCalcRunning) return 1;
    scan.threadId = static_cast<DWORD>(-1);
    // Stored before the thread is made; stored later, it could overwrite the worker's own running
    // state and leave the wait below without an end.
    scan.state.store(kCalcStarting);
    DWORD id = 0;
    HANDLE thread = g_threadCreator(&AlertScanThread, &scan.state, &id);
    if (thread == nullptr) {
        // Nothing runs: a later start must not be refused.
        scan.state.store(kCalcIdle);
        return -1;
    }
    scan.threadId = id;
    CloseHandle(thread);
    while (scan.state.load() == kCalcStarting) Sleep(kStartPollMs);
    // A worker that has already finished and stored idle also counts as started, so this answers
    // 0.
    return scan.state.load() == kCalcCouldNotStart ? -1 : 0;
}

void RequestAlertScanStop() {
    int running = kCalcRunning;
    // Only a running scan is changed; idle and starting stay as they are. The wait is a fixed
    // time, so the worker may still be finishing its current item on return.
    if (GetAlertScanState().state.compare_exchange_strong(running, kCalcStopRequested)) Sleep(kStopGraceMs);
}

void FreeAlertGroups() { DeleteCalcGroups(GetAlertScanState().groups); }

int LoadAlertGroups() {
    AlertScanState& scan = GetAlertScanState();
    FreeAlertGroups();
    if (scan.alerts == nullptr) return 0;
    for (INT_PTR a = 0; a < scan.alerts->GetSize(); ++a) {
        AlertRecord* alert = AlertAt(*scan.alerts, a);
        if (alert == nullptr || alert->condition == nullptr) return 0;
        // All alerts share one group list and each keeps a half-open range of it: two groups for
        // the first alert and three for the second give 0 to 2 and 2 to 5.
        alert->firstGroup = static_cast<int32_t>(scan.groups.GetSize());
        // A copy, so cutting the day span to 16 bits leaves the alert's own request alone.
        CalcRequest defaults = *alert->condition;
        defaults.daySpan = static_cast<uint16_t>(defaults.daySpan & 0xFFFF);
        if (defaults.condition != nullptr) {
            BuildCalcGroupsInto(scan.groups, defaults, true, false, true);
        } else {
            if (defaults.combined == nullptr) return 0;
            BuildCalcGroupsInto(scan.groups, defaults, false, false, true);
        }
        alert->endGroup = static_cast<int32_t>(scan.groups.GetSize());
    }
    return 1;
}

DWORD WINAPI AlertScanThread(LPVOID) {
    AlertScanState& scan = GetAlertScanState();
    // Releases the starter, which waits for the starting state to end.
    scan.state.store(kCalcRunning);
    try {
        if (LoadAlertGroups() == 1) {
            EnsureCalcDataSources();
            ElementPoolScope pool;
            ThreadDataSourceScope own(GetCalcDataSource());
            while (ScanRunning()) {
                const int64_t start = g_clock();
                if (!ScanPass(scan)) break;
                AlertRecord* first = scan.alerts->GetSize() > 0 ? AlertAt(*scan.alerts, 0) : nullptr;
                // The first alert sets the pace and keeps the pass count for the whole scan, even
                // when it is disabled.
                if (first == nullptr) break;
                ++first->passCount;
                // Whole seconds: a pass of 3400 ms with an interval of 10 counts as 3, and the
                // scan then sleeps 7000 ms.
                const int64_t elapsed = (g_clock() - start) / 1000;
                if (elapsed < first->interval) SleepWhileRunning((first->interval - elapsed) * 1000);
            }
        }
    } catch (...) {
    }
    if (scan.window != nullptr) SendToAlertWindow(0);
    FreeAlertGroups();
    // Idle comes last: a new start may load its groups into the same list as soon as it sees this
    // state.
    scan.state.store(kCalcIdle);
    return 0;
}
