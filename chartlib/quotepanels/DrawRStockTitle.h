// CDrawRStockTitle: the one-line title of a stock chart's right-hand panels: code, name and up
// to four information-hint marks. A click on the marks lists what they mean (sjsxxn.ini);
// on the related-pages page the four squares at the right end open related pages.
#pragma once
#include <windows.h>
#include <cstdint>
#include "chartlib/quotepanels/DrawRTable.h"

constexpr uint32_t kStockTitleStyle = 0x9000;
constexpr int kStockTitlePageKind = 40008;
constexpr int kStockTitleCommand = 30068;
constexpr int kStockTitleButtonSize = 16;
constexpr DWORD kStockTitleTipStyle = 0x1010000;
// The parameters of the buttons from the right end.
inline constexpr int kStockTitleButtons[4] = {27, 59, 58, 57};

class CDrawRStockTitle : public CDrawRTable {
public:
    explicit CDrawRStockTitle(CCutBase* pOwnerPane);

    int BuildRows(CZqView* pHost);
    // Code as the row label, name as the value; the whole table repainted.
    int SetStocks(const StockEntry* stocks, int count, CZqView* pHost) override;
    void Draw(CDC* pDC, const CRect& update) override;
    // kind is the owner pane's page kind; (x, y) the click in host coordinates. 1 when taken.
    int OnClick(int kind, int x, int y);
    int OnUpdate(void* pNewData, CZqView* pView) override;

    // The lines of the shown marks: "[" mark "] " description "\r\n" each.
    CString HintLines() const;
    // The four marks with '.' (no mark) as a blank; all blank when none is set.
    static void MarkText(int32_t marks, char out[4]);

    int32_t hintMarks = 0;
    CRect hintRect;
};
