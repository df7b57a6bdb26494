// CHQAlarmManager: the quote alarm engine. It tests the real-time records of the watched
// stocks against the enabled conditions, keeps the hits for the alarm list, and keeps its
// settings and watched stocks in HqAlarm.Dat.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "tickdesk/tools/HQAlarmStock.h"

// Condition bits of the flags.
enum AlarmCondition : uint32_t {
    kAlarmNewHigh = 0x1,
    kAlarmNewLow = 0x2,
    kAlarmHalt = 0x4,
    kAlarmRise = 0x8,
    kAlarmVolumeRatio = 0x10,
    kAlarmBigTradeMove = 0x20,
    kAlarmBigOrderAmount = 0x40,
    kAlarmBigOrderShare = 0x80,
    kAlarmOrderDifference = 0x100,
    kAlarmFall = 0x200,
    kAlarmOrderRatio = 0x400,
};
constexpr uint32_t kAlarmDefaultFlags = 0x7FB;

// The thresholds in their stored order.
enum AlarmThreshold : int {
    kThresholdRise,
    kThresholdFall,
    kThresholdVolumeRatio,
    kThresholdBigTradeMove,
    kThresholdBigOrderAmount,
    kThresholdBigOrderShare,
    kThresholdOrderRatio,
    kThresholdOrderDifference,
    kAlarmThresholdCount
};
double GetAlarmThresholdDefault(int threshold);

// The pop-up flag saved with the engine: a new hit sounds and shows the alarm list.
int GetAlarmPopupFlag();
void SetAlarmPopupFlag(int nFlag);

// Setting\HqAlarm.Dat of the program folder.
CString GetAlarmFilePath();

class CHQAlarmManager {
public:
    // Defaults, then the load of path (the program's alarm file when empty); the destructor
    // saves to the same path.
    explicit CHQAlarmManager(const CString& path = CString());
    virtual ~CHQAlarmManager();
    CHQAlarmManager(const CHQAlarmManager&) = delete;
    CHQAlarmManager& operator=(const CHQAlarmManager&) = delete;

    int Load(const CString& path);
    int Save(const CString& path) const;
    const CString& GetPath() const { return m_path; }

    // The file's bytes, and their reading: false for a short or damaged image, after what
    // came before the fault was applied.
    std::vector<uint8_t> Serialize() const;
    bool Deserialize(const uint8_t* bytes, size_t length);

    int IndexOf(const StockKey& key) const;
    HQAlarmStock* GetStock(const StockKey& key) const;
    std::vector<std::unique_ptr<HQAlarmStock>>& Stocks() { return m_stocks; }

    // Every record of a real-time answer or push of length bytes: 1 when a new hit was
    // filed, 0 when none, -1 when a hit could not be allocated.
    virtual int EvaluatePacket(const void* packet, size_t length);
    // One record of recordSize bytes: 1 when it raised an alarm (hit filled), else 0.
    int EvaluateStock(const uint8_t* record, size_t recordSize, HQAlarmHit& hit);
    // Appends the hit unless an equal one is listed: 1 appended, 0 dropped.
    int AddHit(std::unique_ptr<HQAlarmHit> hit);
    void ClearHits() { m_hits.clear(); }
    const std::vector<std::unique_ptr<HQAlarmHit>>& Hits() const { return m_hits; }

    // The watched keys appended to out while alarms run: how many.
    virtual int CopyWatchedStocks(std::vector<StockKey>* out) const;

    uint32_t m_flags = kAlarmDefaultFlags;
    double m_thresholds[kAlarmThresholdCount] = {};

private:
    CString m_path;
    std::vector<std::unique_ptr<HQAlarmStock>> m_stocks;
    std::vector<std::unique_ptr<HQAlarmHit>> m_hits;
};

// The previous close of the stock in price units, or in yuan when scaled; -1 without an entry.
double GetPrevCloseValue(const StockKey& key, bool scaled);
