// SeriesColorMap: the lines of an ETF chart by line id (0 to 28), each with a name, a colour
// item and its own per-slot values; the volume-line map also holds four 16-bit settings. The
// minute pane hands the map's lines to its ETF figure as extra lines.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "chartlib/objects/MinuteSeries.h"
#include "chartlib/panes/EtfColorItems.h"
#include "platform/classlib/String.h"

constexpr int kEtfLineIdCount = 29;  // ids 0 to 28

class SeriesColorMap {
public:
    struct Line {
        CString name;
        int32_t colourItem = -1;  // -1: the line's default colour
        ColorItem* item = nullptr;  // the default colour of the line's key
        std::vector<int32_t> values;
        ExtraLine extra;
    };

    SeriesColorMap() { InitEtfColorItems(); }
    ~SeriesColorMap() { DeleteEntries(); }
    SeriesColorMap(const SeriesColorMap&) = delete;
    SeriesColorMap& operator=(const SeriesColorMap&) = delete;

    // Adds each id of 0 to 28 not present yet, with default settings and slotCount zero values.
    void AddKeys(const std::vector<int>& ids, int slotCount);
    // Removes an id and its values; false when it was not present.
    bool Remove(int id);
    Line* Find(int id);
    const Line* Find(int id) const;
    // The ids present, ascending.
    std::vector<int> CollectKeys() const;
    // The ids present other than 0 (price) and 1 (volume), at most maximum of them; the
    // number written.
    int CollectKeys(int16_t* out, int maximum) const;
    // The four settings into out; n in the low 16 bits.
    int GetSelection(int16_t out[4], int n) const;
    void SetSelection(const int16_t values[4]);
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    // Every line's values to count slots (zero-filled where new, kept where the size is
    // already count); a line whose buffer cannot be had is left without values.
    void ResizeAll(int count);
    // Every value 0.
    void ClearValues();
    // Every line and its values goes.
    void DeleteEntries();
    void RemoveAll() { DeleteEntries(); }
    // The lines as the trend figure's extra lines; valid until the map changes.
    ExtraLineMap* GetExtraLines() { return &m_extra; }

    uint16_t settings[4] = {0, 0, 0, 0};

private:
    void RebuildExtra();
    std::map<int, Line> m_lines;
    ExtraLineMap m_extra;
    int m_slots = 0;
};
