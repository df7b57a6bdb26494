// Information-list answers (0x0501, 0x0502): the items of the news data they carry, and the
// report-information lines of "%s报表资讯路径" answers.
#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "platform/classlib/MapStringToString.h"
#include "shared/market/CommNotify.h"

constexpr int kInfoItemSize = 256;
constexpr int kInfoItemTitleAt = 11;
constexpr int kInfoAnswerLengthAt = 416;
constexpr int kInfoAnswerDataAt = 420;
using InfoItemCopy = std::array<uint8_t, kInfoItemSize>;

// The first item of news data and the item count, or null for data that does not fit the
// news layout (an optional 16-byte tagged head, then 256-byte items).
const uint8_t* ReadNewsHeader(const uint8_t* data, int length, int* count);
// 1 when the record is a complete list answer (of record->done bytes) whose key pattern is
// the kind's (80, 96, 101, 105) and whose data fits: *items then holds a copy of each item,
// in answer order. 0 leaves *items as it was.
int OnInfoListAnswer(int kind, const CommNotify* record, std::vector<InfoItemCopy>* items);
// Empties the set and adds every CR-LF separated line of the text (empty ones included) as a
// key; 130, or 0 without text, with a length below 1 or without a set.
int FillLineSet(const char* text, int length, CMapStringToString* set);
// The program-wide set of report-information lines the report tables read.
CMapStringToString& GetReportInfoSet();
