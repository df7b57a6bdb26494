/*
 * Reads the server's line answers and fills the maps and the combo of the publishing dialog from
 * them. An action line goes through ParseActionList, whose keys and values run in parallel and are
 * then handed to FillDepartments or ParseServiceDetail; both refuse lists of different lengths.
 * FindKeyValue and FindKeyValueInt serve the plain "key=value" lines. The last functions read
 * combo data and control texts, giving 0 when there is no window.
 */
#include "tickdesk/infoservice/KeyValueAnswers.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include "tickdesk/infoservice/ZiXunUserGrade.h"

namespace {

// The text split at every separator character; the last piece kept even when empty.
TextLines SplitAt(const CString& text, char separator)
{
    // The loop runs one past the last character to close the final piece: "a|" gives "a" and "",
    // and an empty text gives one empty piece, so element 0 can be read without a test.
    TextLines parts;
    int start = 0;
    for (int at = 0; at <= text.GetLength(); ++at) {
        if (at == text.GetLength() || text[at] == separator) {
            parts.push_back(text.Mid(start, at - start));
            start = at + 1;
        }
    }
    return parts;
}

// A decimal read as atoi does; 0 for no number.
int32_t DecimalOf(const CString& text) { return static_cast<int32_t>(std::strtol(text.GetString(), nullptr, 10)); }

}  // namespace

int FindKeyValue(const char* key, std::vector<char>& buffer, const TextLines& lines)
{
    if (key == nullptr)
        return 0;
    for (const CString& line : lines) {
        const int equal = line.Find('=');
        if (equal < 0)
            continue;
        if (line.Left(equal).CompareNoCase(key) != 0)
            continue;
        // The value starts after the first "=", so "a=b=c" gives "b=c" for key a. When no line
        // matches, buffer keeps its old content.
        const CString value = line.Mid(equal + 1);
        buffer.assign(value.GetString(), value.GetString() + value.GetLength());
        buffer.push_back('\0');
        return 1;
    }
    return 0;
}

long FindKeyValueInt(const char* key, std::vector<char>& buffer, const TextLines& lines)
{
    if (!FindKeyValue(key, buffer, lines))
        return 0;
    return std::strtol(buffer.data(), nullptr, 10);
}

int ParseActionList(const CString& line, CString& action, TextLines& keys, TextLines& values)
{
    if (line.IsEmpty())
        return 0;
    const int equal = line.Find('=');
    const CString name = equal >= 0 ? line.Left(equal) : line;
    const CString list = equal >= 0 ? line.Mid(equal + 1) : CString();
    // Set before the list is examined, so a line without items returns 0 yet still fills action,
    // with keys and values left as they were. "Dept=7|A|B" gives "Action=Dept\r\n", key "7" and
    // value "A|B".
    action = "Action=" + name + "\r\n";
    if (list.IsEmpty())
        return 0;
    keys.clear();
    values.clear();
    for (const CString& item : SplitAt(list, '\x02')) {
        if (item.IsEmpty())
            continue;  // a trailing separator adds no item
        const int bar = item.Find('|');
        keys.push_back(bar >= 0 ? item.Left(bar) : item);
        values.push_back(bar >= 0 ? item.Mid(bar + 1) : CString());
    }
    return values.empty() ? 0 : 1;
}

int ParseUnsignedList(const TextLines& texts, std::vector<uint32_t>& numbers)
{
    if (texts.empty())
        return 0;
    numbers.clear();
    for (const CString& text : texts) {
        // UINT_MAX marks an unreadable text in its own place, which keeps numbers index for index
        // with texts; FillDepartments pairs them with its values by index.
        unsigned value = UINT_MAX;
        if (std::sscanf(text.GetString(), "%u", &value) != 1)
            value = UINT_MAX;
        numbers.push_back(value);
    }
    return 1;
}

int FillDepartments(GradeEntryMap& map, const TextLines& keys, const TextLines& values, HWND combo, bool descending)
{
    if (keys.empty() || keys.size() != values.size())
        return 0;
    if (combo != NULL)
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    map.RemoveAll();
    std::vector<uint32_t> numbers;
    if (!ParseUnsignedList(keys, numbers))
        return 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == UINT_MAX)
            return 0;  // a key that is no number: nothing half-filled is shown
        const int bar = values[i].Find('|');
        GradeEntry entry;
        entry.position = static_cast<int32_t>(i);
        entry.name = bar >= 0 ? values[i].Left(bar) : values[i];
        map.SetAt(static_cast<int32_t>(numbers[i]), entry);
    }
    return FillGradeCombo(map, combo, -1, descending);
}

int ParseServiceDetail(std::map<int32_t, int32_t>& serviceGroups, GradeEntryMap& services, GradeEntryMap& groups,
                       const TextLines& keys, const TextLines& values)
{
    if (keys.empty() || values.empty() || keys.size() != values.size())
        return 0;
    serviceGroups.clear();
    services.RemoveAll();
    for (size_t i = 0; i < values.size(); ++i) {
        const TextLines fields = SplitAt(values[i], '|');
        // Key "3" with "News|12|Quotes,0|page" names group 3 News and gives service 12 the label
        // Quotes, value 1 and text "page". "Quotes,1" would leave the service out. An item with
        // fewer than four fields is skipped.
        if (fields.size() < 4)
            continue;
        const int32_t group = DecimalOf(keys[i]);
        GradeEntry held;
        // The group is added before the service is judged, so it appears even when its services
        // are hidden. A group already held keeps its name and position.
        if (!groups.Lookup(group, held)) {
            GradeEntry entry;
            entry.position = static_cast<int32_t>(groups.GetCount());
            entry.name = fields[0];
            groups.SetAt(group, entry);
        }
        const int32_t service = DecimalOf(fields[1]);
        // The first item for a service number wins; a repeat changes neither its entry nor its
        // group.
        if (services.Lookup(service, held))
            continue;
        const TextLines label = SplitAt(fields[2], ',');
        if (label[0].IsEmpty() || (label.size() > 1 && DecimalOf(label[1]) >= 1))
            continue;
        GradeEntry entry;
        entry.position = static_cast<int32_t>(services.GetCount());
        entry.name = label[0];
        if (!fields[3].IsEmpty()) {
            entry.value = 1;
            entry.text = fields[3];
        }
        services.SetAt(service, entry);
        serviceGroups[service] = group;
    }
    return 1;
}

int GetComboItemData(HWND combo, DWORD_PTR& out, int index)
{
    out = 0;
    if (combo == NULL || !::IsWindow(combo))
        return 0;
    if (index < 0) {
        index = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
        if (index < 0)
            return 0;
    }
    const LRESULT data = ::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    // CB_ERR is -1, so an item whose own data is -1 also reads as a failure here.
    if (data == CB_ERR)
        return 0;
    out = static_cast<DWORD_PTR>(data);
    return 1;
}

int GetWindowTextTrimmed(HWND window, CString& out)
{
    out.Empty();
    if (window == NULL || !::IsWindow(window))
        return 0;
    const int length = ::GetWindowTextLengthA(window);
    // One byte more than the length holds the closing zero, and the zero fill keeps the buffer
    // terminated if nothing is copied.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowTextA(window, text.data(), length + 1);
    out = text.data();
    out.Trim();
    return out.IsEmpty() ? 0 : 1;
}

int GetDlgItemTextTrimmed(HWND parent, int id, CString& out)
{
    out.Empty();
    if (parent == NULL)
        return 0;
    return GetWindowTextTrimmed(::GetDlgItem(parent, id), out);
}
