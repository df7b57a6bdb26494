/*
 * Turns the numbers and fixed-size fields of an index record into display text. The state texts
 * each test one bit, while the rank and department names go through NameOf into tables the caller
 * passes. HighestRankBit alone reads shared state, the user's grade rights, and only for a zero
 * word.
 */
#include "tickdesk/infoservice/InfoIndexTexts.h"
#include <cstring>
#include "chartlib/settings/InfoGradeRights.h"
#include "tickdesk/infoservice/InfoIndexFields.h"

namespace {

// The field up to its first zero byte, a lead byte cut off by the field's end dropped.
CString FieldText(const char* field, int size)
{
    const int length = static_cast<int>(strnlen(field, static_cast<size_t>(size)));
    int whole = 0;
    while (whole < length) {
        // Steps by whole characters: in a full 64-byte field whose last byte is a lead byte, whole
        // stops at 63, so no half character is passed on.
        const int step = CString::IsLeadByte(static_cast<unsigned char>(field[whole])) ? 2 : 1;
        if (whole + step > length)
            break;
        whole += step;
    }
    return CString(field, whole);
}

// A key the table lacks gives an empty name.
CString NameOf(int32_t key, const GradeEntryMap& table)
{
    GradeEntry entry;
    return FindRankEntry(table, key, entry) != 0 ? entry.name : CString();
}

}  // namespace

CString FormatInfoTitle(const InfoIndexRecord& record)
{
    CString text;
    if (record.date != 0)
        text.Format("%04d年%02d月%02d日", record.date / 10000, record.date / 100 % 100, record.date % 100);
    // The time is taken from number as hhmmss: 93015 gives 09:30:15.
    const int32_t time = record.number == 0 ? 1 : record.number;
    text.AppendFormat("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    text += "  ";
    text += FieldText(record.title, sizeof(record.title));
    text.Replace('\r', ' ');
    text.Replace('\n', ' ');
    return text;
}

// The bits are independent: state 5 reads as audited and void at once, state 8 as not audited and
// returned.
CString AuditStateText(int32_t state) { return (state & kInfoStateAudited) != 0 ? "已审核" : "未审核"; }
CString VoidStateText(int32_t state) { return (state & kInfoStateVoid) != 0 ? "已作废" : ""; }
CString ReturnStateText(int32_t state) { return (state & kInfoStateReturned) != 0 ? "已退回" : ""; }

int32_t HighestRankBit(int32_t word)
{
    if (word == 0)
        word = static_cast<int32_t>(GetInfoGradeRights().GetRightsWord());
    // Tested from the top down, so 0x5000000 gives 0x4000000. With none of the four set, the
    // result is 0x800000 or 0.
    for (int32_t bit : {0x8000000, 0x4000000, 0x2000000, 0x1000000})
        if ((word & bit) != 0)
            return bit;
    return word & 0x800000;
}

CString RankNameOf(int32_t stateWord, const GradeEntryMap& rankTable)
{
    // A zero word names the user's own rank, by way of HighestRankBit's fallback.
    return NameOf(HighestRankBit(stateWord), rankTable);
}

CString DepartmentNameOf(int32_t department, const GradeEntryMap& departmentTable)
{
    return NameOf(department, departmentTable);
}
