// The agreement viewer: an agreement text under a title, answered with "同意" or "取消".
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/ChatRichEd.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kAgreementDialog = 9972;

class CDlgAgreement : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgAgreement)
public:
    explicit CDlgAgreement(CWnd* pParent = nullptr);

    // Sets the texts (a null one keeps its text) and runs the dialog; IDOK means "同意".
    INT_PTR ShowAgreement(const char* title, const char* text);
    BOOL OnInitDialog() override;

    CString m_title;
    CString m_text;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CChatRichEd m_box;
};
