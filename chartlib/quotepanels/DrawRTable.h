// CDrawRTable: the quote table that every side panel beside a chart is made of, a grid of
// label and value cells. A panel describes its rows and columns once (SetupTable) and then
// only writes cell texts; a text's first character chooses its colour ('+' rise, '-' fall,
// '~', '`' and '^' the broker colours, anything else flat) and is normally not shown.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/quotepanels/RTableLineDef.h"
#include "platform/classlib/StringArray.h"

class CCutBase;
struct FontItem;
struct StockKey;

// Style bits of the table (the object's style word).
constexpr uint32_t kTableGapBands = 0x10;
constexpr uint32_t kTableGroupGap = 0x20;
constexpr uint32_t kTableFillBackground = 0x40;
constexpr uint32_t kTableBorderLeft = 0x100;
constexpr uint32_t kTableBorderRight = 0x200;
constexpr uint32_t kTableBorderTop = 0x400;
constexpr uint32_t kTableBorderBottom = 0x800;
constexpr uint32_t kTableBorders = 0xF00;
constexpr uint32_t kTableFixedRows = 0x1000;
constexpr uint32_t kTableSelectable = 0x2000;
constexpr uint32_t kTableHeader = 0x4000;
constexpr uint32_t kTableLabelColumn = 0x8000;
constexpr uint32_t kTableHistoryMode = 0x800000;
constexpr uint32_t kTableSecondArrows = 0x08000000;
constexpr uint16_t kTableKeepStyle = 0xFFFF;

// No table holds more cells: a tiny template row over a tall pane cannot grow it further.
constexpr int kTableMaxCells = 65536;
constexpr int kTableCursorId = 28550;

class CDrawRTable : public CZqDrawObj {
    DECLARE_DYNCREATE(CDrawRTable)
public:
    CDrawRTable();
    // The panes make their tables with themselves as owner and set the host afterwards.
    explicit CDrawRTable(CCutBase* pOwnerPane);
    ~CDrawRTable() override;

    // --- layout and painting
    // The arrays are the caller's; every record is copied. Returns 1.
    virtual int SetupTable(uint16_t styleBits, int columnCount, int rowsInGroup, int groupCount, FontItem* font,
                           int penStyle, int marginX, int marginY, const COLORREF* horizontalBorder,
                           const COLORREF* verticalBorder, std::span<const RTableLineDef> columnDefs,
                           std::span<const RTableLineDef> rowDefs, CZqView* pHost);
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    virtual void GetDesiredRect(RECT* out) const;
    void Draw(CDC* pDC, const CRect& update) override;
    // Only DrawText: the hook by which a panel draws its values differently.
    virtual void DrawCellText(CDC* pDC, const char* text, int length, RECT* rect, UINT format);

    // --- cells
    // 1 when the cell's rectangle (the next repaint) is valid; 0 and nothing stored for a
    // cell outside the table.
    int SetCellText(int column, int row, const char* text, CDC* pDC);
    void GetCellText(int index, CString& out) const;
    int GetCellRect(int column, int row, RECT* out) const;
    // Keeps copies of the stocks, empties the cells, writes the names into a name column.
    virtual int SetStocks(const StockEntry* stocks, int count, CZqView* pHost);
    void AddRows(int count);
    // (column, row) of a cell index; (-1, -1) outside the cells.
    POINT SplitCellIndex(int index) const;
    void SetScrollPos(CZqView* pHost, int column, int row);

    // --- input, requests
    using CZqDrawObj::BuildRequest;
    uint8_t* BuildRequest(int stockSlot, int sequence, int16_t* length, int, int, int, int) override;
    // The 28-byte quote request of the table's stock; null without a stock.
    virtual uint8_t* BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length);
    // The 0-based index of the value cell whose text lies under the point, else -1.
    virtual int HitTest(int x, int y, CZqView* pHost, const RTableLineDef** outDef, CString* outText);
    virtual int OnSetCursor(POINT devicePoint);
    virtual int OnButtonDown(int x, int y);
    virtual int OnOrderClick(int command, int x, int y);
    virtual int OnKey(UINT key, UINT repeat, UINT keyFlags, CZqView* pHost);
    int SelectCell(int index, CZqView* pHost);
    // Index + 1 of the first-column cell under the point, else 0.
    virtual int OnClickCell(int x, int y, CZqView* pHost, int select);
    virtual int NotifyEnter(int flag, CZqView* pHost);
    virtual int IsShowingStock(const StockKey& key) const;
    virtual HCURSOR GetTableCursor() const;
    int OnLButtonDown(UINT, int, int, int) override { return 0; }

    // Makes the whole table the next repaint and asks the host for it.
    void RepaintTable(CZqView* pHost);
    bool IsHistoryMode() const { return TestStyle(kTableHistoryMode) != 0; }
    int CellCount() const { return static_cast<int>(cellTexts.GetSize()); }
    const RTableLineDef* ColumnDef(int column) const;
    const RTableLineDef* RowDef(int row) const;
    // The row definition under the label-column style, else the column definition.
    const RTableLineDef* GoverningDef(int index) const;
    const StockEntry* StockAt(int i) const;

    void DeflateMargins(RECT& rect) const;
    void InflateMargins(RECT& rect) const;

    CStringArray cellTexts;
    int32_t columns = 0;
    int32_t rowsPerGroup = 0;
    int32_t filledRows = 0;
    int32_t groups = 1;
    int32_t headerHeight = 0;
    int32_t labelWidth = 0;
    int32_t focusColumn = 0;
    int32_t focusRow = 0;
    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    std::vector<std::unique_ptr<RTableLineDef>> columnDefs;
    std::vector<std::unique_ptr<RTableLineDef>> rowDefs;
    FontItem* labelFont = nullptr;
    int32_t borderPenStyle = PS_SOLID;
    int32_t marginX = 0;
    int32_t marginY = 0;
    const COLORREF* horizontalBorderColor = &kTableBlack;
    const COLORREF* verticalBorderColor = &kTableBlack;
    int32_t stockCount = 0;
    int32_t hoveredCell = -1;
    // Where the last press hit a cell, for the order command that follows it.
    POINT pressPoint = {-1, -1};

protected:
    void FitSizes(RECT& rect);
    void DrawGrid(CDC* pDC);
    // The text's rectangle inside its cell; an empty text becomes the no-value text.
    CRect GetCellTextRect(const RECT& cell, int index, CDC* pDC);
    void RepaintCell(int column, int row, CZqView* pHost);
    int FocusIndex() const;
    bool IsValidCell(int index) const { return index >= 0 && index < CellCount(); }
    // A 28-byte request of the type for the table's stock; null without a stock.
    uint8_t* BuildStockRequest(uint16_t type, uint8_t sequence, int16_t* length) const;
    void ResizeCells(int64_t count);
    // As many rows as the cell array can hold over the groups and columns.
    int MaxRowsPerGroup() const;

    std::vector<std::unique_ptr<StockEntry>> stockRecords;
};
