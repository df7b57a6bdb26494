// CDlgBlockAnalysis: "板块分析 ", the blocks of a block category compared by user-defined item
// columns. The main program supplies the categories with their blocks and stocks and computes
// every item formula per stock ("Compile Data" services 10 and 11); the dialog aggregates the
// values per block, lists, sorts and exports them, and keeps the items in blockanalyse.def.
#pragma once
#include <memory>
#include <vector>
#include "formulaui/manager/ReportListCtrl.h"
#include "formulaui/screening/BlockAnalysisTable.h"
#include "formulaui/screening/BlockCodeMap.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgFormulaMan;
struct BlockGroupSet;
struct BlockGroup;

class CDlgBlockAnalysis : public CVelBaseDialog {
public:
    enum : UINT {
        kTemplate = 7008,
        kStart = 7036,
        kAddItem = 7037,
        kSave = 7055,
        kClose = 7057,
        kTab = 1080,
        kList = 1104,
        kMenuAddColumn = 32784,
        kMenuEditColumn = 32785,
        kMenuDeleteColumn = 32786,
    };
    // Services of the main program.
    static constexpr WPARAM kServiceLoad = 10;
    static constexpr WPARAM kServiceRun = 11;
    static constexpr WPARAM kServiceEnd = 12;
    static constexpr WPARAM kServiceProgress = 13;
    static constexpr WPARAM kServiceProgressWindow = 14;
    static constexpr WPARAM kServiceRegister = 22;
    // Its answers ("Compile Data" to the dialog).
    static constexpr WPARAM kGroupSet = 0;
    static constexpr WPARAM kComputed = 1;
    static constexpr WPARAM kCategoryLoaded = 2;
    static constexpr WPARAM kStopped = 3;
    static constexpr WPARAM kHeaderColumn = 10;
    // The main program's "Compile Drag Data" code for a block name: its registered number less this.
    static constexpr UINT kBlockNameCodeOffset = 102;

    CDlgBlockAnalysis(CWnd* parent, CDlgFormulaMan* manager, CDlgBlockAnalysis** self);
    ~CDlgBlockAnalysis() override;

    void SetMainWindow(HWND window) { m_mainWindow = window; }
    HWND GetMainWindow() const;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override {}
    void OnCancel() override;
    void OnDestroyed() override;

    // 开始分析 for the current category.
    void StartAnalysis();
    // The column edits of 增加项目 and the header menu.
    void AddColumn(const BlockAnalysisColumn& column);
    void ReplaceColumn(int index, const BlockAnalysisColumn& column);
    void DeleteColumn(int index);
    void OnAddItem();
    void OnEditColumn();
    void OnDeleteColumn();
    // The list sorted by a column (only columns that hold results).
    void SortBy(int column);
    // A cell double-clicked: a block name to the main program, an item's chart.
    void OpenCell(int row, int column);
    // 保存结果 into a file; false (with a message) when it could not be written.
    bool SaveResult(const CString& path);
    void OnSave();

    const std::vector<BlockAnalysisColumn>& Columns() const { return m_columns; }
    const BlockAnalysisTable* Table(int category) const;
    int CurrentCategory() const;
    void SelectCategory(int category);
    CReportListCtrl& List() { return m_list; }
    const std::vector<CString>& ItemFormulas() const { return m_itemFormulas; }
    bool ControlsEnabled() const { return m_controlsEnabled; }
    CString DefinitionPath() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The item editor; true when it ended with OK (tests answer it).
    virtual bool EditItem(BlockAnalysisColumn& column, const CString& caption);
    // The save file dialog; false when cancelled.
    virtual bool PromptSavePath(CString& path);

private:
    LRESULT SendService(WPARAM code, LPARAM value);
    void OnCallback(WPARAM code, LPARAM value);
    void TakeGroupSet(BlockGroupSet* set);
    void Aggregate(int category);
    void LayOut();
    void EnableControls(bool enable);
    void RebuildListColumns();
    void ListTable(int category);
    void AfterColumnChange();
    void RebuildItemFormulas();
    BlockGroup* Group(int category) const;
    void FreeTables();

    CDlgFormulaMan* m_manager;
    HWND m_mainWindow = NULL;
    CReportListCtrl m_list;
    std::vector<BlockAnalysisColumn> m_columns;
    BlockGroupSet* m_groups = nullptr;
    std::vector<std::unique_ptr<BlockAnalysisTable>> m_tables;
    std::vector<bool> m_requested;
    std::vector<BlockCodeMap> m_codeMaps;
    std::vector<CString> m_itemFormulas;
    int m_menuColumn = -1;
    bool m_controlsEnabled = true;
    bool m_ended = false;
};
