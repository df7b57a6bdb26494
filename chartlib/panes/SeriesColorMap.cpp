/*
 * Keeps the lines in a map ordered by id, and a second map, m_extra, that points into them for the
 * trend figure. Adding, removing and resizing end in RebuildExtra, because they can move or free
 * the buffers that m_extra exposes. ClearValues zeroes in place, so those pointers stay good.
 * m_slots holds the slot count that new lines get.
 */
#include "chartlib/panes/SeriesColorMap.h"
#include <algorithm>
#include <cstring>
#include <new>

namespace {
// The buffer to count values, zeros where new; none when it cannot be had.
void Fill(std::vector<int32_t>& values, int count)
{
    try {
        values.resize(static_cast<size_t>(count), 0);
    } catch (const std::bad_alloc&) {
        values.clear();
        // clear() alone keeps the capacity. The empty vector later becomes a null values pointer
        // in RebuildExtra.
        values.shrink_to_fit();
    }
}
}  // namespace

void SeriesColorMap::AddKeys(const std::vector<int>& ids, int slotCount)
{
    if (slotCount > 0)
        m_slots = slotCount;
    for (int id : ids) {
        if (id < 0 || id >= kEtfLineIdCount || m_lines.count(id) != 0)
            continue;
        Line& line = m_lines[id];
        line.item = GetEtfColorItem(id);
        line.name = line.item->name;
        Fill(line.values, m_slots);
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
        Fill(line.values, m_slots);
    RebuildExtra();
}

void SeriesColorMap::ClearValues()
{
    for (auto& [id, line] : m_lines)
        std::fill(line.values.begin(), line.values.end(), 0);
}

int SeriesColorMap::CollectKeys(int16_t* out, int maximum) const
{
    int written = 0;
    // With ids 0, 1, 5 and 9 present and a maximum of 1, only 5 is written. A null out gives 0.
    for (auto it = m_lines.begin(); out != nullptr && it != m_lines.end() && written < maximum; ++it)
        if (it->first != 0 && it->first != 1)
            out[written++] = static_cast<int16_t>(it->first);
    return written;
}

int SeriesColorMap::GetSelection(int16_t out[4], int n) const
{
    std::memcpy(out, settings, sizeof(settings));
    return n & 0xFFFF;
}

void SeriesColorMap::SetSelection(const int16_t values[4]) { std::memcpy(settings, values, sizeof(settings)); }

void SeriesColorMap::DeleteEntries()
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
        line.extra.colour = line.item;
        // Map nodes stay put when others are added, so this address holds until the line is
        // erased; the values pointer inside holds only until the next resize.
        m_extra[static_cast<uintptr_t>(id)] = &line.extra;
    }
}
