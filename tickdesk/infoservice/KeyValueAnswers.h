// Readers of the information server's line answers to the publishing dialog: lines split at
// "\r\n", some of them "key=value", one an action line "word=item\x02item..." whose items are
// "key|value" (the value may hold further "|" fields), and the fillers that turn the action
// lists into the department and column maps. No state of their own.
#pragma once
#include <windows.h>
#include <cstdint>
#include <map>
#include <vector>
#include "platform/classlib/String.h"
#include "tickdesk/infoservice/GradeEntry.h"

using TextLines = std::vector<CString>;

// 1 and the value of the first "key=value" line whose key equals key (case-insensitive),
// zero-terminated in buffer; 0 when none.
int FindKeyValue(const char* key, std::vector<char>& buffer, const TextLines& lines);
// The value read as a long; 0 when not found.
long FindKeyValueInt(const char* key, std::vector<char>& buffer, const TextLines& lines);
// action = "Action=" + the word before the first "=" + "\r\n"; keys and values from the items
// after it. 1 when at least one value was read.
int ParseActionList(const CString& line, CString& action, TextLines& keys, TextLines& values);
// Each text read with "%u" (the largest unsigned for a text that is no number); 0 for no list.
int ParseUnsignedList(const TextLines& texts, std::vector<uint32_t>& numbers);
// Departments keyed by number, named by the value before its first "|", into the map and the
// combo (no selection); the result of FillGradeCombo.
int FillDepartments(GradeEntryMap& map, const TextLines& keys, const TextLines& values, HWND combo, bool descending);
// "group|service|label[,hidden]|link" items into the service map (column number → entry), the
// service-to-group map and the groups (added to, never cleared). 1 when the lists were read.
int ParseServiceDetail(std::map<int32_t, int32_t>& serviceGroups, GradeEntryMap& services, GradeEntryMap& groups,
                       const TextLines& keys, const TextLines& values);
// out = the item data of the index (below 0: the selection); 1 on success.
int GetComboItemData(HWND combo, DWORD_PTR& out, int index = -1);
// The control's text trimmed of blanks; non-zero when not empty, 0 without a window.
int GetDlgItemTextTrimmed(HWND parent, int id, CString& out);
int GetWindowTextTrimmed(HWND window, CString& out);
