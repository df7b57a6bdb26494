#include "tickdesk/grid/ColumnFileRewrite.h"
#include <algorithm>
#include <string>
#include "shared/market/FileWriteAside.h"

namespace {
constexpr size_t kLargestOldFile = 64u * 1024u * 1024u;

// A key as the profile functions compare keys: trimmed, letters without case.
std::string NormalKey(CString key)
{
    key.Trim();
    std::string normal(static_cast<LPCSTR>(key), static_cast<size_t>(key.GetLength()));
    for (char& c : normal)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return normal;
}

// Section names are taken as they stand between the brackets.
bool SameSection(const CString& a, LPCSTR b)
{
    return a.CompareNoCase(b) == 0;
}

// Lines end at CR LF, or at a CR or LF of its own, as the profile functions read them.
std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    const int length = text.GetLength();
    LPCSTR bytes = text;
    int start = 0;
    for (int at = 0; at < length; ++at) {
        if (bytes[at] != '\r' && bytes[at] != '\n')
            continue;
        lines.push_back(CString(bytes + start, at - start));
        if (bytes[at] == '\r' && at + 1 < length && bytes[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    if (start < length)
        lines.push_back(CString(bytes + start, length - start));
    return lines;
}

// The name of a section line ("[name]", up to the last "]"), or false for any other line.
bool SectionNameOf(const CString& line, CString& name)
{
    CString trimmed = line;
    trimmed.Trim();
    if (trimmed.IsEmpty() || trimmed[0] != '[')
        return false;
    const int close = trimmed.ReverseFind(']');
    if (close < 1)
        return false;
    name = trimmed.Mid(1, close - 1);
    return true;
}

// The key of a line: the text before "=", or the whole line when it has none.
bool KeyOf(const CString& line, CString& key)
{
    const int equals = line.Find('=');
    key = equals < 0 ? line : line.Left(equals);
    key.Trim();
    return !key.IsEmpty();
}

bool IsBlank(const CString& line)
{
    CString trimmed = line;
    trimmed.Trim();
    return trimmed.IsEmpty();
}
}  // namespace

ColumnFileRewrite::ColumnFileRewrite(LPCSTR path) : m_path(path) {}

ColumnFileRewrite::Section* ColumnFileRewrite::FindSection(LPCSTR name)
{
    for (Section& section : m_sections)
        if (SameSection(section.name, name))
            return &section;
    return nullptr;
}

const ColumnFileRewrite::Section* ColumnFileRewrite::FindSection(LPCSTR name) const
{
    return const_cast<ColumnFileRewrite*>(this)->FindSection(name);
}

long ColumnFileRewrite::Section::Find(const CString& key) const
{
    auto it = index.find(NormalKey(key));
    return it == index.end() ? -1 : static_cast<long>(it->second);
}

void ColumnFileRewrite::Set(LPCSTR section, LPCSTR key, const CString& value)
{
    Section* target = FindSection(section);
    if (target == nullptr) {
        m_sections.push_back(Section{section, {}, {}});
        target = &m_sections.back();
    }
    const long at = target->Find(key);
    if (at >= 0) {
        target->entries[static_cast<size_t>(at)].value = value;
        return;
    }
    target->index.emplace(NormalKey(key), target->entries.size());
    target->entries.push_back(Entry{key, value});
}

CString ColumnFileRewrite::Merge(const CString& oldText) const
{
    std::vector<CString> out;
    std::vector<const Section*> placed;  // sections whose lines are out already
    const Section* current = nullptr;    // the owned section being copied, first occurrence
    std::vector<bool> written;

    auto closeSection = [&]() {
        if (current == nullptr)
            return;
        // New keys go after the section's last line that is not blank.
        size_t at = out.size();
        while (at > 0 && IsBlank(out[at - 1]))
            --at;
        std::vector<CString> added;
        for (size_t i = 0; i < current->entries.size(); ++i)
            if (!written[i])
                added.push_back(current->entries[i].key + "=" + current->entries[i].value);
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
        placed.push_back(current);
        current = nullptr;
    };

    bool inPlacedSection = false;  // a later occurrence of an owned section: its keys are shadowed
    const Section* shadowed = nullptr;
    for (const CString& line : SplitLines(oldText)) {
        CString name;
        if (SectionNameOf(line, name)) {
            closeSection();
            inPlacedSection = false;
            shadowed = nullptr;
            if (const Section* owned = FindSection(name)) {
                if (std::find(placed.begin(), placed.end(), owned) == placed.end()) {
                    current = owned;
                    written.assign(owned->entries.size(), false);
                } else {
                    inPlacedSection = true;
                    shadowed = owned;
                }
            }
            out.push_back(line);
            continue;
        }
        CString key;
        if (current != nullptr && KeyOf(line, key)) {
            const long at = current->Find(key);
            if (at < 0) {
                out.push_back(line);
            } else if (!written[static_cast<size_t>(at)]) {
                // The first line of a key is the one the profile functions read; later ones go.
                const Entry& entry = current->entries[static_cast<size_t>(at)];
                out.push_back(entry.key + "=" + entry.value);
                written[static_cast<size_t>(at)] = true;
            }
            continue;
        }
        if (inPlacedSection && KeyOf(line, key) && shadowed->Find(key) >= 0)
            continue;
        out.push_back(line);
    }
    closeSection();

    for (const Section& section : m_sections) {
        if (std::find(placed.begin(), placed.end(), &section) != placed.end())
            continue;
        if (!out.empty() && !IsBlank(out.back()))
            out.push_back("");
        out.push_back("[" + section.name + "]");
        for (const Entry& entry : section.entries)
            out.push_back(entry.key + "=" + entry.value);
    }

    CString text;
    for (const CString& line : out) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool ColumnFileRewrite::Commit()
{
    // Pending profile writes reach the disk first, so the old text read below holds them.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path);
    CString oldText;
    HANDLE file = ::CreateFileA(m_path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        std::string bytes;
        char buffer[65536];
        DWORD read = 0;
        bool ok = true;
        while ((ok = ::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) != FALSE) && read > 0)
            bytes.append(buffer, read);
        ::CloseHandle(file);
        if (!ok || bytes.size() > kLargestOldFile)
            return false;  // an unreadable old file is not replaced by a file without its lines
        oldText = CString(bytes.data(), static_cast<int>(bytes.size()));
    }
    const CString text = Merge(oldText);
    return WriteFileAside(m_path, static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()));
}
