// The ini layer over the Windows private-profile functions, the in-memory ini reader and
// the context-help loader. File names are full paths.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

class CStringArray;

// The integer readers treat this value as a missing key.
constexpr int kMissingProfileInt = -2147483647 - 1;

// Key names of section (section names of the file when section is null), in file order.
// 1 when the file exists and is not empty, else 0.
int ReadProfileKeys(const char* section, CStringArray& out, const char* file);
// The values of every key of section, in key order. 1/0 as ReadProfileKeys.
int ReadProfileSection(const char* section, CStringArray& out, const char* file);
// 0 with out untouched when the file is null or missing; else stores the value (empty when
// the key is missing) and returns 1 when it is not empty.
int ReadProfileString(const char* section, const char* key, CString& out, const char* file);
// The value, or fallback when it is missing or empty.
CString ReadProfileStringOr(const char* section, const char* key, const char* fallback, const char* file);
// The raw value of any length, or fallback when the key is missing.
CString ReadProfileValue(const char* section, const char* key, const char* fallback, const char* file);
// The key's integer, or fallback when the file is null or missing or the key is missing.
int ReadProfileInt(const char* section, const char* key, int fallback, const char* file);
// 0 with out untouched when the file is null or missing; else stores the value and returns 1,
// or stores 0 and returns 0 when the key is missing.
int ReadProfileIntValue(const char* section, const char* key, int& out, const char* file);
// 0 when the file is null; else writes (null value: delete the key, null key: delete the
// section) and returns 1.
int WriteProfileString(const char* section, const char* key, const char* value, const char* file);
int WriteProfileInt(const char* section, const char* key, int value, const char* file);

// Ini rules over text held in memory (at most length bytes of text are read). With a null
// section the section names go to list; else the key names of section go to list and the
// value of key to out. See the definition for the result.
int ReadProfileFromText(const char* section, const char* key, CString* out, CStringArray* list,
                        const char* text, int length);

// 1 when one of the texts, read as a hexadecimal number, equals code in its low 16 bits.
int IsCodeInHexList(const CStringArray& list, uint16_t code);

// The help text under key ("[...]") in the help file; a key not in the file is appended
// to it, empty, for later filling. "这是什么?" when there is no text.
CString LoadContextHelpText(const char* file, const char* key);

// A name as an ini key or section: "=", "[" and "]" become their full-width forms and line
// breaks are dropped, so that it can never start a section or end a key.
CString IniSafeName(const char* lpszName);
