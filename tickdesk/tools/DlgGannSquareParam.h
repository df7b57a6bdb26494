// CDlgGannSquareParam: the modal "江恩正方参数设置" on the Gann square's parameter block. OK
// checks the texts in order and stops at the first bad one with its message; what was read
// before stays in the block.
#pragma once
#include "chartlib/objects/DrawGannSquare.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kGannSquareParamDialog = 10144;
constexpr int kGannSquareStart = 10295;
constexpr int kGannSquareStep = 10296;
constexpr int kGannSquareGrid = 10297;
constexpr int kGannSquareOrder = 10043;
constexpr int kGannSquareSupport = 10042;
constexpr int kGannSquareNumbers = 10131;

class CDlgGannSquareParam : public CVelBaseDialog {
public:
    CDlgGannSquareParam(GannSquareParams* pParams, CWnd* pParent);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    GannSquareParams* m_pParams;
};

// The steps and coefficients the Gann dialogs' combos list.
void FillGannStepCombo(HWND combo);
