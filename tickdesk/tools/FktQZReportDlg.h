// CFktQZReportDlg: the single modeless "港股期权": option series of one underlying and one
// contract month in a T-shaped table, calls on the left, the strike in the middle, puts on
// the right. The quote and month tables start empty; nothing in the program fills them yet.
#pragma once
#include <cstdint>
#include <vector>
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/FktListCtrl.h"
#include "tickdesk/tools/OptionQuoteRecord.h"

class StockEntry;

constexpr UINT kOptionsReportDialog = 30859;
constexpr int kOptionsKindButton = 10351;
constexpr int kOptionsUnderlyings = 1006;
constexpr int kOptionsChoose = 10003;
constexpr int kOptionsSheets = 1007;
constexpr int kOptionsMonths = 1008;
constexpr int kOptionsBuild = 1009;
constexpr int kOptionsDivider = 1004;
constexpr int kOptionsBuyLabel = 1003;
constexpr int kOptionsSellLabel = 1002;
constexpr int kOptionsList = 1001;
constexpr UINT kOptionsImages = 102;
constexpr int kOptionsColumnCount = 15;
constexpr size_t kStockUnderlyingLimit = 20;

class CFktQZReportDlg : public CVelBaseDialog {
public:
    // Made modeless over the parent; the slot holds it until it closes.
    CFktQZReportDlg(CWnd* pParent, CFktQZReportDlg** ppSlot);
    ~CFktQZReportDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void InitLists();
    void ToggleOptionKind();
    void AddUnderlying(const StockEntry* pEntry, MarketType word);
    void BuildReport(int nSheet);
    void LayoutControls();
    // A dropped security: a Hong Kong one becomes an underlying, any other is refused.
    void OnDroppedStock(const StockKey& key);

    // The tables the report is drawn from (tests fill them).
    std::vector<OptionQuoteRecord>& Quotes() { return m_quotes; }
    std::vector<ContractMonthRange>& Months() { return m_months; }
    const std::vector<const StockEntry*>& StockUnderlyings() const { return m_stockUnderlyings; }
    const std::vector<const StockEntry*>& IndexUnderlyings() const { return m_indexUnderlyings; }
    int OptionKind() const { return m_kind; }
    CFktListCtrl& List() { return m_list; }

private:
    void FillUnderlyingCombo();
    void ChooseUnderlying();
    std::vector<const StockEntry*>& ListOf(MarketType word);

    CFktQZReportDlg** m_ppSlot;
    int m_kind = 0;  // 0 index options, 1 stock options
    StockKey m_pendingKey{};
    std::vector<const StockEntry*> m_stockUnderlyings;
    std::vector<const StockEntry*> m_indexUnderlyings;
    std::vector<OptionQuoteRecord> m_quotes;
    std::vector<ContractMonthRange> m_months;
    CFktListCtrl m_list;
    HIMAGELIST m_images = nullptr;
};

// The one report: focused when it exists, else made over the parent (centred, shown
// animated). Null when it could not be made.
CFktQZReportDlg* ShowOptionsReport(CWnd* pParent);
CFktQZReportDlg* GetOptionsReport();
