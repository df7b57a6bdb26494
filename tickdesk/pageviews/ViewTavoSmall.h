// CViewTavoSmall: a small page that shows one stock in the big-font quote box.
#pragma once
#include "tickdesk/pageviews/ViewCutPage.h"

class CDrawBigQuoteBox;

class CViewTavoSmall : public CViewCutPage {
    DECLARE_DYNCREATE(CViewTavoSmall)
public:
    CViewTavoSmall();

    // The box, made once: it joins the page's objects, which free it with the page.
    CDrawBigQuoteBox* CreateQuoteTable();
    CDrawBigQuoteBox* GetQuoteTable() const { return m_table; }

    void OnInitialUpdate() override;
    int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pStockList) override;
    int ProcessAnswer(int nReserved, CommNotify* pNotify) override;
    void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                         std::vector<int>& lengths) override;
    int OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int c, int forceTrend) override;
    void InvalidateObject(CZqBase* pObject) override;
    void PaintBackground(CDC* pDC, LPCRECT lpRect) override;

private:
    CDrawBigQuoteBox* m_table = nullptr;  // in m_objects
};
