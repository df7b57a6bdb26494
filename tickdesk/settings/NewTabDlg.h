// CNewTabDlg: "输入", the name of a new tab group. The name becomes a section of the
// report-tab file, so a bracket or a line break is refused.
#pragma once
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelEdit.h"

constexpr UINT kNewTabDialog = 10282;
constexpr UINT kNewTabName = 10419;

class CNewTabDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(CNewTabDlg)
public:
    explicit CNewTabDlg(CWnd* pParent = NULL);

    CString m_strName;  // after OK: the name typed (it may be empty)

    BOOL OnInitDialog() override;
    void OnOK() override;

    // True when the name can stand as an ini section name.
    static bool IsSectionName(const CString& name);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CVelEdit m_edit;
};
