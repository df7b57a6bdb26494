// CDlgIndicatorSelStock: "指标选股", an indicator line compared with a number or another line
// of the same formula (or a combination built in the embedded list, or a saved one) run by the
// main program over the stock range. The dialog counts what the run reports and, at its end,
// writes the result blocks, shows 条件选股 in the main program and closes.
#pragma once
#include <climits>
#include <vector>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/FormulaTab.h"
#include "formulaui/screening/DlgUnionList.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgFormulaMan;
class CExpression;
struct CalcResult;

inline constexpr UINT kIndicatorSelTemplate = 7081;

class CDlgIndicatorSelStock : public CVelBaseDialog {
public:
    enum : UINT {
        kListFrame = 7068,
        kConditionLabel = 7016,
        kBetween = 7015,
        kSecondValue = 1278,
        kFirstValue = 1258,
        kLineLabel = 1812,
        kLine = 1351,
        kComparison = 1465,
        kAnd = 1805,
        kTab = 1080,
        kSelectedCount = 7069,
        kStockCount = 7032,
        kRangeText = 1364,
        kExactRights = 7106,
        kRun = 1,
        kClose = 2,
        kRange = 1156,
        kNotes = 1393,
        kToBlock = 1811,
        kModifyFormula = 7025,
        kModifyParams = 7024,
        kFind = 7003,
    };
    static constexpr int kNothingChosen = INT_MIN;
    static constexpr char kRunText[] = "执行";
    static constexpr char kStopText[] = "终止";
    static constexpr char kNoCondition[] = "请输入选股条件再执行,谢谢！";
    // Services of the main program.
    static constexpr WPARAM kServicePickBlock = 1;
    static constexpr WPARAM kServiceStop = 9;
    static constexpr WPARAM kServiceGone = 20;
    static constexpr WPARAM kServiceRun = 30076;
    static constexpr WPARAM kDragShowBlock = 4101;
    // "Compile Data" the main program and its run send the dialog.
    static constexpr WPARAM kBlockPicked = 2;
    static constexpr WPARAM kRangeAsked = 3;
    static constexpr WPARAM kRunMatch = 4;
    static constexpr WPARAM kRunEnd = 5;
    static constexpr WPARAM kStockTotal = 6;
    static constexpr WPARAM kRunNoMatch = 99;

    CDlgIndicatorSelStock(CWnd* parent, CDlgFormulaMan* manager);
    ~CDlgIndicatorSelStock() override;

    // Where the running dialog's window handle is kept while it lives (the request's slot).
    void SetWindowSlot(void** slot) { m_windowSlot = slot; }
    void SetMainWindow(HWND window) { m_mainWindow = window; }
    HWND GetMainWindow() const;

    CalcRequest& GetRequest() { return m_request; }
    UnionItem& GetItem() { return m_item; }
    UnionCondition& GetCombination() { return m_combination; }
    CPtrArray& GetRange() { return m_range; }
    CFormulaTab& GetTab() { return m_tab; }
    CDlgUnionList& GetUnionList() { return m_list; }
    const CString& GetBlockName() const { return m_blockName; }
    const std::vector<StockKey>& GetSelectedKeys() const { return m_selected; }
    bool IsRunning() const { return m_running; }
    const CString& GetResultFolder() const { return m_resultFolder; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnBeforeCancel() override;
    void OnDestroyed() override;

    // The tree's and the list's notifications (WM_USER + 104).
    void OnTreeNotice(WPARAM what, LPARAM data);
    // The value combos after a change of the comparison or the line.
    void RefreshValues();
    // 执行 (or 终止): 1 when a run was started.
    int Run();
    // The range text from the request's history bit, its days and end date and the range.
    CString DescribeRange() const;
    void OnRunProgress(const CalcResult* result, bool matched);
    void OnRunEnd();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ChooseFormula(CExpression* formula);
    void ReadRow(UnionItem& item);
    CString LineText() const;
    void ShowControl(UINT id, bool show);
    void ShowFormulaButtons(bool show);
    void EnableAddItem(bool on);
    void FreeConditions();
    void ShowStocks(int selected, int total);
    LRESULT SendService(WPARAM code, LPARAM value);
    CString ControlText(UINT id) const;

    CFormulaTab m_tab;
    CDlgUnionList m_list;
    CDlgFormulaMan* m_manager;
    CPtrArray m_range;  // RangeItem*, owned
    CString m_blockName;
    UnionItem m_item;
    UnionCondition m_combination;
    CalcRequest m_request;
    CExpression* m_formula = nullptr;  // the formula of the row
    std::vector<StockKey> m_selected;
    CString m_resultFolder;
    HWND m_mainWindow = NULL;
    void** m_windowSlot = nullptr;
    bool m_running = false;
    bool m_freed = false;
    bool m_closing = false;
};
