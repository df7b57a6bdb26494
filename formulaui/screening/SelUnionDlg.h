// CSelUnionDlg: "请选择组合条件", one of the saved combination conditions taken or removed.
#pragma once
#include "shared/skin/VelBaseDialog.h"

class CPtrArray;
class UnionCondition;

inline constexpr UINT kSelUnionTemplate = 7123;

class CSelUnionDlg : public CVelBaseDialog {
public:
    enum : UINT { kList = 10211, kRemove = 10212 };

    // The saved list (UnionCondition*, owned by the caller): a removal frees its condition.
    CSelUnionDlg(CWnd* parent, CPtrArray* saved);

    // After IDOK: the condition taken.
    UnionCondition* GetChosen() const { return m_chosen; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void RemoveSelected();

    CPtrArray* m_saved;
    UnionCondition* m_chosen = nullptr;
};
