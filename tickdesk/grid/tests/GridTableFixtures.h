// A report table as report classes make one (its columns built from the list text), a
// window to hold it, made-up stocks, and the capture of what it sends to the dispatcher.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "GridLayoutFixtures.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "GridTestFolder.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/grid/tests/CompositeParts.h"

// Builds its columns from "id,id,..." as every report class does.
class ListTable : public CZqGridTable {
public:
    void SetColumnList(LPCSTR text) override
    {
        CZqGridTable::SetColumnList(text);
        DeleteColumnDescriptors(-1, -1);
        std::string list = text != nullptr ? text : "";
        size_t at = 0;
        while (at < list.size()) {
            const size_t comma = list.find(',', at);
            const std::string id = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            if (!id.empty())
                AddColumnById(std::atoi(id.c_str()));
            if (comma == std::string::npos)
                break;
            at = comma + 1;
        }
    }
    using CZqGridTable::GetVisibleRowCount;
    int RowsPerSection() const { return m_rowsPerSection; }
};

// One packet as the dispatcher handed it to the road.
struct SentPacket {
    std::vector<uint8_t> bytes;
    int channel;
};

inline std::vector<SentPacket>& CapturedPackets()
{
    static std::vector<SentPacket> sent;
    return sent;
}

// What reached the road, the pending batch sent first (the dispatcher waits 150 ms).
inline std::vector<SentPacket>& SentPackets()
{
    FlushPendingRequests();
    return CapturedPackets();
}

// Each request of a composite, the push registrations aside, with the composite's kind.
inline void CaptureSend(const void* packet, int length, uint32_t, int kind)
{
    ForEachRequestOfComposite(packet, length, [kind](const uint8_t* request, size_t size) {
        CapturedPackets().push_back({std::vector<uint8_t>(request, request + size), kind});
    });
}

// The field at at; b.at() stops a test whose packet is too short.
inline uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return ValueAt<uint16_t>(&b.at(at + 1) - 1, 0); }
inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at) { return ValueAt<uint32_t>(&b.at(at + 3) - 3, 0); }
inline float F32At(const std::vector<uint8_t>& b, size_t at) { return ValueAt<float>(&b.at(at + 3) - 3, 0); }

// A table in a window, with stocks to bind and the dispatcher's sends captured.
class GridTableTest : public GridTestFolder {
protected:
    void SetUp() override
    {
        GridTestFolder::SetUp();
        BuildColumnDictionary();  // the table was made before the folder's dictionary went
        FlushPendingRequests();
        CapturedPackets().clear();
        SetDataRequestSender(CaptureSend);
        host.CreateEx(0, nullptr, "table host", WS_POPUP, 0, 0, 700, 700, NULL, NULL);
        activeFrame = &host;
        SetGridActiveFrameHandler([] { return activeFrame; });
        table.SetAutoDelete(false);
        ASSERT_NE(table.Create(CRect(0, 0, 500, 300), &host, 0), 0);
    }

    void TearDown() override
    {
        if (table.m_hWnd != NULL)
            table.DestroyWindow();
        SetGridActiveFrameHandler(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        if (host.m_hWnd != NULL)
            host.DestroyWindow();
        GridTestFolder::TearDown();
    }

    // Stocks 600000 + i of market word `word` (the codes of other words start at 0).
    std::vector<StockEntry*> MakeStocks(int n, MarketType word = 0x1101, int base = 600000)
    {
        std::vector<StockEntry*> list;
        for (int i = 0; i < n; ++i) {
            auto stock = std::make_unique<StockEntry>();
            stock->key.type = word;
            char code[16];
            std::snprintf(code, sizeof code, "%06d", base + i);
            stock->key.SetCode(code);
            std::snprintf(stock->name, sizeof stock->name, "S%d", base + i);
            list.push_back(stock.get());
            stocks.push_back(std::move(stock));
        }
        return list;
    }

    // Columns and one heading row, then the stocks bound.
    void Open(const char* columns, const std::vector<StockEntry*>& list, uint32_t rowFlags = kInitRows)
    {
        ReportTabSetting setting;
        setting.flags = kInitColumns;
        setting.rows = 1;
        setting.fixedRows = 1;
        setting.columnList = columns;
        ASSERT_EQ(table.InitTable(&setting), 0);
        table.SetRowStocksFromList(list, static_cast<int>(list.size()));
        setting.flags = rowFlags;
        ASSERT_EQ(table.InitTable(&setting), 0);
    }

    // Makes the window exactly `rows` data rows high (plus the heading).
    void ShowRows(int rows)
    {
        const int height = table.GetRowHeight(table.GetFixedRowCount());
        const int target = table.GetHeaderHeight() + rows * height;
        for (int h = std::max(20, target - 40); h < target + 200; ++h) {
            table.SetWindowPos(nullptr, 0, 0, 500, h, SWP_NOZORDER | SWP_NOMOVE);
            if (table.GetVisibleRowCount() >= rows || table.GetRowCount() <= rows)
                break;
        }
        table.ResetScrollBars();
        // The growing window asked for the rows it came to show; the tests count what follows.
        SentPackets().clear();
    }

    void SetRequest(uint32_t scope, MarketType word, const char* name = "")
    {
        ChartOpenRequest request = {};
        request.flags = scope;
        request.key.type = word;
        std::strncpy(request.name, name, sizeof request.name);
        table.SetReportRequest(&request);
    }

    std::vector<uint8_t> KeyBytes(const StockEntry* stock)
    {
        std::vector<uint8_t> key(8);
        std::memcpy(key.data(), &stock->key, 8);
        return key;
    }

    static CWnd* activeFrame;
    CWnd host;  // hidden: a shown window costs seconds under the virtual display
    ListTable table;
    std::vector<std::unique_ptr<StockEntry>> stocks;
};

inline CWnd* GridTableTest::activeFrame = nullptr;
