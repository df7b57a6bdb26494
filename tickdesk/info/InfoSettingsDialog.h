// The information settings dialog ("资讯配置", dialog 10118): the provider whose information
// the pages read, chosen from the sections of infopath.ini.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kInfoSettingsTemplate = 10118;
constexpr UINT kInfoProviderCombo = 10282;

class CZqDlgZiXunSetting : public CVelBaseDialog {
public:
    explicit CZqDlgZiXunSetting(CWnd* pParent) : CVelBaseDialog(kInfoSettingsTemplate, pParent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Runs the dialog modally; non-zero when it ended with OK.
int ShowInfoSettingsDialog(CWnd* pParent);
