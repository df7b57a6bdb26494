// CDlgGannHexagon: the modal "江恩六角参数设置" on the Gann hexagon's parameter block: the
// start price, the coefficient and the start date (yyyymmdd).
#pragma once
#include "chartlib/objects/DrawGannHexagon.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kGannHexagonParamDialog = 10146;
constexpr int kGannHexagonStart = 10036;
constexpr int kGannHexagonCoefficient = 10042;
constexpr int kGannHexagonDate = 10132;

class CDlgGannHexagon : public CVelBaseDialog {
public:
    CDlgGannHexagon(GannHexagonParams* pParams, CWnd* pParent);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    GannHexagonParams* m_pParams;
};
