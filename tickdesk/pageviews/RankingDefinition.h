// The nine rankings of the composite ranking page, in cell order (row by row), and the
// reading of the server's 0x0205 answer, which carries the runs of several rankings at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CVelGridTableSpe;

// One ranking. It stays in the process: the name and the grid are whole pointers (the
// 14-byte record of the 32-bit form grows to pointer-sized fields).
struct RankingDefinition {
    const char* name;          // the title text
    int32_t position;          // 0 to 8; also the kind of value format
    uint16_t kindBit;          // 0x001 .. 0x100, matched against an answer's ranking id
    CVelGridTableSpe* grid;    // the grid showing it; null until one binds itself
};

constexpr int kRankingCount = 9;
constexpr uint16_t kRankingPacketType = 0x0205;
// The answer: a 24-byte head (ranking mask at +16, count per ranking at +18, the minutes of
// the N-minute rankings at +20), then the runs of 16-byte entries in ascending bit order.
constexpr size_t kRankingAnswerHead = 24;
constexpr size_t kRankingAnswerMinimum = 40;
constexpr size_t kRankingEntrySize = 16;
constexpr size_t kRankingMaskOffset = 16;
constexpr size_t kRankingCountOffset = 18;
constexpr size_t kRankingMinutesOffset = 20;

// The program's table of nine.
RankingDefinition* GetRankingDefinitions();
// The grid of the ranking with that kind bit and its position; null (position untouched)
// when none has it.
CVelGridTableSpe* FindRankingByKind(uint16_t kindBit, int* position);
// A grid going away leaves every definition that names it.
void ForgetRankingGrid(const CVelGridTableSpe* grid);

// The titles of the N-minute rise and fall rankings (positions 1 and 4) from an answer's
// minute count: "%d分钟涨幅排名" / "%d分钟跌幅排名", "5分钟..." for 0. Null changes nothing;
// an answer too short for the count leaves the titles as they are.
void SetMinuteRankingTitles(const uint8_t* answer, size_t length);

// One ranking's answer cut out of a combined one: the head with the mask replaced by the bit,
// then that bit's run.
struct SingleRankingAnswer {
    uint16_t kindBit;
    std::vector<uint8_t> bytes;
};
// Empty for a packet that is not a usable 0x0205 answer: shorter than 40 bytes, a mask of 0,
// or runs (set bits x count x 16 + 24) that exceed the bytes received.
std::vector<SingleRankingAnswer> SplitRankingAnswer(const uint8_t* packet, size_t length);
