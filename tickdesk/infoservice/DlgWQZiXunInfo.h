// The information-column dialog of the graded service: the service's columns (mode 1), the
// reservation items (mode 2) or the columns to send feedback on (mode 3) in a tree, the chosen
// item's description, a contact form and an optional help box. Its requests go on channel 1;
// its answers come back through the page frame's broadcast list under its requester id.
#pragma once
#include <windows.h>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>
#include "platform/classlib/Map.h"
#include "platform/classlib/String.h"
#include "platform/classlib/TreeCtrl.h"
#include "shared/skin/Text.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelEdit.h"
#include "shared/skin/VelStatic.h"
#include "tickdesk/infoservice/InfoAnswerTables.h"
#include "tickdesk/infoservice/InfoColumnDialogIds.h"

struct CommNotify;

constexpr UINT kShowMessageAsync = WM_USER + 1001;  // 2025

// What a posted message box shows.
struct MessageBoxRequest {
    HWND owner = NULL;
    CString text;
    CString caption;
    UINT style = MB_ICONINFORMATION;
};

class CDlgWQZiXunInfo : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgWQZiXunInfo)
public:
    enum Mode { kColumns = 1, kReservation = 2, kFeedback = 3 };

    explicit CDlgWQZiXunInfo(CWnd* pParent = nullptr);
    ~CDlgWQZiXunInfo() override;

    BOOL OnInitDialog() override;
    void OnOK() override { OnSubmit(); }

    void Refresh();
    void RequestServiceColumns(const CString& loginName);
    void RequestReservationList();
    // The number answers come back under (the packet owner and the record's requester).
    uint32_t GetRequesterId() const { return m_requesterId; }

    // The opener's settings before DoModal.
    int m_nMode = kColumns;
    int32_t m_preselectNumber = -1;
    CString m_preselectText;

    // Read by the tests.
    CTreeCtrl& Tree() { return m_tree; }
    CText& Description() { return m_description; }
    CText& HelpBox() { return m_help; }
    int FillColumnTree();
    int FillReservationTree();
    LRESULT HandleAnswer(const CommNotify* notify);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnTreeClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnTreeIgnored(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnRefresh() { Refresh(); }
    afx_msg void OnDescriptionFocus();
    DECLARE_MESSAGE_MAP()

private:
    void SetupLayout();
    void ReadHelpSettings(CString& text, COLORREF& colour, int& open) const;
    void OnSubmit();
    void SubmitReservation(int32_t number);
    void SubmitFeedback(int32_t number);
    void SendTable(const std::string& text, const CInfoTextTable& table);
    void SendRequest(const std::vector<uint8_t>& record, uint32_t owner);
    void ShowMessageAsync(const CString& text, bool immediate = false);
    void ShowParseFailure(const CInfoTextTable& table, const char* prefix);
    void FailCheck(const char* text, UINT control);
    void AddColumnItem(int row, HTREEITEM parent);
    void AddChildColumns(HTREEITEM item, const std::string& site);
    void SelectTreeItem();
    HTREEITEM FindTreeItem(HTREEITEM item);
    bool ItemMatches(HTREEITEM item) const;
    void ClearTree();
    CString FieldText(UINT control) const;
    CRect ControlRect(UINT control);

    CTreeCtrl m_tree;
    CVelStatic m_title;
    CText m_description;
    CVelEdit m_phone;
    CVelEdit m_name;
    CVelEdit m_email;
    CText m_help;
    CServiceColumnTable m_columns;
    CReservationListTable m_reservations;
    CReservationAnswer m_reservationAnswer;
    CFeedbackAnswer m_feedbackAnswer;
    MessageBoxRequest m_messageBox;
    CMap<int32_t, int32_t, CString, const CString&> m_descriptions{10};  // item number -> description
    uint32_t m_requesterId = 0;
    // Each posted message box has a request of its own, shown once in turn.
    std::deque<std::pair<LPARAM, MessageBoxRequest>> m_pendingBoxes;
    LPARAM m_nextBoxId = 1;
};

// Set when a tree selection wrote a description into the box, cleared when feedback typing
// emptied it: one value for the whole program.
extern bool g_bZxDescriptionShown;

// Runs the dialog modally in a mode, with an item number preselected (-1: none).
void RunInfoColumnDialog(CWnd* pParent, int mode, int32_t preselectNumber);
