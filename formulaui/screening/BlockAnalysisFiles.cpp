#include "formulaui/screening/BlockAnalysisFiles.h"
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include "shared/market/FileWriteAside.h"

namespace {

std::string Trimmed(const std::string& line)
{
    size_t first = 0, last = line.size();
    while (first < last && std::isspace(static_cast<unsigned char>(line[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(line[last - 1])))
        --last;
    return line.substr(first, last - first);
}

void TakeLine(const std::string& line, std::vector<BlockAnalysisColumn>& items)
{
    if (line.empty())
        return;
    const char first = line[0];
    if (first == '[' && line.size() >= 2 && line.back() == ']') {
        BlockAnalysisColumn column;
        column.name = line.substr(1, line.size() - 2).c_str();
        items.push_back(column);
    } else if (std::isdigit(static_cast<unsigned char>(first)) && !items.empty()) {
        int format = 0, method = 0;
        if (std::sscanf(line.c_str(), "%d-%d", &format, &method) == 2) {
            items.back().format = format;
            items.back().method = method;
        } else {
            items.back().format = format;
        }
    } else if (first == ';' && !items.empty()) {
        items.back().formula = line.substr(1).c_str();
    }
}

}  // namespace

std::vector<BlockAnalysisColumn> ParseBlockAnalysisDef(const std::string& bytes)
{
    std::vector<BlockAnalysisColumn> items;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        TakeLine(Trimmed(bytes.substr(at, end - at)), items);
        at = end + 1;
    }
    return items;
}

std::string FormatBlockAnalysisDef(const std::vector<BlockAnalysisColumn>& columns)
{
    std::string text;
    for (size_t i = kFirstItemColumn; i < columns.size(); ++i) {
        const BlockAnalysisColumn& c = columns[i];
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, "%d-%d\n", c.format, c.method);
        text += "[" + std::string(c.name.GetString()) + "]\n;" + c.formula.GetString() + "\n" + numbers;
    }
    return text;
}

std::string FormatBlockAnalysisExport(const std::vector<BlockAnalysisColumn>& columns, const BlockAnalysisTable& table)
{
    std::string text;
    for (const BlockAnalysisColumn& c : columns)
        text += std::string(c.name.GetString()) + "\t\t";
    text += "\r\n";
    char cell[512];
    for (const BlockAnalysisRow& row : table.rows) {
        const double count = row.values.empty() ? 0.0 : row.values[0];
        // A name of 8 bytes or more already reaches the next tab stop.
        text += row.name.GetString();
        text += row.name.GetLength() > 7 ? "\t" : "\t\t";
        std::snprintf(cell, sizeof cell, "%.0f\t\t", count);
        text += cell;
        for (int j = 1; j <= table.state - 2 && static_cast<size_t>(j) < row.values.size(); ++j) {
            std::snprintf(cell, sizeof cell, "%.2f\t\t", row.values[static_cast<size_t>(j)]);
            text += cell;
        }
        text += "\r\n";
    }
    return text;
}

std::vector<BlockAnalysisColumn> ReadBlockAnalysisDef(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseBlockAnalysisDef(bytes);
}

bool WriteBlockAnalysisDef(const char* path, const std::vector<BlockAnalysisColumn>& columns)
{
    const std::string text = FormatBlockAnalysisDef(columns);
    return WriteFileAside(path, text.data(), text.size());
}
