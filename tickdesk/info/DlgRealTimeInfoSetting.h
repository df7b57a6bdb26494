// CDlgRealTimeInfoSetting: the page "实时解盘设置" of the system settings sheet. It lists the
// commentary categories of every server kind with their server and a tick each, and switches
// the commentary off.
#pragma once
#include "shared/skin/VelListCtrlBase.h"
#include "tickdesk/pages/ZqPropertyPageBase.h"

class CDlgRealTimeInfoSetting : public CZqPropertyPageBase {
public:
    enum { IDD = 10161 };
    static constexpr int kSwitchOff = 10319;
    static constexpr int kCategoryList = 1002;

    explicit CDlgRealTimeInfoSetting(CZqChildFrame* pFrame = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSwitchOff();

    // Rows: name, id, whether shown (tests and the page's own walk).
    int RowCount() const;
    CString RowName(int row) const;
    int RowId(int row) const;
    bool IsRowShown(int row) const;
    void SetRowShown(int row, bool shown);
    CVelListCtrlBase& List() { return m_list; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillCategories();
    CVelListCtrlBase m_list;
};
