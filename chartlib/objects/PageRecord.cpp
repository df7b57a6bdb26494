#include "chartlib/objects/PageRecord.h"
#include <cstring>
#include <string>
#include "shared/market/RunLog.h"

namespace {
CString FixedText(const char* bytes, size_t size)
{
    size_t n = 0;
    while (n < size && bytes[n] != 0)
        ++n;
    return CString(bytes, static_cast<int>(n));
}

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
}  // namespace

void ResetPageRecord(PageRecord* record) { std::memset(record, 0, sizeof(*record)); }

void ClearGroupBlock(PageLayoutRecord* layout) { std::memset(layout->groupBlock, 0, sizeof(layout->groupBlock)); }

int32_t* GroupBlock(PageLayoutRecord* layout) { return reinterpret_cast<int32_t*>(layout->groupBlock); }

void StorePeriodName(PageLayoutRecord* layout, const char* text)
{
    std::memset(layout->periodName, 0, sizeof(layout->periodName));
    if (text == nullptr)
        return;
    size_t length = std::strlen(text);
    if (length > sizeof(layout->periodName)) {
        // Walk the characters so that a double-byte one is never cut in half.
        size_t keep = 0;
        while (keep < sizeof(layout->periodName)) {
            size_t step = IsGbkLead(static_cast<unsigned char>(text[keep])) ? 2 : 1;
            if (keep + step > sizeof(layout->periodName))
                break;
            keep += step;
        }
        length = keep;
    }
    std::memcpy(layout->periodName, text, length);
}

CString LoadPeriodName(const PageLayoutRecord* layout) { return FixedText(layout->periodName, sizeof(layout->periodName)); }

CString FigureEntryName(const FigureEntry* entry) { return FixedText(entry->formulaName, sizeof(entry->formulaName)); }

int ReadIndicatorSet(const PageLayoutRecord* layout, IndicatorSet& set)
{
    if (layout->groupCount < 1)
        return 0;
    size_t at = 0;
    for (int32_t g = 0; g < layout->groupCount; ++g) {
        if (at + sizeof(int32_t) > sizeof(layout->groupBlock))
            break;
        int32_t count;
        std::memcpy(&count, layout->groupBlock + at, sizeof(count));
        if (count < 0)
            break;
        size_t room = sizeof(layout->groupBlock) - at - sizeof(int32_t);
        if (static_cast<size_t>(count) > room / sizeof(FigureEntry))
            break;
        at += sizeof(int32_t);
        IndicatorSetEntry entry;
        for (int32_t i = 0; i < count; ++i) {
            FigureEntry figure;
            std::memcpy(&figure, layout->groupBlock + at, sizeof(figure));
            at += sizeof(figure);
            if (i == 0)
                entry.leading = FigureEntryName(&figure);
            else
                entry.further.push_back(FigureEntryName(&figure));
        }
        set.push_back(std::move(entry));
    }
    return static_cast<int>(set.size());
}

int HasCode(const PageCodeTable* table, const PageCodeTable* other)
{
    for (int i = 0; i < kPageCodeCount; ++i) {
        if (other == nullptr ? table->codes[i] != 0 : other->codes[i] != 0 && other->codes[i] == table->codes[i])
            return 1;
    }
    return 0;
}

void PackTextList(PageTextList* block, const std::vector<CString>& items)
{
    std::memset(block, 0, sizeof(*block));
    size_t end = 0;
    for (const CString& item : items) {
        size_t length = static_cast<size_t>(item.GetLength());
        if (length + 2 > sizeof(block->text) - end) {
            WriteRunLog("text list full: an item of " + CString(std::to_string(length).c_str()) + " bytes left out");
            continue;
        }
        std::memcpy(block->text + end, static_cast<const char*>(item), length);
        block->text[end + length] = '\r';
        block->text[end + length + 1] = '\n';
        end += length + 2;
    }
}

int UnpackTextList(const PageTextList* block, std::vector<CString>& items)
{
    items.clear();
    size_t length = 0;
    while (length < sizeof(block->text) && block->text[length] != 0)
        ++length;
    size_t start = 0;
    for (size_t i = 0; i + 1 < length; ++i) {
        if (block->text[i] == '\r' && block->text[i + 1] == '\n') {
            items.emplace_back(block->text + start, static_cast<int>(i - start));
            start = i + 2;
            ++i;
        }
    }
    items.emplace_back(block->text + start, static_cast<int>(length - start));
    return static_cast<int>(items.size());
}
