// The column dictionary: the one process-wide registry of the report columns, in named
// groups, built once and written back to ColProperty.cfg when it is destroyed at shut-down.
// Used on the application thread only.
#pragma once
#include <windows.h>
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "platform/classlib/String.h"

class ColumnGroup;
class ColumnProperty;

// Builds the groups and their records when no group exists yet; nothing otherwise.
void BuildColumnDictionary();
// Writes every record of the groups kept in the file back (one rewrite of the file) and
// frees the groups and every record, also those taken out of their groups earlier.
void DestroyColumnDictionary();

// The group name of the id's range; empty for an id of no range.
CString GroupNameOfColumnId(int id);
ColumnGroup* FindColumnGroup(LPCSTR name);
ColumnGroup* GroupOfColumnId(int id);
bool IsColumnDefined(int id);
// Enters the group under name (a group already of that name leaves, kept until the
// dictionary is destroyed). Null or an empty name does nothing.
void RegisterColumnGroup(LPCSTR name, ColumnGroup* group);
// The number of registered groups.
int GetColumnGroupCount();
// The groups' names and kinds in the order they were registered.
struct ColumnGroupName {
    CString name;
    uint8_t kind;
};
std::vector<ColumnGroupName> GetColumnGroupNames();

// The id's record; an internal id without one gets one made (width 12). Null otherwise.
ColumnProperty* GetColProperty(int id);
// The record's heading text, "无" without a record.
CString GetColumnName(int id);
int32_t* GetColumnStylePtr(int id);
int32_t* GetHeadingFormatPtr(int id);

// The carrier's caption spans the listed columns (the list ends at -1 or 0).
void SetSpanningCaption(LPCSTR caption, int carrierId, std::initializer_list<int> spannedIds);

// Takes the id's record out of its group (kept in the file) and deletes its key from the
// application profile. The record stays alive, since open descriptors may point into it.
void RemoveColumn(int id);
// Writes (kept groups) and frees one group and its records.
void DestroyColumnGroup(LPCSTR name);

// Keeps a record that left its group alive until DestroyColumnDictionary.
void RetireColumnRecord(ColumnProperty* record);
