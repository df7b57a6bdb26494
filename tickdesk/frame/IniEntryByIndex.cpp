#include "tickdesk/frame/IniEntryByIndex.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/WriteReadStandardConfig.h"

bool FindIniEntryByIndex(const char* file, int n, CString* key, CString* value)
{
    if (file == nullptr || n < 0)
        return false;
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, file);
    int seen = 0;
    for (INT_PTR s = 0; s < sections.GetSize(); ++s) {
        CStringArray keys;
        ReadProfileKeys(sections[s], keys, file);
        for (INT_PTR k = 0; k < keys.GetSize(); ++k) {
            CString text;
            ReadProfileString(sections[s], keys[k], text, file);
            if (text.IsEmpty())
                continue;
            if (seen++ != n)
                continue;
            if (key != nullptr)
                *key = keys[k];
            if (value != nullptr)
                *value = text;
            return true;
        }
    }
    return false;
}
