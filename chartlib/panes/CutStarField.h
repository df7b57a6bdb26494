// CCutStarField: the star field pane. Every stock of a category (a market category, a block or
// a list of stocks) is one star in a plane of two report columns; the pane asks the quote server
// for the columns' fields, builds the stars from the answer, keeps them current from pushed
// quotes, lets the user pick the axes and a star, and exports the points as text.
#pragma once
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/panes/DrawTStarField.h"
#include "chartlib/panes/StarItem.h"

struct RealTimeQuote;
struct RealTimeExtra;

constexpr int kStarFieldOpenType = 114;
constexpr int kStarFieldMenu = 26039;
constexpr int kStarFieldTipId = 30220;
constexpr UINT kCmdPriceStarField = 29389;   // 价盘星空图
constexpr UINT kCmdChangeStarField = 29390;  // 涨盘星空图
constexpr UINT kCmdFirstXAxis = 29400;
constexpr UINT kCmdLastXAxis = 29419;
constexpr UINT kCmdFirstYAxis = 29421;
constexpr UINT kCmdLastYAxis = 29440;
constexpr int kStarRequestKind = 40000;
// The pane's notice that carries a stock whose star is to be selected.
constexpr int kStarSelectNotice = 13;

extern const char kStarSectionX[];  // "星空图X"
extern const char kStarSectionY[];  // "星空图Y"

class CCutStarField : public CCutBase {
    DECLARE_DYNCREATE(CCutStarField)
public:
    CCutStarField();
    CCutStarField(const RECT& rect, CZqView* pHost);
    ~CCutStarField() override;

    // --- overrides
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    int Export(LPCSTR path, int kind, CWnd* pWindow) override;
    int OnMouseMove(UINT flags, int x, int y, int extra) override;
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    int OnKeyDown(UINT key, UINT, UINT, CZqView* pHost) override;
    void RequestData() override;
    uint8_t* BuildRequest(int, int sequence, int16_t* length, int, int, int, int) override;
    void OnNotify(CZqView* pHost, int code, LPARAM param) override;
    int OnCommand(UINT id, LPARAM) override;
    int GetMenuId(UINT, int x, int y) override;
    void Draw(CDC* pDC, const CRect& clip) override;
    int OnUpdate(void* notice, CZqView* pView) override;

    // --- own operations
    // The category of a request (null: the host's); nothing without a host.
    void SetOpenRequest(const ChartOpenRequest* request);
    // The 0x0202 request of the two axes; null (length 0) when neither column needs a quote
    // field (the stars are then built from the stock list alone) or the list is empty.
    uint8_t* BuildRequests(uint8_t sequence, int16_t* length);
    // Check marks of the axis menus and the two presets.
    void UpdateMenu(HMENU menu) const;
    // The finder of the point's figure, the crosshair and the axis tips; 1 with tip texts.
    int PointAt(int x, int y);
    // The tip with its title "星空图" to the host's tip display (command 30220).
    void ShowTip();
    // Selects the stock's star (item: its item, looked up when null).
    void SelectStar(const StockEntry* security, StarItem* item);
    // Rebuilds the stars: with answer data (records of the masks), else from the stock list.
    void RebuildItems(const uint8_t* data, size_t length, uint32_t quoteMask, uint32_t extraMask);

    // The items in use: as many as the stock list holds now.
    int InUse() const;
    StarItem* Items() { return items.data(); }
    const StarItem* Items() const { return items.data(); }
    const std::vector<StockEntry*>& StockList() const { return stockList; }
    CDrawTStarField* Figure() const { return figure; }
    void MoveCrossHair(int x, int y);
    RECT PlotRect() const;

    std::vector<StarItem> items;
    uint16_t xField = 11157;
    uint16_t yField = 10049;
    ChartOpenRequest openRequest;
    std::vector<StockEntry*> stockList;
    int cursorX = -1, cursorY = -1;
    CDrawTStarField* figure = nullptr;       // in the figure list
    CZqBase* currentFigure = nullptr;
    std::vector<CZqBase*> groups;            // owned
    StarTipTexts tip;
    // The two axis tips: a box on the bottom axis strip and one on the left (empty: hidden).
    RECT horizontalTip{}, verticalTip{};

private:
    void ReadSettings();
    void FillStockList();
    void FillItem(StarItem& item, const RealTimeQuote* quote, const RealTimeExtra* extra, StockEntry* security) const;
    int TakePush(const uint8_t* packet, int length);
    void SortItems();
    void DrawCrossHair(CDC* dc, int x, int y) const;
    void PlaceAxisTips(int x, int y);
    void Redraw();
    int WriteExport(LPCSTR path, CWnd* pWindow);
};

// Reads the column stored under a menu command ("星空图X" 29400 to 29419, "星空图Y" 29421 to
// 29440); 0 when none. The axis lists get their ten defaults when a section holds at most one
// key.
int StarAxisColumn(UINT command);
void WriteDefaultStarAxes();

// The pane factory's entry for the star field (open type 114).
void InstallStarFieldPane();
