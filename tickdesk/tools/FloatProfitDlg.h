// CFloatProfitDlg: the modal floating profit-and-loss calculator "浮动盈亏计算器". The user
// enters buys and sells per security; the dialog shows the averages, the realised profit after
// the fee rate and the floating profit at the latest quote, which it asks the quote server for
// (it hears every "VEL Comm Data" broadcast while it lives), and keeps the sheet in *.ykh files.
#pragma once
#include <windows.h>
#include <vector>
#include "platform/classlib/ListCtrl.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/FloatProfitSheet.h"

class StockEntry;
struct DragStockInfo;

constexpr UINT kFloatProfitDialog = 30860;
constexpr UINT kFloatProfitIcon = 10111;
constexpr int kFloatLoad = 1000;
constexpr int kFloatSave = 1001;
constexpr int kFloatSaveAs = 1002;
constexpr int kFloatAmount = 1003;
constexpr int kFloatAppend = 1004;
constexpr int kFloatTotalCapital = 1031;
constexpr int kFloatRemainingCapital = 1032;
constexpr int kFloatRateButton = 10349;
constexpr int kFloatRateText = 1033;
constexpr int kFloatRows = 10158;
constexpr int kFloatChoose = 10003;
constexpr int kFloatStocks = 1020;
constexpr int kFloatPrice = 1027;
constexpr int kFloatQuantity = 1034;
constexpr int kFloatBuy = 1028;
constexpr int kFloatSell = 10324;
constexpr int kFloatCalculate = 1012;
constexpr int kFloatResult = 1036;
constexpr int kFloatAdd = 10009;
constexpr int kFloatReduce = 1017;
constexpr int kFloatClear = 1018;
constexpr int kFloatExit = 10081;

// The file dialogs of load and save: the chosen path, false on cancel. Tests answer them.
using FloatProfitPathChooser = bool (*)(CWnd* pParent, bool open, CString& path);
// Null puts the file dialogs back; the previous one.
FloatProfitPathChooser SetFloatProfitPathChooser(FloatProfitPathChooser chooser);

class CFloatProfitDlg : public CVelBaseDialog {
public:
    explicit CFloatProfitDlg(CWnd* pParent = NULL);
    ~CFloatProfitDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // A trade from the fields (add, or a reduction), or the row's profit again at the rate.
    bool ApplyTrade(bool add, bool recompute = false, int index = -1);
    void AddStockToCombo(StockEntry* pEntry);
    // Asks the quote server for every row's latest price (nothing without rows).
    void RequestQuotes();
    LRESULT OnQuoteAnswer(WPARAM wParam, LPARAM lParam);
    bool LoadFile(const CString& path);
    bool SaveFile(const CString& path);

    const FloatProfitSheet& Sheet() const { return m_sheet; }
    const CString& CurrentPath() const { return m_path; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroyed() override;

private:
    bool ValidateInput();
    void ReadFields();
    void RefreshControls();
    void FillList();
    void UpdateListRow(int index);
    void OnDroppedStock(const DragStockInfo& info);
    void SetCaptionFromCombo();
    void SelectRowStock(int row);
    void SendQuoteRequest(const std::vector<StockKey>& keys);
    void OnAppend();
    void OnCalculate();
    void OnClearRows();
    void OnRate();
    void OnLoad();
    void OnSave(bool askName);
    void ShowRateText();

    FloatProfitSheet m_sheet;
    std::vector<StockEntry*> m_stocks;   // the combo's entries, index for index
    std::vector<StockKey> m_stockKeys;   // and their keys
    CListCtrl m_rows;
    HICON m_hIcon = NULL;
    CString m_amountText;
    float m_price = 0;
    int32_t m_quantity = 0;
    int m_direction = 0;
    CString m_resultText;
    CString m_path;
    StockKey m_pendingKey{};
};
