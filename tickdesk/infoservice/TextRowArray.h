// The rows of a parsed answer table: one array of values per row, in the answer's own
// column order.
#pragma once
#include <string>
#include <vector>

class CTextRowArray {
public:
    // rows rows of columns empty values each (nothing for a count below 1).
    void Resize(int rows, int columns);
    void RemoveAll() { m_rows.clear(); }
    int GetSize() const { return static_cast<int>(m_rows.size()); }
    bool IsEmpty() const { return m_rows.empty(); }
    std::vector<std::string>& operator[](size_t row) { return m_rows[row]; }
    const std::vector<std::string>& operator[](size_t row) const { return m_rows[row]; }

private:
    std::vector<std::vector<std::string>> m_rows;
};
