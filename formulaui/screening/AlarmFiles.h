// The stored forms of the formula alerts: Setting\AlarmCondition.dat (the definitions) and
// Setting\AlarmInfo.dat (the hits), both plain archives; and the run-time task the main
// program evaluates. Readers bound every count by the bytes that remain; writers write aside
// and move the file in place.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "formula/engine/AlertHit.h"
#include "formula/engine/AlertRecord.h"
#include "platform/classlib/String.h"

class AlarmCondition;
class StockEntry;
class UnionCondition;

inline constexpr char kAlarmConditionFile[] = "AlarmCondition.dat";
inline constexpr char kAlarmInfoFile[] = "AlarmInfo.dat";
// Options of the manager stored first in AlarmInfo.dat.
constexpr uint16_t kAlarmKeepHits = 0x0001;
constexpr uint16_t kAlarmSharedSound = 0x0002;
constexpr uint16_t kAlarmDefaultOptions = 3;

// The main program's entry of a stored key, or null: the alert then loses that stock.
using AlarmStockLookup = std::function<StockEntry*(const StockKey&)>;

std::vector<uint8_t> BuildAlarmConditionBytes(const std::vector<const AlarmCondition*>& alerts);
// The alerts of the bytes in file order; a damaged or cut file gives the alerts read whole
// before the damage. Each alert read whole sets the global period (the last one decides).
void ParseAlarmConditionBytes(const uint8_t* data, size_t size, const AlarmStockLookup& lookup,
                              std::vector<std::unique_ptr<AlarmCondition>>& out);
bool WriteAlarmConditionFile(const char* path, const std::vector<const AlarmCondition*>& alerts);
// A missing file reads as empty (false).
bool ReadAlarmConditionFile(const char* path, const AlarmStockLookup& lookup,
                            std::vector<std::unique_ptr<AlarmCondition>>& out);

// Only the options word without kAlarmKeepHits; the hits are written as seen.
std::vector<uint8_t> BuildAlarmInfoBytes(uint16_t options, const std::vector<const AlertHit*>& hits);
// False (options untouched, nothing read) for fewer than two bytes.
bool ParseAlarmInfoBytes(const uint8_t* data, size_t size, uint16_t& options, std::vector<std::unique_ptr<AlertHit>>& out);
bool WriteAlarmInfoFile(const char* path, uint16_t options, const std::vector<const AlertHit*>& hits);
bool ReadAlarmInfoFile(const char* path, uint16_t& options, std::vector<std::unique_ptr<AlertHit>>& out);

// The task of an alert: it owns its request (flags 0x0010, the alert's condition, end date
// today), not the stocks.
struct AlarmTask : AlertRecord {
    AlarmTask() = default;
    ~AlarmTask() override;
    AlarmTask(const AlarmTask&) = delete;
    AlarmTask& operator=(const AlarmTask&) = delete;
};
constexpr uint16_t kAlarmRequestFlags = 0x0010;
// Enabled (and the alert's running bit set) when the alert is active; the global period.
std::unique_ptr<AlarmTask> MakeAlarmTask(AlarmCondition& alert, int32_t today);
// Today as yyyymmdd.
int32_t AlarmToday();

// "1.group\r\n1.1item\r\n…" for the combination; empty for null.
CString CombinationText(const UnionCondition* condition);
