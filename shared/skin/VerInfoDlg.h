// The About box: product name, notice, the module version list and the contact lines.
#pragma once
#include "platform/classlib/Font.h"
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kVerInfoDialog = 26106;
constexpr UINT kVerInfoModules = 26107;
constexpr UINT kVerInfoProduct = 26108;
constexpr UINT kVerInfoNotice = 26109;
constexpr UINT kVerInfoSupport = 26110;
constexpr UINT kVerInfoWeb = 26111;
constexpr UINT kVerInfoCaption = 26112;

class CVerInfoDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(CVerInfoDlg)
public:
    explicit CVerInfoDlg(CWnd* pParentWnd = NULL, UINT nIDTemplate = kVerInfoDialog);

    BOOL OnInitDialog() override;
    UINT GetTemplateId() const { return m_nTemplateId; }
    // "E011.14.05.10" -> "1.14.05.10"; shorter than three characters gives "".
    static CString ShownVersion(const CString& version);

protected:
    // The folder whose modules are listed, ending in a backslash.
    virtual CString ModuleFolder() const;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void FillModuleList();

    UINT m_nTemplateId;
    // Kept while the contact texts use it.
    CFont m_contactFont;
};
