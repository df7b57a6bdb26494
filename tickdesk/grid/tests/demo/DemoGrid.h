// The quote grid of the demos: a code column and five quote columns of made-up values.
#pragma once
#include <cstdio>
#include <memory>
#include <vector>
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ZqGridCtrl.h"

class DemoGrid : public CZqGridCtrl {
public:
    static constexpr int kColumns = 6;

    explicit DemoGrid(int rows) : CZqGridCtrl(rows + 1, kColumns, 1, 1), m_rows(rows)
    {
        for (int id : {10058, 10049, 10050, 10057, 10051, 10052})
            m_columns.push_back(std::make_unique<ColumnDescriptor>(static_cast<uint16_t>(id)));
    }
    ColumnDescriptor* GetColumnObject(int col) override
    {
        return col >= 0 && col < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(col)].get() : nullptr;
    }
    // Column widths, codes and signed values with two decimals; call once the window exists.
    void FillDemoRows()
    {
        for (int col = 0; col < kColumns; ++col)
            SetColumnWidth(col, col == 0 ? 60 : 56);
        char text[32];
        for (int row = 1; row <= m_rows; ++row) {
            std::snprintf(text, sizeof(text), "%06d", 600000 + row);
            SetCellText(row, 0, text);
            for (int col = 1; col < kColumns; ++col) {
                const int value = (row * 37 + col * 11) % 2000 - 1000;
                const int size = value < 0 ? -value : value;
                std::snprintf(text, sizeof(text), "%c%d.%02d", value > 0 ? '+' : value < 0 ? '-' : ' ', size / 100,
                              size % 100);
                SetCellText(row, col, text);
            }
        }
    }

private:
    int m_rows;
    std::vector<std::unique_ptr<ColumnDescriptor>> m_columns;
};
