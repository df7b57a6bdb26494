#include "shared/market/IniBuffer.h"
#include <cstring>

namespace {

// Calls visit(section, key, value) for every key line and visit(section, nullptr, ...) for
// every section head; a line is cut at CR or LF.
template <typename Visit>
void WalkIni(const char* text, int length, Visit visit)
{
    if (text == nullptr || length <= 0)
        return;
    CString section;
    int at = 0;
    while (at < length) {
        int end = at;
        while (end < length && text[end] != '\r' && text[end] != '\n' && text[end] != 0)
            ++end;
        CString line(text + at, end - at);
        line.Trim();
        if (!line.IsEmpty() && line[0] == '[') {
            const int close = line.Find(']');
            section = (close > 0 ? line.Mid(1, close - 1) : line.Mid(1));
            section.Trim();
            visit(section, static_cast<const CString*>(nullptr), CString());
        } else if (!line.IsEmpty() && line[0] != ';' && !section.IsEmpty()) {
            const int equals = line.Find('=');
            if (equals > 0) {
                CString name = line.Left(equals);
                CString value = line.Mid(equals + 1);
                name.Trim();
                value.Trim();
                visit(section, &name, value);
            }
        }
        at = end + 1;
    }
}

bool Listed(const CStringArray& list, const CString& name)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i].CompareNoCase(name) == 0)
            return true;
    return false;
}

}  // namespace

int ReadIniBuffer(const char* section, const char* key, CString* value, CStringArray* list, const char* text,
                  int length)
{
    if (section != nullptr && key != nullptr) {
        bool found = false;
        CString result;
        WalkIni(text, length, [&](const CString& s, const CString* k, const CString& v) {
            if (!found && k != nullptr && s.CompareNoCase(section) == 0 && k->CompareNoCase(key) == 0) {
                result = v;
                found = true;
            }
        });
        if (value != nullptr)
            *value = result;
        return found ? 1 : 0;
    }
    if (list == nullptr)
        return 0;
    list->RemoveAll();
    WalkIni(text, length, [&](const CString& s, const CString* k, const CString&) {
        if (section == nullptr && k == nullptr && !Listed(*list, s))
            list->Add(s);
        else if (section != nullptr && k != nullptr && s.CompareNoCase(section) == 0 && !Listed(*list, *k))
            list->Add(*k);
    });
    return static_cast<int>(list->GetSize());
}

std::vector<IniBufferSection> ReadIniSections(const char* text, int length)
{
    std::vector<IniBufferSection> sections;
    IniBufferSection* current = nullptr;
    WalkIni(text, length, [&](const CString& s, const CString* k, const CString& v) {
        if (current == nullptr || current->name.CompareNoCase(s) != 0) {
            current = nullptr;
            for (IniBufferSection& known : sections)
                if (known.name.CompareNoCase(s) == 0)
                    current = &known;
            if (current == nullptr) {
                sections.push_back({s, {}});
                current = &sections.back();
            }
        }
        if (k == nullptr)
            return;
        for (const auto& known : current->keys)
            if (known.first.CompareNoCase(*k) == 0)
                return;
        current->keys.emplace_back(*k, v);
    });
    return sections;
}
