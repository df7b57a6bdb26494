// CDlgSaveCombination: "保存组合条件", the name of a combination condition before it is saved.
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

inline constexpr UINT kSaveCombinationTemplate = 223;

class CDlgSaveCombination : public CVelBaseDialog {
public:
    enum : UINT { kNameEdit = 1177 };

    explicit CDlgSaveCombination(CWnd* parent) : CVelBaseDialog(kSaveCombinationTemplate, parent) {}

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Shown in the edit at the start; after OK the text entered.
    CString m_name;
};
