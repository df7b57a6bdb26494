// The two screening workers and what every worker shares of the condition machinery.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/PtrArray.h"
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"

class CalcGroup;
class CalcItem;
class StockEntry;
struct CalcRequest;

DWORD WINAPI ConditionSelectCalc(LPVOID stateWord);
DWORD WINAPI HistoryScanCalc(LPVOID stateWord);
DWORD WINAPI BlockReportCalc(LPVOID stateWord);
DWORD WINAPI UserBlockCalc(LPVOID stateWord);
DWORD WINAPI TechSortCalc(LPVOID stateWord);
// For tests: called on the selection's thread between a stock's evaluation and its match
// snapshot, where another scanning thread may load its own stock into the shared source.
using SelectionSnapshotHook = void (*)(const StockEntry* stock);
void SetSelectionSnapshotHook(SelectionSnapshotHook hook);
// For tests: called on the selection's thread after each item of a stock was evaluated (the
// stock's bars still lent to the shared source), where a test may stop the run; and on a stop,
// just before the run's groups go with their items' bars (group and item: where it stopped).
enum class SelectionStep { kItemEvaluated, kStopped };
using SelectionStepHook = void (*)(SelectionStep step, int stock, int group, int item);
void SetSelectionStepHook(SelectionStepHook hook);

// Releases every group of the shared list with its items.
void ClearCalcGroups();
// The run's groups from the request's single (singleFlags) or combined condition; the
// selection's items take their period from the item, the history scan's none.
// With noPeriods every item's period block stays empty (the period table has no type -1).
void BuildCalcGroups(const CalcRequest& request, bool singleCondition, bool itemPeriods, bool noPeriods = false);
// The same into a list of the caller's (the alert scan's).
void BuildCalcGroupsInto(CPtrArray& groups, const CalcRequest& request, bool singleCondition, bool itemPeriods,
                         bool noPeriods);
// Deletes the groups of the list with their items, once the calculation data source has let
// go of their bars.
void DeleteCalcGroups(CPtrArray& groups);

// Loads the stock's bars [first, first + count) into the calculation data source with the item's
// period block; the caller holds the evaluation lock. The stock record is fetched before. Lent,
// the source reads the bars in place until the caller gives them back (LentBars).
void LoadStockIntoSource(CalcItem& item, const StockEntry* stock, const float* stockRecord, const BarRecord* bars,
                         int count, bool lent = false);
void LoadStockIntoSource(CalcItem& item, const StockKey& key, const float* stockRecord, const BarRecord* bars, int count,
                         bool lent = false);

// Writes "key=" into the section of IntelligentSelect.ini (an empty key deletes the section):
// 1, or 0 when the file was missing and has only been created.
int WriteIntelligentSelectKey(LPCSTR section, LPCSTR key);
