// Ini text held in memory (a settings file a server sent), read without writing it anywhere.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

// With a section and a key: the key's value into *value (empty when missing), 1 when found.
// With a section and no key: the names of its keys into *list. With neither: the names of
// all sections into *list. Names compare without regard to case; the first of a repeated
// section or key counts. Returns the number of names listed for the list forms.
int ReadIniBuffer(const char* section, const char* key, CString* value, CStringArray* list, const char* text,
                  int length);

#include <utility>
#include <vector>

// One pass over the text: its sections in first-appearance order, each with its keys and
// values under the same rules as ReadIniBuffer (the first of a repeated name counts).
struct IniBufferSection {
    CString name;
    std::vector<std::pair<CString, CString>> keys;
};
std::vector<IniBufferSection> ReadIniSections(const char* text, int length);
