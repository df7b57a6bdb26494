#include "tickdesk/reports/RankingMenu.h"
#include <cstring>
#include "platform/classlib/StringArray.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/reports/OpenRequestFields.h"

namespace {
constexpr int kRankingCycle[] = {10057, 10070, 10051, 10060, 10067, 10071};
constexpr int kRankingCycleLength = static_cast<int>(sizeof kRankingCycle / sizeof kRankingCycle[0]);
}  // namespace

std::optional<RankingItem> RankingMenu::DecodeItem(const char* value)
{
    if (value == nullptr)
        return std::nullopt;
    uint8_t record[kRankingRecordSize + 1] = {};
    const int textLength = static_cast<int>(strnlen(value, 2 * kRankingRecordSize));
    if (DecodeLetterPairs(value, textLength, record, kRankingRecordSize) < kRankingRecordSize)
        return std::nullopt;
    RankingItem item;
    std::memcpy(&item.columnId, record, 4);
    std::memcpy(&item.descendingCommand, record + 4, 4);
    std::memcpy(&item.ascendingCommand, record + 8, 4);
    std::memcpy(item.descendingCaption, record + 12, 32);
    std::memcpy(item.ascendingCaption, record + 44, 32);
    return item;
}

CString RankingMenu::EncodeItem(const RankingItem& item)
{
    uint8_t record[kRankingRecordSize] = {};
    std::memcpy(record, &item.columnId, 4);
    std::memcpy(record + 4, &item.descendingCommand, 4);
    std::memcpy(record + 8, &item.ascendingCommand, 4);
    // Each caption keeps its terminator inside its 32 bytes.
    std::memcpy(record + 12, item.descendingCaption, 31);
    std::memcpy(record + 44, item.ascendingCaption, 31);
    return EncodeLetterPairs(record, kRankingRecordSize);
}

void RankingMenu::SetCaption(char (&caption)[33], const char* text)
{
    std::memset(caption, 0, sizeof caption);
    if (text == nullptr)
        return;
    int taken = 0;
    while (text[taken] != '\0') {
        const auto lead = static_cast<unsigned char>(text[taken]);
        const int step = lead >= 0x81 && lead <= 0xFE && text[taken + 1] != '\0' ? 2 : 1;
        if (taken + step > 31)
            break;
        taken += step;
    }
    std::memcpy(caption, text, static_cast<size_t>(taken));
}

RankingMenu RankingMenu::Load(const char* profileFile)
{
    RankingMenu menu;
    CStringArray keys;
    if (profileFile == nullptr || !ReadProfileKeys(kRankingMenuSection, keys, profileFile))
        return menu;
    for (int i = 0; i < keys.GetSize(); ++i) {
        const CString value = ReadProfileValue(kRankingMenuSection, keys[i], "", profileFile);
        menu.AddSlot(DecodeItem(value));
    }
    return menu;
}

int RankingMenu::NextRankingColumn(int currentColumnId, int direction) const
{
    const int count = GetSlotCount();
    int previous = -1;
    for (int n = 0; n < count; ++n) {
        const int at = direction == 0 ? n : count - 1 - n;
        const auto& slot = m_slots[at];
        if (!slot)
            continue;
        if (slot->columnId == currentColumnId) {
            if (n != 0)
                return previous;
            const auto& last = m_slots[direction == 0 ? count - 1 : 0];
            return last ? last->columnId : -1;
        }
        previous = slot->columnId;
    }
    return -1;
}

bool RankingMenu::FindCommand(int command, RankingItem* item, bool* ascending) const
{
    for (const auto& slot : m_slots) {
        if (!slot || (slot->descendingCommand != command && slot->ascendingCommand != command))
            continue;
        if (item)
            *item = *slot;
        if (ascending)
            *ascending = slot->ascendingCommand == command;
        return true;
    }
    return false;
}

int StepRankingCycle(int currentColumnId, RankingStep step)
{
    if (step == kRankingNone)
        return -1;
    for (int i = 0; i < kRankingCycleLength; ++i) {
        if (kRankingCycle[i] != currentColumnId)
            continue;
        const int next = step == kRankingNext ? i + 1 : i - 1 + kRankingCycleLength;
        return kRankingCycle[next % kRankingCycleLength];
    }
    return -1;
}

RankingStep GetRankingKeyStep(UINT key, bool shiftDown)
{
    if (key == VK_MULTIPLY || (key == '8' && shiftDown))
        return kRankingPrevious;
    if (key == VK_DIVIDE || (key == VK_OEM_2 && !shiftDown))
        return kRankingNext;
    return kRankingNone;
}

int ResolveRankingKey(int32_t openType, int currentColumnId, RankingStep step, const RankingMenu& menu)
{
    if (step == kRankingNone)
        return -1;
    if (openType == kOpenTypeRanking) {
        const int cycled = StepRankingCycle(currentColumnId, step);
        if (cycled != -1)
            return cycled;
    }
    return menu.NextRankingColumn(currentColumnId, step == kRankingPrevious ? 0 : 1);
}
