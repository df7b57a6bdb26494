// CDlgIntelligentSelStock: "智能选股", the batch of IntelligentGroup.ini's formulas run by the
// main program over the market, then browsed formula by formula: the stocks each selected (as
// the batch wrote them to IntelligentSelect.ini) in the main program's result table.
#pragma once
#include <vector>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/UnionCondition.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgFormulaMan;

inline constexpr UINT kIntelligentSelTemplate = 7082;
inline constexpr char kIntelligentGroupFile[] = "IntelligentGroup.ini";
inline constexpr char kIntelligentSelectFile[] = "IntelligentSelect.ini";
inline constexpr char kBatchGroupName[] = "批量选股";

// The section names (nullptr) or a section's key names of an ini file of the Setting folder,
// in file order; the file is made empty when missing.
std::vector<CString> ReadIntelligentNames(const char* fileName, const char* section);
// A key of IntelligentSelect.ini as a stock: a six-character code (any market: the market word
// 0) or a market character followed by a code (its last six characters). False for a shorter key.
bool IntelligentKeyToStock(const CString& key, StockKey* stock, bool* anyMarket);

class CDlgIntelligentSelStock : public CVelBaseDialog {
public:
    enum : UINT {
        kTab = 1080,
        kList = 7040,
        kStatus = 7074,
        kNotes = 1200,
        kResultArea = 10078,
        kToggleNotes = 10080,
        kAddToBlock = 10079,
        kClose = 2,
    };
    static constexpr UINT kFormulaImages = 28601;
    // Services of the main program.
    static constexpr WPARAM kServiceResultArea = 37;
    static constexpr WPARAM kServiceAddToBlock = 8;
    static constexpr WPARAM kServiceBatch = 48;
    static constexpr WPARAM kServiceStock = 19;
    static constexpr WPARAM kServiceCodeStock = 65537;
    static constexpr WPARAM kServiceShowStocks = 21;
    static constexpr WPARAM kServiceGone = 20;
    // "Compile Data" the dialog receives.
    static constexpr WPARAM kBatchDone = 4;
    static constexpr WPARAM kRunBatch = 8;

    CDlgIntelligentSelStock(CWnd* parent, CDlgFormulaMan* manager);
    ~CDlgIntelligentSelStock() override;

    void SetWindowSlot(void** slot) { m_windowSlot = slot; }
    void SetMainWindow(HWND window) { m_mainWindow = window; }
    HWND GetMainWindow() const;

    const std::vector<CString>& GetGroups() const { return m_groups; }
    UnionCondition& GetCondition() { return m_condition; }
    CalcRequest& GetRequest() { return m_request; }
    int GetShownCount() const { return m_shownCount; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override {}
    void OnBeforeCancel() override;
    void OnDestroyed() override;

    void RunBatch();
    void FillFormulaList();
    void ShowFormulaResult(int line);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The modal loop shows the dialog only once the batch is done.
    void ShowForModalLoop() override;

private:
    LRESULT SendService(WPARAM code, LPARAM value);
    void FreeLines();

    CDlgFormulaMan* m_manager;
    std::vector<CString> m_groups;
    UnionCondition m_condition;
    CalcRequest m_request;
    HIMAGELIST m_images = NULL;
    HWND m_mainWindow = NULL;
    void** m_windowSlot = nullptr;
    int m_shownCount = 0;
    bool m_batchDone = false;
};
