// CDlgAlarmSet: "选股条件设定", one alert's name, its condition (a condition-selection formula,
// a trading system or a stored combination), the stocks or the block it watches and what a hit
// does. It works on copies and writes them into the alert only on OK.
#pragma once
#include <cstdint>
#include <memory>
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/EditEidolon.h"
#include "formulaui/manager/FormulaTab.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class AlarmCondition;
class CDlgAlarmMan;
class CDlgFormulaMan;
class CExpression;
class StockEntry;
struct StockKey;

inline constexpr UINT kAlarmSetTemplate = 290;

class CDlgAlarmSet : public CVelBaseDialog {
public:
    enum : UINT {
        kTab = 1080,
        kStocks = 1335,
        kName = 1089,
        kAdd = 1014,
        kRemove = 1016,
        kBlockMode = 1521,
        kSound = 1496,
        kPopup = 1498,
        kKeep = 1427,
        kBlocks = 1405,
        kDailyBars = 7121,
        kNotes = 7051,
        kAdvanced = 3,
        kPanePlace = 1093,
        kPane = 1001,
    };
    enum Mode { ModeNew = 0, ModeEdit = 1 };
    static constexpr UINT kTreeChoice = WM_USER + 104;
    static constexpr WPARAM kChoiceFormula = 0x800000;
    static constexpr WPARAM kChoiceCombination = 0x8000000;

    CDlgAlarmSet(CDlgAlarmMan* manager, AlarmCondition* alert, StockEntry* initialStock, HWND managerWindow);
    ~CDlgAlarmSet() override;

    void SetMode(Mode mode) { m_mode = mode; }
    // The formula trees come from this formula manager (the alert manager's owner).
    void SetFormulaManager(CDlgFormulaMan* manager) { m_formulaManager = manager; }
    CString GetDailyBars() const { return m_dailyBars; }
    int GetKind() const { return m_kind; }
    const CPtrArray& GetStocks() const { return m_stocks; }
    const UnionItem* GetSingle() const { return m_single.get(); }
    CEditEidolon& GetPane() { return m_pane; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;

    void ChooseFormula(CExpression* formula);
    void ChooseCombination(const UnionCondition* condition);
    // 0 added, 1 already listed (message shown), -1 null.
    int AddStock(StockEntry* stock);
    void RemoveStock();
    void SetBlockMode(bool on);
    // The block's stocks through services 31 and 30; false (message shown) when they cannot be had.
    bool LoadBlock(const CString& name);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    LRESULT Service(WPARAM code, LPARAM value) const;
    void FillStocks(int markRow = -1);
    void UpdateOk();
    void UpdateRemove();
    CString ChosenBlock() const;
    void MakePane();
    bool TypingGoesToWizard(const MSG& msg) const;
    // The chosen condition's text: the single condition's description or the combination's.
    CString ConditionText() const;
    void ShowNotes();

    CDlgAlarmMan* m_manager;
    CDlgFormulaMan* m_formulaManager = nullptr;
    HWND m_managerWindow;
    Mode m_mode = ModeNew;
    StockEntry* m_initialStock;
    AlarmCondition* m_alert;
    CFormulaTab m_tab;
    CListCtrl m_list;
    CEditEidolon m_pane;  // the chosen condition, in the place of 1093
    CImageList m_images;
    std::unique_ptr<UnionCondition> m_combination;
    std::unique_ptr<UnionItem> m_single;
    int m_kind;
    CPtrArray m_stocks;  // StockEntry*, not owned
    int m_currentStock = -1;
    CString m_blockName;
    CString m_dailyBars = "70";
    bool m_blockMode = false;
};
