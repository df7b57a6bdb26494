// The information prompt list ("信息列表"): the notices the pop-up notifier collected in the
// user's PrompList.dat ring, newest first. A double click opens the notice's column in the
// information-tree page (or, for a column the grade does not allow, offers a higher grade).
#pragma once
#include <memory>
#include <vector>
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"
#include "tickdesk/infoservice/InfoNoticeRecord.h"

constexpr UINT kPromptListDialog = 10293;
constexpr UINT kPromptListControl = 10427;
constexpr UINT kPromptListImages = 30998;

class COrnPrompList : public CVelBaseDialog {
public:
    using UserNameSource = CString (*)();

    explicit COrnPrompList(CWnd* pParent = nullptr);
    ~COrnPrompList() override;

    BOOL OnInitDialog() override;
    void FillList();
    // The item text of a notice: "%4d年%02d月%02d日%02d:%02d:%02d  " and the title.
    static CString ItemText(const InfoNoticeRecord& record);
    // The notices of a PrompList.dat, in the order the list reads them (the slots below "LIST"
    // from the newest down, then the older ones a wrapped ring still holds).
    static std::vector<InfoNoticeRecord> ReadNotices(const CString& file);
    // Where the notices of the current quotes login lie; empty without a user.
    static CString PromptListFile();
    // The login's user name (tests put their own in place; null restores the login's).
    static void SetUserNameSource(UserNameSource source);

    CVelListCtrlBase& List() { return m_list; }
    // The double click's work on a list row (public for the tests).
    void OpenRow(int row);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CVelListCtrlBase m_list;
    CImageList m_images;
    // Each row's data points at its own record.
    std::vector<std::unique_ptr<InfoNoticeRecord>> m_records;
};

// The status bar's information icon: the list run modally (no parent), then destroyed.
void RunPromptListDialog(CWnd* pParent);
