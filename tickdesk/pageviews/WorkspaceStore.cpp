#include "tickdesk/pageviews/WorkspaceStore.h"
#include <windows.h>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "tickdesk/pageviews/PageSettings.h"

namespace {
constexpr int kMenuColumn = 20;

std::vector<CString> ToVector(const CStringArray& list)
{
    std::vector<CString> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.push_back(list.GetAt(i));
    return out;
}
}  // namespace

std::vector<CString> WorkspaceStore::Workspaces() const
{
    CStringArray list;
    CPublicData::ReadIniSectionNames(nullptr, list, m_path, "");
    return ToVector(list);
}

std::vector<CString> WorkspaceStore::Keys(LPCSTR section) const
{
    CStringArray list;
    if (section != nullptr && *section != '\0')
        CPublicData::ReadIniSectionNames(section, list, m_path, "");
    return ToVector(list);
}

CString WorkspaceStore::Value(LPCSTR section, LPCSTR key, bool* found) const
{
    // A marker default tells a missing key from an empty value.
    static const char kMissing[] = "\x01";
    char buffer[1024] = {};
    ::GetPrivateProfileStringA(section, key, kMissing, buffer, sizeof buffer, m_path);
    *found = std::strcmp(buffer, kMissing) != 0;
    return *found ? CString(buffer) : CString();
}

bool WorkspaceStore::Write(LPCSTR section, LPCSTR key, LPCSTR value) const
{
    return ::WritePrivateProfileStringA(section, key, value, m_path) != FALSE;
}

bool WorkspaceStore::Exists(LPCSTR name) const
{
    for (const CString& w : Workspaces())
        if (w.CompareNoCase(name) == 0)
            return true;
    return false;
}

bool WorkspaceStore::IsNewWorkspaceName(LPCSTR name) const
{
    if (name == nullptr || *name == '\0' || std::strpbrk(name, "[]=\r\n") != nullptr)
        return false;
    const CString trimmed = CString(name).Trim();
    return !trimmed.IsEmpty() && trimmed == name && !Exists(name);
}

bool WorkspaceStore::AddWorkspace(LPCSTR name) const
{
    return IsNewWorkspaceName(name) && Write(name, name, name);
}

bool WorkspaceStore::DeleteWorkspace(LPCSTR name) const
{
    return name != nullptr && *name != '\0' && Exists(name) && Write(name, nullptr, nullptr);
}

bool WorkspaceStore::RenameWorkspace(LPCSTR oldName, LPCSTR newName) const
{
    if (oldName == nullptr || newName == nullptr || !Exists(oldName))
        return false;
    if (CString(oldName).CompareNoCase(newName) == 0)
        return true;
    if (!IsNewWorkspaceName(newName))
        return false;
    std::vector<WorkspacePage> entries;
    for (const CString& key : Keys(oldName)) {
        bool found = false;
        const CString value = Value(oldName, key, &found);
        entries.push_back({key, found ? value : key});
    }
    for (const WorkspacePage& e : entries)
        if (!Write(newName, e.title, e.page)) {
            Write(newName, nullptr, nullptr);
            return false;
        }
    // An empty workspace still becomes a section.
    if (entries.empty() && !Write(newName, newName, newName))
        return false;
    return Write(oldName, nullptr, nullptr);
}

std::vector<WorkspacePage> WorkspaceStore::Pages(LPCSTR workspace, int* selected) const
{
    std::vector<WorkspacePage> out;
    int chosen = -1;
    if (workspace != nullptr && *workspace != '\0') {
        for (const CString& key : Keys(workspace)) {
            bool found = false;
            const CString value = Value(workspace, key, &found);
            if (key.IsEmpty() || !found)
                continue;
            if (chosen < 0) {
                PageDefinition definition;
                if (m_pages.ReadPageDefinition(value, definition) == 0)
                    continue;
                chosen = static_cast<int>(out.size());
            }
            out.push_back({key, value});
        }
    }
    if (selected != nullptr)
        *selected = chosen;
    return out;
}

bool WorkspaceStore::AddPage(LPCSTR workspace, LPCSTR page) const
{
    if (workspace == nullptr || *workspace == '\0' || page == nullptr || !IsPlainPageName(page))
        return false;
    return Write(workspace, page, page);
}

bool WorkspaceStore::RemovePage(LPCSTR workspace, LPCSTR title) const
{
    if (workspace == nullptr || *workspace == '\0' || title == nullptr || *title == '\0')
        return false;
    return Write(workspace, title, nullptr);
}

bool WorkspaceStore::RenamePage(LPCSTR workspace, LPCSTR oldTitle, LPCSTR newName) const
{
    if (workspace == nullptr || *workspace == '\0' || oldTitle == nullptr || newName == nullptr)
        return false;
    if (CString(oldTitle).CompareNoCase(newName) == 0)
        return false;
    if (!m_pages.RenamePage(oldTitle, newName))
        return false;
    Write(workspace, oldTitle, nullptr);
    return Write(workspace, newName, newName);
}

std::vector<WorkspaceMenuItem> WorkspaceStore::AddPageMenu() const
{
    std::vector<WorkspaceMenuItem> items;
    bool breakPending = false;
    const std::vector<CString> sections = m_pages.ListPages();
    for (size_t i = 0; i < sections.size(); ++i) {
        if (i > 0 && i % kMenuColumn == 0)
            breakPending = true;
        PageDefinition definition;
        if (m_pages.ReadPageDefinition(sections[i], definition) == 0 || definition.showInMainMenu == 0)
            continue;
        WorkspaceMenuItem item;
        item.command = static_cast<int>(items.size()) + 1;
        item.text.Format("%i、%s\t%s", item.command, static_cast<LPCSTR>(sections[i]),
                         static_cast<LPCSTR>(definition.wizardCode));
        item.page = sections[i];
        item.newColumn = breakPending && !items.empty();
        breakPending = false;
        items.push_back(item);
    }
    return items;
}
