// CFormulaTab: a tab control with a formula tree inside, the formula picker of the screening,
// alert and back-testing dialogs. Its four tabs show the manager's formulas by group, all of
// them, the frequently used ones or the user's own ones; the roots the owner set up stay.
#pragma once
#include "formulaui/manager/FormulaTree.h"
#include "shared/skin/VelTabCtrl.h"

class CDlgFormulaMan;

class CFormulaTab : public CVelTabCtrl {
public:
    enum : UINT { kTreeId = 1001 };
    static constexpr int kTabCount = 4;
    static constexpr const char* kTabTexts[kTabCount] = {"公式组", "所有", "常用", "自编"};
    static constexpr int kTabCopyFlags[kTabCount] = {0, 0x80000, 0x80001, 0x80020};
    // The codes the two special roots carry in place of a holder.
    static constexpr intptr_t kFinanceRootCode = 18;
    static constexpr intptr_t kUnionRootCode = 17;

    CFormulaTab();
    ~CFormulaTab() override;

    // A tab control this object makes itself (the tree then starts with an empty rectangle).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The tree once its window exists, else null.
    CFormulaTree* GetTree();
    void SetManager(CDlgFormulaMan* manager) { m_manager = manager; }
    CDlgFormulaMan* GetManager() const { return m_manager; }
    // The records of the two special roots, for owners that insert those roots themselves.
    FormulaTreeItem* GetFinanceRootRecord() { return &m_financeRecord; }
    FormulaTreeItem* GetUnionRootRecord() { return &m_unionRecord; }
    // Inserts "当前<基本面/行情>选股" (image 3) or "组合条件" (image 27), sorted, with its record.
    HTREEITEM InsertFinanceRoot();
    HTREEITEM InsertUnionRoot();
    // The root "组合条件" (null without it or without a tree), whether an item is one of its
    // conditions, and the selected item's formula (none for a condition or a root).
    HTREEITEM FindUnionRoot();
    bool IsUnionCondition(HTREEITEM item);
    CExpression* SelectedFormula();
    // The conditions under "组合条件" are their owner's: deleted and their items emptied.
    void DeleteUnionConditions();
    // The selected formula's usage (or parameter) notes in the manager's notes window; and,
    // while that window shows, the notes of a formula just chosen.
    void ShowSelectedNotes(bool usage);
    void FollowUsageNotes(CExpression* formula);

    // Rebuilds the tree for the selected tab, keeping the set of roots it shows now.
    void Refill();

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT create) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeTabsAndTree(const RECT& area);
    HTREEITEM InsertSpecialRoot(const char* text, int image, FormulaTreeItem* record);

    CFormulaTree m_tree;
    CDlgFormulaMan* m_manager = nullptr;
    FormulaTreeItem m_financeRecord;
    FormulaTreeItem m_unionRecord;
    bool m_creatingSelf = false;
};
