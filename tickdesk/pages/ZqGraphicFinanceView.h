// CZqGraphicFinanceView: the finance chart page. A column of bar charts, one per finance field
// of one stock, one bar per report year; the view scrolls through 19 fields, three at a time,
// and asks the quote server for the stock's reports with one request 0x0802.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/Font.h"
#include "shared/skin/SkinScrollBar.h"
#include "tickdesk/pages/FinanceReport.h"
#include "tickdesk/pages/TipInfo.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CZqGraphicFinanceFigure;

constexpr UINT kFinanceScrollBarId = 1001;
constexpr int kFinanceScrollBarWidth = 16;

// The picture export's file choice (the data output dialog's picture kind) and its question
// (IDYES to write); tests put their own in place, null restores the dialogs.
using FinanceExportChooser = bool (*)(CWnd* pParent, CString* file);
using FinanceExportConfirm = int (*)(const CString& question);
void SetFinanceExportHooks(FinanceExportChooser chooser, FinanceExportConfirm confirm);

class CZqGraphicFinanceView : public CViewCutPage {
    DECLARE_DYNCREATE(CZqGraphicFinanceView)
public:
    CZqGraphicFinanceView();
    ~CZqGraphicFinanceView() override;

    // --- the view's operations
    virtual int GetTitleHeight();
    virtual void EmptyOperation() {}
    virtual void ClearFigures();
    virtual CZqGraphicFinanceFigure* CreateFigure(int);
    virtual int RequestFinanceData(int, int);
    virtual void DrawAll(CDC* pDC);
    virtual int LayoutFigures(const RECT* pArea);
    virtual void SetStock(const StockEntry* pEntry, int nMode);

    void DrawTitle(CDC* pDC);
    void DrawFigure(CDC* pDC, int index);
    void ClearRecords();
    // 1 when the answer's records were taken.
    int FillRecords(const uint8_t* packet, size_t length);
    int OnAnswer(CommNotify* pNotify);
    // The figure of a visible cell under the client point, or null.
    CZqGraphicFinanceFigure* HitTestFigure(CPoint point);
    void UpdateScrollBar();

    // --- overrides
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT, CPoint) override {}
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnContextMenuHook(CWnd* pWnd, CPoint point) override;
    void ExportPicture() override;
    void DrawBackground(CDC* pDC) override;
    int ProcessAnswer(int nReserved, CommNotify* pNotify) override;
    int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pList) override;
    void RequestData() override { RequestFinanceData(0, 0); }
    void GetTitleText(CString* out) const override { *out = "财务图示"; }

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);

    int GetFirstItem() const { return firstItem; }
    void SetFirstItem(int n) { firstItem = n; }
    const FinanceRecords& GetRecords() const { return records; }
    const std::vector<CZqGraphicFinanceFigure*>& GetFigures() const { return figures; }
    const StockEntry* GetStock() const { return stock.get(); }
    uint32_t RequesterId() const { return m_requesterId; }
    // The live finance view of a requester value, or null.
    static CZqGraphicFinanceView* FromRequesterId(uint32_t id);

protected:
    // The request goes to the active page frame; 0 without one.
    virtual int SendFinanceRequest(const uint8_t* packet, int length);
    // The keyboard wizard's text and chosen stock (by its full key) of a key it sent; false
    // when it holds no text.
    virtual bool GetWizardInput(CString* text, StockEntry** chosen);
    // A key handed to the active page of the frame of page id -1; false when none took it.
    virtual bool HandKeyOn(UINT nChar);
    // The data-tip window shows the record at the client point.
    virtual void ShowTip(CPoint point, const TipInfo& tip);
    // The scroll step after a change of the first item.
    void AfterFirstItemChange(UINT code, UINT pos);
    void PassRecordsToFigures();
    int CellCount() const { return rows * columns; }
    CRect HostClientRect();

public:
    int rows = 3;
    int columns = 1;
    CFont nameFont;
    CFont codeFont;
    COLORREF codeColour = RGB(192, 192, 0);
    COLORREF nameColour = RGB(0, 192, 192);
    COLORREF titleBackground = 0xFF000000;
    int buffered = 1;
    int firstItem = 0;
    int visibleCells = 3;
    int figureStyle = 3;
    std::vector<CZqGraphicFinanceFigure*> figures;
    int itemCount = kFinanceViewItems;
    std::unique_ptr<StockEntry> stock;
    FinanceRecords records;
    std::vector<FinanceReportRow> rowsForFigures;
    CRect titleRect;
    CSkinScrollBar scrollBar;
    uint8_t lastSequence = 0;

private:
    uint32_t m_requesterId;
    DECLARE_MESSAGE_MAP()
};
