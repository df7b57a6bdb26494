// The ranking items of the quote report: the keys of profile section "排名菜单项目", each a
// letter-encoded 76-byte record of which the table reads the column id and the commands of
// the descending and the ascending ranking; and the built-in ranking cycle of the ranking
// pages (open type 272).
#pragma once
#include <windows.h>
#include <cstdint>
#include <optional>
#include <vector>
#include "platform/classlib/String.h"

constexpr char kRankingMenuSection[] = "排名菜单项目";
constexpr int kRankingRecordSize = 76;

struct RankingItem {
    int32_t columnId = 0;
    int32_t descendingCommand = 0;
    int32_t ascendingCommand = 0;
    // The menu captions of the two commands (bytes 12 and 44 of the record).
    char descendingCaption[33] = {};
    char ascendingCaption[33] = {};
};

// Which way a ranking key steps.
enum RankingStep : int { kRankingNone = -1, kRankingPrevious = 0, kRankingNext = 1 };

class RankingMenu {
public:
    // A whole record decodes to an item; a value that decodes short gives none.
    static std::optional<RankingItem> DecodeItem(const char* value);
    // The record's 76 bytes letter-encoded, as DecodeItem reads them back.
    static CString EncodeItem(const RankingItem& item);
    // A caption cut to 31 bytes at a character boundary, zero-filled behind.
    static void SetCaption(char (&caption)[33], const char* text);
    // The keys of the section in file order; every key keeps its place, with or without an item.
    static RankingMenu Load(const char* profileFile);

    void AddSlot(std::optional<RankingItem> item) { m_slots.push_back(item); }
    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }

    // The column before the current one, scanning forward (direction 0) or backward (1): the
    // last item before the first item of the current column; from the scan's first key, the
    // item of its last key. -1 when the current column is not listed or nothing precedes it.
    int NextRankingColumn(int currentColumnId, int direction) const;
    // The first item that has the command; ascending tells which of its two commands it is
    // (the ascending one when both are).
    bool FindCommand(int command, RankingItem* item, bool* ascending) const;

private:
    std::vector<std::optional<RankingItem>> m_slots;
};

// The built-in cycle: 10057 涨幅%, 10070 振幅, 10051 总手, 10060 量比, 10067 金额, 10071 委比.
// The neighbour of the current column (wrapping), or -1 when the column is not in the cycle.
int StepRankingCycle(int currentColumnId, RankingStep step);
// The step of a key: "*" (numeric-pad multiply, or "8" with Shift) the previous column, "/"
// (numeric-pad divide or the "/" key) the next one.
RankingStep GetRankingKeyStep(UINT key, bool shiftDown);
// The column a ranking key leads to: the built-in cycle for open type 272 while the current
// column is in it, else the ranking menu. -1 for none.
int ResolveRankingKey(int32_t openType, int currentColumnId, RankingStep step, const RankingMenu& menu);
