// ColProperty.cfg in the Setting folder: one section per column group, one key per column
// id, the value "heading;data mask;data format;style word;heading format;colour id;width".
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

class ColumnProperty;

// The full path of ColProperty.cfg in the Setting folder.
CString GetColumnPropertyFilePath();

// Non-zero when the file has a non-empty value for the id's key in section.
int ReadColumnLine(uint16_t id, CString& line, LPCSTR section);

// Takes a saved line into the record: with 7 or more fields the words and the width (and,
// unless keepHeading, the heading text); true then. Fewer fields change nothing.
bool ApplyColumnLine(ColumnProperty& record, const CString& line, bool keepHeading);

// The value written for the record. A ";" in the heading becomes "；" and a line break a
// blank, so that the fields read back where they were written.
CString FormatColumnLine(const ColumnProperty& record);

// Copies the width into the saved width and writes the id's line into section (null: the
// id's group name) of file (null: ColProperty.cfg). A null record writes nothing.
void WriteColumnLine(uint16_t id, ColumnProperty* record, LPCSTR section = nullptr, LPCSTR file = nullptr);
