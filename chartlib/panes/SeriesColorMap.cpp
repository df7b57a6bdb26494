#include "chartlib/panes/SeriesColorMap.h"
#include <algorithm>

void SeriesColorMap::AddKeys(const std::vector<int>& ids, int slotCount)
{
    if (slotCount > 0)
        m_slots = slotCount;
    for (int id : ids) {
        if (id < 0 || id >= kEtfLineIdCount || m_lines.count(id) != 0)
            continue;
        Line& line = m_lines[id];
        line.values.assign(static_cast<size_t>(m_slots), 0);
    }
    RebuildExtra();
}

bool SeriesColorMap::Remove(int id)
{
    const bool had = m_lines.erase(id) != 0;
    RebuildExtra();
    return had;
}

SeriesColorMap::Line* SeriesColorMap::Find(int id)
{
    auto it = m_lines.find(id);
    return it != m_lines.end() ? &it->second : nullptr;
}

const SeriesColorMap::Line* SeriesColorMap::Find(int id) const
{
    auto it = m_lines.find(id);
    return it != m_lines.end() ? &it->second : nullptr;
}

std::vector<int> SeriesColorMap::CollectKeys() const
{
    std::vector<int> ids;
    for (const auto& [id, line] : m_lines)
        ids.push_back(id);
    return ids;
}

void SeriesColorMap::ResizeAll(int count)
{
    m_slots = count > 0 ? count : 0;
    for (auto& [id, line] : m_lines)
        line.values.resize(static_cast<size_t>(m_slots), 0);
    RebuildExtra();
}

void SeriesColorMap::ClearValues()
{
    for (auto& [id, line] : m_lines)
        std::fill(line.values.begin(), line.values.end(), 0);
}

void SeriesColorMap::RemoveAll()
{
    m_lines.clear();
    m_extra.clear();
}

void SeriesColorMap::RebuildExtra()
{
    m_extra.clear();
    for (auto& [id, line] : m_lines) {
        line.extra.values = line.values.empty() ? nullptr : line.values.data();
        line.extra.spare = id;
        m_extra[static_cast<uintptr_t>(id)] = &line.extra;
    }
}
