// The block analysis's columns and per-category tables: the item definitions, the rows of a
// category's blocks with their stock counts and item results, the aggregation of the per-stock
// values the main program computed, and the cell texts.
#pragma once
#include <functional>
#include <vector>
#include "platform/classlib/String.h"

struct BlockGroup;
class BlockCodeMap;

enum BlockAnalysisMethod { kMethodMean = 0, kMethodWeightedMean = 1, kMethodSum = 2 };

struct BlockAnalysisColumn {
    CString name;
    CString formula;
    int method = kMethodMean;
    int format = 1;
    int width = 70;
};

// Columns 0 板块名 and 1 股票数 are always there; items start at this index.
inline constexpr int kFirstItemColumn = 2;
std::vector<BlockAnalysisColumn> FixedBlockAnalysisColumns();

// One block: value 0 the stock count, value j (j >= 1) the result of column j + 1.
struct BlockAnalysisRow {
    CString name;
    std::vector<double> values;
};

struct BlockAnalysisTable {
    static constexpr int kLoaded = 2;
    // 0 not loaded, 2 blocks loaded, n > 2 the first n columns hold results.
    int state = 0;
    std::vector<BlockAnalysisRow> rows;

    // The category's blocks with their stock counts; no results.
    void Load(const BlockGroup& group, int columnCount);
    // Back to the loaded state with value arrays for the column count.
    void Reset(int columnCount);
};

// Aggregates the category's per-stock values into the table, column by column by the
// columns' methods; progress(b) after each block.
void AggregateBlockTable(const BlockGroup& group, const BlockCodeMap& codes,
                         const std::vector<BlockAnalysisColumn>& columns, BlockAnalysisTable& table,
                         const std::function<void(int block)>& progress = {});

// The cell text of an item value in a display format.
CString FormatBlockValue(double value, int format);

// The block's sort order: column 0 by name ascending, any other by its value descending.
// Negative, zero or positive as strcmp.
int CompareBlockRows(const BlockAnalysisRow& a, const BlockAnalysisRow& b, int column);
