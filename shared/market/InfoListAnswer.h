// Information-list answers (0x0501, 0x0502): the items of the news data they carry, and the
// report-information lines of "%s报表资讯路径" answers.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/MapStringToString.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoItem.h"

constexpr int kInfoItemSize = sizeof(InfoItem);
constexpr int kInfoItemTitleAt = offsetof(InfoItem, title);
// An answer repeats the request's text fields four bytes earlier.
constexpr int kInfoAnswerTextAt = 32;
constexpr int kInfoAnswerPathAt = 224;
constexpr int kInfoAnswerLengthAt = 416;
constexpr int kInfoAnswerDataAt = 420;
// The bytes of one InfoItem.
using InfoItemCopy = std::array<uint8_t, kInfoItemSize>;
inline const InfoItem& ItemOf(const InfoItemCopy& copy) { return *reinterpret_cast<const InfoItem*>(copy.data()); }

// The dated items of one date, in answer order.
struct InfoGroup {
    int32_t date = 0;
    std::vector<InfoItemCopy> items;
};
// The kind of report-information answers ("%s报表资讯路径").
constexpr int kReportInfoKind = 130;

// The first item of news data and the item count, or null for data that does not fit the
// news layout (an optional 16-byte tagged head, then 256-byte items).
const uint8_t* ReadNewsHeader(const uint8_t* data, int length, int* count);
// 1 when the record is a complete list answer (of record->done bytes) whose key pattern is
// the kind's (80, 96, 101, 105) and whose data fits: plain (emptied first) then holds a copy of
// each item in answer order, and grouped gains the dated items in groups of one date (a new
// group at each change of date between dated items), their titles cut to 62 characters.
// Kind 130 takes report answers and fills the report-information set. 0 leaves the lists as
// they were, and answers 0 when no list is given and flag is 0.
int OnInfoListAnswer(int kind, const CommNotify* record, std::vector<InfoItemCopy>* plain,
                     std::vector<InfoGroup>* grouped, int flag);
// Empties the set and adds every CR-LF separated line of the text (empty ones included) as a
// key; 130, or 0 without text, with a length below 1 or without a set.
int ParseReportInfoList(const char* text, int length, CMapStringToString* set);
// The program-wide set of report-information lines the report tables read.
CMapStringToString& GetReportInfoSet();
