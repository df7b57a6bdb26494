// CDlgNewName: "新建名称", the name prompt of the block dialog (at most 32 characters).
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kNewNameDialog = 223;
constexpr UINT kNewNameEdit = 1177;

class CDlgNewName : public CVelBaseDialog {
public:
    explicit CDlgNewName(CWnd* pParent, const CString& name = CString());
    BOOL OnInitDialog() override;
    void OnOK() override;
    const CString& GetName() const { return m_name; }

private:
    CString m_name;
};

// The block dialog's default name prompt: the dialog run modally.
bool PromptBlockName(CWnd* pParent, LPCSTR caption, CString& name);
