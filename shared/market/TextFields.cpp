#include "shared/market/TextFields.h"
#include <windows.h>
#include <cstring>

namespace {
constexpr UINT kTextCodePage = 936;
}

size_t FindAtCharacterBoundary(const std::string& text, const std::string& separator, size_t from)
{
    if (separator.empty())
        return std::string::npos;
    for (size_t i = from; i < text.size();) {
        if (text.compare(i, separator.size(), separator) == 0)
            return i;
        // A lead byte and its trail make one character: the trail is never a separator's start.
        i += ::IsDBCSLeadByteEx(kTextCodePage, static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return std::string::npos;
}

int SplitAtSeparator(const std::string& text, std::string& head, std::string& tail, const std::string& separator)
{
    if (text.empty() || separator.empty())
        return 0;
    const size_t at = FindAtCharacterBoundary(text, separator);
    if (at == std::string::npos) {
        head = text;
        tail.clear();
        return 1;
    }
    std::string first = text.substr(0, at);
    tail = text.substr(at + separator.size());
    head = std::move(first);
    return 1;
}

int SplitTextFields(const std::string& text, std::vector<std::string>& out, const std::string& separator)
{
    if (text.empty() || separator.empty())
        return 0;
    out.clear();
    size_t start = 0;
    while (start < text.size()) {
        const size_t at = FindAtCharacterBoundary(text, separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    return static_cast<int>(out.size());
}

int FindStringNoCase(const std::vector<std::string>& entries, const std::string& name, int start)
{
    if (name.empty() || start < 0 || static_cast<size_t>(start) >= entries.size())
        return -1;
    for (size_t i = static_cast<size_t>(start); i < entries.size(); ++i)
        if (_stricmp(entries[i].c_str(), name.c_str()) == 0 && entries[i].size() == name.size())
            return static_cast<int>(i);
    return -1;
}
