// CDlgInputName: "请输入", the bare name prompt a page view shows before saving a named
// setting. No checks: OK takes the text as it stands.
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kInputNameDialog = 10310;
constexpr UINT kInputNameEdit = 10036;

class CDlgInputName : public CVelBaseDialog {
public:
    explicit CDlgInputName(CWnd* pParent = NULL);
    CString m_strName;  // read after IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
