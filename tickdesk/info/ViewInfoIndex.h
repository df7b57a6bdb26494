// CViewInfoIndex: the history information mines (信息地雷) of the page's stock: a 20-pixel
// title strip over a one-column list of the stock's post-market items, newest day first.
// A double click opens an item in the information browser; the menu hands items to the
// favourites. Made by class name where a page or the insert-content menu names it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/skin/VelListCtrlBase.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CArchive;
class StockEntry;
struct CommNotify;

constexpr UINT kInfoIndexListId = 30986;
constexpr UINT kInfoIndexMenu = 466;
constexpr UINT kInfoIndexAddFavorite = 31006;
constexpr UINT kInfoIndexDeleteSelected = 31007;
constexpr UINT kInfoIndexSelectAll = 31008;
constexpr int32_t kInfoIndexKind = 105;
constexpr int kInfoIndexTitleHeight = 20;

class CViewInfoIndex : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfoIndex)
public:
    CViewInfoIndex();
    ~CViewInfoIndex() override;

    // --- the view's own operations
    // Keeps a copy of the stock (null only repaints); 1.
    int SetStock(const StockEntry* pStock);
    // The post-market list request of the stock (looked up from the page's key when none is
    // kept); null and *length 0 when there is nothing to ask for.
    uint8_t* BuildRequest(uint8_t sequence, int16_t* length);
    // -2 not a data notice, 0 not an information list, -1 otherwise (taken or refused).
    int OnCommData(const CommNotify* pNotify);
    // Rows from the day list, newest day first (null: only clears the rows).
    void FillIndexList(const CString& section, const StockEntry* pStock, std::vector<InfoGroup>* pDays,
                       const CString& title, const CString& text2, const CString& text3, const CString& iniFile);
    void SetPageRect(const CRect& rect);
    // Menu 466 with the page's shared items and this view's states; the caller destroys it.
    HMENU BuildContextMenu();
    void ShowContextMenu(CWnd* pRequester, int x, int y);
    int OnViewCommand(UINT nId);
    // Whether the command is enabled: 31006 with a selection, 31007 never; -1 for others.
    int CommandState(UINT nId) const;
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnInfoModuleOperate(WPARAM wParam, LPARAM lParam);
    void ApplyListLook(bool showHeader);

    CVelListCtrlBase& GetList() { return m_list; }
    const StockEntry* GetStock() const { return m_pStock.get(); }
    const std::vector<InfoGroup>* GetDayList() const { return m_pDays.get(); }
    const CString& GetTitle() const { return m_strTitle; }
    int32_t GetKindNumber() const { return m_nKind; }
    const CRect& GetTitleRect() const { return m_titleRect; }
    const CString& GetSection() const { return m_strSection; }
    uint32_t GetRequesterId() const { return m_nRequesterId; }
    // The request the view's page sends for it, numbered anew.
    void RefreshData();

    // --- page hooks
    void OnInitialUpdate() override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDraw(CDC* pDC) override;
    int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pStockList) override;
    int ProcessAnswer(int nReserved, CommNotify* pNotify) override;
    void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                         std::vector<int>& lengths) override;
    int OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int c, int forceTrend) override;
    void Serialize(CArchive& ar) override;
    void OnContextMenuHook(CWnd* pWnd, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CRect ContentRect();
    void CreateList();
    bool HoldsCopy(const void* p) const;

    CVelListCtrlBase m_list;
    std::vector<std::unique_ptr<InfoItemCopy>> m_copies;  // a row's item data is its copy's address
    std::unique_ptr<StockEntry> m_pStock;
    CString m_strSection, m_strText2, m_strText3, m_strIniFile;
    std::unique_ptr<std::vector<InfoGroup>> m_pDays;
    CRect m_titleRect;
    CString m_strTitle;
    int32_t m_nKind;
    uint32_t m_nRequesterId;
};
