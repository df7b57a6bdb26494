#include "tickdesk/shell/ProcessEnumerator.h"
#include "tickdesk/shell/PerfDataProcessEnumerator.h"
#include "tickdesk/shell/ProcessEnumLoaders.h"
#include "tickdesk/shell/PsapiProcessEnumerator.h"
#include "tickdesk/shell/ToolhelpProcessEnumerator.h"

BOOL ProcessEnumerator::Enumerate()
{
    Clear();
    return FALSE;
}

ProcessEntry* ProcessEnumerator::GetNext()
{
    if (m_cursor >= m_entries.size())
        return nullptr;
    return m_entries[m_cursor++].get();
}

void ProcessEnumerator::Clear()
{
    m_entries.clear();
    m_cursor = 0;
}

void ProcessEnumerator::Add(DWORD processId, std::string imageName)
{
    m_entries.push_back(std::make_unique<ProcessEntry>(processId, std::move(imageName)));
}

std::unique_ptr<ProcessEnumerator> CreateProcessEnumerator()
{
    const ProcessEnumLoaders& loaders = GetProcessEnumLoaders();
    if (loaders.HasToolhelp())
        return std::make_unique<ToolhelpProcessEnumerator>();
    if (loaders.HasPsapi())
        return std::make_unique<PsapiProcessEnumerator>();
    return std::make_unique<PerfDataProcessEnumerator>();
}
