// The widths a report table's columns get after an answer: each written cell asks for room
// for its text (a pending width in characters), and once per answer the pending widths are
// settled, with what the section has to spare shared out.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "platform/classlib/String.h"

class ColumnDescriptor;

class ReportColumnWidths {
public:
    // Room for length characters in the column: the pending width starts at the heading's
    // length + 1 and only grows; the sort column keeps 2 more than its heading for the mark.
    void Request(const ColumnDescriptor* column, int headingLength, int length, bool sortColumn);
    // 0 when the column has none.
    int Pending(const ColumnDescriptor* column) const;
    void Clear() { m_pending.clear(); }
    void Forget(const ColumnDescriptor* column) { m_pending.erase(column); }

    struct Column {
        int id = 0;
        int pending = 0;     // characters, 0 none
        int dictionary = 0;  // the dictionary's width in characters
    };
    // The width in characters each column gets, or -1 where it keeps its own: 10075 and
    // 10076 get 1 (10076 gets 6 with the information-mine display on), 10058 gets 9, the
    // rest their pending width and their share of the spare characters of a section
    // clientWidth pixels wide whose "0" is charWidth pixels.
    static std::vector<int> Plan(const std::vector<Column>& columns, int clientWidth, int charWidth, bool mineDisplay);

private:
    std::unordered_map<const ColumnDescriptor*, int> m_pending;
};

// Bar, vertical bar and picture columns keep the range of their numbers for drawing.
constexpr int32_t kColumnRangeStyles = 0x2000000 | 0x4000000 | 0x8000000;
// Sets the column's range from the numbers of its texts (atof); only for a range style.
void UpdateColumnRange(ColumnDescriptor& column, const std::vector<CString>& texts);
