// The texts of an information index record: its title line, its state words, the rank and
// department names of the service's tables.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/InfoIndexRecord.h"
#include "tickdesk/infoservice/GradeEntry.h"

// Date ("%04d年%02d月%02d日", none for 0), time ("%02d:%02d:%02d", 00:00:01 for 0), two
// blanks, the title up to its first zero byte. CR and LF become blanks: the line also keys
// the read marks, one a line.
CString FormatInfoTitle(const InfoIndexRecord& record);
CString AuditStateText(int32_t state);
CString VoidStateText(int32_t state);
CString ReturnStateText(int32_t state);
// The highest rank bit of the word (0: the user's rights word).
int32_t HighestRankBit(int32_t word);
CString RankNameOf(int32_t stateWord, const GradeEntryMap& rankTable);
CString DepartmentNameOf(int32_t department, const GradeEntryMap& departmentTable);
