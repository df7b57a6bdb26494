// ORNBlockPPageT: the block wizard's step "选择股票": the securities of a market category,
// searched by code or name, moved into the list that becomes the block.
#pragma once
#include "platform/classlib/Dialog.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/MarketType.h"

constexpr UINT kBlockStocksPage = 30864;
constexpr UINT kBlockStocksMarket = 10372;
constexpr UINT kBlockStocksCategory = 10373;
constexpr UINT kBlockStocksSearchField = 10374;
constexpr UINT kBlockStocksSearchText = 10375;
constexpr UINT kBlockStocksFilter = 10376;
constexpr UINT kBlockStocksFound = 10004;
constexpr UINT kBlockStocksChosen = 10008;
constexpr UINT kBlockStocksAdd = 10009;
constexpr UINT kBlockStocksAddAll = 10139;
constexpr UINT kBlockStocksRemove = 1218;
constexpr UINT kBlockStocksRemoveAll = 1219;
constexpr UINT kBlockStocksUp = 10010;
constexpr UINT kBlockStocksDown = 10011;

class ORNBlockPPageT : public CDialog {
    DECLARE_DYNAMIC(ORNBlockPPageT)
public:
    explicit ORNBlockPPageT(CWnd* pParent = NULL);

    MarketType m_wMarketGroup = 0x1000;

    BOOL OnInitDialog() override;
    // Only the wizard's buttons end the wizard.
    void OnOK() override {}
    void OnCancel() override {}

    void OnMarketChanged();
    void OnCategoryChanged();
    void OnFilter();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnUp();
    void OnDown();

    // The chosen list becomes the block's securities (an unreadable block: empty).
    void LoadBlock(const CString& name);
    // StockEntry* of the chosen rows in row order, null ones left out.
    void GetChosenStocks(CPtrArray& stocks) const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillCategories();
    void FillFound(bool filter);
    void AddCategoryStocks(MarketType word, bool filter, const CString& text, bool byName);
};
