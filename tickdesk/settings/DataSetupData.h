// CDataSetupData: the page "安装数据" of the data management sheet. The user names a data
// file (this system's format) or a folder ("zu" format); the page hands the install request
// to the active page frame and closes the sheet.
#pragma once
#include "platform/classlib/MsgMap.h"
#include "tickdesk/pages/ZqPropertyPageBase.h"

constexpr UINT kDataSetupPage = 108;
constexpr UINT kDataSetupFormat = 1005;
constexpr UINT kDataSetupPath = 1006;
constexpr UINT kDataSetupBrowse = 1010;
constexpr UINT kDataSetupInstall = 1007;

class CDataSetupData : public CZqPropertyPageBase {
    DECLARE_DYNCREATE(CDataSetupData)
public:
    CDataSetupData();

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnFormatChanged();
    afx_msg void OnBrowse();
    afx_msg void OnInstall();
    DECLARE_MESSAGE_MAP()

private:
    int Format() const;
};
