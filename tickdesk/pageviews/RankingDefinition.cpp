#include "tickdesk/pageviews/RankingDefinition.h"
#include <bit>
#include <cstdio>
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {

// The two writable titles, each a buffer of its own size.
char g_minuteRise[32] = "5分钟涨幅排名";
char g_minuteFall[32] = "5分钟跌幅排名";

RankingDefinition g_rankings[kRankingCount] = {
    {"今日涨幅排名", 0, 0x001, nullptr}, {g_minuteRise, 1, 0x004, nullptr}, {"今日委比前几名", 2, 0x010, nullptr},
    {"今日跌幅排名", 3, 0x002, nullptr}, {g_minuteFall, 4, 0x008, nullptr}, {"今日委比后几名", 5, 0x020, nullptr},
    {"今日震幅排名", 6, 0x040, nullptr}, {"今日量比排名", 7, 0x080, nullptr}, {"今日总金额排名", 8, 0x100, nullptr},
};

}  // namespace

RankingDefinition* GetRankingDefinitions() { return g_rankings; }

CVelGridTableSpe* FindRankingByKind(uint16_t kindBit, int* position)
{
    for (RankingDefinition& r : g_rankings)
        if (r.kindBit == kindBit) {
            if (position != nullptr)
                *position = r.position;
            return r.grid;
        }
    return nullptr;
}

void ForgetRankingGrid(const CVelGridTableSpe* grid)
{
    for (RankingDefinition& r : g_rankings)
        if (r.grid == grid)
            r.grid = nullptr;
}

void SetMinuteRankingTitles(const uint8_t* answer, size_t length)
{
    if (answer == nullptr || length < kRankingMinutesOffset + 2)
        return;
    int minutes = ValueAt<uint16_t>(answer, kRankingMinutesOffset);
    if (minutes == 0)
        minutes = 5;
    std::snprintf(g_minuteRise, sizeof g_minuteRise, "%d分钟涨幅排名", minutes);
    std::snprintf(g_minuteFall, sizeof g_minuteFall, "%d分钟跌幅排名", minutes);
}

std::vector<SingleRankingAnswer> SplitRankingAnswer(const uint8_t* packet, size_t length)
{
    std::vector<SingleRankingAnswer> out;
    if (packet == nullptr || length < kRankingAnswerMinimum || ValueAt<uint16_t>(packet, 0) != kRankingPacketType)
        return out;
    const uint16_t mask = ValueAt<uint16_t>(packet, kRankingMaskOffset);
    const size_t count = ValueAt<uint16_t>(packet, kRankingCountOffset);
    if (mask == 0)
        return out;
    const size_t run = count * kRankingEntrySize;
    if (static_cast<size_t>(std::popcount(mask)) * run + kRankingAnswerHead > length)
        return out;
    size_t at = kRankingAnswerHead;
    for (int bit = 0; bit < 16; ++bit) {
        const uint16_t kind = static_cast<uint16_t>(1u << bit);
        if (!(mask & kind))
            continue;
        SingleRankingAnswer single{kind, std::vector<uint8_t>(packet, packet + kRankingAnswerHead)};
        std::memcpy(single.bytes.data() + kRankingMaskOffset, &kind, 2);
        single.bytes.insert(single.bytes.end(), packet + at, packet + at + run);
        at += run;
        out.push_back(std::move(single));
    }
    return out;
}
