// CDrawRFundFlow: today's money flow of one stock in four order sizes (特大, 大单, 中单,
// 小单): a pie with the inflow shares on its right half and the outflow shares on its left,
// and below it the inflow and outflow panels with the amounts in 万 and the shares.
#pragma once
#include <windows.h>
#include <cstdint>
#include "chartlib/objects/ZqDrawObj.h"

class CDC;
class CFont;

constexpr uint16_t kFundFlowRequest = 0x0B0C;
constexpr uint16_t kFundFlowRequestAlt = 0x0B07;
constexpr int kFundFlowCategories = 4;
constexpr int kFundFlowBlockAt = 10;    // the first category block in the entry (answer +30)
constexpr int kFundFlowBlockSize = 30;
constexpr int kFundFlowAnswerRead = kFundFlowBlockAt + kFundFlowCategories * kFundFlowBlockSize;

// Colours of the categories, fixed.
inline constexpr COLORREF kFundInflowColors[kFundFlowCategories] = {RGB(255, 0, 0), RGB(255, 0, 200),
                                                                    RGB(255, 95, 0), RGB(255, 206, 0)};
inline constexpr COLORREF kFundOutflowColors[kFundFlowCategories] = {RGB(0, 105, 255), RGB(127, 193, 44),
                                                                     RGB(0, 255, 255), RGB(0, 255, 0)};
inline constexpr COLORREF kFundFrameColor = RGB(128, 128, 128);
inline constexpr COLORREF kFundAmountColor = RGB(255, 255, 82);

class CDrawRFundFlow : public CZqDrawObj {
public:
    explicit CDrawRFundFlow(const RECT& rect);

    // Copies the stock, zeroes the amounts and recalculates.
    int SetStock(const StockEntry* rec);
    int SetStock(StockEntry* rec) override { return SetStock(static_cast<const StockEntry*>(rec)); }
    // The 28-byte request, 0x0B07 with the flag, else 0x0B0C; null without a stock.
    uint8_t* BuildRequest(const StockEntry* rec, uint8_t sequence, int16_t* length, int flag) const;
    // The pane's request path: the figure's own stock, the flag in the fourth argument.
    uint8_t* BuildRequest(int, int sequence, int16_t* length, int flag, int, int, int) override;
    int OnUpdate(void* pNewData, CZqView* pView) override;
    void Draw(CDC* pDC, const CRect& update) override;

    void Recalc();
    void DrawPie(CDC* pDC, const RECT& area) const;
    void DrawPanel(CDC* pDC, const RECT& rect, const char* title, const float* amounts, const float* shares,
                   const COLORREF* colors) const;

    // "主力:%8.2f万" and "%.2f万 %5.2f%%".
    static CString MainText(float sum);
    static CString RowText(float amount, float share);
    // The vertical title font, made once for the program's life from the first device.
    static CFont* TitleFont(CDC* pDC);

    float inflow[kFundFlowCategories] = {};
    float outflow[kFundFlowCategories] = {};
    float inflowExtra[kFundFlowCategories] = {};
    float outflowExtra[kFundFlowCategories] = {};
    float inflowTotal = 0;
    float outflowTotal = 0;
    float inflowShare[kFundFlowCategories] = {25, 25, 25, 25};
    float outflowShare[kFundFlowCategories] = {25, 25, 25, 25};
};
