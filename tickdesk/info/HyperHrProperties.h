// CHyperHrProperties: "分隔符属性", the horizontal rule's length, height, colour and shading.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kHyperHrDialog = 30870;

class CHyperHrProperties : public CVelBaseDialog {
public:
    explicit CHyperHrProperties(CWnd* pParent) : CVelBaseDialog(kHyperHrDialog, pParent) {}
    BOOL OnInitDialog() override;

    CString m_length;   // width
    CString m_height;   // size
    CString m_color;
    int m_nFormat = 0;  // 0 shaded, 1 no shade

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
