// The block report statistics: for every block, its statistic columns over the members that
// have a quote, one result per block to the block report.
#include <memory>
#include <mutex>
#include <new>
#include <vector>
#include "chartlib/indicators/CalcColumns.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcBlockList.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/StockEvaluationLock.h"
#include "shared/market/MarketTables.h"

namespace {

using ColumnCopies = std::vector<std::unique_ptr<BlockColumn>>;

// The block's members found in the code map; false when a stop came first.
bool CollectValidMembers(const std::vector<StockKey>& keys, const CalcMemberMap& map,
                         std::vector<BlockMemberQuote>& valid) {
    valid.clear();
    for (const StockKey& key : keys) {
        // Asked per member, so a large block does not delay a stop. On false the list is
        // incomplete and the caller drops the block.
        if (!CalcKeepsRunning()) return false;
        BlockMemberQuote quote;
        // A key without a quote is logged and left out, so the valid list can be shorter than the
        // keys, or empty.
        if (map.FindMember(key, quote)) valid.push_back(quote);
        else WriteCalcRunLog(__LINE__, "不合法数据");
    }
    return true;
}

void RunBlocks(const CalcRequest& request, ColumnCopies& columns, ColumnTable& table, CPtrArray& tables) {
    const CalcBlockList& blocks = *request.blocks;
    const int count = blocks.GetBlockCount();
    // One result and one detail serve all blocks. The next block overwrites them and the table, so
    // their contents belong to a block only until the next one starts.
    CalcResult result;
    CalcResultDetail detail;
    result.count = count;
    result.detail = &detail;
    detail.value = kInvalidValue;
    detail.columnTables = &tables;
    std::vector<StockKey> keys;
    std::vector<BlockMemberQuote> valid;
    for (int b = 0; b < count; ++b) {
        if (!CalcKeepsRunning()) {
            WriteCalcRunLog(__LINE__, "计算终止");
            return;
        }
        CString code;
        // A block without a code or members is logged and sends no message, so fewer results than
        // result.count can arrive.
        if (!blocks.GetBlock(b, code, keys) || keys.empty()) {
            WriteCalcRunLog(__LINE__, "不合法数据");
            continue;
        }
        // Without the reset, a column that stores no answer for this block would still show the
        // previous block's value.
        table.ResetValues();
        if (!CollectValidMembers(keys, *request.blockQuotes, valid)) {
            WriteCalcRunLog(__LINE__, "计算终止");
            return;
        }
        {
            // EvaluateBlockColumn needs this lock. It is held for one block's columns and released
            // before the send, so the receiver's work does not extend it.
            std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
            for (auto& column : columns) {
                if (!CalcWindowExists()) break;
                EvaluateBlockColumn(column.get(), &table, &valid);
            }
        }
        result.index = b;
        detail.item = FindStockInMarket1400(code, 2);
        SendCalcMessage(kCalcResultMessage, reinterpret_cast<LPARAM>(&result));
    }
}

}  // namespace

DWORD WINAPI BlockReportCalc(LPVOID) {
    CalcState& calc = GetCalcState();
    BeginCalcRun();
    WriteCalcRunLog(__LINE__, "开始计算");
    const CalcRequest* request = calc.request;
    std::unique_ptr<ColumnTable> table;
    // Declared outside the try block, so the table and the copies are still there to be freed
    // after an exception.
    ColumnCopies copies;
    try {
        EnsureCalcDataSources();
        calc.columnCounter = kResetColumnId;
        const auto* columns = request != nullptr ? static_cast<const CalcColumnRequest*>(request->columns) : nullptr;
        if (columns == nullptr || columns->columns == nullptr) {
            WriteCalcRunLog(__LINE__, "非法终止");
        } else {
            table = std::make_unique<ColumnTable>();
            // The copies made below store their answers under their own ids, which therefore have
            // to agree with the ids registered here.
            RegisterColumns(table.get(), columns->columns);
            for (INT_PTR i = 0; i < columns->columns->GetSize(); ++i) {
                auto copy = std::make_unique<BlockColumn>();
                copy->CopyFrom(static_cast<const BlockColumn*>(columns->columns->GetAt(i)));
                copies.push_back(std::move(copy));
            }
            CPtrArray tables;
            // The array borrows the table; the unique_ptr stays the owner.
            tables.Add(table.get());
            if (request->blocks != nullptr && request->blockQuotes != nullptr) RunBlocks(*request, copies, *table, tables);
        }
    } catch (const std::bad_alloc&) {
        WriteCalcRunLog(__LINE__, "板块计算内存异常");
    } catch (...) {
        WriteCalcExceptionLog(__LINE__, "BlockReport other Exception: %s");
    }
    // Table and copies are released before EndCalcRun on the exception paths too, so the run is
    // not declared over while it still holds them.
    table.reset();
    copies.clear();
    EndCalcRun(true);
    return 0;
}
