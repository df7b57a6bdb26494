// A page window holding one analysis table over a small Shanghai market, with the warnings
// recorded and a stand-in calculation: columns numbered, one stock's values at a time, the end.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"

inline std::vector<std::string>& RecordedWarnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

inline std::vector<std::pair<int, std::string>>& RecordedInfoTexts()
{
    static std::vector<std::pair<int, std::string>> texts;
    return texts;
}

template <class Table>
class AnalysisTableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        BuildColumnDictionary();
        RegisterMarketInfo(BuildMarket(0x1100, 20240315,
                                       {{"A股", 0x1101, 1000, 2,
                                         {{"600000", "浦发银行", "PFYH", 10000}, {"600001", "邯郸钢铁", "HDGT", 5000},
                                          {"600004", "白云机场", "BYJC", 8000}}},
                                        {"指数", 0x1100, 1000, 2, {{"000001", "上证指数", "SZZS", 300000}}}}));
        host.CreateEx(0, nullptr, "analysis page", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL);
        RecordedWarnings().clear();
        RecordedInfoTexts().clear();
        SetAnalysisWarningHandler([](CWnd*, LPCSTR text) { RecordedWarnings().push_back(text); });
        SetAnalysisInfoTextHandler([](CWnd*, int number, LPCSTR text) { RecordedInfoTexts().push_back({number, text}); });
        table = std::make_unique<Table>();
        table->SetAutoDelete(false);
        ASSERT_NE(0, table->Create(CRect(0, 0, 780, 560), &host, 0));
        table->SetColumns(nullptr);
    }
    void TearDown() override
    {
        if (table)
            table->Session().EndCalculation();
        table.reset();
        SetAnalysisWarningHandler(nullptr);
        SetAnalysisInfoTextHandler(nullptr);
        host.DestroyWindow();
        FreeAllMarkets();
    }

    LRESULT Send(WPARAM code, LPARAM lParam)
    {
        return SendInProcess(table->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), code, lParam);
    }

    StockEntry* Stock(const char* code) { return FindStockByCode(code, 0x1101, 1, false); }

    // The calculation numbers the items 1.. in list order.
    void NameItemColumns()
    {
        ColumnTable names;
        const CPtrArray& items = table->Session().GetColumns();
        for (INT_PTR i = 0; i < items.GetSize(); ++i) {
            auto* item = static_cast<BlockColumn*>(items[i]);
            item->id = static_cast<int>(i) + 1;
            names.AddName(item->id, item->name);
        }
        ColumnNamingRecord record;
        record.firstId = 1;
        record.endId = static_cast<int>(items.GetSize());
        record.table = &names;
        ASSERT_EQ(1, Send(kAnalysisColumns, reinterpret_cast<LPARAM>(&record)));
    }

    void SendStock(StockEntry* stock, const std::vector<std::pair<int, double>>& values,
                   const std::vector<std::pair<int, const char*>>& texts = {})
    {
        ColumnTable table;
        for (const auto& [id, v] : values)
            table.SetValue(id, v);
        for (const auto& [id, t] : texts)
            table.SetText(id, t);
        CPtrArray tables;
        tables.Add(&table);
        CalcResultDetail detail;
        detail.columnTables = &tables;
        detail.item = stock;
        CalcResult progress;
        progress.count = 3;
        progress.index = 1;
        progress.detail = &detail;
        ASSERT_EQ(1, Send(kAnalysisProgressCode, reinterpret_cast<LPARAM>(&progress)));
    }

    std::vector<std::string> RowCodes()
    {
        std::vector<std::string> codes;
        const auto& rows = table->GetRowStocks();
        for (size_t i = static_cast<size_t>(table->GetFixedRowCount()); i < rows.size(); ++i)
            codes.push_back(std::string(rows[i]->GetCode()));
        return codes;
    }

    std::vector<std::string> GridCaptions()
    {
        std::vector<std::string> captions;
        for (const AnalysisGridColumn& column : Columns())
            captions.push_back(std::string(column.caption));
        return captions;
    }

    std::vector<AnalysisGridColumn> Columns()
    {
        return table->GetShownColumns();
    }

    std::string LastInfo(int number)
    {
        for (auto it = RecordedInfoTexts().rbegin(); it != RecordedInfoTexts().rend(); ++it)
            if (it->first == number)
                return it->second;
        return "<none>";
    }

    MarketTempFolder folder;
    CWnd host;
    std::unique_ptr<Table> table;
};
