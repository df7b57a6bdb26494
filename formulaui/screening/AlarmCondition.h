// One formula alert as the alert manager keeps it: its condition (a single formula condition or
// a combination), the stocks or the block it watches and what a hit does. The record owns its
// conditions, not the stock entries (the main program's tables hold those).
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class UnionCondition;
class UnionItem;

enum AlarmFlags : uint16_t {
    kAlarmBlock = 0x0001,    // watch a block instead of a stock list
    kAlarmSound = 0x0002,
    kAlarmPopup = 0x0004,
    kAlarmKeep = 0x0008,     // keep watching after a hit
    kAlarmActive = 0x4000,   // takes part in a run; kept in the file
    kAlarmRunning = 0x8000,
};
constexpr uint16_t kAlarmDefaultFlags = 0xC04E;
constexpr int32_t kAlarmCombination = 0;
constexpr int32_t kAlarmSingle = 1;

class AlarmCondition {
public:
    AlarmCondition();
    ~AlarmCondition();
    AlarmCondition(const AlarmCondition&) = delete;
    AlarmCondition& operator=(const AlarmCondition&) = delete;

    // Takes the condition; the former one is freed.
    void SetCombination(UnionCondition* condition);
    void SetSingle(UnionItem* item);
    // The condition of the alert's kind (null when it has none).
    bool HasCondition() const;
    void CopyStocks(const CPtrArray& from) { stocks.RemoveAll(); stocks.Append(from); }

    CString name;
    CPtrArray stocks;  // StockEntry*, not owned
    CString blockName;
    uint16_t flags = kAlarmDefaultFlags;
    int32_t hitCount = 0;
    CString soundFile;
    UnionCondition* combination = nullptr;
    UnionItem* single = nullptr;
    int32_t kind = kAlarmSingle;
};

// The alert's type as the alert lists show it: the single condition's formula, "组合条件", or
// "不可知的类型" when it holds no condition.
CString AlarmTypeText(const AlarmCondition& alert);

// The calculation period in seconds, one for all alerts (5 at load), kept within 1 to 86400:
// 0 would start the passes back to back.
int32_t GetAlarmPeriod();
void SetAlarmPeriod(int32_t seconds);
int32_t ClampAlarmPeriod(int64_t seconds);
