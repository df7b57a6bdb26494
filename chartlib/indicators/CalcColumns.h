// A statistic column's routine run for one block or one stock, its answer stored in the run's
// column table. The caller holds the evaluation lock.
#pragma once
#include <vector>
#include "formula/engine/BlockMembers.h"

class ColumnTable;
struct BlockColumn;

// The routine over the block's valid members. Statuses -10000 and -20000 are numbers (answer 1);
// any other status names the member at the answered index (its name, else its code), and is
// answered. -1 without a table, routine or member list.
int EvaluateBlockColumn(BlockColumn* column, ColumnTable* table, const std::vector<BlockMemberQuote>* members);
// The routine at the last bar of the stock loaded into the calculation data source. Status
// -30000 stores a whole-number text, any other a number. -1 without a table or routine.
int EvaluateStockColumn(BlockColumn* column, ColumnTable* table, int lastBar);
