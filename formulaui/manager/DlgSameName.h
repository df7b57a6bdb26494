// CDlgSameName: what an import does with formulas whose names exist already.
#pragma once
#include "shared/skin/VelBaseDialog.h"

inline constexpr UINT kSameNameTemplate = 7002;
// The import's same-name policy bits.
inline constexpr int kSameNameOverwrite = 1;
inline constexpr int kSameNameRename = 2;
inline constexpr int kSameNameBack = 4;

class CDlgSameName : public CVelBaseDialog {
public:
    // policy: the importing dialog's same-name word, whose three low bits the answer sets.
    CDlgSameName(CWnd* parent, int* policy);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nChoice = 1;  // 0 overwrite, 1 rename, 2 back

private:
    int* m_pPolicy;
};
