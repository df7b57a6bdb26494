// CZqDlgZiXunSetting: the dialog "资讯配置": which information providers (the sections of
// Setting\infopath.ini) the user reads, and which one is current for this quote server.
#pragma once
#include "shared/skin/VelBaseDialog.h"

class CZqDlgZiXunSetting : public CVelBaseDialog {
public:
    enum { IDD = 10118 };
    static constexpr int kProviderChecks = 10281;
    static constexpr int kCurrentProvider = 10282;

    explicit CZqDlgZiXunSetting(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The check list's entries and their ticks (tests).
    int EntryCount() const;
    CString EntryName(int entry) const;
    bool IsEntryChecked(int entry) const;
    void SetEntryChecked(int entry, bool checked);
};

// Runs the dialog modally; true when it ended with OK.
bool ShowInfoProviderDialog(CWnd* pParent);
