// CDlgToolBarInfoXiaDan: the order bar's window, which hosts the outside order-entry
// container of Dealcase.dll and is its link to the quote system. The container asks with
// "VELMSZQ" for stocks, quotes and windows; the bar answers with "VELMSZQ" blocks of quote
// records. Without the library the bar stays empty.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/Wnd.h"
#include "shared/market/StockKey.h"

class CDC;
class StockEntry;
struct ContainerCommand;

class CDlgToolBarInfoXiaDan : public CWnd {
public:
    CDlgToolBarInfoXiaDan();
    ~CDlgToolBarInfoXiaDan() override;

    // The bar as a child of the host window over the rectangle.
    BOOL CreateBar(CWnd* pParent, const RECT& rect, UINT nId);
    CSize GetDefaultSize() const { return CSize(200, 254); }
    // The container covers the whole client area.
    void RecalcLayout();

    // The request builders: new[] packets for the dispatcher, null when there is none.
    uint8_t* BuildQuoteListRequest(const std::vector<StockEntry*>& list, uint8_t sequence, int* length);
    uint8_t* BuildType0207Request(const std::vector<StockEntry*>& list, uint8_t sequence, int* length);
    // An empty list is first filled with list A and then list B; null unless a stock of
    // MarketType 0x4501 is in it.
    uint8_t* BuildType0209Request(std::vector<StockEntry*>& list, uint8_t sequence, int* length);
    // A 28-byte 0x0201 request for the stock (the first of list A when null).
    uint8_t* BuildSingleQuoteRequest(const StockEntry* stock, uint8_t sequence, int* length);

    LRESULT OnContainerCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);

    uint32_t GetRequesterId() const { return m_requesterId; }
    const std::vector<StockEntry*>& GetListA() const { return m_ListA; }
    const std::vector<StockEntry*>& GetListB() const { return m_ListB; }

    int32_t m_nRequestSeq = 0;
    uint32_t m_nLastCommand = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    LRESULT Subscribe(const ContainerCommand& command, std::vector<StockEntry*>& list);
    void OpenWizard(const ContainerCommand& command);
    void OpenMinuteChart(const ContainerCommand& command);
    void SendBlock(uint32_t kind, const void* records, size_t count) const;
    HWND Container() const;

    std::vector<StockEntry*> m_ListA;
    std::vector<StockEntry*> m_ListB;
    uint32_t m_requesterId = 0;
    // The block kind of the last subscription's 0x0201 answers (2 or 4).
    uint32_t m_nSubscribedKind = 2;
};
