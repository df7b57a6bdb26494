// CDlgUnionEdit: "条件组合", one combination condition made or changed: its groups (the base
// group and day windows), their items (each made in the chooser's condition mode) and its name.
#pragma once
#include <cstdint>
#include "platform/classlib/TreeCtrl.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgFormulaMan;
class UnionCondition;
class UnionGroup;

inline constexpr UINT kUnionEditTemplate = 385;

class CDlgUnionEdit : public CVelBaseDialog {
public:
    enum : UINT {
        kFromDays = 1019,
        kToDays = 1020,
        kTree = 1802,
        kName = 1321,
        kAdvanced = 1156,
        kDayFrame = 7014,
        kJoinAll = 1301,
        kJoinAny = 1302,
        kAddItem = 1069,
        kModifyItem = 1073,
        kDeleteItem = 1016,
        kAddDayGroup = 1797,
        kResetDayGroup = 1798,
    };
    enum Mode { ModeModify = 0, ModeNew = 1 };

    CDlgUnionEdit(CWnd* parent, CDlgFormulaMan* manager);

    // Mode 1 makes the condition and leaves it here; mode 0 edits the given one in place.
    void SetCondition(UnionCondition* condition) { m_condition = condition; }
    UnionCondition* GetCondition() const { return m_condition; }
    void SetMode(int mode) { m_mode = mode; }
    CTreeCtrl& GetTree() { return m_tree; }
    bool IsDayAreaShown() const { return m_dayAreaShown; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;

    void AddItem();
    void ModifyItem();
    void DeleteNode();
    void AddDayGroup();
    void ResetDayGroup();
    void SetJoin(bool all);
    void ToggleDayArea();

private:
    UnionGroup* SelectedGroup(HTREEITEM* node = nullptr) const;
    // Both edits filled and to days not below from days; the message and focus otherwise.
    bool ReadDays(int32_t* from, int32_t* to);
    void OnSelectionChanged();
    void Say(const char* text, UINT flags = MB_OK);

    CTreeCtrl m_tree;
    CDlgFormulaMan* m_manager;
    UnionCondition* m_condition = nullptr;
    int m_mode = ModeNew;
    bool m_dayAreaShown = true;
};
