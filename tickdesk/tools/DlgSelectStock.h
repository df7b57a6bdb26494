// CDlgSelectStock: the modal dialog "选择股票" with which the user picks a security without
// typing its code into a page: the market categories on the left, the chosen category's
// securities on the right. Typed characters find securities by code or name across the
// markets. In return-stock mode (0x0800) OK writes the chosen security's key for the caller.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kSelectStockDialog = 1099;
constexpr UINT kSelectStockTab = 1100;
constexpr UINT kSelectStockCategories = 1038;
constexpr UINT kSelectStockStocks = 1037;
constexpr UINT kSelectStockHint = 1101;
constexpr WORD kSelectStockReturnStock = 0x0800;

class CDlgSelectStock : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgSelectStock)
public:
    explicit CDlgSelectStock(CWnd* pParent = NULL);

    WORD m_nMode = 0;
    MarketType m_marketFilter = 0;  // 0: every market
    StockKey* m_pResult = nullptr;  // return-stock mode: receives the chosen key on OK

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The rows of the two lists (tests and the keyboard).
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    MarketType GetCategoryWord(int row) const;
    int GetStockCount() const { return static_cast<int>(m_stocks.size()); }
    const StockEntry* GetStockAt(int row) const;
    int GetSelectedStock() const;
    CString GetTypedText() const { return m_typed; }
    // Selects a category and lists its securities (the left list's selection change).
    void SelectCategory(int row);
    // Adds one typed character (backspace removes the last) and lists what matches.
    void TypeCharacter(char ch);

    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnListChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnListActivated(NMHDR* pNotify, LRESULT* pResult);

private:
    HWND Item(UINT id) const { return ::GetDlgItem(m_hWnd, static_cast<int>(id)); }
    void FillCategories();
    void ShowStocks(std::vector<const StockEntry*> stocks);
    void FindTyped();
    void UpdateOkButton();

    std::vector<MarketType> m_categories;
    std::vector<const StockEntry*> m_stocks;
    CString m_typed;
    bool m_filling = false;
};
