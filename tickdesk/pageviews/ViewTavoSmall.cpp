#include "tickdesk/pageviews/ViewTavoSmall.h"
#include "chartlib/quotepanels/DrawBigQuoteBox.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/SmallPageParts.h"

IMPLEMENT_DYNCREATE(CViewTavoSmall, CViewCutPage)

CViewTavoSmall::CViewTavoSmall() = default;

CDrawBigQuoteBox* CViewTavoSmall::CreateQuoteTable()
{
    if (m_table != nullptr)
        return m_table;
    m_table = new CDrawBigQuoteBox(CRect(0, 0, 0, 0));
    m_table->AttachHost(this, 1);
    m_objects.AddTail(m_table);
    m_pCurrentFigure = m_table;
    return m_table;
}

void CViewTavoSmall::OnInitialUpdate()
{
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    CreateQuoteTable();
}

int CViewTavoSmall::ShowStock(const StockEntry* pStock, int, int, const std::vector<StockKey>*)
{
    CDrawBigQuoteBox* table = CreateQuoteTable();
    if (table == nullptr || pStock == nullptr)
        return 0;
    ChartOpenRequest request = *GetOpenRequest();
    request.stock = pStock->key;
    SetOpenRequest(request);
    if (GetSafeHwnd() != NULL) {
        CRect area;
        GetDrawRect(area);
        table->SetBounds(&area, this);
    }
    table->SetStocks(pStock, 1, this);
    InvalidateSmallPage(*this);
    return 1;
}

int CViewTavoSmall::ProcessAnswer(int, CommNotify* pNotify)
{
    if (m_table != nullptr && pNotify != nullptr)
        m_table->OnUpdate(pNotify, this);
    return 0;
}

void CViewTavoSmall::CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                     std::vector<int>& lengths)
{
    if (m_table == nullptr)
        return;
    int16_t length = 0;
    uint8_t* packet = m_table->BuildRequest(0, sequence, &length, 0, 0, 0, 0);
    if (packet == nullptr)
        return;
    if (length <= 0) {
        delete[] packet;
        return;
    }
    owners.push_back(m_table);
    packets.push_back(packet);
    lengths.push_back(length);
}

int CViewTavoSmall::OpenChart(const ChartOpenRequest& request, int, int, int, int)
{
    OpenInSmallPage(*this, request);
    return 0;
}

void CViewTavoSmall::InvalidateObject(CZqBase*) { InvalidateSmallPage(*this); }

void CViewTavoSmall::PaintBackground(CDC* pDC, LPCRECT lpRect) { PaintSmallPageBackground(*this, pDC, lpRect); }
