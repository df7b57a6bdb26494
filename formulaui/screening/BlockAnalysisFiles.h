// The block analysis's files: the item definitions of Setting\blockanalyse.def and the text
// export of a category's results.
#pragma once
#include <string>
#include <vector>
#include "formulaui/screening/BlockAnalysisTable.h"

inline constexpr char kBlockAnalysisDefFile[] = "blockanalyse.def";

// The item columns a definition file holds: per line, trimmed, "[name]" starts an item, ";name"
// names its formula and "f-m" sets its display format and statistic method. The whole line is
// taken, so names with blanks come back whole.
std::vector<BlockAnalysisColumn> ParseBlockAnalysisDef(const std::string& bytes);
// "[name]\n;formula\n<format>-<method>\n" per item column (those from kFirstItemColumn on).
std::string FormatBlockAnalysisDef(const std::vector<BlockAnalysisColumn>& columns);
// The export of a table: the column names, then per row its name, stock count and results.
std::string FormatBlockAnalysisExport(const std::vector<BlockAnalysisColumn>& columns, const BlockAnalysisTable& table);

// The item columns of the file (none when it cannot be read).
std::vector<BlockAnalysisColumn> ReadBlockAnalysisDef(const char* path);
// Written aside and moved in place; false leaves the old file.
bool WriteBlockAnalysisDef(const char* path, const std::vector<BlockAnalysisColumn>& columns);
