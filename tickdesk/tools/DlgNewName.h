// CDlgNewName: the new-block name prompt of the add-to-block dialog. It opens as "新建板块"
// with "板块" selected in the edit, so typing replaces it; the template's self-stock note and
// radio buttons stay hidden. The data exchange refuses more than 32 characters.
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kNewNameDialog = 223;
constexpr UINT kNewNameEdit = 1177;
constexpr UINT kNewNameNote = 10187;
constexpr UINT kNewNameOwnStocksRadio = 10213;
constexpr UINT kNewNameBlockRadio = 10214;
constexpr int kNewNameMaxChars = 32;

class CDlgNewName : public CVelBaseDialog {
public:
    // A non-empty preset (a rename) stays in the edit in place of "板块".
    explicit CDlgNewName(CWnd* pParent = NULL, const CString& preset = CString());
    BOOL OnInitDialog() override;
    void OnOK() override;
    const CString& GetName() const { return m_strName; }

    CString m_strName;
    int m_nRadio = 0;           // 0 新建自选, 1 新建板块
    BOOL m_bCallerChecks = FALSE;  // the caller trims and checks the name itself
    CString m_strCaption;          // non-empty: in place of "新建板块"

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_preset;
};

// The add-to-block dialog's name prompt: the dialog run modally with the caller-checks flag;
// caption replaces "新建板块" when given. False on Cancel.
bool PromptBlockName(CWnd* pParent, LPCSTR caption, CString& name);
