// The regions of a page's record that the chart panes and the report grid read and write:
// the figure layout of a technical-analysis pane, a table of twelve codes and the text list
// of the quote-table window. Plain bytes, stored with the page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

constexpr int kFigureNameSize = 32;
constexpr int kGroupBlockSize = 2048;
constexpr int kTextListSize = 14400;
constexpr int kPageCodeCount = 12;

#pragma pack(push, 1)
// One figure of a stored group: formula type and name (no terminator when 32 bytes long).
struct FigureEntry {
    int32_t formulaType;
    char formulaName[kFigureNameSize];
};
static_assert(sizeof(FigureEntry) == 36, "FigureEntry is 36 bytes");

struct PageLayoutRecord {
    uint8_t paneKind;
    int32_t periodType;
    char periodName[kFigureNameSize];
    int32_t zoomLevel;
    int32_t groupCount;
    uint8_t groupBlock[kGroupBlockSize];  // int32 count, then that many FigureEntry, per group
};

struct PageCodeTable {
    uint16_t codes[kPageCodeCount];
};

struct PageTextList {
    char text[kTextListSize];
    char closing[2];  // always zero
};

struct PageRecord {
    PageLayoutRecord layout;
    PageCodeTable codeTable;
    PageTextList textList;
};
#pragma pack(pop)
static_assert(offsetof(PageLayoutRecord, periodType) == 1);
static_assert(offsetof(PageLayoutRecord, periodName) == 5);
static_assert(offsetof(PageLayoutRecord, zoomLevel) == 37);
static_assert(offsetof(PageLayoutRecord, groupCount) == 41);
static_assert(offsetof(PageLayoutRecord, groupBlock) == 45);
static_assert(sizeof(PageTextList) == 14402);

// One group of figures as a pane builds it: the first figure's formula and the others'.
struct IndicatorSetEntry {
    CString leading;
    std::vector<CString> further;
};
using IndicatorSet = std::vector<IndicatorSetEntry>;

void ResetPageRecord(PageRecord* record);
void ClearGroupBlock(PageLayoutRecord* layout);
int32_t* GroupBlock(PageLayoutRecord* layout);
// Keeps at most 32 bytes, and 31 when the 32nd would be the lead byte of a GBK character.
void StorePeriodName(PageLayoutRecord* layout, const char* text);
CString LoadPeriodName(const PageLayoutRecord* layout);
CString FigureEntryName(const FigureEntry* entry);
// Appends one entry per stored group; the walk stops at a negative count or at a group
// that runs past the block, keeping what was read. The set's size, or 0 without groups.
int ReadIndicatorSet(const PageLayoutRecord* layout, IndicatorSet& set);
// Null other: any code set; else a position where other's code is set and equal.
int HasCode(const PageCodeTable* table, const PageCodeTable* other);
// Each item followed by CR LF; an item that does not fit with its pair is left out.
void PackTextList(PageTextList* block, const std::vector<CString>& items);
int UnpackTextList(const PageTextList* block, std::vector<CString>& items);
