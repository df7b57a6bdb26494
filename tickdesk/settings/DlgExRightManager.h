// CDlgExRightManager: "财务/除权数据", the ex-rights records of one stock with add, modify and
// delete, optionally the list of Shanghai and Shenzhen stocks to choose the stock from (mode 1),
// and the import of an ex-rights (*.PWR) and a finance (*.FIN) file. Every change is told to
// the active page frame ("Compile Update Data"), whose charts apply the records again.
#pragma once
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/String.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"

constexpr UINT kExRightManagerDialog = 229;
constexpr UINT kExRightRecordList = 1205;
constexpr UINT kExRightStockList = 1037;
constexpr UINT kExRightStockText = 10082;
constexpr UINT kExRightAdd = 1014;
constexpr UINT kExRightModify = 1015;
constexpr UINT kExRightDelete = 1016;
constexpr UINT kExRightImport = 1083;
constexpr UINT kFinanceImport = 1562;

// A record row's texts: "yyyy/mm/dd", then bonus shares, rights shares, the rights price and
// the dividend, per ten shares but the price, "%.3f".
void FormatExRightRow(const ExRightItem& record, CString texts[5]);

class CDlgExRightManager : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgExRightManager)
public:
    // ppOwner: the modeless instance's slot (null for a modal run).
    CDlgExRightManager(CWnd* pParent, CDlgExRightManager** ppOwner, int nMode);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

    void ShowStock(const StockEntry* pStock);
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnImportExRights();
    void OnImportFinance();
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);

    const StockEntry* GetStock() const { return m_pStock; }
    CVelListCtrlBase& RecordList() { return m_records; }
    CListCtrl& StockList() { return m_stocks; }
    int GetMode() const { return m_nMode; }
    // The stock before the dialog opens (none: the first of the stock lists).
    void SetInitialStock(const StockEntry* pStock);

protected:
    void OnStockListChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The record of a row: found again by the date the row keeps.
    ExRightItem* RecordOfRow(int row);
    void FillRecordRow(const ExRightItem& record, int row);
    void InsertRecordRow(int row, const ExRightItem& record);
    void FillStockList();
    // "Compile Update Data" to the active page frame.
    void AnnounceChange(const void* what);
    bool PickDataFile(LPCSTR filter, LPCSTR ext, CString& path);

    CVelListCtrlBase m_records;
    CListCtrl m_stocks;
    const StockEntry* m_pStock = nullptr;  // an entry of the stock tables
    int m_nMode = 0;
    CDlgExRightManager** m_ppOwner = nullptr;
    CString m_keyText;
};

// The frame's and the page views' opener: with nMode's low byte 1 modal in mode 1, else the one
// modeless "高级复权" instance in that mode, shown for the stock.
int OpenExRightManager(CWnd* pParent, int nMode, const StockEntry* pStock);
// The modeless instance, or null.
CDlgExRightManager* GetModelessExRightManager();
