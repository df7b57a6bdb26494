// The left information page of the graded information service, filled from the template
// files of the Setting folder: Main.txt (the page), Body.txt (a group), Item.txt (a group's
// heading) and SubItem.txt (an item). Placeholders are words framed by "@@@".
#pragma once
#include <vector>
#include "platform/classlib/String.h"

// The group's filled Body.txt; item lines are "name|number|colour|type|reservation|link|
// title" (lines with fewer fields are dropped); the key is "KeyId<index>".
CString BuildGroupSection(const CString& groupName, const std::vector<CString>& itemLines, const CString& folder,
                          int groupIndex);
// The whole file with every placeholder replaced by the value; empty when the file cannot be
// opened or is empty.
CString ReadTemplateFile(const CString& path, LPCSTR lpszPlaceholder, const CString& value);
// Each byte as two upper-case hexadecimal digits.
CString HexEncodeText(const CString& text);
// Writes the text's bytes as the whole file (aside, then over the old one, so a failure
// leaves the old file); 1 on success, 0 when it cannot be written.
int SaveTextFile(const CString& text, const CString& path);
