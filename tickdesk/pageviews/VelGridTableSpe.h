// CVelGridTableSpe: one grid of the composite ranking page. Bound to one ranking, it asks
// the server for the top rows of that ranking, fills name, price and the ranked value from
// the answer, draws its title, hands the focus to neighbouring rankings and offers a small
// context menu.
#pragma once
#include <cstdint>
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/RankingDefinition.h"

constexpr int kRankingRequestSize = 36;
constexpr uint16_t kRankingIdRange = 0x1301;  // sent for ranking ids with bit 0x40
constexpr uint16_t kRankingValueColumn = 10067;
constexpr uint32_t kRankingTableFlags = 0x80001;
constexpr int kRankingGridStyle = 21;
constexpr int kRankingDefaultRows = 9;
constexpr COLORREF kRankingTitleColour = RGB(160, 160, 160);
constexpr UINT kRankingTitleFormat = 0x825;  // single line, centred both ways, no prefix
constexpr int kRankingTitleCut = 8;  // bytes of the page title's end left out of a grid's title
constexpr UINT kRankingMenuId = 26030;
constexpr UINT kRankingRemovedItem = 26151;
constexpr UINT kRankingBlockCommandBase = 26258;

// The shared visible-row count: the rows every ranking request asked for last (9 at start).
uint16_t GetRankingVisibleRows();
void SetRankingVisibleRows(uint16_t rows);

// The active page frame's focus view, as the page frame knows it (null without a handler).
using RankingFocusViewGetter = CWnd* (*)();
void SetRankingFocusViewGetter(RankingFocusViewGetter getter);
CWnd* GetRankingFocusView();

// The ranked value's text by value kind 0-8: over 100, with the price decimals (kinds 0, 1,
// 3, 4) or two, "%" but for 7 and 8; kinds 0-6 times 10000 unless unscaled.
void FormatRankingValue(int32_t value, int kind, int priceDecimals, bool unscaled, char* buffer, size_t size);

class CVelGridTableSpe : public CZqGridTable {
    DECLARE_DYNCREATE(CVelGridTableSpe)
public:
    CVelGridTableSpe();
    ~CVelGridTableSpe() override;

    // Binds the grid (the definition's back pointer names it).
    void SetDefinition(RankingDefinition* definition);
    RankingDefinition* GetDefinition() const { return m_definition; }
    int GetValueColumnId() const { return m_valueColumnId; }
    uint32_t GetTableFlags() const { return kRankingTableFlags; }
    int GetStyleValue() const { return m_styleValue; }

    // The 36-byte ranking request (new[]; the caller deletes it); null without a definition.
    using CZqGridTable::MakeReportRequest;
    uint8_t* MakeReportRequest(uint8_t sequence, int* length, uint16_t rankingId);
    // Fills the rows from a single-ranking answer of the bytes received.
    void OnRankingAnswer(const uint8_t* answer, size_t length, int valueKind);
    // The columns name, price and value, and the table's default set-up.
    void BuildColumns();
    void InitDefaultTable();

    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    // The columns' widths, then fitted into the cell when they are wider than it.
    void CalcAllColumnWidths() override;
    void OnSize(UINT type, int cx, int cy) override;
    void SetColumnList(LPCSTR text) override;
    BOOL HandleKey(UINT key, UINT repeat, UINT flags) override;
    void HandleLButtonDown(UINT flags, CPoint point) override;
    void OnContextMenu(CWnd* window, CPoint point) override;
    void OnDestroy() override;
    // The title: the multi-stock page's title less its last 8 characters, then the ranking's name.
    CString GetRankingTitle() const;
    void DrawTitle(CDC* dc, const CRect& rect);
    // The heading row shows the title.
    BOOL IsTitleMode() override;
    int DrawTitleRow(CDC* dc, int left, int top, int right, int bottom, CFont* font) override;
    // The ranked value keeps its "-": a fall ranking's values are all falls, and the amount
    // column's style would drop the sign and leave only the colour.
    int DrawCellText(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect, BOOL erase, int mark,
                     CFont* font, const GridFlash* flash) override;
    // Sets the rows from a stock list and resets the view; 1.
    int ApplyRequest(const ChartOpenRequest* request, const std::vector<StockEntry*>* stocks);

private:
    void FitColumnsToCell();

    RankingDefinition* m_definition = nullptr;
    int m_valueColumnId = 0;
    int m_reserved = 0;
    int m_styleValue = 0;
};

// Moves the selection and keyboard focus from other to focus: "(" enters from above (other's
// last row), "&" from below (other's first row); 1 when it moved.
int MoveFocusBetweenGrids(CWnd* focus, CWnd* other, char direction);
